// The shooting loop of a ranged hero: one shot per fire interval in total, from the gun whose
// arm is on target; when both are, the guns alternate, right first.
#pragma once

#include "framework/weapon_type.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Gun;
class IkGunHolder;
class Node;

class GunManager final : public Singleton<GunManager> {
    GF_TYPE(GunManager)

public:
    static void Describe(TypeBuilder<GunManager>& t);

    Handle<IkGunHolder> leftGunHolder;
    Handle<IkGunHolder> rightGunHolder;
    /// Which gun fires next when both arms have a target; starts with the right.
    bool shootWithLeftGun = false;
    Handle<Gun> currentLeftGun;
    Handle<Gun> currentRightGun;

    /// The active model hands over its guns; their arms are its two aim nodes.
    void UpdateGunManager(Node* character, Gun* leftGun, Gun* rightGun);
    /// Red bullets while the damage booster runs.
    void ChangeBulletColors(bool boosted);
    /// Ranged: a fresh shooting loop; anything else ends it.
    void ChangeBehaviour(WeaponType type);

    void OnFirstEnabled() override;

private:
    Routine ShootingLoop();
};

}  // namespace gf
