/*
 * Finds what a melee blow overlaps and deals the blow to it. A fill replaces the previous result
 * with a new sphere query, and the strike only walks that stored result, so each blow needs its
 * own fill first. A small per-blow record of allies keeps a second collider from hurting the same
 * one twice.
 */
#include "enemies/enemy_hit_buffer.h"

#include <algorithm>
#include <utility>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/i_damage_wisp.h"
#include "framework/i_hit_absorbing_shield.h"
#include "framework/i_player_team_damagable.h"
#include "framework/layers_mask_handler.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/node.h"

namespace gf {

int EnemyHitBuffer::Fill(Engine& engine, Vec3 center, float radius) {
    entries_.fill(nullptr);
    const LayerMask mask = LayersMaskHandler::Instance()->EnemyHitLayer;
    const int found = PhysicsOf(engine).OverlapSphere(center, radius, entries_, mask);
    // The count is held to the array's size whatever the query reports, because entries() builds
    // its span from it.
    count_ = static_cast<size_t>(std::clamp(found, 0, static_cast<int>(kSize)));
    return static_cast<int>(count_);
}

IHitAbsorbingShield* EnemyHitBuffer::FindShield() const {
    for (Collider* c : entries())
        if (c)
            if (auto* shield = c->node()->GetComponent<IHitAbsorbingShield>()) return shield;
    return nullptr;
}

IPlayerTeamDamagable* EnemyHitBuffer::AllyOf(const Collider& collider) {
    return collider.node()->GetComponent<IPlayerTeamDamagable>();
}

IDamageWisp* EnemyHitBuffer::WispOf(const Collider& collider) {
    return collider.node()->GetComponent<IDamageWisp>();
}

void EnemyHitBuffer::Strike(EnemyBrainBase& brain) const {
    // The whole buffer is searched before anyone is hurt. Otherwise an ally in the first slot
    // would take damage although the second slot holds the shield.
    if (IHitAbsorbingShield* shield = FindShield()) {
        shield->TakeDamageOnShield();
        return;
    }
    const float damage = brain.enemyData ? brain.enemyData->damagePower : 0.0f;
    BlowVictims victims;
    bool heroHit = false;
    for (Collider* c : entries()) {
        if (!c) continue;
        if (IPlayerTeamDamagable* ally = AllyOf(*c)) {
            if (victims.FirstHit(ally)) ally->TakeDamage(damage);
        } else if (IDamageWisp* wisp = WispOf(*c)) {
            // Order matters here: a wisp in the first slot spares an ally in the second, while an
            // ally in the first has already been hurt.
            wisp->DestroyWisp();
            return;
        } else if (!std::exchange(heroHit, true)) {
            // Two of the hero's colliders in one sphere are still one blow on him.
            brain.DamagePlayer();
        }
    }
}

bool BlowVictims::FirstHit(const IPlayerTeamDamagable* ally) {
    const auto end = allies_.begin() + static_cast<std::ptrdiff_t>(count_);
    // Only the filled part is searched, so the unused null slots never count as a match.
    if (std::find(allies_.begin(), end, ally) != end) return false;
    if (count_ < allies_.size()) allies_[count_++] = ally;
    return true;
}

}  // namespace gf
