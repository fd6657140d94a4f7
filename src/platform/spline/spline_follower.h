// Moves its node along a SplinePath: one lap in `followDuration` seconds times 1/speed,
// starting at `startFraction`, wrapping round a closed path when looping, else stopping at the
// end. The speed may change at any time without the node jumping. Runs in the frame steps.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class SplinePath;

class SplineFollower final : public Component {
    GF_TYPE(SplineFollower)

public:
    static void Describe(TypeBuilder<SplineFollower>& t);

    Handle<SplinePath> path;
    /// Seconds for one whole lap at speed 1.
    float followDuration = 5.0f;
    /// Where a (re)started follower begins, 0..1.
    float startFraction = 0.0f;
    /// Wrap around (from 1 back to 0); else stop at the end.
    bool loop = true;
    /// Moving along while true.
    bool following = true;
    /// Multiplies the progress per second; negative runs backwards.
    float speed = 1.0f;
    /// Also turn the node along the path's direction.
    bool applyRotation = false;
    /// Runs on real time (keeps moving while the game is frozen).
    bool useUnscaledTime = false;

    /// Progress along the path, 0..1 (wrapped).
    double currentFraction() const { return fraction_; }
    /// Whole laps completed since the last restart.
    int laps() const { return laps_; }
    void SetPath(SplinePath* p) { path = p; }
    /// Jumps to a fraction and puts the node there.
    void SetFraction(double fraction);
    /// Back to `startFraction`, laps cleared.
    void Restart();

    void OnFirstEnabled() override;
    void OnFrame() override;

private:
    void Place();

    double fraction_ = 0.0;
    int laps_ = 0;
};

}  // namespace gf
