/*
 * Loads assets and templates by content path and hands out raw pointers to objects the caches own.
 * LoadAsset looks in the cache, then among remembered failures, and only then reads the file,
 * creates the registered type and fills its fields; references inside an asset come back through
 * the loader callbacks. LoadFolder sends each file of a folder through the same route.
 * LoadTemplate keeps the parsed JSON as it is, with no fields to fill.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/reflect/codec.h"
#include "platform/reflect/read_context.h"
#include "platform/resources/json_file.h"

namespace gf {
namespace fs = std::filesystem;

namespace {

// Content paths are relative names inside the content folder; nothing may climb out of it.
bool SafeContentPath(std::string_view path) {
    // A leading slash would make the path absolute, and a backslash is a separator on Windows.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    // Control characters (a NUL above all, which would cut the name short) name no content file.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash still yields one last, empty part: "a/" is refused,
    // while "a/b" ends after "b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

bool Resources::IsContentPath(std::string_view path) {
    return SafeContentPath(path);
}

Resources::Resources(std::string contentDir) : contentDir_(std::move(contentDir)) {}

bool Resources::ReadJson(const std::string& relativeFile, nlohmann::json& out,
                         std::string& error) const {
    return ReadJsonFile((fs::path(contentDir_) / relativeFile).string(), relativeFile, out, error);
}

Asset* Resources::LoadAssetLogged(std::string_view path, std::string& error) {
    // Must be read before the load, which records the failure itself. A broken asset asked for
    // every frame is therefore logged once.
    const bool known = failedAssets_.count(path) > 0;
    Asset* asset = LoadAsset(path, error);
    if (!asset && !known) log::Error(error);
    return asset;
}

Asset* Resources::LoadAsset(std::string_view path, std::string& error) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    // A failed path is not tried again: later calls get the stored message without touching the
    // disk.
    if (auto it = failedAssets_.find(path); it != failedAssets_.end()) {
        error = it->second;
        return nullptr;
    }
    auto fail = [&](std::string message) -> Asset* {
        error = std::move(message);
        failedAssets_.emplace(std::string(path), error);
        return nullptr;
    };
    if (!SafeContentPath(path))
        return fail(nlohmann::json(std::string(path)).dump() + " is not a content path");

    const std::string file = "data/" + std::string(path) + ".json";
    nlohmann::json j;
    if (!ReadJson(file, j, error)) return fail(error);
    ReadContext ctx(file);
    // A reference to another asset re-enters LoadAsset, so it shares the same cache and failure
    // list.
    ctx.loadAsset = [this](std::string_view p, std::string& e) -> Reflected* {
        return LoadAsset(p, e);
    };
    ctx.loadTemplate = [this](std::string_view p, std::string& e) { return LoadTemplate(p, e); };
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return fail(file + ": /type: an asset names its type as a string");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    // The isAsset test is what makes the static_cast to Asset below valid.
    if (!type || !type->isAsset || !type->create)
        return fail(file + ": /type: no asset type \"" + typeName + "\"");

    std::unique_ptr<Reflected> created = type->create();
    // Ownership passes from the base pointer to the Asset pointer, so an early return still frees
    // the object.
    std::unique_ptr<Asset> asset(static_cast<Asset*>(created.release()));
    asset->assetPath = std::string(path);
    for (const auto& [key, value] : j.items()) {
        if (key == "type") continue;
        // Adds the key to the error path for as long as this field is being read.
        ReadContext::Scope scope(ctx, key);
        const FieldInfo* field = type->FindField(key);
        // A field that is not a setting is refused like an unknown one. The loop carries on, so
        // one load reports every bad field.
        if (!field || !field->setting) {
            ctx.Error("unknown field of " + typeName);
            continue;
        }
        field->read(*asset, value, ctx);
    }
    if (ctx.HasErrors()) {
        // Starts at 1 because the first error is returned to the caller, and LoadAssetLogged logs
        // it. With three errors, two are logged here and one there.
        for (size_t i = 1; i < ctx.errors().size(); ++i) log::Error(ctx.errors()[i]);
        assetErrors_.insert(assetErrors_.end(), ctx.errors().begin(), ctx.errors().end());
        return fail(ctx.errors().front());
    }
    // Taken before the move empties `asset`. The object itself stays put as the map grows, so the
    // pointer remains valid while the entry exists.
    Asset* raw = asset.get();
    assets_.emplace(std::string(path), std::move(asset));
    return raw;
}

std::vector<Asset*> Resources::LoadFolder(std::string_view folder) {
    std::vector<Asset*> out;
    if (!SafeContentPath(folder)) return out;
    const fs::path dir = fs::path(contentDir_) / "data" / folder;
    std::error_code ec;
    std::vector<std::string> names;
    // With the error_code a missing folder gives an empty range instead of an exception, and so an
    // empty result.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string error;
        // An asset that fails is logged and left out, and the rest still load.
        if (Asset* a = LoadAssetLogged(std::string(folder) + "/" + name, error)) out.push_back(a);
    }
    return out;
}

// Failures are not remembered here, unlike those of assets: a later call reads the file again.
const Template* Resources::LoadTemplate(std::string_view path, std::string& error) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    if (!SafeContentPath(path)) {
        error = nlohmann::json(std::string(path)).dump() + " is not a content path";
        return nullptr;
    }
    auto t = std::make_unique<Template>();
    // Set before reading, since the error messages below use t->file. The template enters the
    // cache only after both checks pass.
    t->path = std::string(path);
    t->file = "templates/" + std::string(path) + ".json";
    if (!ReadJson(t->file, t->root, error)) return nullptr;
    if (!t->root.is_object()) {
        error = t->file + ": /: a template is one node (an object)";
        return nullptr;
    }
    const Template* raw = t.get();
    templates_.emplace(std::string(path), std::move(t));
    return raw;
}

}  // namespace gf
