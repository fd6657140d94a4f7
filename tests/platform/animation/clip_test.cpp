// Clips: tracks moving child nodes, blends between them, events at clip times, the motion
// callback and arm IK.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>

#include "anim_test_support.h"
#include "platform/animation/animator_motion.h"
#include "platform/animation/arm_ik.h"
#include "platform/reflect/type_builder.h"

namespace gf {

// Checks clip playback by running frames on small node trees, then reading where the child nodes
// ended up and on which frames the callbacks came. Most tests start from Rig, whose animator plays
// the shared JSON controller or one a test sets in its place; the Arm tree serves the IK tests and
// has no animator. This probe notes the frame number of each motion callback, so a test can tell a
// missed call from a doubled one. Frames last a sixtieth of a second, which is how frame counts
// turn into clip times throughout.
class MotionProbe final : public Component, public AnimatorMotion {
    GF_TYPE(MotionProbe)

public:
    std::vector<uint64_t> frames;
    void OnAnimatorMotion(Animator&) override { frames.push_back(time().frameCount); }
};
GF_REGISTER(MotionProbe)

namespace {

// The first state, Beat, plays without being asked for. Each clip puts Arm somewhere the others do
// not: Beat slides it along x from 0 to 10, Still holds it at y = 5, and Strafe mixes x = -4 with
// x = 4. The position alone therefore tells which clip is at work.
const char* kClips = R"({
  "parameters": [{"name": "xValue", "type": "float"}, {"name": "Go", "type": "trigger"}],
  "clips": {
    "Beat": {"length": 1.0,
             "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]}],
             "events": [{"time": 0.5, "function": "OnHit", "int": 7}, {"time": 0.75, "function": "OnWord", "string": "late"}]},
    "Still": {"length": 1.0, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 5, 0]]]}]},
    "Left": {"length": 1.0, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [-4, 0, 0]]]}]},
    "Right": {"length": 1.0, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [4, 0, 0]]]}]}
  },
  "states": [
    {"name": "Beat", "clip": "Beat"},
    {"name": "Still", "clip": "Still"},
    {"name": "Strafe", "blend": {"x": "xValue", "motions": [{"clip": "Left", "position": -1}, {"clip": "Right", "position": 1}]}}
  ],
  "transitions": [{"from": "Beat", "to": "Still", "conditions": [{"parameter": "Go"}], "duration": 0.5}]
})";

// Arm is spawned before the controller is set, so the track path "Arm" has a node to bind to. The
// event probe sits on the animated node itself, where the clip events are delivered.
struct Rig : test::SceneFixture {
    Node* root = nullptr;
    Node* arm = nullptr;
    Animator* anim = nullptr;
    EventProbe* probe = nullptr;
    Rig() {
        root = Spawn("Model");
        arm = Spawn("Arm", root);
        probe = root->AddComponent<EventProbe>();
        anim = root->AddComponent<Animator>();
        anim->SetController(test::Controller(engine(), "test/clips", kClips));
    }
};

TEST(Clips, TrackMovesTheChildByItsRelativePath) {
    Rig r;
    r.Frames(15);  // a quarter of the clip
    EXPECT_NEAR(r.arm->localPosition().x, 2.5f, 1e-3f);
}

TEST(Clips, EventAtHalfFiresOncePerPassOnTheFrameThatReachesIt) {
    // An event fires on the first frame whose clip time is at or past it. At speed 4 a frame
    // covers 4/60 s, so 0.5 + k is reached after 7.5 + 15k frames, rounded up: 8, 23, 38 and so on
    // to 173. The next would be frame 188, beyond the 180 that are run.
    struct Case {
        float speed;
        std::vector<uint64_t> frames;  // frames on which clip time first reaches 0.5 + k
    };
    // At 60 frames a second, frame n ends at n/60 s of state time times the speed.
    const Case cases[] = {{1.0f, {30, 90, 150}},
                          {4.0f, {8, 23, 38, 53, 68, 83, 98, 113, 128, 143, 158, 173}}};
    for (const Case& c : cases) {
        Rig r;
        r.anim->speed = c.speed;
        // Hits carry the engine's frame number, so they are measured from the count before the
        // run; the first frame run is then number 1.
        const uint64_t start = r.time().frameCount;
        r.Frames(180);
        ASSERT_EQ(r.probe->hits.size(), c.frames.size()) << "speed " << c.speed;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(r.probe->hits[i].frame - start, c.frames[i])
                << "speed " << c.speed << " pass " << i;
            EXPECT_EQ(r.probe->hits[i].arg, 7);
        }
        // The event at 0.75 comes later in the pass, but its last one still fits into the run:
        // frame 165 at speed 1 and frame 177 at speed 4.
        EXPECT_EQ(r.probe->words.size(), c.frames.size()) << "the string event fires each pass too";
    }
}

TEST(Clips, ClipWithoutEventsNeverCallsTheHandler) {
    Rig r;
    // Taken before any frame has run, so Beat never reaches its event; 200 frames then cover more
    // than three lengths of Still.
    r.anim->Play("Still");
    r.Frames(200);
    EXPECT_TRUE(r.probe->hits.empty());
}

TEST(Clips, CrossFadeBlendsThePoses) {
    Rig r;
    r.anim->Play("Beat", 0.0f);
    r.anim->speed = 0.0f;  // hold Beat at x = 0 while Still fades in to y = 5
    r.Frames(1);
    r.anim->SetTrigger("Go");
    r.Frames(1);
    r.anim->speed = 1.0f;
    r.Frames(15);  // 0.25 s of a 0.5 s fade
    const Vec3 p = r.arm->localPosition();
    // Half of the fade gives half of y = 5. One frame of a 30-frame fade is worth about 0.17, so
    // the tolerance covers a start that differs by one frame.
    EXPECT_NEAR(p.y, 2.5f, 0.2f);
    // 45 frames in all, past the 30 that the fade takes, so nothing of Beat may be left in the
    // pose.
    r.Frames(30);
    EXPECT_NEAR(r.arm->localPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(r.arm->localPosition().x, 0.0f, 1e-4f);
}

TEST(Clips, BlendSpaceFollowsItsParameter) {
    Rig r;
    r.anim->Play("Strafe");
    // Between the two motions the weights follow the distance: at 0.5 Left has 0.25 and Right
    // 0.75, so x = -1 + 3 = 2. A value beyond the last motion, such as 3, gives that motion alone.
    const std::pair<float, float> cases[] = {
        {-1.0f, -4.0f}, {0.0f, 0.0f}, {0.5f, 2.0f}, {3.0f, 4.0f}};
    for (auto [x, expected] : cases) {
        r.anim->SetFloat("xValue", x);
        r.Frames(1);
        EXPECT_NEAR(r.arm->localPosition().x, expected, 1e-4f) << "xValue " << x;
    }
}

TEST(Clips, MotionCallbackRunsOncePerFrame) {
    Rig r;
    auto* motion = r.root->AddComponent<MotionProbe>();
    auto* off = r.root->AddComponent<MotionProbe>();
    off->SetEnabled(false);
    r.Frames(5);
    // Five calls could still be two in one frame and none in another; the loop below rules that
    // out by asking for consecutive frame numbers.
    ASSERT_EQ(motion->frames.size(), 5u);
    for (size_t i = 1; i < motion->frames.size(); ++i)
        EXPECT_EQ(motion->frames[i], motion->frames[i - 1] + 1);
    EXPECT_TRUE(off->frames.empty()) << "a disabled component takes no motion";
}

// A part is one pair of node path and property, shared by the clips of a controller. The three
// tracks here name only two such pairs, Arm's position and Arm's rotation.
TEST(Clips, EachNodeAndPropertyIsOnePartWhicheverClipsMoveIt) {
    const char* kParts = R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "clips": {
        "Slide": {"length": 1.0, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [2, 0, 0]]]}]},
        "Turn": {"length": 1.0, "tracks": [
          {"path": "Arm", "property": "rotation", "keys": [[0, [0, 90, 0]]]},
          {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]]]}]}
      },
      "states": [{"name": "Slide", "clip": "Slide"}, {"name": "Turn", "clip": "Turn"}],
      "transitions": [{"from": "Slide", "to": "Turn", "conditions": [{"parameter": "Go"}], "duration": 1.0}]
    })";
    Rig r;
    r.anim->SetController(test::Controller(r.engine(), "test/parts", kParts));
    const AnimController& c = *r.anim->controller();
    ASSERT_EQ(c.parts.size(), 2u);
    // Turn lists its position track second, so the shared part is found at different track numbers
    // in the two clips; matching by track order would fail.
    const auto& slide = c.clips[c.FindClip("Slide")].tracks;
    const auto& turn = c.clips[c.FindClip("Turn")].tracks;
    EXPECT_EQ(slide[0].part, turn[1].part) << "both move Arm's position";
    EXPECT_NE(turn[0].part, turn[1].part);

    r.Frames(1);
    EXPECT_NEAR(r.arm->localPosition().x, 2.0f, 1e-5f);
    r.anim->SetTrigger("Go");
    r.Frames(30);  // half-way: the position is blended, the turn (Turn's alone) under way
    // Half-way between x = 2 and x = 0. A frame of this one-second fade moves x by about 0.033,
    // which the tolerance allows for.
    EXPECT_NEAR(r.arm->localPosition().x, 1.0f, 0.05f);
    EXPECT_GT(glm::degrees(glm::angle(r.arm->localRotation())), 10.0f);
    r.Frames(40);
    EXPECT_NEAR(glm::distance(r.arm->localPosition(), Vec3(0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(r.arm->localRotation())), 90.0f, 1e-2f);
}

TEST(Clips, ATrackAddedInCodeMovesNothingUntilThePartsAreIndexedAgain) {
    std::vector<std::string> errors;
    auto c = AnimController::FromJson(nlohmann::json::parse(kClips), "test/changed", errors);
    ASSERT_TRUE(c);
    // Added after FromJson has numbered the parts, so the new scale track has no place in that
    // index yet.
    c->clips[c->FindClip("Still")].tracks.push_back(
        {"Arm", TrackProperty::Scale, {{0.0f, Vec3(3.0f), {}}}});
    // Kept because the system takes over the controller below and leaves c empty.
    AnimController* changed = c.get();
    test::SceneFixture f;
    Node* root = f.Spawn("Model");
    Node* arm = f.Spawn("Arm", root);
    auto* anim = root->AddComponent<Animator>();
    f.engine().GetSystem<AnimationSystem>()->AddController("test/changed", std::move(c));
    anim->SetController(changed);
    anim->Play("Still");
    f.Frames(2);
    // Arm does not even reach y = 5, although that track was there when the file was read: one
    // track out of step keeps the whole controller from binding.
    EXPECT_EQ(arm->localPosition(), Vec3(0.0f)) << "a stale index binds nothing";
    EXPECT_EQ(arm->localScale(), Vec3(1.0f));

    changed->IndexParts();
    // Given to the animator again after the indexing, so that it binds its tracks by the new
    // index.
    anim->SetController(changed);
    anim->Play("Still");
    f.Frames(2);
    EXPECT_EQ(arm->localPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(arm->localScale(), Vec3(3.0f));
}

// Poses decide where bone-held colliders and muzzles are, so a rotation track must round
// exactly as glm::slerp between its keys, whether its arcs were worked out ahead or not.
TEST(Clips, RotationSamplesAreGlmSlerpBitForBit) {
    // Compares the raw bits, so a difference in the last place, or between 0 and -0, counts as a
    // failure.
    auto bits = [](Quat q) { return std::bit_cast<std::array<uint32_t, 4>>(q); };
    struct Case {
        const char* what;
        Quat from, to;
    };
    const Quat turn = EulerDegrees({10, 80, -5});
    // The named pairs aim at the branches of a slerp. A negated quaternion is the same rotation
    // but gives a negative dot product, for which glm::slerp flips one end to take the shorter
    // way; nearly equal keys make it fall back to a straight blend.
    std::vector<Case> cases = {
        {"a quarter turn", Quat(1, 0, 0, 0), EulerDegrees({0, 90, 0})},
        {"nearly the same (the straight blend)", turn, glm::normalize(turn + Quat(0, 1e-5f, 0, 0))},
        {"the same key twice", turn, turn},
        {"the later key of the other sign", turn, -EulerDegrees({40, 20, 0})},
        {"almost half a turn", Quat(1, 0, 0, 0), EulerDegrees({0, 179.5f, 0})},
    };
    // A fixed seed gives the same pairs on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i)
        cases.push_back({"random", glm::normalize(Quat(u(random), u(random), u(random), u(random))),
                         glm::normalize(Quat(u(random), u(random), u(random), u(random)))});
    for (const Case& c : cases) {
        ClipTrack prepared{"Arm", TrackProperty::Rotation, {{0.0f, {}, c.from}, {0.8f, {}, c.to}}};
        // Copied before Prepare, so this track still has to work out its arc when sampled.
        ClipTrack plain = prepared;
        prepared.Prepare();
        // The arc between two keys is stored with the later one, hence index 1.
        ASSERT_NE(prepared.keys[1].arc.kind, SlerpArc::Kind::Unknown);
        // Steps of 0.02 s from -0.02 to 0.82, one step beyond the keys at either end.
        for (int k = -1; k <= 41; ++k) {
            const float t = 0.02f * static_cast<float>(k);
            const float s = std::clamp(t / 0.8f, 0.0f, 1.0f);
            // At the ends the key itself is expected, not a slerp at 0 or 1. For keys of opposite
            // sign a slerp at 1 would return the later key negated: the same rotation, but
            // different bits.
            const Quat want = t <= 0.0f ? c.from : t >= 0.8f ? c.to : glm::slerp(c.from, c.to, s);
            EXPECT_EQ(bits(prepared.SampleRotation(t)), bits(want)) << c.what << " at " << t;
            EXPECT_EQ(bits(plain.SampleRotation(t)), bits(want))
                << c.what << " unprepared at " << t;
        }
    }
    // A controller read from a file has its tracks prepared.
    std::vector<std::string> errors;
    auto read = AnimController::FromJson(nlohmann::json::parse(R"({
      "clips": {"Turn": {"length": 1.0, "tracks": [{"path": "Arm", "property": "rotation",
                                                    "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}},
      "states": [{"name": "Turn", "clip": "Turn"}]})"),
                                         "test/turn", errors);
    ASSERT_TRUE(read) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(read->clips[0].tracks[0].keys[1].arc.kind, SlerpArc::Kind::Arc);
}

// Two animators share one controller here, so this also shows that the callbacks are kept apart by
// animated node.
TEST(Clips, MotionGoesToTheAnimatedNodesOwnComponentsAsTheyComeAndGo) {
    Rig r;
    auto* own = r.root->AddComponent<MotionProbe>();
    // A second model whose only callback hangs below its animated node, not on it.
    Node* other = r.Spawn("Other");
    Node* otherArm = r.Spawn("Arm", other);
    auto* below = otherArm->AddComponent<MotionProbe>();
    other->AddComponent<Animator>()->SetController(r.anim->controller());
    r.Frames(3);
    EXPECT_EQ(own->frames.size(), 3u);
    EXPECT_TRUE(below->frames.empty()) << "a part's component is not the animated node's";

    auto* late = other->AddComponent<MotionProbe>();
    r.Frames(2);
    EXPECT_EQ(late->frames.size(), 2u) << "a callback added after the start is asked too";

    // Once destroyed, own is freed at a frame's end, so the checks that follow read only late and
    // below.
    own->Destroy();
    r.Frames(2);  // the destroyed callback is freed at the end of the first of these frames
    EXPECT_EQ(late->frames.size(), 4u);
    EXPECT_TRUE(below->frames.empty());
}

TEST(Clips, BlendSpaceEventsComeFromItsHeaviestClip) {
    // Both clips call OnHit half-way, each with its own argument.
    const char* kEvents = R"({
      "parameters": [{"name": "xValue", "type": "float"}],
      "clips": {
        "Left": {"length": 1.0, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [-4, 0, 0]]]}],
                 "events": [{"time": 0.5, "function": "OnHit", "int": 1}]},
        "Right": {"length": 1.0, "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [4, 0, 0]]]}],
                  "events": [{"time": 0.5, "function": "OnHit", "int": 2}]}
      },
      "states": [{"name": "Strafe", "blend": {"x": "xValue", "motions": [{"clip": "Left", "position": -1}, {"clip": "Right", "position": 1}]}}]
    })";
    // At 0.6 the weights are 0.2 for Left and 0.8 for Right, so only Right's argument may arrive;
    // at 3 Right stands alone.
    const std::pair<float, int> cases[] = {{-0.6f, 1}, {0.6f, 2}, {-1.0f, 1}, {3.0f, 2}};
    for (auto [x, expected] : cases) {
        Rig r;
        r.anim->SetController(test::Controller(r.engine(), "test/blend_events", kEvents));
        r.anim->SetFloat("xValue", x);
        // 40 frames are 0.67 s, enough to pass the event at 0.5 once and too short for a second
        // pass.
        r.Frames(40);
        ASSERT_EQ(r.probe->hits.size(), 1u) << "xValue " << x;
        EXPECT_EQ(r.probe->hits[0].arg, expected) << "xValue " << x;
    }
}

TEST(Clips, DestroyedNodeInAnEventStopsQuietly) {
    Rig r;
    // Stops one frame short of Beat's event, which is due on frame 30. The model is thus marked as
    // destroyed just as the event comes up, and the two frames after that run with it gone.
    r.Frames(29);
    r.root->Destroy();
    r.Frames(3);
    EXPECT_EQ(r.scene().FindPath("Model"), nullptr);
}

TEST(Clips, APartTakenAwayIsLeftAloneAndOneMadeInItsPlaceIsNotBound) {
    Rig r;
    r.Frames(15);
    r.arm->Destroy();
    r.Frames(1);  // taken away at the end of this frame
    // Likely made where the old part lay in memory: a clip still holding the old part would
    // move this one.
    Node* fresh = r.Spawn("Arm", r.root);
    // Beat would have carried a bound Arm to about x = 5 by now, so a position of 0 shows that the
    // new node is not driven, even though its name and parent match the track's path.
    r.Frames(15);
    EXPECT_EQ(fresh->localPosition(), Vec3(0.0f));
}

// Both bones are one unit long, so the hand can reach at most 2 from the shoulder at the origin.
struct Arm : test::SceneFixture {
    Node* shoulder = nullptr;
    Node* elbow = nullptr;
    Node* hand = nullptr;
    Node* target = nullptr;
    ArmIK* ik = nullptr;
    Arm() {
        Node* body = Spawn("Body");
        shoulder = Spawn("Shoulder", body);
        elbow = Spawn("Elbow", shoulder);
        elbow->SetLocalPosition({0, 0, 1});
        hand = Spawn("Hand", elbow);
        hand->SetLocalPosition({0, 0, 1});
        // Three joints in one line would give no plane to bend in.
        elbow->SetLocalRotation(EulerDegrees({-20, 0, 0}));  // slightly bent
        target = Spawn("Target");
        ik = body->AddComponent<ArmIK>();
        ik->upperArm = shoulder;
        ik->forearm = elbow;
        ik->hand = hand;
        ik->target = target;
    }
};

TEST(ArmIKTest, HandReachesTargetsWithinReach) {
    // These lie between about 1.2 and 1.5 from the shoulder, so each can be reached with the elbow
    // bent; the last is behind the body.
    const Vec3 targets[] = {
        {0.5f, 0.5f, 1.2f}, {-1.0f, 0.2f, 0.6f}, {0.0f, -1.5f, 0.3f}, {0.3f, 1.0f, -0.8f}};
    for (Vec3 t : targets) {
        // A new arm for each target, so that every solve starts from the same pose and one frame
        // has to be enough.
        Arm a;
        a.target->SetPosition(t);
        a.Frames(1);
        EXPECT_NEAR(glm::distance(a.hand->position(), t), 0.0f, 1e-3f)
            << t.x << "," << t.y << "," << t.z;
        EXPECT_NEAR(glm::distance(a.elbow->position(), a.shoulder->position()), 1.0f, 1e-4f)
            << "bones keep length";
    }
}

TEST(ArmIKTest, OutOfReachStretchesTowardTheTargetAndOffLeavesThePose) {
    Arm a;
    a.target->SetPosition({0, 0, 5});
    a.Frames(1);
    // The target is 5 away and the arm 2 long, so the hand stops at z = 2 on the line to it.
    EXPECT_NEAR(a.hand->position().z, 2.0f, 1e-2f);
    EXPECT_NEAR(a.hand->position().y, 0.0f, 2e-2f);

    Arm b;
    // Read before any frame has run, so it is the pose as built, which the switched-off IK must
    // leave alone.
    const Vec3 before = b.hand->position();
    b.ik->SetIKActive(false);
    b.target->SetPosition({1, 1, 1});
    b.Frames(2);
    EXPECT_NEAR(glm::distance(b.hand->position(), before), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace gf
