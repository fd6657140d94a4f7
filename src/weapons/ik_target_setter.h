// Gives each hand one of the hero's two targets every frame: the one further to the right of
// the hero goes to the right hand. Its own node's forward is the reference direction.
#pragma once

#include "framework/weapon_type.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class IkGunHolder;
class PlayerTargetData;

class IKTargetSetter final : public Singleton<IKTargetSetter> {
    GF_TYPE(IKTargetSetter)

public:
    static void Describe(TypeBuilder<IKTargetSetter>& t);

    Handle<IkGunHolder> leftIKTarget;
    Handle<IkGunHolder> rightIKTarget;
    /// The hero's target record; found among the hero's components when not set.
    Handle<PlayerTargetData> targetData;
    float signedToNearest = 0.0f;
    float signedToSecondNearest = 0.0f;

    /// Ranged: both aim nodes run; otherwise both stop and keep their last state.
    void SwitchBehaviour(WeaponType type);

    void OnFirstEnabled() override;
    void OnFrame() override;
};

}  // namespace gf
