/*
 * Resolves a controller setting from JSON by having the current engine's AnimationSystem load the
 * path. JSON null succeeds with a null pointer; every failure reports an error through the context
 * and leaves `out` null.
 */
#include "platform/animation/controller_codec.h"

#include "platform/animation/animation_system.h"
#include "platform/engine/engine.h"

namespace gf {

bool Codec<const AnimController*>::Read(const Json& j, const AnimController*& out,
                                        ReadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string())
        return ctx.Error(std::string("expected a controller path, got ") += JsonKind(j)), false;
    // A read with no engine running ends in the error below.
    Engine* engine = Engine::CurrentOrNull();
    AnimationSystem* system = engine ? engine->GetSystem<AnimationSystem>() : nullptr;
    if (!system) return ctx.Error("controllers cannot be read here"), false;
    out = system->LoadController(j.get<std::string>());
    if (!out)
        ctx.Error("no usable controller \"anim/" + j.get<std::string>() +
                  ".json\" (see the error above)");
    return out != nullptr;
}

}  // namespace gf
