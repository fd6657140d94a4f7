/*
 * Turns trigger contacts on the hero and his mace into pick-ups and hits. Both handlers go through
 * PlayerBrain: one asks it to enter the holding state, the other takes the swing state and the
 * damage from it. A contact that fails a check is ignored.
 */
#include "weapons/hold_object_detector.h"

#include "enemies/enemy_damage_collider.h"
#include "framework/effect_cues.h"
#include "framework/i_enemy_team_damagable.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"
#include "weapons/env_interactable_base.h"

namespace gf {

GF_REGISTER(Hold_ObjectDetector)

void MaceCollision::Describe(TypeBuilder<MaceCollision>& t) {
    t.State("hits", &MaceCollision::hits);
}
GF_REGISTER(MaceCollision)

void Hold_ObjectDetector::OnTriggerEntered(Collider& other) {
    PlayerBrain* brain = PlayerBrain::Existing();
    if (!brain || brain->GetCurrentWeaponType() == WeaponType::Interactable) return;
    // The collider may sit on a child of the object, so the search goes up through its parents.
    auto* object = other.node()->GetComponentInParent<EnvInteractableBase>();
    if (!object || !object->IsResting()) return;
    brain->EnterHoldingState(object);
}

void MaceCollision::OnTriggerEntered(Collider& other) {
    PlayerBrain* brain = PlayerBrain::Existing();
    PlayerAnimController* anim = brain ? brain->AnimController.get() : nullptr;
    if (!anim || !anim->hittingWithMace) return;
    // The marker must be on the collider's own node, so an enemy's unmarked colliders take no hit.
    auto* marker = other.node()->GetComponent<EnemyDamageCollider>();
    IEnemyTeamDamagable* target = marker ? marker->GetDamagable() : nullptr;
    if (!target) return;
    cues::MaceHit().Raise(other.ClosestPoint(node()->position()));
    target->TakeDamage(brain->GetDamage());
    cues::OneShotSound().Raise("Hit");
    ++hits;
}

}  // namespace gf
