#include "player/player_guide.h"

#include "allies/player_team_target_finder.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "player/player_brain.h"
#include "player/player_input.h"

namespace gf {

void PlayerGuide::Describe(TypeBuilder<PlayerGuide>& t) {
    t.Field("guideTarget", &PlayerGuide::guideTarget)
        .Field("timeUntilShowGuide", &PlayerGuide::timeUntilShowGuide, {0.0f, 600.0f})
        .Field("innerRoutineTimer", &PlayerGuide::innerRoutineTimer, {0.0f, 600.0f})
        .State("playerIsNotPlaying", &PlayerGuide::playerIsNotPlaying)
        .State("timer", &PlayerGuide::timer)
        .State("guideDir", &PlayerGuide::guideDir)
        .State("ArrowShown", &PlayerGuide::ArrowShown)
        .Op("StartTimer", &PlayerGuide::StartTimer)
        .Op("StopTimer", &PlayerGuide::StopTimer);
}
GF_REGISTER(PlayerGuide)

void PlayerGuideArrow::Describe(TypeBuilder<PlayerGuideArrow>&) {}
GF_REGISTER(PlayerGuideArrow)

void PlayerGuide::OnFirstEnabled() {
    if (PlayerInput* input = PlayerInput::Existing()) {
        input->OnFingerDownEvent.AddListener(this, [this] { StopTimer(); });
        input->OnFingerUpEvent.AddListener(this, [this] { StartTimer(); });
    }
    if (node()->childCount() > 0) arrowObj = node()->child(0);
    StartRoutine(Begin());
}

Routine PlayerGuide::Begin() {
    // The hero's worn model and the level's first gate are in place one frame on.
    co_await NextFrame{};
    if (PlayerBrain* brain = PlayerBrain::Existing()) playerBody = brain->GetPlayerTransform();
    StartTimer();
}

bool PlayerGuide::ArrowShown() const {
    const Node* arrow = arrowObj.get();
    return arrow && arrow->activeSelf();
}

void PlayerGuide::StartTimer() {
    SetInPlace(false);
    playerIsNotPlaying = true;
    timer = 0.0f;
    // A second lift without a touch between (two fingers) must not run two counts at once.
    if (guide_) StopRoutine(guide_);
    guide_ = StartRoutine(Guide());
}

void PlayerGuide::StopTimer() {
    SetInPlace(false);
    timer = 0.0f;
    if (guide_) StopRoutine(guide_);
    guide_ = {};
    playerIsNotPlaying = false;
}

Routine PlayerGuide::Guide() {
    while (playerIsNotPlaying) {
        if (ArrowShown()) {
            co_await NextFrame{};
            continue;
        }
        const PlayerTeamTargetFinder* finder = PlayerTeamTargetFinder::Existing();
        if (finder && finder->EnemiesAreNearby(false)) {
            co_await NextFrame{};
            continue;
        }
        // One count per frame: the idle seconds are the seconds the player actually waited.
        timer += time().deltaTime;
        co_await NextFrame{};
        if (timer > timeUntilShowGuide) {
            SetInPlace(true);
            co_await WaitSeconds{innerRoutineTimer};
            co_await NextFrame{};
        }
    }
    guide_ = {};
}

void PlayerGuide::SetInPlace(bool show) {
    Node* self = node();
    const Node* target = guideTarget.get();
    // With no goal yet (a scene outside the level flow), the way on is world forward, as it is
    // once the hero has reached the goal.
    const Vec3 toTarget = target ? target->position() - self->position() : Vec3(0.0f);
    if (!target || glm::length(toTarget) < kNearTarget) {
        guideDir = Vec3(0.0f, 0.0f, 1.0f);
    } else {
        const Vec3 flat = NormalizedOrZero(Vec3(toTarget.x, 0.0f, toTarget.z));
        // Straight above or below the guide: keep the last direction.
        if (flat != Vec3(0.0f)) guideDir = flat;
    }
    if (const Node* body = playerBody.get())
        self->SetPosition(body->position() + kDistanceFromHero * guideDir +
                          kHeightAboveGround * Vec3(0.0f, 1.0f, 0.0f));
    self->SetRotation(LookRotation(guideDir));
    if (Node* arrow = arrowObj.get()) arrow->SetActive(show);
}

}  // namespace gf
