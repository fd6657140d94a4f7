// The mini enemies (plain and dodging): chase when the hero comes within the detection radius,
// strike when he is closer than the attack distance. The attack clip's end brings them back.
#pragma once

#include "enemies/enemy_brain_base.h"

namespace gf {

template <class T>
class TypeBuilder;

/// The decision both walking kinds share: Idle → Move inside the detection radius, Move →
/// Attack inside the attack distance (strictly), and the shield pushing that distance out.
class GroundedEnemyBrain : public EnemyBrainBase {
    GF_TYPE(GroundedEnemyBrain)

public:
    static void Describe(TypeBuilder<GroundedEnemyBrain>& t);

    void OnFrame() override;
    /// +2 to the attack distance while the hero's shield is up, once however often it is
    /// reported on.
    void OnPlayerShieldStateChanged(bool activeShield);

protected:
    void Start() override;

private:
    void MakeDecision();
    void CheckTheAttackCondition();
};

class MiniEnemyBrain final : public GroundedEnemyBrain {
    GF_TYPE(MiniEnemyBrain)

public:
    static void Describe(TypeBuilder<MiniEnemyBrain>& t);
};

class TankEnemyBrain final : public GroundedEnemyBrain {
    GF_TYPE(TankEnemyBrain)

public:
    static void Describe(TypeBuilder<TankEnemyBrain>& t);
};

}  // namespace gf
