/*
 * Moves a node along a spline by turning frame time into a fraction of the path. The first enable
 * goes through Restart and SetFraction, and later frames add their step to the stored fraction.
 * Both routes end in Place, which samples the path and writes the node's position, and its
 * rotation if asked.
 */
#include "platform/spline/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/spline/spline_path.h"
#include "platform/time/time.h"

namespace gf {

void SplineFollower::Describe(TypeBuilder<SplineFollower>& t) {
    t.Field("path", &SplineFollower::path);
    t.Field("followDuration", &SplineFollower::followDuration);
    t.Field("startFraction", &SplineFollower::startFraction);
    t.Field("loop", &SplineFollower::loop);
    t.Field("following", &SplineFollower::following);
    t.Field("speed", &SplineFollower::speed);
    t.Field("applyRotation", &SplineFollower::applyRotation);
    t.Field("useUnscaledTime", &SplineFollower::useUnscaledTime);
    t.State("currentFraction", &SplineFollower::currentFraction);
    t.State("laps", &SplineFollower::laps);
    t.Op("Restart", &SplineFollower::Restart);
}

void SplineFollower::OnFirstEnabled() {
    Restart();
}

void SplineFollower::Restart() {
    laps_ = 0;
    SetFraction(startFraction);
}

void SplineFollower::SetFraction(double fraction) {
    // Looping keeps the part above the floor, so 1.25 becomes 0.25 and -0.25 becomes 0.75.
    fraction_ = loop ? fraction - std::floor(fraction) : std::clamp(fraction, 0.0, 1.0);
    Place();
}

void SplineFollower::Place() {
    const SplinePath* p = path.get();
    if (!p) return;
    const SplineSample s = p->Evaluate(fraction_);
    node()->SetPosition(s.position);
    if (applyRotation) node()->LookAt(s.position + s.direction, s.normal);
}

void SplineFollower::OnFrame() {
    if (!following || !path || !(followDuration > 0.0f)) return;
    const float dt = useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    double f = fraction_ + static_cast<double>(dt) * speed / followDuration;
    if (loop) {
        const double whole = std::floor(f);
        // The floor counts laps in both directions: 2.3 adds two and leaves 0.3, while -0.2 takes
        // one off and leaves 0.8.
        laps_ += static_cast<int>(whole);
        f -= whole;
    } else if ((speed > 0.0f && f >= 1.0) || (speed < 0.0f && f <= 0.0)) {
        f = std::clamp(f, 0.0, 1.0);
        following = false;  // reached the end it was heading for
    }
    fraction_ = f;
    Place();
}

GF_REGISTER(SplineFollower)

}  // namespace gf
