// The arrow beside the hero that points at the next goal (the next gate, at the end the
// portal) once the player has left the screen alone for a while with no enemy near.
// The level flow, a layer above, tells it the goal by setting `guideTarget`.
//
// Off while the finger is down; counting idle time while it is up and no enemy is near; shown
// after `timeUntilShowGuide` seconds of counted idle time, until the finger goes down again.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class PlayerGuide final : public Singleton<PlayerGuide> {
    GF_TYPE(PlayerGuide)

public:
    static void Describe(TypeBuilder<PlayerGuide>& t);

    /// Where the arrow points: the next gate, then the portal. A scene may name a first goal;
    /// the level start replaces it with the first gate.
    Handle<Node> guideTarget;
    /// The finger is off the screen.
    bool playerIsNotPlaying = false;
    /// Idle game seconds counted so far.
    float timer = 0.0f;
    /// Idle seconds before the arrow shows.
    float timeUntilShowGuide = 2.0f;
    /// Seconds the guide leaves the shown arrow alone before it looks again.
    float innerRoutineTimer = 5.0f;
    Handle<Node> playerBody;
    Vec3 guideDir{0.0f, 0.0f, 1.0f};
    /// The first child of the guide's node: the arrow itself.
    Handle<Node> arrowObj;

    /// Closer than this to the goal (world units), the arrow points world forward.
    static constexpr float kNearTarget = 6.0f;
    /// How far from the hero the arrow stands, and how high above his feet.
    static constexpr float kDistanceFromHero = 4.0f;
    static constexpr float kHeightAboveGround = 0.1f;

    /// Finger up: hides the arrow and starts counting idle time.
    void StartTimer();
    /// Finger down: hides the arrow and stops counting.
    void StopTimer();
    /// Places the guide beside the hero, turned toward the goal, and shows or hides the arrow.
    void SetInPlace(bool show);
    bool ArrowShown() const;

    void OnFirstEnabled() override;

private:
    Routine Begin();
    Routine Guide();
    RoutineId guide_{};
};

/// Marks the arrow under the guide's node.
class PlayerGuideArrow final : public Component {
    GF_TYPE(PlayerGuideArrow)

public:
    static void Describe(TypeBuilder<PlayerGuideArrow>& t);
};

}  // namespace gf
