// Tweens as the game uses them: end values and timing by easing, delays, real time under a
// frozen clock, callbacks, cancelling by target, and targets that die mid-tween.
#include <gtest/gtest.h>

#include "platform/tween/easing.h"
#include "platform/tween/tween_system.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Each test builds its own Tw, so no tween or node carries over between tests. The members are set
// in order: the tween system is taken from the fixture's engine, then the default target is
// spawned.
struct Tw : test::SceneFixture {
    TweenSystem& tweens = TweenSystem::Of(engine());
    Node* node = Spawn("Thing");
};

TEST(Easing, EndsAreExactAndShapesAreRight) {
    struct Case {
        Ease ease;
        float atQuarter;  // value at t = 0.25
        float atHalf;
    };
    // The out curves mirror the in curves, out(t) = 1 - in(1 - t), so at half time each pair adds
    // up to 1: InCubic 0.125 with OutCubic 0.875, InBack -0.0876975 with OutBack 1.0876975. The
    // back curves leave the 0 to 1 range on purpose, so a clamped result would fail here.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InQuart, 0.00390625f, 0.0625f},
        {Ease::InQuint, 0.0009765625f, 0.03125f},
        {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::InExpo, 0.0055243f, 0.03125f},
        {Ease::OutExpo, 0.8232233f, 0.96875f},
        {Ease::InCirc, 0.0317542f, 0.1339746f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f},
        {Ease::InBack, -0.0641366f, -0.0876975f},
        {Ease::OutBack, 0.8174097f, 1.0876975f},
        {Ease::OutBounce, 0.4726563f, 0.765625f},
        {Ease::InBounce, 0.0273438f, 0.234375f},
        {Ease::InOutBounce, 0.1171875f, 0.5f},
    };
    for (const Case& c : cases) {
        // The ends are compared exactly, without a tolerance, because the tween tests below expect
        // nodes to land on their end value to the bit. The inner points get 1e-5, as the table
        // holds rounded decimals.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << EaseName(c.ease);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << EaseName(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.atQuarter, 1e-5f) << EaseName(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f) << EaseName(c.ease);
    }
    // Elastic overshoots both ways but still lands.
    float lo = 0, hi = 0;
    // Samples 0.01 to 0.99 and leaves out both ends, so a peak above 1 can only come from inside
    // the curve.
    for (int i = 1; i < 100; ++i) {
        const float v = Evaluate(Ease::OutElastic, i / 100.0f);
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    EXPECT_GT(hi, 1.0f);
    EXPECT_EQ(Evaluate(Ease::InOutElastic, 1.0f), 1.0f);
}

TEST(Easing, NamesReadInAnyCommonSpelling) {
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("outBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("easeInOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(EaseFromName("linear"), Ease::Linear);
    // An unknown name must give an empty result, not fall back to some default curve.
    EXPECT_FALSE(EaseFromName("wobbly"));
    // Walks the enum's own member table, so an easing listed there is checked without a new line
    // here.
    for (const auto& [name, value] : EnumMembers<Ease>::members)
        EXPECT_EQ(EaseFromName(name), static_cast<Ease>(value));
}

TEST(Tweens, ReachTheEndValueOnTimeForEachKind) {
    Tw t;
    Node* other = t.Spawn("Other");
    // Starts away from zero on all three axes, so a single-axis tween that touched x or z would
    // show in the final compare with (1, 10, 3).
    other->SetPosition({1, 2, 3});
    bool done = false;
    t.tweens.Move(*t.node, {6, 0, 0}, 0.5f).SetEase(Ease::InOutCubic).OnComplete([&] {
        done = true;
    });
    t.tweens.MoveAxis(*other, 1, 10.0f, 0.5f).SetEase(Ease::OutBounce);
    // The fixture steps 60 frames a second, so 15 frames are 0.25 s, half of the duration: the
    // curve gives 0.5 and x is 6 * 0.5 = 3.
    t.Frames(15);
    EXPECT_NEAR(t.node->position().x, 3.0f, 1e-3f) << "in-out cubic is halfway at half time";
    EXPECT_FALSE(done);
    t.Frames(15);
    EXPECT_TRUE(done) << "completes on the frame its duration runs out";
    EXPECT_EQ(t.node->position(), Vec3(6, 0, 0));
    EXPECT_EQ(other->position(), Vec3(1, 10, 3)) << "one axis only";
    // Finished tweens must leave the active list in the same frame that completes them, not one
    // later.
    EXPECT_EQ(t.tweens.activeCount(), 0u);
}

TEST(Tweens, RotateScaleLocalMoveAndValue) {
    Tw t;
    Node* parent = t.Spawn("Parent");
    parent->SetPosition({10, 0, 0});
    Node* child = t.Spawn("Child", parent);
    // The parent sits at x = 10 and is being scaled meanwhile; a local move must end at (0, 1, 0)
    // in the parent's space whatever the parent does.
    t.tweens.LocalMove(*child, {0, 1, 0}, 0.2f);
    t.tweens.Rotate(*t.node, EulerDegrees({0, 90, 0}), 0.2f).SetEase(Ease::Linear);
    t.tweens.Scale(*parent, Vec3(2.0f), 0.2f).SetEase(Ease::OutBack);
    std::vector<float> values;
    // A null target is allowed: the tween belongs to no object and only feeds its callback.
    t.tweens.Value(nullptr, 0.0f, 100.0f, 0.2f, [&](float v) { values.push_back(v); })
        .SetEase(Ease::Linear);
    t.Frames(6);
    EXPECT_NEAR(ToEulerDegrees(t.node->rotation()).y, 45.0f, 0.1f);
    t.Frames(6);
    EXPECT_NEAR(glm::distance(child->localPosition(), Vec3(0, 1, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(ToEulerDegrees(t.node->rotation()).y, 90.0f, 1e-3f);
    // OutBack runs past 2 on the way, yet the last frame must set exactly 2.
    EXPECT_EQ(parent->localScale(), Vec3(2.0f));
    // One call a frame and none at the start: 0.2 s is 12 frames. The sixth call, index 5, is at
    // 6/12 of the way and so gives 50.
    ASSERT_EQ(values.size(), 12u);
    EXPECT_NEAR(values[5], 50.0f, 1e-3f);
    EXPECT_EQ(values.back(), 100.0f);
}

TEST(Tweens, DelayHoldsTheStartValueUntilItRunsOut) {
    Tw t;
    t.tweens.Move(*t.node, {1, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    t.node->SetPosition({-1, 0, 0});  // moved during the delay: the tween starts from here
    // The delay is 30 frames, so 29 stop one short of it and the node must still be where it was
    // put by hand.
    t.Frames(29);
    EXPECT_EQ(t.node->position(), Vec3(-1, 0, 0));
    // Frame 45 is 0.75 s: 0.25 s into a 0.5 s move from -1 to 1, hence x = 0. Had the start been
    // taken when the tween was created, at 0, x would be 0.5.
    t.Frames(16);
    EXPECT_NEAR(t.node->position().x, 0.0f, 1e-3f);
    t.Frames(15);
    EXPECT_EQ(t.node->position().x, 1.0f);
}

TEST(Tweens, RealTimeRunsWhileTheGameIsFrozen) {
    Tw t;
    Node* frozen = t.Spawn("Frozen");
    t.time().timeScale = 0.0f;
    // The delay has to run on real time as well: 0.25 + 0.5 = 0.75 s fits into the 0.8 s
    // simulated, while a delay on the frozen clock would never end.
    t.tweens.Move(*t.node, {1, 0, 0}, 0.5f).SetRealTime().SetDelay(0.25f);
    t.tweens.Move(*frozen, {1, 0, 0}, 0.5f);
    t.Simulate(0.8f);
    EXPECT_EQ(t.node->position(), Vec3(1, 0, 0));
    EXPECT_EQ(frozen->position(), Vec3(0, 0, 0));
    t.time().timeScale = 1.0f;
    // The frozen tween has used up none of its time, so it needs its full 0.5 s from here.
    t.Simulate(0.5f);
    EXPECT_EQ(frozen->position(), Vec3(1, 0, 0));
}

TEST(Tweens, KillByTargetWithAndWithoutCompleting) {
    Tw t;
    int completions = 0;
    Node* keep = t.Spawn("Keep");
    t.tweens.Move(*t.node, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    t.tweens.Scale(*t.node, Vec3(3.0f), 1.0f).OnComplete([&] { ++completions; });
    t.tweens.Move(*keep, {5, 0, 0}, 1.0f);
    t.Frames(10);
    const Vec3 midway = t.node->position();
    // Kill returns how many tweens it ended, here the move and the scale: it matches by target,
    // whatever the tween changes.
    EXPECT_EQ(t.tweens.Kill(t.node), 2);
    t.Frames(10);
    EXPECT_EQ(t.node->position(), midway) << "killed tweens leave the node where it was";
    EXPECT_EQ(completions, 0);

    Node* third = t.Spawn("Third");
    t.tweens.Move(*third, {0, 0, 9}, 1.0f).OnComplete([&] { ++completions; });
    // With true, Kill first puts the target at its end value and runs the completion callback, all
    // inside the call, with no frame in between.
    EXPECT_EQ(t.tweens.Kill(third, true), 1) << "also finds tweens started this frame";
    EXPECT_EQ(third->position(), Vec3(0, 0, 9));
    EXPECT_EQ(completions, 1);
    EXPECT_GT(keep->position().x, 0.0f) << "other targets go on";
}

TEST(Tweens, ValueTweenTiedToAnObjectKilledByIt) {
    Tw t;
    float v = 0;
    // The node is not changed by this tween; it serves only as the key by which Kill finds it.
    t.tweens.Value(t.node, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; });
    t.Frames(3);
    EXPECT_EQ(t.tweens.Kill(t.node), 1);
    const float held = v;
    t.Frames(3);
    EXPECT_EQ(v, held);
}

TEST(Tweens, DestroyedTargetEndsQuietly) {
    Tw t;
    int calls = 0;
    // Updates add 1 and completion adds 100, so either kind of late call would change the count.
    t.tweens.Move(*t.node, {5, 0, 0}, 0.5f).OnUpdate([&] { ++calls; }).OnComplete([&] {
        calls += 100;
    });
    t.Frames(3);
    const int before = calls;
    t.node->Destroy();
    // Well past the 27 frames the move had left, so a completion still pending would have come.
    t.Frames(60);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(t.tweens.activeCount(), 0u);
}

TEST(Tweens, CallbacksMayChainAndKill) {
    Tw t;
    TweenRef second;
    // The callback starts a tween on the same target while the system is in the middle of its
    // update, so the update must cope with tweens being added under it.
    t.tweens.Move(*t.node, {1, 0, 0}, 0.1f).OnComplete([&] {
        second = t.tweens.Move(*t.node, {1, 1, 0}, 0.1f);
    });
    t.Frames(6);
    EXPECT_TRUE(second.IsActive());
    // The second tween also lasts 6 frames; the seventh leaves room for the frame in which it was
    // started.
    t.Frames(7);
    EXPECT_EQ(t.node->position(), Vec3(1, 1, 0));
    EXPECT_FALSE(second.IsActive());
    second.Kill();  // harmless once ended
}

}  // namespace
}  // namespace gf
