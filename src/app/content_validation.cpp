/*
 * Boots the engine, then checks the content in stages, gathering messages in one list instead of
 * stopping at the first. Single files come first: layers, navigation, build list, scenes,
 * templates, animation controllers and data assets. The level checks run last because they read
 * that list to skip scenes that already have an error.
 */
#include "app/content_validation.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "app/level_validation.h"
#include "framework/layers_mask_handler.h"
#include "platform/animation/anim_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_settings.h"
#include "platform/scene/scene.h"

namespace gf {
namespace fs = std::filesystem;

namespace {

// Content names (without ".json") of every file under content/<folder>/, sorted. Something
// named like a content file that is no file (a directory, say) is listed too, so that reading
// it reports it.
std::vector<std::string> FilesUnder(const std::string& contentDir, const std::string& folder) {
    std::vector<std::string> names;
    const fs::path root = fs::path(contentDir) / folder;
    std::error_code ec;
    // A folder that does not exist sets `ec`, which ends the loop at once and gives an empty list.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::error_code kind;
        if (it->is_directory(kind)) it.disable_recursion_pending();
        // For example, content/scenes/dev/arena.json becomes "dev/arena", the form the build list
        // and --scene use.
        fs::path rel = it->path().lexically_relative(root);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    // Directory iteration has no guaranteed order; sorting keeps the error list in the same order
    // from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> ValidateContent(Engine& engine) {
    std::vector<std::string> errors;
    const size_t logged = log::ErrorCount();
    if (!engine.Boot()) {
        // Boot logged its own lines; collect them for the summary.
        const auto& recent = log::RecentErrors();
        // The recent list may hold fewer lines than were logged. With 5 new errors and 3 lines
        // kept, n is 3, so the iterator below stays inside the list.
        const size_t n = std::min(recent.size(), log::ErrorCount() - logged);
        errors.insert(errors.end(), recent.end() - static_cast<long>(n), recent.end());
    }
    for (const char* name : LayersMaskHandler::kLayerNames)
        if (engine.layers().NameToLayer(name) < 0)
            errors.push_back(std::string("layers.json: /layers: the game needs a layer named \"") +
                             name + "\"");

    const std::string& contentDir = engine.resources().contentDir();
    if (fs::exists(contentDir + "/navigation.json")) {
        nlohmann::json j;
        std::string error;
        NavSettings settings;
        if (!engine.resources().ReadJson("navigation.json", j, error))
            errors.push_back(error);
        else
            settings.Load(j, "navigation.json", errors);
    }
    // A set, so a scene that is both in the build list and on disk is checked once.
    std::set<std::string> scenes(engine.buildList().begin(), engine.buildList().end());
    for (const std::string& s : FilesUnder(contentDir, "scenes")) scenes.insert(s);
    for (size_t i = 0; i < engine.buildList().size(); ++i) {
        const std::string file = contentDir + "/scenes/" + engine.buildList()[i] + ".json";
        if (!fs::exists(file))
            errors.push_back("build.json: /scenes/" + std::to_string(i) +
                             ": no scene file scenes/" + engine.buildList()[i] + ".json");
    }
    Scene& scratch = engine.scene();
    // A listed scene without a file was reported just above, so it is passed over here.
    for (const std::string& s : scenes)
        if (fs::exists(contentDir + "/scenes/" + s + ".json"))
            engine.content().CheckScene(scratch, s, errors);
    for (const std::string& t : FilesUnder(contentDir, "templates"))
        engine.content().CheckTemplate(scratch, t, errors);
    for (const std::string& a : FilesUnder(contentDir, "anim"))
        ReadController(engine.resources(), a, errors);
    for (const std::string& a : FilesUnder(contentDir, "data")) {
        std::string error;
        if (!engine.resources().LoadAsset(a, error)) errors.push_back(error);
    }
    // Loading may have recorded errors that a check above already returned; only new texts are
    // added.
    for (const std::string& e : engine.resources().assetErrors())
        if (std::find(errors.begin(), errors.end(), e) == errors.end()) errors.push_back(e);
    // The levels' routes last: each is loaded, and whatever failed to read above is skipped.
    for (size_t i = 1; i < engine.buildList().size(); ++i) {
        const std::string& level = engine.buildList()[i];
        if (!fs::exists(contentDir + "/scenes/" + level + ".json")) continue;
        const std::string file = "scenes/" + level + ".json: ";
        const bool unread = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.compare(0, file.size(), file) == 0;
        });
        if (!unread) ValidateLevel(engine, level, static_cast<int>(i), errors);
    }
    return errors;
}

}  // namespace gf
