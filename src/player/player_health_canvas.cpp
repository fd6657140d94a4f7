/*
 * Shows the hero's health as a bar that keeps a fixed offset from the body. ChangeHealth turns
 * health into a fraction and starts the Fill routine, which eases the image from its current fill.
 * Game events switch the whole node off and on, and ChangeHealth starts no easing while it is
 * inactive.
 */
#include "player/player_health_canvas.h"

#include <algorithm>

#include "framework/game_events.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/widgets/image.h"
#include "player/player_brain.h"

namespace gf {

void PlayerHealthCanvas::Describe(TypeBuilder<PlayerHealthCanvas>& t) {
    t.Field("healthBarImg", &PlayerHealthCanvas::healthBarImg)
        .State("followOffset", &PlayerHealthCanvas::followOffset)
        .Op("ChangeHealth", &PlayerHealthCanvas::ChangeHealth);
}
GF_REGISTER(PlayerHealthCanvas)

void PlayerRagdoll::Describe(TypeBuilder<PlayerRagdoll>& t) {
    t.Field("ragdollParts", &PlayerRagdoll::ragdollParts);
}
GF_REGISTER(PlayerRagdoll)

void PlayerRagdoll::OnCreated() {
    // Kinematic bodies are not moved by forces, so the ragdoll does not pull at the animated
    // model. Empty entries are skipped.
    for (auto& part : ragdollParts)
        if (Rigidbody* body = part.get()) body->SetKinematic(true);
}

void PlayerHealthCanvas::OnInstanceCreated() {
    if (Image* bar = healthBarImg.get()) bar->SetFillAmount(1.0f);
}

void PlayerHealthCanvas::OnFirstEnabled() {
    if (GameEvents* events = GameEvents::Existing()) {
        events->OnGameEnded.AddListener(this, [this] { node()->SetActive(false); });
        events->OnPlayerRevived.AddListener(this, [this] { node()->SetActive(true); });
    }
    if (PlayerBrain* brain = PlayerBrain::Existing()) {
        Node* body = brain->GetPlayerTransform();
        objectToFollow = body;
        // Measured once, so the distance between canvas and hero at this moment is the one kept
        // afterwards.
        followOffset = node()->position() - body->position();
    }
}

void PlayerHealthCanvas::UpdateHealthBarPosition() {
    if (Node* body = objectToFollow.get()) node()->SetPosition(body->position() + followOffset);
}

void PlayerHealthCanvas::ChangeHealth(float maxHealth, float newHealth) {
    // An older easing would write the same image toward an outdated value, so it ends before
    // anything else is decided.
    if (fill_) StopRoutine(fill_);
    fill_ = {};
    if (!node()->activeInHierarchy()) return;
    const float fraction = maxHealth == 0.0f ? 0.0f : newHealth / maxHealth;
    // Health 30 of 120 gives 0.25; 150 of 120 is held at 1.
    const float target = fraction < 0.0f ? 0.0f : std::min(fraction, 1.0f);
    fill_ = StartRoutine(Fill(target));
}

Routine PlayerHealthCanvas::Fill(float target) {
    Image* bar = healthBarImg.get();
    if (!bar) co_return;
    // Taking the shown fill as the start keeps the bar from jumping when a new hit interrupts an
    // easing.
    const float start = bar->fillAmount;
    for (float t = 0.0f; t <= 1.0f; t += kFillRate * time().unscaledDeltaTime) {
        bar = healthBarImg.get();
        if (!bar) co_return;
        // From 1 toward 0.5, t = 0.4 shows 0.8.
        bar->SetFillAmount(start + t * (target - start));
        // Waits on real time, matching the unscaled step, so the bar also moves while game time
        // stands still.
        co_await WaitRealSeconds{0.0f};
    }
    fill_ = {};
}

}  // namespace gf
