#include "vfx/ghost_bullet.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"

namespace gf {

void GhostBullet::Describe(TypeBuilder<GhostBullet>& t) {
    t.Field("speed", &GhostBullet::speed);
}
GF_REGISTER(GhostBullet)

void GhostBullet::OnCreated() {
    node()->SetParent(nullptr, true);
}

void GhostBullet::OnPhysicsStep() {
    // Along the world forward once: turning it by the rotation again would send a turned bullet
    // off at twice its angle.
    node()->SetPosition(node()->position() + node()->forward() * (speed * time().timeScale));
}

}  // namespace gf
