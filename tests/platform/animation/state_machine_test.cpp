// Stories of the controller state machine: triggers, exit times, conditions, state components,
// controller swaps, and the sample controller shipped under content/anim/.
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"

namespace gf {

// Gives both methods string names, so they can be called by name. The lever test below relies on
// this when it expects a clip event to land in the probe's hits.
void EventProbe::Describe(TypeBuilder<EventProbe>& t) {
    t.Op("OnHit", &EventProbe::OnHit);
    t.Op("OnWord", &EventProbe::OnWord);
}
GF_REGISTER(EventProbe)

/// Logs every enter, update and exit of the state it is attached to.
class StateProbe final : public StateComponent {
    GF_TYPE(StateProbe)

public:
    // Only label is described, so it is the one member a controller file can set. The others are
    // filled by the callbacks and read by the tests.
    static void Describe(TypeBuilder<StateProbe>& t) { t.Field("label", &StateProbe::label); }
    std::string label;
    std::vector<std::string> log;
    std::vector<float> updates;
    // Stays at -1 until the first exit, which no real normalised time would give. A later exit
    // overwrites the earlier value.
    float exitTime = -1.0f;
    void OnStateEnter(Animator&, const AnimStateInfo& s) override {
        log.push_back("enter " + std::string(s.name));
    }
    void OnStateUpdate(Animator&, const AnimStateInfo& s) override {
        // One entry per update, so the size counts the frames spent in the state and the values
        // show how its time advanced.
        updates.push_back(s.normalizedTime);
    }
    void OnStateExit(Animator&, const AnimStateInfo& s) override {
        log.push_back("exit " + std::string(s.name));
        exitTime = s.normalizedTime;
    }
};
GF_REGISTER(StateProbe)

namespace {

// Idle comes first and is the state the machine starts in. Cast does not loop and leaves by exit
// time alone, with no condition. Idle to Run needs two conditions at once, and Run to Idle is the
// one transition with a blend duration. Stun is entered from any state and left when its bool goes
// false.
const char* kMachine = R"({
  "parameters": [
    {"name": "Cast", "type": "trigger"}, {"name": "Stun", "type": "bool"},
    {"name": "Run", "type": "int"}, {"name": "yValue", "type": "float"}
  ],
  "clips": {"Idle": {"length": 1.0}, "Cast": {"length": 0.5}, "Run": {"length": 0.8}, "Stun": {"length": 1.0}},
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Cast", "clip": "Cast", "loop": false, "components": [{"type": "StateProbe", "label": "cast"}]},
    {"name": "Run", "clip": "Run"},
    {"name": "Stun", "clip": "Stun"}
  ],
  "transitions": [
    {"from": "Any", "to": "Stun", "conditions": [{"parameter": "Stun", "mode": "if"}]},
    {"from": "Idle", "to": "Cast", "conditions": [{"parameter": "Cast"}]},
    {"from": "Cast", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "equals", "value": 1},
                                                 {"parameter": "yValue", "mode": "greater", "value": 0.1}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "equals", "value": 0}], "duration": 0.2},
    {"from": "Stun", "to": "Idle", "conditions": [{"parameter": "Stun", "mode": "ifNot"}]}
  ]
})";

// A scene with one animated node, built inside each test body rather than through TEST_F, so a
// test can make several, as the loop over keepStateOnDisable does.
struct Machine : test::SceneFixture {
    Animator* anim = nullptr;
    Machine() {
        Node* n = Spawn("Hero");
        anim = n->AddComponent<Animator>();
        // The name given here matters later: the swapping test loads "test/machine" again by that
        // name. Setting the controller enters Idle at once, before any frame has run.
        anim->SetController(test::Controller(engine(), "test/machine", kMachine));
    }
};

TEST(StateMachine, TriggerFiresOnceAndIsConsumed) {
    Machine m;
    EXPECT_TRUE(m.anim->IsInState("Idle"));
    m.anim->SetTrigger("Cast");
    m.Frames(1);
    EXPECT_TRUE(m.anim->IsInState("Cast"));
    // A trigger can be read like a bool, and reading false here shows that taking the transition
    // cleared it.
    EXPECT_FALSE(m.anim->GetBool("Cast")) << "the transition consumes its trigger";
    m.Simulate(0.55f);  // the cast clip ends, back to idle; the spent trigger must not cast again
    EXPECT_TRUE(m.anim->IsInState("Idle"));
    // Idle to Cast has no exit time, so a trigger left set would fire on the first of these
    // frames.
    m.Frames(10);
    EXPECT_TRUE(m.anim->IsInState("Idle"));
}

TEST(StateMachine, ExitTimeWaitsForTheEndOfTheClip) {
    Machine m;
    m.anim->SetTrigger("Cast");
    // This frame only enters Cast, at time 0. The frames counted after it are the ones that
    // advance the clip.
    m.Frames(1);
    m.Frames(28);  // 28/60 s of a 0.5 s clip: not yet
    EXPECT_TRUE(m.anim->IsInState("Cast"));
    EXPECT_LT(m.anim->currentState().normalizedTime, 1.0f);
    // 28 + 2 frames make 30/60 s, the whole 0.5 s clip, so normalised time reaches the exit time
    // of 1.0. Before them it stood at 28/30, about 0.93.
    m.Frames(2);
    EXPECT_TRUE(m.anim->IsInState("Idle"));
}

TEST(StateMachine, AllConditionsMustHold) {
    Machine m;
    // Run equals 1 now, but yValue has not been set and does not pass the "greater than 0.1" test
    // until it becomes 0.5 below.
    m.anim->SetInt("Run", 1);
    m.Frames(3);
    EXPECT_TRUE(m.anim->IsInState("Idle")) << "Run alone is not enough";
    m.anim->SetFloat("yValue", 0.5f);
    m.Frames(1);
    EXPECT_TRUE(m.anim->IsInState("Run"));
    m.anim->SetInt("Run", 0);
    m.Frames(1);
    // The target counts as the current state from the first frame of the blend, so IsInState and
    // inTransition are both true here.
    EXPECT_TRUE(m.anim->IsInState("Idle"));
    EXPECT_TRUE(m.anim->inTransition()) << "a 0.2 s blend";
    // 0.25 s outlasts the 0.2 s blend with a few frames to spare.
    m.Simulate(0.25f);
    EXPECT_FALSE(m.anim->inTransition());
}

TEST(StateMachine, AnyStateTransitionDoesNotRestartItself) {
    Machine m;
    m.anim->SetBool("Stun", true);
    m.Frames(1);
    EXPECT_TRUE(m.anim->IsInState("Stun"));
    // Stun stays true, so the Any transition's condition holds on each of these frames.
    // Re-entering would keep resetting the time to near 0. Held, it gets to about 30/60 s of a 1 s
    // clip, or 0.5, and the 0.45 limit leaves some slack.
    m.Frames(30);
    EXPECT_GT(m.anim->currentState().normalizedTime, 0.45f) << "held, not re-entered every frame";
    m.anim->SetBool("Stun", false);
    m.Frames(1);
    EXPECT_TRUE(m.anim->IsInState("Idle"));
}

TEST(StateMachine, StateComponentsSeeEnterUpdateExitWithNormalisedTime) {
    Machine m;
    // The component is found while the machine is still in Idle, so state components exist before
    // their state is first entered.
    auto* probe = m.anim->GetStateComponent<StateProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "cast") << "fields come from the controller file";
    m.anim->SetTrigger("Cast");
    // Covers the entering frame and the 30 frames of the clip, then leaves time for the exit. Cast
    // is not entered again because its trigger is spent, so exactly two log lines are expected.
    m.Simulate(0.6f);
    ASSERT_EQ(probe->log.size(), 2u);
    EXPECT_EQ(probe->log[0], "enter Cast");
    EXPECT_EQ(probe->log[1], "exit Cast");
    ASSERT_GE(probe->updates.size(), 29u);
    EXPECT_NEAR(probe->updates[0], 0.0f, 1e-6f) << "the entering frame reports time 0";
    // One frame of 1/60 s over a 0.5 s clip is 1/30 of its length, about 0.033.
    EXPECT_NEAR(probe->updates[1], (1.0f / 60.0f) / 0.5f, 1e-4f);
    for (size_t i = 1; i < probe->updates.size(); ++i)
        EXPECT_GT(probe->updates[i], probe->updates[i - 1]);
    // The exit is noticed on a frame boundary, so the time may overshoot 1.0. One frame is worth
    // 1/30 here, and the upper limit allows less than two, about 1.067.
    EXPECT_GE(probe->exitTime, 1.0f);
    EXPECT_LT(probe->exitTime, 1.0f + 2.0f / 30.0f);
}

TEST(StateMachine, SwappingControllersKeepsSharedParameters) {
    Machine m;
    m.anim->SetBool("Stun", true);
    m.anim->SetFloat("yValue", 0.75f);
    m.anim->SetInt("Run", 1);
    // Shares yValue with the same type, redeclares Run as a bool where the first controller has an
    // int, and leaves out Stun. That gives one case each of a kept, a reset and a dropped
    // parameter.
    const AnimController* other = test::Controller(m.engine(), "test/other", R"({
      "parameters": [{"name": "yValue", "type": "float"}, {"name": "Run", "type": "bool"}, {"name": "Hit", "type": "bool"}],
      "clips": {"Swing": {"length": 1.0}},
      "states": [{"name": "Swing", "clip": "Swing"}]
    })");
    m.anim->SetController(other);
    EXPECT_TRUE(m.anim->IsInState("Swing")) << "the new controller's default state";
    EXPECT_FLOAT_EQ(m.anim->GetFloat("yValue"), 0.75f);
    EXPECT_FALSE(m.anim->GetBool("Run")) << "same name, other type: starts from its default";
    // Setting an undeclared parameter is refused through the return value and does not stop the
    // test.
    EXPECT_FALSE(m.anim->SetBool("Stun", true)) << "not declared by the new controller";
    // Goes back by name to the controller the fixture made. Only yValue is declared as a float by
    // both, so it is the value expected to survive the two swaps.
    m.anim->SetController(m.engine().GetSystem<AnimationSystem>()->LoadController("test/machine"));
    EXPECT_FLOAT_EQ(m.anim->GetFloat("yValue"), 0.75f) << "and back again";
}

TEST(StateMachine, SwitchedOffAndOnStartsOverUnlessAskedToKeepItsState) {
    for (bool keep : {false, true}) {
        Machine m;
        m.anim->keepStateOnDisable = keep;
        m.anim->SetBool("Stun", true);
        // Stun must really be entered before the node is switched off, otherwise the Idle check
        // for keep == false would pass without any reset.
        m.Frames(1);
        ASSERT_TRUE(m.anim->IsInState("Stun"));
        m.anim->node()->SetActive(false);
        m.Frames(1);
        m.anim->node()->SetActive(true);
        // No frame runs after the node is switched back on, so the reset must already be visible
        // here. Without keeping, both state and parameters start over: Idle, with Stun false. With
        // keeping, both survive.
        EXPECT_EQ(m.anim->IsInState("Idle"), !keep);
        EXPECT_EQ(m.anim->GetBool("Stun"), keep);
    }
}

TEST(StateMachine, PlayJumpsToANamedState) {
    Machine m;
    // Run and yValue are unset, so no transition would lead here. Play bypasses the conditions and
    // takes effect without a frame.
    EXPECT_TRUE(m.anim->Play("Run", 0.5f));
    EXPECT_TRUE(m.anim->IsInState("Run"));
    EXPECT_FLOAT_EQ(m.anim->currentState().normalizedTime, 0.5f);
    // An unknown state is reported by the return value and leaves the current state as it was.
    EXPECT_FALSE(m.anim->Play("Nowhere"));
    EXPECT_TRUE(m.anim->IsInState("Run"));
}

TEST(StateMachine, SpeedScalesNormalisedTime) {
    Machine m;
    m.anim->speed = 2.0f;
    // 30 frames are 0.5 s, doubled to 1 s of the 1 s Idle clip. The machine starts in Idle, so no
    // frame is lost on entering, and the time reads 1.0 rather than wrapping to 0.
    m.Frames(30);
    EXPECT_NEAR(m.anim->currentState().normalizedTime, 1.0f, 1e-3f);
}

TEST(ControllerFiles, SampleLeverSwingsAndCallsItsEvent) {
    test::SceneFixture f;
    Node* lever = f.Spawn("Lever");
    // Handle is looked at by its rotation below, so the node names and nesting must match what the
    // sample's clips animate.
    Node* handle = f.Spawn("Handle", lever);
    f.Spawn("Knob", handle);
    auto* probe = lever->AddComponent<EventProbe>();
    auto* anim = lever->AddComponent<Animator>();
    // The explicit string_view picks the overload that loads a controller by name and reports
    // success, instead of the one taking a controller pointer.
    ASSERT_TRUE(anim->SetController(std::string_view("samples/lever")));
    EXPECT_TRUE(anim->IsInState("Rest"));
    anim->SetTrigger("Pull");
    f.Frames(1);
    EXPECT_TRUE(anim->IsInState("Swing"));
    f.Simulate(0.6f);
    EXPECT_TRUE(anim->IsInState("Down"));
    // The swing leaves the handle at 60 degrees about x, and that pose must hold in Down after the
    // clip has ended.
    EXPECT_NEAR(ToEulerDegrees(handle->localRotation()).x, 60.0f, 0.5f);
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->hits[0].arg, 1);
    // Rest is current after one frame, but the pose is still blending. Only after the further 0.3
    // s is the handle expected back at 0 degrees.
    anim->SetBool("Held", true);
    f.Frames(1);
    EXPECT_TRUE(anim->IsInState("Rest"));
    EXPECT_TRUE(anim->inTransition());
    f.Simulate(0.3f);
    EXPECT_NEAR(ToEulerDegrees(handle->localRotation()).x, 0.0f, 0.5f);
}

TEST(ControllerFiles, ErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is matched against the first error, so a document must not trip another
    // check earlier. The last one, for example, puts an event at 2 s in a clip 1 s long.
    const Case cases[] = {
        {R"({"states": []})", "/states: a controller needs at least one state"},
        {R"({"states": [{"name": "A", "clip": "Missing"}]})",
         "/states/0/clip: no clip named \"Missing\""},
        {R"({"parameters": [{"name": "P", "type": "double"}], "states": [{"name": "A"}]})",
         "/parameters/0/type: unknown parameter type"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "/transitions/0/to: no state named \"B\""},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "T", "mode": "greater", "value": 1}]}]})",
         "/transitions/0/conditions/0/mode: mode \"greater\" does not fit"},
        {R"({"states": [{"name": "A", "components": ["Animator"]}]})",
         "\"Animator\" is not a state component type"},
        {R"({"states": [{"name": "A", "components": [{"type": "StateProbe", "colour": 1}]}]})",
         "/states/0/components/0/colour: StateProbe has no setting"},
        {R"({"clips": {"C": {"length": 1, "events": [{"time": 2, "function": "F"}]}}, "states": [{"name": "A"}]})",
         "/clips/C/events/0: event time lies outside the clip"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // Parsing works without an engine or a file on disk: the path passed in only labels the
        // errors, and the checks below look for it.
        EXPECT_FALSE(
            AnimController::FromJson(nlohmann::json::parse(c.json), "anim/bad.json", errors))
            << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors.front().find("anim/bad.json: "), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
    }
}

TEST(ControllerFiles, MissingFileIsRefusedOnce) {
    test::SceneFixture f;
    // Errors captured from earlier tests would otherwise be included in the count below.
    log::ClearCaptured();
    auto* anim = f.Spawn("A")->AddComponent<Animator>();
    EXPECT_FALSE(anim->SetController(std::string_view("no/such")));
    // The second request fails as well but must not log again, so the total stays at 1 even when
    // content asks for the same missing controller repeatedly.
    EXPECT_FALSE(anim->SetController(std::string_view("no/such")));
    EXPECT_EQ(log::ErrorCount(), 1u);
    f.Frames(2);  // an animator with no controller idles quietly
}

}  // namespace
}  // namespace gf
