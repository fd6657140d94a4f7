/*
 * Tabulates default values by creating fresh objects and writing them out through the type
 * registry. The node's properties come first: a node is built in the scratch scene, read and
 * discarded. Then each type that can be created gets one instance, whose setting fields are
 * written by name. Object values are probed once more to learn whether their members can be left
 * out singly.
 */
#include "platform/content/declared_defaults.h"

#include <nlohmann/json.hpp>

#include "platform/reflect/codec.h"
#include "platform/reflect/read_context.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace gf {

nlohmann::json DeclaredDefaults(Scene& scratch) {
    nlohmann::json out = nlohmann::json::object();

    scratch.BeginBuild();
    Node* node = scratch.CreateNode("Node");
    scratch.EndBuild();
    out["node"] = {{"active", node->activeSelf()},
                   {"position", Codec<Vec3>::Write(node->localPosition())},
                   {"rotation", Codec<Quat>::Write(node->localRotation())},
                   {"scale", Codec<Vec3>::Write(node->localScale())},
                   {"tag", node->tag}};
    scratch.DiscardDormant(node);

    nlohmann::json& types = out["types"] = nlohmann::json::object();
    nlohmann::json& structs = out["structs"] = nlohmann::json::object();
    for (const TypeInfo* type : TypeRegistry::Get().All()) {
        if (!type->create) continue;
        const std::unique_ptr<Reflected> fresh = type->create();
        nlohmann::json& fields = types[type->name] = nlohmann::json::object();
        if (type->isComponent) fields["enabled"] = static_cast<const Component&>(*fresh).enabled();
        for (const FieldInfo& field : type->fields) {
            if (!field.setting || !field.write) continue;
            nlohmann::json value = field.write(*fresh);
            // A settings struct keeps the members a file leaves out; a value read whole (a
            // gradient) does not, so only the first may lose members equal to their defaults.
            if (value.is_object() && field.read) {
                // Reads an empty object into a second fresh instance. If that writes back the same
                // value, omitted members kept their defaults and the field is listed. A gradient
                // with default keys reads {} as no keys, writes back differently and stays off the
                // list.
                const std::unique_ptr<Reflected> probe = type->create();
                ReadContext ctx("defaults");
                if (field.read(*probe, nlohmann::json::object(), ctx) &&
                    field.write(*probe) == value)
                    structs[type->name].push_back(field.name);
            }
            // Moved only now, because the probe above still compares against it.
            fields[field.name] = std::move(value);
        }
    }
    return out;
}

}  // namespace gf
