/*
 * Plays rounds of effects on a timer. OnFirstEnabled starts Loop, which waits for the delay and
 * then alternates between PlayAll and a pause, without end. PlayAll counts the round and takes one
 * of two paths: with heroEffects set it acts on the hero through PlayerBrain and returns,
 * otherwise it asks GlobalVfxManager for fifteen effects, each in the next grid cell. When the
 * object it needs does not exist, the round is still counted but plays nothing.
 */
#include "vfx/vfx_showcase.h"

#include <algorithm>

#include "platform/reflect/type_builder.h"
#include "player/player_brain.h"
#include "vfx/global_vfx_manager.h"

namespace gf {

void VfxShowcase::Describe(TypeBuilder<VfxShowcase>& t) {
    t.Field("origin", &VfxShowcase::origin)
        .Field("spacing", &VfxShowcase::spacing)
        .Field("columns", &VfxShowcase::columns)
        .Field("delay", &VfxShowcase::delay, {0, 3600})
        .Field("interval", &VfxShowcase::interval)
        .Field("heroEffects", &VfxShowcase::heroEffects)
        .State("rounds", &VfxShowcase::rounds)
        .Op("PlayAll", &VfxShowcase::PlayAll);
}
GF_REGISTER(VfxShowcase)

void VfxShowcase::OnFirstEnabled() {
    StartRoutine(Loop());
}

Routine VfxShowcase::Loop() {
    co_await WaitSeconds{delay};
    while (true) {
        PlayAll();
        // The floor of 0.1 s keeps a zero or negative interval from starting a round on every
        // frame. The field is read again each round, so a change applies from the next wait.
        co_await WaitSeconds{std::max(interval, 0.1f)};
    }
}

Vec3 VfxShowcase::Cell(int index) const {
    // At least one column, because zero would divide by zero in both the remainder and the
    // quotient below.
    const int cols = std::max(columns, 1);
    // With the default settings index 6 is column 2, row 1: an offset of (6, 0, 3) from the
    // origin, which gives (1.5, 0, 0).
    return origin +
           Vec3(static_cast<float>(index % cols), 0.0f, static_cast<float>(index / cols)) * spacing;
}

void VfxShowcase::PlayHeroEffects() {
    PlayerBrain* brain = PlayerBrain::Existing();
    if (!brain) return;
    const Vec3 at = brain->GetPlayerPosition();
    // PlayAll has already raised the count, so the first round is 1 and takes the odd branch.
    if (rounds % 2 == 1) {
        brain->ActivateBooster(BoosterType::Damage);
        brain->StunPlayer(at);  // from where he stands: stunned without being thrown
    } else {
        brain->ActivateBooster(BoosterType::AttackSpeed);
        brain->ActivateBooster(BoosterType::Health);
        brain->AccelerateAfterSlam();
    }
    brain->TakeDamage(0.0f, Vec3(1.0f, 0.0f, 0.0f));
}

void VfxShowcase::PlayAll() {
    ++rounds;
    if (heroEffects) {
        PlayHeroEffects();
        return;
    }
    GlobalVfxManager* vfx = GlobalVfxManager::Existing();
    if (!vfx) return;
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const Quat towardCamera = LookRotation(Vec3(0.0f, 0.3f, -1.0f));
    // Each call takes one index, so the order of the calls decides the cells, and a call inserted
    // in the middle shifts those after it. With four columns the fifteen effects fill three rows
    // and three cells of a fourth.
    int i = 0;
    // The order of the grid, first row nearest the far edge: hits, then the bigger strikes.
    vfx->PlayDefaultBulletHitVfx(0, Cell(i++) + up, towardCamera);
    vfx->PlayDefaultBulletHitVfx(1, Cell(i++) + up, towardCamera);
    vfx->PlayDefaultBulletHitVfx(2, Cell(i++) + up, towardCamera);
    vfx->PlayMaceHitVfx(Cell(i++) + up);
    vfx->PlayPowerUpHitVfx(Cell(i++) + up);
    vfx->PlayFlyingEnemySingleHitVfx(Cell(i++) + up);
    vfx->PlayFlyingEnemyTripleHitVfx(Cell(i++) + up);
    vfx->PlayWarlockBatHitVfx(Cell(i++) + up);
    vfx->PlayerBloodDropHitVfx(Cell(i++) + up, Vec3(1.0f, 0.0f, 0.0f));
    vfx->PlayEnemyDeathVfx(Cell(i++), 1.0f);  // a mini enemy's size
    vfx->PlayStunHitVfx(Cell(i++) + up);
    vfx->PlayWispExplosion(Cell(i++) + up);
    vfx->PlayGunPowderHit(Cell(i++) + up * 0.5f, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    vfx->PlaySlamHitVfx(Cell(i++), Vec3(1.0f), 0.0f, false);
    vfx->PlayHandOfGodHitVfx(Cell(i++), 0.0f, 1.5f);
}

}  // namespace gf
