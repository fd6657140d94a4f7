// One experience dot: launched from a dying enemy, it scatters (an eased move to a point up to
// six units off, over 1.2 to 1.4 s), then flies to the point under the experience bar in about
// half a second, following that point as the camera moves, and lands there with its share.
//
// A dot switches itself off when created: the pool's dots are placed switched on, so that each
// is idle from the first frame. A dot switched off in flight (its bar hidden behind the
// settings panel) goes on from where it stopped when it is switched on again.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_system.h"

namespace gf {

template <class T>
class TypeBuilder;
class XpProgress;

class XpDotObject final : public Component {
    GF_TYPE(XpDotObject)

public:
    static void Describe(TypeBuilder<XpDotObject>& t);

    /// World units of the scatter on each axis (x and z: 0 or −6; y: 6 × 0.2..0.6).
    static constexpr float kScatter = 6.0f;
    static constexpr float kBlastMinSeconds = 1.2f;
    static constexpr float kBlastMaxSeconds = 1.4f;
    static constexpr float kRiseMin = 0.2f;
    static constexpr float kRiseMax = 0.6f;
    /// Progress of the flight to the bar per second of game time.
    static constexpr float kFlightSpeed = 2.0f;

    // --- run-time ----------------------------------------------------------------------------
    /// Where the dot scatters to before flying to the bar.
    Vec3 blastDestination{0.0f};
    float blastDuration = 0.0f;
    /// Experience this dot carries.
    float lastXpValue = 0.0f;
    /// Progress 0..1 of the flight to the bar.
    float transitionLerpValue = 0.0f;
    /// Where the flight to the bar began.
    Vec3 transitionStartPos{0.0f};

    /// Launches the dot from `pos` (shown one unit toward the camera) worth `xpDotValue`.
    void Init(Vec3 pos, float xpDotValue);
    /// Neither scattering nor flying.
    bool isIdle() const { return phase_ == Phase::Idle; }
    bool isFlyingToBar() const { return phase_ == Phase::Flying; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class XpProgress;
    enum class Phase : uint8_t { Idle, Scattering, Flying };

    void BeginFlight();
    Routine MoveToUiRoutine();
    void OnTransitionEnded();

    Phase phase_ = Phase::Idle;
    TweenRef blast_;
    // Switched off while scattering or flying: the flight goes on when switched on again.
    bool interrupted_ = false;
    // In the pool's ring of idle dots (kept by XpProgress).
    bool queued_ = false;
};

}  // namespace gf
