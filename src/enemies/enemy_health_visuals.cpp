/*
 * Shows an enemy's health, hits and death through routines that advance one step per frame. A hit
 * replaces the two running routines, the bar's slide and the tint's flash, with new ones, which is
 * why their ids are kept. Death first stops every routine, then fades the model, raises the burst
 * and switches the node off. Apart from these, a light frame step holds the bar's canvas to the
 * last forward vector it was given.
 */
#include "enemies/enemy_health_visuals.h"

#include <algorithm>

#include "framework/effect_cues.h"
#include "platform/reflect/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "platform/widgets/image.h"

namespace gf {

namespace {
constexpr const char* kTint = "_TintColor";
}  // namespace

void EnemyHealthVisuals::Describe(TypeBuilder<EnemyHealthVisuals>& t) {
    t.Field("enemyRenderer", &EnemyHealthVisuals::enemyRenderer)
        .Field("healthBarImg", &EnemyHealthVisuals::healthBarImg)
        .Field("damagedColor", &EnemyHealthVisuals::damagedColor)
        .Field("deathColor", &EnemyHealthVisuals::deathColor)
        .State("canvasTransform", &EnemyHealthVisuals::canvasTransform)
        .State("canvasForwardVector", &EnemyHealthVisuals::canvasForwardVector)
        .State("defaultColor", &EnemyHealthVisuals::defaultColor)
        .State("lerpColor", &EnemyHealthVisuals::lerpColor)
        .Op("FixHealthCanvasRotation", &EnemyHealthVisuals::FixHealthCanvasRotation)
        .Op("OnDamageTaken", &EnemyHealthVisuals::OnDamageTaken)
        .Op("DisableHealthBar", &EnemyHealthVisuals::DisableHealthBar)
        .Op("Explode", &EnemyHealthVisuals::Explode);
}
GF_REGISTER(EnemyHealthVisuals)

void EnemyHealthVisuals::OnCreated() {
    if (Image* bar = healthBarImg.get()) {
        Node* frame = bar->node()->parent();
        canvasTransform = frame ? frame->parent() : nullptr;
        bar->fillAmount = 1.0f;
    }
    // Taken from the material before any override is written, so the flash has the model's own
    // colour to return to. Without a renderer or material the field keeps its preset.
    if (MeshRenderer* r = enemyRenderer.get(); r && r->material)
        defaultColor = r->material->GetColor(kTint);
}

void EnemyHealthVisuals::OnFrame() {
    Node* canvas = canvas_.Get(canvasTransform);
    // A zero vector gives no direction to look along. The test is written negated so that a NaN
    // length, for which every comparison is false, is turned away too.
    if (!canvas || !(glm::length(canvasForwardVector) > 1e-6f)) return;
    // facingFor_ starts at zero, and a zero forward never gets this far, so the first usable
    // vector always has its rotation computed.
    if (canvasForwardVector != facingFor_) {
        facingFor_ = canvasForwardVector;
        facing_ = LookRotation(canvasForwardVector);
    }
    canvas->SetRotation(facing_);
}

// One event serves all bars. As a function-local static it is built on the first call, so it does
// not depend on the order in which globals are initialised.
Event<EnemyHealthVisuals&>& EnemyHealthVisuals::CanvasFacingAsked() {
    static Event<EnemyHealthVisuals&> asked;
    return asked;
}

void EnemyHealthVisuals::FixHealthCanvasRotation(Vec3 forward) {
    canvasForwardVector = forward;
}

void EnemyHealthVisuals::OnDamageTaken(float fullHealth, float currentHealth) {
    // The old routines stop even when the node is inactive and nothing new starts. Left running,
    // they would write the fill and the tint in the same frames as their successors.
    StopRoutine(damageRoutine);
    StopRoutine(damageColorRoutine);
    if (!node()->activeInHierarchy()) return;
    // For example, 30 of 120 gives 0.25, and -10 of 120 clamps to 0. A full health of zero means
    // an empty bar and avoids the division.
    const float target =
        fullHealth == 0.0f ? 0.0f : std::clamp(currentHealth / fullHealth, 0.0f, 1.0f);
    damageRoutine = StartRoutine(BarRoutine(target));
    damageColorRoutine = StartRoutine(DamageColorRoutine());
}

Routine EnemyHealthVisuals::BarRoutine(float target) {
    Image* bar = healthBarImg.get();
    if (!bar) co_return;
    const float start = bar->fillAmount;
    for (float t = 0.0f; t <= 1.0f; t += 10.0f * time().deltaTime) {
        // The image may have gone during the wait, so the handle is resolved again in every pass.
        if ((bar = healthBarImg.get()) == nullptr) co_return;
        bar->fillAmount = start + (target - start) * std::clamp(t, 0.0f, 1.0f);
        co_await NextFrame{};
    }
}

void EnemyHealthVisuals::WriteTint(Color c) {
    lerpColor = c;
    if (MeshRenderer* r = enemyRenderer.get()) r->SetColor(kTint, c);
}

Routine EnemyHealthVisuals::DamageColorRoutine() {
    for (float t = 0.0f; t <= 1.0f; t += 4.0f * time().deltaTime) {
        WriteTint(glm::mix(defaultColor, damagedColor, std::clamp(t, 0.0f, 1.0f)));
        co_await NextFrame{};
    }
    for (float t = 0.0f; t <= 1.0f; t += 4.0f * time().deltaTime) {
        WriteTint(glm::mix(damagedColor, defaultColor, std::clamp(t, 0.0f, 1.0f)));
        co_await NextFrame{};
    }
    // The loop leaves as soon as t passes 1, without writing that step, so the exact default
    // colour is set here.
    WriteTint(defaultColor);
}

void EnemyHealthVisuals::DisableHealthBar() {
    if (Node* canvas = canvasTransform.get()) canvas->SetActive(false);
}

void EnemyHealthVisuals::Explode(int size) {
    const Vec3 scale = node()->localScale();
    // This has to come before the fade starts: afterwards it would stop the fade as well, and
    // without it a running flash would fight the fade over the tint.
    StopAllRoutines();
    StartRoutine(DeathFade(size));
    // The swell's 0.15 s matches the fade, whose progress of 6.6 per second also takes about 0.15
    // s.
    TweenSystem::Of(engine()).Scale(*node(), 1.35f * scale, 0.15f);
}

Routine EnemyHealthVisuals::DeathFade(int size) {
    MeshRenderer* r = enemyRenderer.get();
    if (r && r->material) defaultColor = r->material->GetColor(kTint);
    const Color start = defaultColor;
    for (float t = 0.0f; t <= 1.0f; t += 6.6f * time().deltaTime) {
        const float c = std::clamp(t, 0.0f, 1.0f);
        WriteTint(glm::mix(start, deathColor, c));
        if ((r = enemyRenderer.get()) != nullptr) {
            r->SetFloat("_MainTexturePower", c);
            r->SetFloat("_Brightness", c);
            r->SetFloat("_ShadowStrength", 1.0f - c);
        }
        co_await NextFrame{};
    }
    WriteTint(defaultColor);
    co_await NextFrame{};
    cues::EnemyDeath().Raise(node()->position(), static_cast<float>(size));
    node()->SetActive(false);
}

}  // namespace gf
