/*
 * Plays and stops the hero's particle effects on request, after moving them onto the character
 * model. On first enable the component hands itself to a PlayerBrain on its own node and starts
 * Begin, which looks up the stun effect, reparents the six authored effects a frame later and
 * activates their nodes a frame after that. The Play and Control methods go through Switch, which
 * ignores an empty handle, so an effect that is not assigned is skipped.
 */
#include "vfx/player_vfx_manager.h"

#include "framework/transform_deep_child_extension.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"

namespace gf {

void PlayerVfxManager::Describe(TypeBuilder<PlayerVfxManager>& t) {
    t.Field("accelerateVfx", &PlayerVfxManager::accelerateVfx)
        .Field("boosterAttSpeedVfx", &PlayerVfxManager::boosterAttSpeedVfx)
        .Field("boosterInitAttSpeedVfx", &PlayerVfxManager::boosterInitAttSpeedVfx)
        .Field("boosterDmgVfx", &PlayerVfxManager::boosterDmgVfx)
        .Field("boosterInitDmgVfx", &PlayerVfxManager::boosterInitDmgVfx)
        .Field("boosterHealVfx", &PlayerVfxManager::boosterHealVfx)
        .State("playerStunVfx", &PlayerVfxManager::playerStunVfx)
        .Op("PlayHealVfx", &PlayerVfxManager::PlayHealVfx)
        .Op("ControlAttackSpeedVfx", &PlayerVfxManager::ControlAttackSpeedVfx)
        .Op("ControlDamageVfx", &PlayerVfxManager::ControlDamageVfx)
        .Op("ControlStunVfx", &PlayerVfxManager::ControlStunVfx)
        .Op("ControlAccelerateVfx", &PlayerVfxManager::ControlAccelerateVfx);
}
GF_REGISTER(PlayerVfxManager)

namespace {
void Switch(ParticleSystem* vfx, bool on) {
    if (!vfx) return;
    if (on)
        vfx->Play();
    else
        vfx->Stop();
}
}  // namespace

void PlayerVfxManager::OnFirstEnabled() {
    if (PlayerBrain* own = node()->GetComponent<PlayerBrain>()) own->playerVfxManager = this;
    StartRoutine(Begin());
}

Routine PlayerVfxManager::Begin() {
    // Brain and body may both be absent here; playerStunVfx then keeps its value, and the moves
    // below get a second chance after the wait.
    PlayerBrain* brain = PlayerBrain::Existing();
    Node* body = brain ? brain->GetPlayerTransform() : nullptr;
    if (Node* stun = body ? FindDeepChild(body, kStunVfxName) : nullptr)
        playerStunVfx = stun->GetComponent<ParticleSystem>();
    co_await NextFrame{};
    // The list holds handles, not raw pointers, because it is used on both sides of a wait: each
    // pass asks the handle again and skips an effect that is gone. The stun effect is not in it,
    // since it is found under the body already.
    const Handle<ParticleSystem> moved[] = {boosterAttSpeedVfx, boosterDmgVfx,
                                            boosterHealVfx,     accelerateVfx,
                                            boosterInitDmgVfx,  boosterInitAttSpeedVfx};
    // Looked up afresh, as the pointers taken before the wait may no longer be valid.
    brain = PlayerBrain::Existing();
    body = brain ? brain->GetPlayerTransform() : nullptr;
    // Without a body the effects keep their present parent but are still activated below.
    if (body)
        for (const Handle<ParticleSystem>& h : moved)
            if (ParticleSystem* vfx = h.get()) vfx->node()->SetParent(body, true);
    co_await NextFrame{};
    for (const Handle<ParticleSystem>& h : moved)
        if (ParticleSystem* vfx = h.get()) vfx->node()->SetActive(true);
}

void PlayerVfxManager::PlayHealVfx() {
    Switch(boosterHealVfx.get(), true);
}

void PlayerVfxManager::ControlAttackSpeedVfx(bool active) {
    if (active) Switch(boosterInitAttSpeedVfx.get(), true);
    Switch(boosterAttSpeedVfx.get(), active);
}

void PlayerVfxManager::ControlDamageVfx(bool active) {
    if (active) Switch(boosterInitDmgVfx.get(), true);
    Switch(boosterDmgVfx.get(), active);
}

void PlayerVfxManager::ControlStunVfx(bool active) {
    Switch(playerStunVfx.get(), active);
}

void PlayerVfxManager::ControlAccelerateVfx(bool active) {
    Switch(accelerateVfx.get(), active);
}

}  // namespace gf
