/*
 * Turns a component's shake settings into an impulse queued on the engine's CameraSystem, which
 * does the shaking.
 */
#include "platform/camera/camera_impulse.h"

#include "platform/camera/camera_system.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void CameraImpulseSource::Describe(TypeBuilder<CameraImpulseSource>& t) {
    t.Field("amplitude", &CameraImpulseSource::amplitude);
    t.Field("duration", &CameraImpulseSource::duration);
    t.Field("frequency", &CameraImpulseSource::frequency);
    t.Op("GenerateImpulse", &CameraImpulseSource::GenerateImpulse);
    t.Op("GenerateImpulseWithForce", &CameraImpulseSource::GenerateImpulseWithForce);
}

// The settings are passed as plain numbers, so changing the fields later leaves a running shake as
// it was. Without a CameraSystem the call does nothing.
void CameraImpulseSource::GenerateImpulseWithForce(float force) {
    if (auto* system = engine().GetSystem<CameraSystem>())
        system->AddImpulse(amplitude * force, duration, frequency);
}

GF_REGISTER(CameraImpulseSource)

}  // namespace gf
