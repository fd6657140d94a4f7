// Kicks an arm's aim node up and lets it settle on every shot: up to kKickHeight over an eighth
// of the fire interval (after an eighth's delay), back to kRestHeight over half of it.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class GunRecoil final : public Component {
    GF_TYPE(GunRecoil)

public:
    static void Describe(TypeBuilder<GunRecoil>& t);

    /// A quarter of the fire interval of the last shot, seconds.
    float intervalQuarter = 0.0f;

    void Recoil(float interval);

    /// Heights of the aim node's local y, in the model's units.
    static constexpr float kKickHeight = 50.0f;
    static constexpr float kRestHeight = 25.0f;

private:
    void Settle();
};

}  // namespace gf
