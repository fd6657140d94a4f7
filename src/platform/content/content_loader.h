// Builds scene files and templates into the live scene.
//
// A scene file is {"nodes": [node, ...]}. A node is an object:
//   "name", "active", "position" [x,y,z], "rotation" [x,y,z] (Euler degrees), "scale" [x,y,z]
//   or a number, "tag", "layer" (a layer name), "components" [{"type": T, field: value, ...}],
//   "children" [node, ...], or "template": PATH (content/templates/PATH.json) with the node's
//   own properties applied over the template's root and "overrides" [{"node": "Child/Path",
//   property..., "components": {"Type": {field: value}}}] applied to its descendants.
// Node references are paths of names: from the file's top-level nodes in a scene file, from the
// template's root in a template ("" is the root itself).
//
// A file with any error is refused whole: nothing of it reaches the scene, and each error is one
// line "file: /json/path: message".
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

class Scene;
class Node;
class Component;
class Resources;
class LayerTable;
class ReadContext;
struct Template;

class ContentLoader {
public:
    ContentLoader(Resources& resources, const LayerTable& layers)
        : resources_(resources), layers_(layers) {}

    /// Builds content/scenes/NAME.json into `scene` and brings it to life. On failure nothing is
    /// added and the errors are appended to `errors` (and logged).
    bool LoadScene(Scene& scene, std::string_view sceneName, std::vector<std::string>& errors);

    /// Builds the top-level nodes of scene files last to first (a test of order independence:
    /// references still resolve as the file reads, only the order of the roots changes).
    void SetReverseRoots(bool reverse) { reverseRoots_ = reverse; }

    /// Clones a template into `scene` under `parent` and brings it to life; nullptr on failure.
    Node* Instantiate(Scene& scene, const Template& t, Node* parent,
                      std::vector<std::string>& errors);

    /// Builds without bringing to life, then throws the result away: the errors alone. A
    /// scene read without an error is first shown to `inspect`, as authored, its top-level
    /// nodes dormant: no component has been created yet.
    void CheckScene(Scene& scratch, std::string_view sceneName, std::vector<std::string>& errors,
                    const std::function<void(const std::vector<Node*>& roots)>& inspect = {});
    void CheckTemplate(Scene& scratch, std::string_view templatePath,
                       std::vector<std::string>& errors);

private:
    struct Build;
    bool BuildSceneFile(Scene& scene, std::string_view sceneName, Build& build);
    Node* BuildNode(const nlohmann::json& j, Node* parent, ReadContext& ctx, Build& build,
                    Node** recordRoot);
    Node* BuildTemplateInstance(const nlohmann::json& j, Node* parent, ReadContext& ctx,
                                Build& build, Node** recordRoot);
    Node* BuildTemplate(const Template& t, Node* parent, Build& build);
    void ReadNodeProperties(const nlohmann::json& j, Node& node, ReadContext& ctx);
    void ReadComponents(const nlohmann::json& j, Node& node, ReadContext& ctx);
    void ReadFields(const nlohmann::json& j, Component& component, ReadContext& ctx);
    void ApplyOverrides(const nlohmann::json& overrides, Node& instance, ReadContext& ctx,
                        Build& build);
    void PrepareContext(ReadContext& ctx, Build& build, int rootIndex);
    void ResolveReferences(Build& build);
    void Finish(Scene& scene, Build& build, bool awaken, std::vector<std::string>& errors);

    Resources& resources_;
    const LayerTable& layers_;
    bool reverseRoots_ = false;
};

}  // namespace gf
