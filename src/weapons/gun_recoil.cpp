/*
 * Plays a gun's recoil as two chained tweens on its own node: Recoil starts the kick, and the
 * kick's completion starts Settle. Both read intervalQuarter, so the last shot sets the timing.
 */
#include "weapons/gun_recoil.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/tween/tween_system.h"

namespace gf {

void GunRecoil::Describe(TypeBuilder<GunRecoil>& t) {
    t.State("intervalQuarter", &GunRecoil::intervalQuarter).Op("Recoil", &GunRecoil::Recoil);
}
GF_REGISTER(GunRecoil)

namespace {
Vec3 WithLocalY(const Node& n, float y) {
    Vec3 p = n.localPosition();
    p.y = y;
    return p;
}
}  // namespace

void GunRecoil::Recoil(float interval) {
    // For an interval of 0.4 s this is 0.1: wait 0.05, rise 0.05, fall 0.2, so the move ends at
    // 0.3 s, before a shot one interval later.
    intervalQuarter = interval * 0.25f;
    Node* n = node();
    // The completion holds only a handle: small enough to cost no allocation per shot.
    Handle<GunRecoil> self(this);
    TweenSystem::Of(engine())
        .LocalMove(*n, WithLocalY(*n, kKickHeight), intervalQuarter * 0.5f)
        .SetDelay(intervalQuarter * 0.5f)
        .OnComplete([self] {
            if (GunRecoil* recoil = self.get()) recoil->Settle();
        });
}

void GunRecoil::Settle() {
    Node* n = node();
    TweenSystem::Of(engine()).LocalMove(*n, WithLocalY(*n, kRestHeight), intervalQuarter * 2.0f);
}

}  // namespace gf
