// Spline paths and their followers: the curve passes through its points, followers move at an
// even pace, loop round a closed path with the fraction wrapping, and change speed smoothly.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Corners are listed in order round the square, so neighbouring points share a side of length 2 *
// half and the last point joins back to the first.
std::vector<SplinePoint> Square(float half) {
    std::vector<SplinePoint> pts;
    for (Vec3 p :
         {Vec3(-half, 0, -half), Vec3(half, 0, -half), Vec3(half, 0, half), Vec3(-half, 0, half)})
        pts.push_back({p});
    return pts;
}

// A closed path with a follower that takes 2 seconds a lap and starts a quarter of the way round.
// Restart comes last so that the start fraction set just before it takes effect.
struct Track : test::SceneFixture {
    SplinePath* path = Spawn("Path")->AddComponent<SplinePath>();
    Node* slot = Spawn("Slot");
    SplineFollower* follower = nullptr;
    Track() {
        path->SetPoints(Square(2.0f));
        follower = slot->AddComponent<SplineFollower>();
        follower->path = path;
        follower->followDuration = 2.0f;
        follower->startFraction = 0.25f;
        follower->Restart();
    }
};

TEST(SplinePath, ClosedCurvePassesThroughEveryPointAndWraps) {
    Track t;
    for (const SplinePoint& p : t.path->points()) {
        float nearest = 1e9f;
        // The curve is at most about 17.8 long, so 4001 samples lie no more than about 0.0045
        // apart. A point on the curve therefore has a sample well within the 0.01 allowed.
        for (int i = 0; i <= 4000; ++i)
            nearest =
                std::min(nearest, glm::distance(t.path->EvaluatePosition(i / 4000.0), p.position));
        EXPECT_LT(nearest, 0.01f);
    }
    // The corners are 4 apart, giving a straight perimeter of 16. The length must lie between 14.4
    // and the circle through the corners, about 17.8.
    EXPECT_GT(t.path->length(), 4.0f * 4.0f * 0.9f);
    EXPECT_LT(t.path->length(),
              2.0f * 3.1416f * 2.0f * std::sqrt(2.0f));  // inside the circumscribed circle
    EXPECT_NEAR(glm::distance(t.path->EvaluatePosition(0.0), t.path->EvaluatePosition(1.0)), 0.0f,
                1e-4f);
    EXPECT_NEAR(glm::distance(t.path->EvaluatePosition(0.3), t.path->EvaluatePosition(2.3)), 0.0f,
                1e-4f);
    EXPECT_NEAR(glm::distance(t.path->EvaluatePosition(-0.25), t.path->EvaluatePosition(0.75)),
                0.0f, 1e-4f);
}

TEST(SplinePath, EvenSpacingByFraction) {
    Track t;
    const int n = 200;
    const float step = t.path->length() / n;
    for (int i = 0; i < n; ++i) {
        const float d = glm::distance(t.path->EvaluatePosition(double(i) / n),
                                      t.path->EvaluatePosition(double(i + 1) / n));
        // Equal steps in fraction must cover equal distance along the curve. The tolerance leaves
        // room for the chord being slightly shorter than the arc it spans.
        EXPECT_NEAR(d, step, step * 0.02f) << i;
    }
}

TEST(SplinePath, OpenPathEndsOnItsEndPoints) {
    test::SceneFixture f;
    auto* path = f.Spawn("Open")->AddComponent<SplinePath>();
    path->SetPoints(Square(1.0f));
    path->SetClosed(false);
    EXPECT_NEAR(glm::distance(path->EvaluatePosition(0.0), Vec3(-1, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(path->EvaluatePosition(1.0), Vec3(-1, 0, 1)), 0.0f, 1e-4f);
    // An open path holds its last point beyond 1, where a closed one would wrap 7.0 round to its
    // start.
    EXPECT_NEAR(glm::distance(path->EvaluatePosition(7.0), Vec3(-1, 0, 1)), 0.0f, 1e-4f)
        << "clamped";
}

TEST(SplineFollower, LoopsAndItsFractionWraps) {
    Track t;
    EXPECT_NEAR(t.follower->currentFraction(), 0.25, 1e-9);
    EXPECT_NEAR(glm::distance(t.slot->position(), t.path->EvaluatePosition(0.25)), 0.0f, 1e-5f);
    double last = t.follower->currentFraction();
    int wraps = 0;
    for (int i = 0; i < 300; ++i) {  // 5 s: two and a half laps
        t.Frames(1);
        const double f = t.follower->currentFraction();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        // A frame adds only 1/120 of a lap, so the fraction can fall only by passing the end of
        // the path.
        if (f < last) ++wraps;
        last = f;
    }
    EXPECT_EQ(wraps, 2) << "0.25 + 2.5 laps passes 1 and 2";
    EXPECT_EQ(t.follower->laps(), 2);
    EXPECT_NEAR(t.follower->currentFraction(), 0.75, 1e-4);
    EXPECT_NEAR(glm::distance(t.slot->position(), t.path->EvaluatePosition(0.75)), 0.0f, 1e-4f);
}

TEST(SplineFollower, SpeedChangesWhileRunningWithoutAJump) {
    Track t;
    t.Frames(30);  // 0.25 lap
    const Vec3 before = t.slot->position();
    t.follower->speed = 2.0f;
    t.Frames(1);
    // At double speed one frame covers 1/60 of a lap, which bounds the move. Progress worked out
    // as total time times speed would fail here: the half second already run would turn from 0.25
    // into 0.5 lap at once.
    EXPECT_LT(glm::distance(t.slot->position(), before), t.path->length() / 60.0f + 1e-3f);
    t.Frames(14);  // a quarter lap in 15 frames at double speed
    EXPECT_NEAR(t.follower->currentFraction(), 0.75, 1e-3);
    t.follower->following = false;
    const double held = t.follower->currentFraction();
    t.Frames(10);
    EXPECT_EQ(t.follower->currentFraction(), held);
}

TEST(SplineFollower, WithoutLoopStopsAtTheEnd) {
    Track t;
    t.follower->loop = false;
    t.Simulate(3.0f);
    // From 0.25 the end is reached after 1.5 seconds, so half of the run is spent past it. The
    // fraction must rest on exactly 1.0 and not wrap to 0.
    EXPECT_EQ(t.follower->currentFraction(), 1.0);
    EXPECT_FALSE(t.follower->following);
    EXPECT_NEAR(glm::distance(t.slot->position(), t.path->EvaluatePosition(1.0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace gf
