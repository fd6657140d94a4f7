// On each enemy projectile emitter: when one of its particles hits something, the shooter's hit
// effect plays at the contact (pushed out along the surface normal by `Offset`) and the hit
// lands, in order of precedence, on the hero's shield (absorbed), on the hero, or on an ally;
// anything else (ground, walls, enemies) only shows the effect.
//
// The shooter is the nearest brain above the emitter: its attack type picks the effect
// (single or triple flying shot) and its data's damagePower the damage. The warlock's units
// shoot through this same component with no brain above them: their bat effect and their own
// damage come in at ShooterOf once the unit exists. A hit with no shooter behind it is skipped.
//
// Content: the hit components sit on the collider's own node: PU_DamageReturn_Shield,
// PlayerAnimController (the hero's model), IPlayerTeamDamagable (an ally). Particles pass
// through triggers, so each needs a solid collider on a layer the emitter collides with.
#pragma once

#include <cstdint>

#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class EnemyBrainBase;
class ParticleSystem;

class EnemyProjectile final : public Component {
    GF_TYPE(EnemyProjectile)

public:
    static void Describe(TypeBuilder<EnemyProjectile>& t);

    /// World units the hit effect is moved out along the surface normal.
    float Offset = 0.1f;
    /// The emitter on this node.
    Handle<ParticleSystem> ps;
    /// The shooter's brain: the nearest one on this node or a parent, taken when created.
    Handle<EnemyBrainBase> baseBrain;
    /// Records in the last hit report; only the first is used.
    int32_t numCollisionEvents = 0;
    /// Hits that landed on the shield, the hero or an ally (for the overlay and the test driver).
    int32_t hitsLanded = 0;

    void OnCreated() override;
    void OnParticleHit(const ParticleHit& hit) override;

private:
    /// What the shooter puts into a hit.
    struct Shot {
        float damage = 0.0f;
        /// The hit effect's cue, or nullptr for none.
        Event<Vec3>* vfx = nullptr;
    };
    /// False when nobody is behind the shot: the hit is skipped.
    bool ShooterOf(Shot& shot) const;
};

}  // namespace gf
