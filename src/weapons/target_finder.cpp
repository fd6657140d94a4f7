/*
 * Searches a sphere around its node for enemy colliders each frame and writes the result into the
 * PlayerTargetData record. The weapon type, delivered by the brain's event, sets the radius and
 * chooses between a ranged search for the two closest valid targets and a melee check that also
 * drives the attack animation state. The search steps share member arrays and found flags, and
 * they rely on OnFrame having checked Data first.
 */
#include "weapons/target_finder.h"

#include <limits>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_damage_collider.h"
#include "framework/layers_mask_handler.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"
#include "player/player_data.h"
#include "weapons/player_target_data.h"

namespace gf {

void TargetFinder::Describe(TypeBuilder<TargetFinder>& t) {
    t.Field("Data", &TargetFinder::Data)
        .State("currentDetectionRange", &TargetFinder::currentDetectionRange)
        .State("findMelee", &TargetFinder::findMelee)
        .State("firstTargetFound", &TargetFinder::firstTargetFound)
        .State("secondTargetFound", &TargetFinder::secondTargetFound)
        .Op("ChangeDetectionParameters", &TargetFinder::ChangeDetectionParameters);
}
GF_REGISTER(TargetFinder)

void TargetFinder::OnFirstEnabled() {
    if (!Data) Data = node()->GetComponent<PlayerTargetData>();
    if (PlayerBrain* brain = node()->GetComponentInParent<PlayerBrain>())
        brain->OnWeaponTypeSwitched.AddListener(
            this, [this](WeaponType w) { ChangeDetectionParameters(w); });
    // Nothing to search for until the hero's weapon is known.
    SetEnabled(false);
}

void TargetFinder::ChangeDetectionParameters(WeaponType type) {
    PlayerBrain* brain = node()->GetComponentInParent<PlayerBrain>();
    const PlayerData* data = brain ? brain->playerData : nullptr;
    switch (type) {
        case WeaponType::DoubleRanged:
            SetEnabled(true);
            // Without player data the previous range stays in force.
            if (data) currentDetectionRange = data->defaultShootRange;
            findMelee = false;
            break;
        case WeaponType::Melee:
            SetEnabled(true);
            if (data) currentDetectionRange = data->defaultMeleeRange;
            findMelee = true;
            break;
        case WeaponType::Interactable:
            // Only the search stops: range, mode and the record keep their last values while an
            // object is held.
            SetEnabled(false);
            break;
    }
}

bool TargetFinder::IsValid(const Collider* collider) const {
    // A collider without a brain (a target dummy) is always valid.
    if (!collider) return false;
    const EnemyBrainBase* brain = nullptr;
    // The marker's brain comes first, which covers a collider on a different node from its brain;
    // the collider's own node is the fallback.
    if (const auto* marker = collider->node()->GetComponent<EnemyDamageCollider>())
        brain = marker->enemyBrain.get();
    if (!brain) brain = collider->node()->GetComponent<EnemyBrainBase>();
    if (!brain) return true;
    return brain->IsAlive() && !brain->OutsideThePlayersFight();
}

void TargetFinder::OnFrame() {
    PlayerTargetData* data = Data.get();
    if (!data) return;
    // Drops last frame's raw pointers, whose colliders may be gone by now.
    nearestEnemies.fill(nullptr);
    const int count =
        PhysicsOf(engine()).OverlapSphere(node()->position(), currentDetectionRange, nearestEnemies,
                                          LayersMaskHandler::Instance()->EnemyLayer);
    if (findMelee) {
        MeleeCheck(count);
        return;
    }
    // Each collider is judged once for both searches: the judgement reads the enemy's brain
    // through its components, and nothing between the two searches changes it.
    int valid = 0;
    // Valid colliders are packed at the front: if entries 0 and 2 of three pass, they land in
    // slots 0 and 1 and valid ends at 2.
    for (int i = 0; i < count; ++i)
        if (Collider* c = nearestEnemies[static_cast<size_t>(i)]; IsValid(c))
            validEnemies[static_cast<size_t>(valid++)] = c;
    const std::span<Collider* const> targets(validEnemies.data(), static_cast<size_t>(valid));
    // The order matters: the second search skips the node the first one has just stored.
    FindClosest(targets);
    FindSecondClosest(targets);
    // A search that finds no one leaves the old handle in place, so it is emptied here.
    if (!firstTargetFound) data->FirstClosestEnemy.reset();
    if (!secondTargetFound) data->SecondClosestEnemy.reset();
}

void TargetFinder::FindClosest(std::span<Collider* const> targets) {
    tempClosestDistance = std::numeric_limits<float>::max();
    firstTargetFound = false;
    const Vec3 here = node()->position();
    for (Collider* c : targets) {
        const Vec3 d = c->node()->position() - here;
        // Squared distances sort the same way as real ones without the root: an offset of (3, 0,
        // 4) gives 25. The strict comparison keeps the earlier collider on a tie.
        const float sq = glm::dot(d, d);
        if (sq < tempClosestDistance) {
            tempClosestDistance = sq;
            firstTargetFound = true;
            Data->FirstClosestEnemy = c->node();
        }
    }
}

void TargetFinder::FindSecondClosest(std::span<Collider* const> targets) {
    tempSecondClosestDistance = std::numeric_limits<float>::max();
    secondTargetFound = false;
    const Vec3 here = node()->position();
    Node* first = Data->FirstClosestEnemy.get();
    for (Collider* c : targets) {
        // Compares nodes, not colliders, so two colliders on one node cannot fill both slots. With
        // squared distances 25, 36 and 49 on separate nodes, this search keeps 36.
        if (c->node() == first) continue;
        const Vec3 d = c->node()->position() - here;
        const float sq = glm::dot(d, d);
        if (sq < tempSecondClosestDistance) {
            tempSecondClosestDistance = sq;
            secondTargetFound = true;
            Data->SecondClosestEnemy = c->node();
        }
    }
}

void TargetFinder::MeleeCheck(int count) {
    firstTargetFound = false;
    // No distances are compared: each collider overwrites the one before, so the last entry is
    // kept. The animation state below depends only on whether there was one.
    for (int i = 0; i < count; ++i)
        if (Collider* c = nearestEnemies[static_cast<size_t>(i)]) {
            Data->FirstClosestEnemy = c->node();
            firstTargetFound = true;
        }
    if (!firstTargetFound) Data->FirstClosestEnemy.reset();
    PlayerBrain* brain = node()->GetComponentInParent<PlayerBrain>();
    // Sent every frame with either value, so the animation controller also hears when nobody is in
    // range any more.
    if (PlayerAnimController* anim = brain ? brain->AnimController.get() : nullptr)
        anim->SetMeleeAttackState(static_cast<bool>(Data->FirstClosestEnemy));
}

}  // namespace gf
