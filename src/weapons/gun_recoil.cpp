#include "weapons/gun_recoil.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/tween/tween_system.h"

namespace gf {

void GunRecoil::Describe(TypeBuilder<GunRecoil>& t) {
    t.State("intervalQuarter", &GunRecoil::intervalQuarter).Op("Recoil", &GunRecoil::Recoil);
}
GF_REGISTER(GunRecoil)

void GunRecoil::Recoil(float interval) {
    intervalQuarter = interval * 0.25f;
    TweenSystem& tweens = TweenSystem::Of(engine());
    Node* n = node();
    const float settle = intervalQuarter * 2.0f;
    auto moveY = [n](float y) {
        Vec3 p = n->localPosition();
        p.y = y;
        return p;
    };
    TweenRef kick = tweens.LocalMove(*n, moveY(kKickHeight), intervalQuarter * 0.5f);
    kick.SetDelay(intervalQuarter * 0.5f);
    Handle<Node> handle(n);
    kick.OnComplete([handle, settle, moveY, &tweens] {
        if (Node* node = handle.get()) tweens.LocalMove(*node, moveY(kRestHeight), settle);
    });
}

}  // namespace gf
