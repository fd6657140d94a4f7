// The hero's own effects: the booster auras with their start bursts, the heal, the stun and
// the post-slam acceleration. They are authored beside the hero and moved onto the active
// character model when the level starts, where they stay; the player brain switches them.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class ParticleSystem;

class PlayerVfxManager final : public Component {
    GF_TYPE(PlayerVfxManager)

public:
    static void Describe(TypeBuilder<PlayerVfxManager>& t);

    Handle<ParticleSystem> accelerateVfx;
    Handle<ParticleSystem> boosterAttSpeedVfx;
    Handle<ParticleSystem> boosterInitAttSpeedVfx;
    Handle<ParticleSystem> boosterDmgVfx;
    Handle<ParticleSystem> boosterInitDmgVfx;
    Handle<ParticleSystem> boosterHealVfx;
    /// The effect on the active model's descendant "stunVfx", found when first enabled.
    Handle<ParticleSystem> playerStunVfx;

    static constexpr const char* kStunVfxName = "stunVfx";

    void PlayHealVfx();
    /// On: the start burst and the aura; off: the aura only (a running burst finishes).
    void ControlAttackSpeedVfx(bool active);
    void ControlDamageVfx(bool active);
    void ControlStunVfx(bool active);
    void ControlAccelerateVfx(bool active);

    void OnFirstEnabled() override;

private:
    Routine Begin();
};

}  // namespace gf
