/*
 * Turns JSON scene files and templates into nodes in two passes. The first creates nodes,
 * components and fields, recursing through children and nested templates, and queues each node
 * reference with the place it came from. The second resolves those references, once every node
 * exists, and then either awakens the top-level nodes or discards them. One Build object carries
 * the nodes, references and errors of a single load through both passes, and a single error in it
 * is enough to have everything discarded.
 */
#include "platform/content/content_loader.h"

#include <deque>
#include <nlohmann/json.hpp>

#include "platform/layers/layer_table.h"
#include "platform/log/log.h"
#include "platform/reflect/codec.h"
#include "platform/reflect/read_context.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

constexpr int kMaxTemplateDepth = 16;  // deeper nesting is a template that contains itself

// These keys are accepted on plain nodes, template instances and overrides alike. Keep the list in
// step with ReadNodeProperties: a key read there but not listed here would be reported as unknown.
bool IsNodeProperty(const std::string& key) {
    return key == "name" || key == "active" || key == "position" || key == "rotation" ||
           key == "scale" || key == "tag" || key == "layer";
}

}  // namespace

// State of one load. The hooks set by PrepareContext hold a reference to it, so it must outlive
// every ReadContext prepared with it.
struct ContentLoader::Build {
    explicit Build(Scene& s) : scene(s) {}

    struct PendingRef {
        int rootIndex;  // -1: the scene file's top-level nodes
        std::string nodePath;
        std::string where;  // "file: /json/path"
        std::function<std::string(Node*)> assign;
    };

    Scene& scene;
    /// The scene file's top-level nodes in the order they were built (and are awakened).
    std::vector<Node*> topNodes;
    /// The same in the file's order, which references by name resolve in.
    std::vector<Node*> fileOrder;
    // One slot per template instance, indexed by PendingRef::rootIndex. It is a deque because
    // BuildTemplate hands out a pointer to a slot while nested templates append more; a vector
    // could move its elements and leave that pointer dangling.
    std::deque<Node*> templateRoots;
    std::vector<PendingRef> refs;
    std::vector<std::string> errors;
    // How many templates are being built inside one another at the moment.
    int depth = 0;

    void Take(const ReadContext& ctx) {
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    }
};

// Connects a context to this load. References are queued rather than looked up, because the node
// they name may come later in the file. rootIndex fixes where the lookup will start: -1 for the
// scene's top-level nodes, otherwise a slot in templateRoots.
void ContentLoader::PrepareContext(ReadContext& ctx, Build& build, int rootIndex) {
    const std::string file = ctx.file();
    ctx.requestNode = [&build, rootIndex, file](const std::string& nodePath,
                                                const std::string& jsonPath,
                                                std::function<std::string(Node*)> assign) {
        build.refs.push_back({rootIndex, nodePath,
                              file + ": " + (jsonPath.empty() ? "/" : jsonPath),
                              std::move(assign)});
    };
    ctx.loadAsset = [this](std::string_view path, std::string& error) -> Reflected* {
        return resources_.LoadAsset(path, error);
    };
    ctx.loadTemplate = [this](std::string_view path, std::string& error) {
        return resources_.LoadTemplate(path, error);
    };
}

// Both callers ignore the result and go by build.errors, so each path that returns false must
// record an error first.
bool ContentLoader::BuildSceneFile(Scene& scene, std::string_view sceneName, Build& build) {
    const std::string file = "scenes/" + std::string(sceneName) + ".json";
    nlohmann::json j;
    std::string error;
    if (!resources_.ReadJson(file, j, error)) {
        build.errors.push_back(error);
        return false;
    }
    ReadContext ctx(file);
    PrepareContext(ctx, build, -1);
    if (!j.is_object() || !j.contains("nodes") || !j["nodes"].is_array()) {
        ctx.Error("a scene is an object with a \"nodes\" array");
        build.Take(ctx);
        return false;
    }
    // An unknown key is recorded but does not stop the build, so one load reports as many mistakes
    // as it can find.
    for (const auto& [key, value] : j.items()) {
        if (key != "nodes") {
            ReadContext::Scope s(ctx, key);
            ctx.Error("unknown scene property");
        }
    }
    // The early returns all come before this call, which keeps BeginBuild and EndBuild paired.
    scene.BeginBuild();
    {
        ReadContext::Scope nodes(ctx, "nodes");
        const size_t count = j["nodes"].size();
        // Sized up front so that each node can be stored at its index in the file whatever the
        // build order. Entries that fail to build stay null and are erased after the loop.
        build.fileOrder.assign(count, nullptr);
        for (size_t k = 0; k < count; ++k) {
            // With three nodes and reverseRoots_ set, k = 0, 1, 2 builds the entries 2, 1, 0.
            // topNodes then holds them reversed while fileOrder still reads 0, 1, 2.
            const size_t i = reverseRoots_ ? count - 1 - k : k;
            ReadContext::Scope s(ctx, i);
            if (Node* n = BuildNode(j["nodes"][i], nullptr, ctx, build, nullptr)) {
                build.topNodes.push_back(n);
                build.fileOrder[i] = n;
            }
        }
        std::erase(build.fileOrder, nullptr);
    }
    scene.EndBuild();
    build.Take(ctx);
    return true;
}

// Returns nullptr when the node itself cannot be made. Mistakes further in, such as a bad property
// or child, go to ctx and the node is still returned, so a non-null result does not mean that
// there were no errors. recordRoot, when given, receives the node and is how a template's root
// reaches its slot.
Node* ContentLoader::BuildNode(const nlohmann::json& j, Node* parent, ReadContext& ctx,
                               Build& build, Node** recordRoot) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected a node object, got ") += JsonKind(j));
        return nullptr;
    }
    if (j.contains("template")) return BuildTemplateInstance(j, parent, ctx, build, recordRoot);

    std::string name = "Node";
    // A name that is not a string is passed over here, since ReadNodeProperties reads the same key
    // again through the codec.
    if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    Node* node = build.scene.CreateNode(name, parent);
    if (recordRoot) *recordRoot = node;
    for (const auto& [key, value] : j.items()) {
        if (IsNodeProperty(key) || key == "components" || key == "children") continue;
        ReadContext::Scope s(ctx, key);
        ctx.Error("unknown node property");
    }
    ReadNodeProperties(j, *node, ctx);
    ReadComponents(j, *node, ctx);
    if (j.contains("children")) {
        ReadContext::Scope s(ctx, "children");
        if (!j["children"].is_array()) {
            ctx.Error("expected an array of nodes");
        } else {
            for (size_t i = 0; i < j["children"].size(); ++i) {
                ReadContext::Scope c(ctx, i);
                BuildNode(j["children"][i], node, ctx, build, nullptr);
            }
        }
    }
    return node;
}

// Gives each instance its own context and its own root slot. Errors then name the template's file,
// and two instances of one template resolve their references within their own nodes.
Node* ContentLoader::BuildTemplate(const Template& t, Node* parent, Build& build) {
    ReadContext tctx(t.file);
    build.templateRoots.push_back(nullptr);
    const int rootIndex = static_cast<int>(build.templateRoots.size()) - 1;
    PrepareContext(tctx, build, rootIndex);
    ++build.depth;
    Node* root = BuildNode(t.root, parent, tctx, build, &build.templateRoots[rootIndex]);
    --build.depth;
    build.Take(tctx);
    return root;
}

// Order matters here: the template is built first, then the instance's properties, components and
// children are applied, and the overrides come last. Everything written on the instance is read
// with the outer file's ctx, so its node references resolve from the outer file, not from the
// template.
Node* ContentLoader::BuildTemplateInstance(const nlohmann::json& j, Node* parent, ReadContext& ctx,
                                           Build& build, Node** recordRoot) {
    const Template* t = nullptr;
    {
        ReadContext::Scope at(ctx, "template");
        if (!j["template"].is_string()) {
            ctx.Error(std::string("expected a template path, got ") += JsonKind(j["template"]));
            return nullptr;
        }
        // An instance written directly in a scene file is checked at depth 0, and each
        // BuildTemplate adds one. Sixteen templates can therefore be nested, and the seventeenth
        // is refused. Without this limit a template that contains itself would recurse until the
        // stack ran out.
        if (build.depth >= kMaxTemplateDepth) {
            ctx.Error("templates nested too deep (does a template contain itself?)");
            return nullptr;
        }
        std::string error;
        t = resources_.LoadTemplate(j["template"].get<std::string>(), error);
        if (!t) {
            ctx.Error(error);
            return nullptr;
        }
    }
    Node* node = BuildTemplate(*t, parent, build);
    if (!node) return nullptr;
    // If this instance is itself the root of another template, the outer template's slot now
    // points to the same node as the inner one's.
    if (recordRoot) *recordRoot = node;

    // The instance's own properties, components and children go over the template's root.
    for (const auto& [key, value] : j.items()) {
        if (IsNodeProperty(key) || key == "template" || key == "overrides" || key == "components" ||
            key == "children")
            continue;
        ReadContext::Scope s(ctx, key);
        ctx.Error("unknown node property");
    }
    ReadNodeProperties(j, *node, ctx);
    ReadComponents(j, *node, ctx);
    if (j.contains("children")) {
        ReadContext::Scope s(ctx, "children");
        if (!j["children"].is_array()) {
            ctx.Error("expected an array of nodes");
        } else {
            for (size_t i = 0; i < j["children"].size(); ++i) {
                ReadContext::Scope c(ctx, i);
                BuildNode(j["children"][i], node, ctx, build, nullptr);
            }
        }
    }
    if (j.contains("overrides")) {
        ReadContext::Scope s(ctx, "overrides");
        ApplyOverrides(j["overrides"], *node, ctx, build);
    }
    return node;
}

void ContentLoader::ReadNodeProperties(const nlohmann::json& j, Node& node, ReadContext& ctx) {
    // An absent key leaves the node's value alone. That lets the same function fill a new node,
    // adjust a template's root and apply an override without resetting what was not mentioned.
    auto with = [&](const char* key, auto&& read) {
        if (!j.contains(key)) return;
        ReadContext::Scope s(ctx, key);
        read(j[key]);
    };
    with("name", [&](const nlohmann::json& v) {
        std::string name;
        if (Codec<std::string>::Read(v, name, ctx)) node.SetName(name);
    });
    with("active", [&](const nlohmann::json& v) {
        bool active = true;
        if (Codec<bool>::Read(v, active, ctx)) node.SetActive(active);
    });
    with("position", [&](const nlohmann::json& v) {
        Vec3 p;
        if (Codec<Vec3>::Read(v, p, ctx)) node.SetLocalPosition(p);
    });
    with("rotation", [&](const nlohmann::json& v) {
        Quat q;
        if (Codec<Quat>::Read(v, q, ctx)) node.SetLocalRotation(q);
    });
    with("scale", [&](const nlohmann::json& v) {
        // A single number scales all three axes, so 2 means the same as [2, 2, 2].
        if (v.is_number()) {
            float uniform = 1.0f;
            if (Codec<float>::Read(v, uniform, ctx)) node.SetLocalScale(Vec3(uniform));
            return;
        }
        Vec3 sc;
        if (Codec<Vec3>::Read(v, sc, ctx)) node.SetLocalScale(sc);
    });
    with("tag", [&](const nlohmann::json& v) { Codec<std::string>::Read(v, node.tag, ctx); });
    with("layer", [&](const nlohmann::json& v) {
        std::string name;
        if (!Codec<std::string>::Read(v, name, ctx)) return;
        // The file stores a layer by name and the node by index; a negative index means that the
        // table has no such name.
        const int layer = layers_.NameToLayer(name);
        if (layer < 0)
            ctx.Error("no layer named \"" + name + "\"");
        else
            node.layer = layer;
    });
}

// Each entry makes a new component, also on a template instance. To change fields of a component
// that the template already has, the file uses "overrides" instead. A bad entry is reported and
// skipped, and the rest are still read.
void ContentLoader::ReadComponents(const nlohmann::json& j, Node& node, ReadContext& ctx) {
    if (!j.contains("components")) return;
    ReadContext::Scope s(ctx, "components");
    const nlohmann::json& list = j["components"];
    if (!list.is_array()) {
        ctx.Error("expected an array of components");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope c(ctx, i);
        const nlohmann::json& entry = list[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx.Error("a component is an object that names its \"type\"");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type || !type->isComponent || !type->create) {
            ReadContext::Scope t(ctx, "type");
            ctx.Error("unknown component \"" + typeName + "\"");
            continue;
        }
        std::unique_ptr<Reflected> made = type->create();
        // The cast relies on the isComponent test above. Ownership passes to the node in the next
        // line, and the raw pointer is kept just to fill in the fields.
        auto* component = static_cast<Component*>(made.release());
        node.Attach(std::unique_ptr<Component>(component));
        ReadFields(entry, *component, ctx);
    }
}

// Shared by new components and overrides. "type" is skipped because it selects the component, and
// "enabled" is handled here for every component type instead of being looked up among its fields.
void ContentLoader::ReadFields(const nlohmann::json& j, Component& component, ReadContext& ctx) {
    const TypeInfo& type = component.typeInfo();
    for (const auto& [key, value] : j.items()) {
        if (key == "type") continue;
        ReadContext::Scope s(ctx, key);
        if (key == "enabled") {
            bool enabled = true;
            if (Codec<bool>::Read(value, enabled, ctx)) component.SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        // A field that exists but is not a setting, or has no reader, gets the same error as a
        // misspelled one.
        if (!field || !field->setting || !field->read) {
            ctx.Error("unknown field of " + type.name);
            continue;
        }
        field->read(component, value, ctx);
    }
}

void ContentLoader::ApplyOverrides(const nlohmann::json& overrides, Node& instance,
                                   ReadContext& ctx, Build& build) {
    (void)build;
    if (!overrides.is_array()) {
        ctx.Error("expected an array of overrides");
        return;
    }
    for (size_t i = 0; i < overrides.size(); ++i) {
        ReadContext::Scope o(ctx, i);
        const nlohmann::json& entry = overrides[i];
        if (!entry.is_object()) {
            ctx.Error("an override is an object");
            continue;
        }
        std::string path;
        if (entry.contains("node")) {
            ReadContext::Scope s(ctx, "node");
            // Skipping the entry matters: going on with an empty path would apply the override to
            // the instance's root.
            if (!Codec<std::string>::Read(entry["node"], path, ctx)) continue;
        }
        Node* target = instance.FindRelative(path);
        if (!target) {
            ReadContext::Scope s(ctx, "node");
            ctx.Error("the template has no node \"" + path + "\"");
            continue;
        }
        for (const auto& [key, value] : entry.items()) {
            if (IsNodeProperty(key) || key == "node" || key == "components") continue;
            ReadContext::Scope s(ctx, key);
            ctx.Error("unknown override property");
        }
        ReadNodeProperties(entry, *target, ctx);
        if (!entry.contains("components")) continue;
        ReadContext::Scope cs(ctx, "components");
        const nlohmann::json& components = entry["components"];
        if (!components.is_object()) {
            ctx.Error("expected an object of fields by component type");
            continue;
        }
        for (const auto& [typeName, fields] : components.items()) {
            ReadContext::Scope t(ctx, typeName);
            const TypeInfo* type = TypeRegistry::Get().Find(typeName);
            // Overrides change components that are already on the node. A type that is unknown or
            // not present is an error, and nothing is added.
            Component* component = type ? target->GetComponent(*type) : nullptr;
            if (!component) {
                ctx.Error("node \"" + target->name() + "\" has no component " + typeName);
                continue;
            }
            if (!fields.is_object()) {
                ctx.Error("expected an object of fields");
                continue;
            }
            ReadFields(fields, *component, ctx);
        }
    }
}

// Must run after the whole tree is built, and before the nodes are awakened, so that components
// come to life with their references set.
void ContentLoader::ResolveReferences(Build& build) {
    for (auto& ref : build.refs) {
        Node* found = nullptr;
        if (ref.rootIndex < 0) {
            // "Arena/Door" splits into "Arena", matched against the top-level names, and "Door",
            // looked up below that node. Without a slash the whole path is the top-level name.
            const size_t slash = ref.nodePath.find('/');
            const std::string first = ref.nodePath.substr(0, slash);
            for (Node* top : build.fileOrder) {
                if (top->name() != first) continue;
                found = slash == std::string::npos
                            ? top
                            : top->FindRelative(ref.nodePath.substr(slash + 1));
                // Several top-level nodes may share a name. The search goes on until one of them
                // has the rest of the path, so the first match in file order wins, even when the
                // roots were built in reverse.
                if (found) break;
            }
        } else if (Node* root = build.templateRoots[ref.rootIndex]) {
            // A slot left null by a failed template skips this lookup and ends in the "no node"
            // error below.
            found = root->FindRelative(ref.nodePath);
        }
        if (!found) {
            build.errors.push_back(ref.where + ": no node \"" + ref.nodePath + "\"");
            continue;
        }
        // The callback reports a problem by returning text; an empty string means that the node
        // was accepted.
        std::string error = ref.assign(found);
        if (!error.empty()) build.errors.push_back(ref.where + ": " + error);
    }
    build.refs.clear();
}

// Common end of a load. References are resolved first because their errors count too: the decision
// to awaken or discard is made once for all roots. Errors always reach the caller, but are logged
// only for real loads, not for checks.
void ContentLoader::Finish(Scene& scene, Build& build, bool awaken,
                           std::vector<std::string>& errors) {
    ResolveReferences(build);
    std::vector<Node*> roots = build.topNodes;
    const bool ok = build.errors.empty();
    if (!ok || !awaken) {
        for (Node* n : roots) scene.DiscardDormant(n);
    } else {
        for (Node* n : roots) scene.Awaken(n);
    }
    for (const std::string& e : build.errors) {
        if (awaken) log::Error(e);
        errors.push_back(e);
    }
}

bool ContentLoader::LoadScene(Scene& scene, std::string_view sceneName,
                              std::vector<std::string>& errors) {
    Build build(scene);
    // Success is judged by growth, so errors the caller had already collected do not make this
    // load fail.
    const size_t before = errors.size();
    BuildSceneFile(scene, sceneName, build);
    Finish(scene, build, true, errors);
    return errors.size() == before;
}

void ContentLoader::CheckScene(Scene& scratch, std::string_view sceneName,
                               std::vector<std::string>& errors,
                               const std::function<void(const std::vector<Node*>&)>& inspect) {
    Build build(scratch);
    BuildSceneFile(scratch, sceneName, build);
    if (!inspect) return Finish(scratch, build, false, errors);
    // Does Finish's work by hand, because inspect has to run between resolving the references and
    // discarding the nodes. It is called only when there are no errors, and the nodes are
    // discarded either way, so it must not keep pointers to them.
    ResolveReferences(build);
    if (build.errors.empty()) inspect(build.topNodes);
    for (Node* n : std::vector<Node*>(build.topNodes)) scratch.DiscardDormant(n);
    errors.insert(errors.end(), build.errors.begin(), build.errors.end());
}

Node* ContentLoader::Instantiate(Scene& scene, const Template& t, Node* parent,
                                 std::vector<std::string>& errors) {
    Build build(scene);
    scene.BeginBuild();
    // Built without a parent, so an error found during the build leaves the intended parent
    // untouched.
    Node* root = BuildTemplate(t, nullptr, build);
    scene.EndBuild();
    if (root) build.topNodes.push_back(root);
    const size_t before = errors.size();
    if (root && build.errors.empty() && parent) {
        // Built as a dormant root; it takes its place under the parent before it comes to life.
        root->SetParent(parent, false);
    }
    Finish(scene, build, true, errors);
    // After a failure the root has been discarded by Finish, so its pointer must not be handed
    // out.
    return errors.size() == before ? root : nullptr;
}

void ContentLoader::CheckTemplate(Scene& scratch, std::string_view templatePath,
                                  std::vector<std::string>& errors) {
    std::string error;
    const Template* t = resources_.LoadTemplate(templatePath, error);
    if (!t) {
        errors.push_back(error);
        return;
    }
    Build build(scratch);
    scratch.BeginBuild();
    Node* root = BuildTemplate(*t, nullptr, build);
    scratch.EndBuild();
    if (root) build.topNodes.push_back(root);
    // Passing false discards the nodes even when there are no errors, leaving just the error list.
    Finish(scratch, build, false, errors);
}

}  // namespace gf
