/*
 * Runs small JSON scripts through the test driver and checks what it refuses, what it reports and
 * what it does to the game. LoadText comes first and rejects a malformed script with a reason;
 * then Run or RunCollect plays the steps against an engine. RunCollect hands back the report lines
 * as JSON, while Run writes them to a stream and returns the number of failures. Steps that have
 * nothing to tell leave no line, so a line's index often differs from the step number it carries.
 * "ok" appears in a query's line only when its expectation failed, which is why many checks look
 * for its absence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "app/test_driver.h"
#include "enemies/enemy_brain_base.h"
#include "framework/game_events.h"
#include "platform/content/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(TestDriverTest, AMalformedScriptIsRefusedNamingTheStep) {
    // `error` is the start of the expected message. It carries the script's name, "s" here, and
    // the step's number counted from 0.
    struct Case {
        const char* script;
        const char* error;
    };
    // Broken JSON is reported by its path in the text, such as /0/do, and a well-formed but wrong
    // step by its number. Faults inside a nested step add their place to the outer step's: "step
    // 0: steps/0:" for the first step of a repeat, "until:" or "when:" for a condition.
    const Case cases[] = {
        {"[{\"do\": \"run\"", "script s: /0/do: not valid JSON"},
        {"{\"do\": \"run\"}", "script s: a script is an array of steps"},
        {"[{\"do\": \"run\", \"frames\": 1}, {\"do\": \"dance\"}]",
         "script s: step 1: unknown step kind \"dance\""},
        {"[{\"do\": \"run\", \"frames\": \"3\"}]",
         "script s: step 0: \"frames\" must be a whole number from 0 to 1000000"},
        // A run step has an end a machine reaches: no 10^8 frames, no 10^308 seconds.
        {"[{\"do\": \"run\", \"frames\": 100000000}]",
         "script s: step 0: \"frames\" must be a whole number from 0 to 1000000"},
        {"[{\"do\": \"run\", \"seconds\": 1e308}]",
         "script s: step 0: \"seconds\" must be a number from 0 to 3600"},
        {"[{\"do\": \"run\", \"frames\": 1}, {\"do\": \"run\", \"seconds\": 1e999}]",
         "script s: /1/seconds: not valid JSON: number overflow parsing '1e999'"},
        {"[{\"do\": \"run\", \"frames\": 1, \"seconds\": 1}]",
         "script s: step 0: \"run\" takes either \"frames\" or \"seconds\""},
        {"[{\"do\": \"call\", \"singleton\": 5, \"op\": \"StartRound\"}]",
         "script s: step 0: \"singleton\" must be a string"},
        {"[{\"do\": \"call\", \"singleton\": \"GameEvents\", \"op\": \"EndRound\", \"args\": "
         "true}]",
         "script s: step 0: \"args\" must be an array"},
        {"[{\"do\": \"query\", \"pref\": \"level\", \"time\": \"scale\"}]",
         "script s: step 0: a query names exactly one of"},
        {"[{\"do\": \"query\", \"pref\": \"level\", \"colour\": 1}]",
         "script s: step 0: \"query\" takes no \"colour\""},
        {"[7]", "script s: step 0: a step is an object"},
        {"[{\"do\": \"pointer\", \"phase\": \"sideways\", \"x\": 0, \"y\": 0}]",
         "script s: step 0: \"phase\" is down, up or move"},
        {"[{\"do\": \"pointer\", \"phase\": \"down\", \"x\": 0.5}]",
         "script s: step 0: \"pointer\" needs \"y\" from 0 to 1"},
        {"[{\"do\": \"key\", \"key\": \"Hyper\"}]", "script s: step 0: no key named \"Hyper\""},
        {"[{\"do\": \"joystick\", \"x\": 1, \"y\": 0, \"release\": true}]",
         "script s: step 0: \"joystick\" takes axes or \"release\", not both"},
        {"[{\"do\": \"click\"}]", "script s: step 0: \"click\" needs \"widget\""},
        {"[{\"do\": \"screenshot\", \"file\": 3}]", "script s: step 0: \"file\" must be a string"},
        {"[{\"do\": \"query\", \"pref\": \"level\", \"atLeast\": \"2\"}]",
         "script s: step 0: \"atLeast\" must be a number, or an array of numbers and nulls"},
        {"[{\"do\": \"walk\", \"to\": [1, 2, 3]}]",
         "script s: step 0: \"to\" must be a point [x, z] or a node path, or a list of them"},
        {"[{\"do\": \"walk\", \"to\": []}]",
         "script s: step 0: \"to\" must be a point [x, z] or a node path, or a list of them"},
        {"[{\"do\": \"walk\", \"to\": [[1, 2], [3]]}]",
         "script s: step 0: \"to\" must be a point [x, z] or a node path, or a list of them"},
        {"[{\"do\": \"walk\", \"to\": [1, 2], \"within\": 0}]",
         "script s: step 0: \"within\" must be a distance above 0"},
        {"[{\"do\": \"walk\", \"to\": [1, 2], \"seconds\": 1e9}]",
         "script s: step 0: \"seconds\" must be a number above 0 and up to 3600"},
        {"[{\"do\": \"call\", \"all\": \"EnemyBrainBase\", \"singleton\": \"GameEvents\", "
         "\"op\": \"IsAlive\"}]",
         "script s: step 0: a call names one of singleton, node, all"},
        {"[{\"do\": \"query\", \"count\": \"EnemyBrainBase\", \"all\": \"EnemyBrainBase\"}]",
         "script s: step 0: a query names exactly one of"},
        {"[{\"do\": \"repeat\", \"times\": 0, \"steps\": [{\"do\": \"run\", \"frames\": 1}]}]",
         "script s: step 0: \"times\" must be a whole number from 1 to 1000000"},
        {"[{\"do\": \"repeat\", \"times\": 2, \"steps\": []}]",
         "script s: step 0: \"repeat\" needs \"steps\": an array of steps"},
        {"[{\"do\": \"repeat\", \"times\": 2, \"steps\": [{\"do\": \"run\", \"frames\": -1}]}]",
         "script s: step 0: steps/0: \"frames\" must be a whole number"},
        {"[{\"do\": \"repeat\", \"times\": 2, \"steps\": [{\"do\": \"run\", \"frames\": 1}], "
         "\"until\": {\"pref\": \"level\"}}]",
         "script s: step 0: until: a query with \"expect\", \"atLeast\" or \"atMost\""},
        {"[{\"do\": \"repeat\", \"times\": 2, \"steps\": [{\"do\": \"run\", \"frames\": 1}], "
         "\"until\": {\"colour\": 1, \"expect\": 1}}]",
         "script s: step 0: until: \"query\" takes no \"colour\""},
        {"[{\"do\": \"if\", \"steps\": [{\"do\": \"run\", \"frames\": 1}]}]",
         "script s: step 0: \"if\" needs \"when\": a query"},
        {"[{\"do\": \"if\", \"steps\": [{\"do\": \"run\", \"frames\": 1}], "
         "\"when\": {\"time\": \"frame\"}}]",
         "script s: step 0: when: a query with \"expect\", \"atLeast\" or \"atMost\""},
    };
    for (const Case& c : cases) {
        // A new driver for each script, so nothing from a refused one can carry over.
        TestDriver driver;
        std::string error;
        EXPECT_FALSE(driver.LoadText(c.script, "s", error)) << c.script;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// Names are only looked up when the step runs, so this script loads without complaint. A failed
// step reports its error and the next one still runs.
TEST(TestDriverTest, StepsNamingWhatDoesNotExistReportAnErrorAndTheRunGoesOn) {
    test::SceneFixture f;
    f.engine().LoadSceneNow("levels/level1");
    TestDriver driver;
    std::string error;
    // Ten steps but nine lines: StartRound, step 6, succeeds and returns nothing, so it leaves
    // none. From there on the index in `lines` is one behind the step number.
    ASSERT_TRUE(driver.LoadText(R"([
        {"do": "query", "node": "Nowhere", "what": "position"},
        {"do": "query", "singleton": "GameEvents", "field": "noSuchField"},
        {"do": "call", "singleton": "GameEvents", "op": "Fly"},
        {"do": "call", "singleton": "NoSuchType", "op": "StartRound"},
        {"do": "call", "singleton": "GameEvents", "op": "EndRound", "args": ["yes"]},
        {"do": "call", "singleton": "GameEvents", "op": "EndRound"},
        {"do": "call", "node": "Round", "component": "GameEvents", "op": "StartRound"},
        {"do": "query", "time": "scale"},
        {"do": "call", "singleton": "GameEvents", "op": "HasRoundStarted"},
        {"do": "screenshot", "file": "shot.png"}
    ])",
                                "s", error))
        << error;
    const std::vector<nlohmann::json> lines = driver.RunCollect(f.engine());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0]["error"], "no node \"Nowhere\"");
    EXPECT_EQ(lines[1]["error"], "GameEvents has no field noSuchField");
    EXPECT_EQ(lines[2]["error"], "GameEvents has no operation Fly");
    EXPECT_EQ(lines[3]["error"], "no component type \"NoSuchType\"");
    // Wrong type and wrong number of arguments are told apart; "/0" is the place of the bad
    // argument in the list.
    EXPECT_EQ(lines[4]["error"], "EndRound: script: /0: expected a boolean, got string");
    EXPECT_EQ(lines[5]["error"], "EndRound: takes 1 argument(s), got 0");
    // The level opens frozen, so a time scale of 1 shows that StartRound, called through the node
    // and component, really took effect.
    EXPECT_EQ(lines[6], (nlohmann::json{{"step", 7}, {"value", 1.0}}));
    EXPECT_EQ(lines[7], (nlohmann::json{{"step", 8}, {"value", true}}));
    // The fixture has no window, so the screenshot step can only report why it took no picture.
    EXPECT_EQ(lines[8]["error"],
              "screenshot shot.png: a run without a window has no picture (drop --headless)");
}

// A run in seconds has to count unscaled time. Counted in game time it would never end here, as
// that stands still until the round starts.
TEST(TestDriverTest, RunBySecondsCountsRealTimeEvenWhileFrozen) {
    test::SceneFixture f;
    f.engine().LoadSceneNow("levels/level1");  // opens frozen
    TestDriver driver;
    std::string error;
    ASSERT_TRUE(
        driver.LoadText(R"([{"do": "run", "seconds": 1.5}, {"do": "query", "time": "unscaled"},
                                    {"do": "query", "time": "time", "expect": 0}])",
                        "s", error));
    const auto lines = driver.RunCollect(f.engine());
    // The run stops on a whole frame, so it may be off by up to one frame of 1/60 s.
    EXPECT_NEAR(lines[0]["value"].get<double>(), 1.5, 1.0 / 60);
    // The missing "ok" means that the expectation held: game time is still 0 after 1.5 real
    // seconds.
    EXPECT_FALSE(lines[1].contains("ok"));
}

TEST(TestDriverTest, TheLaunchLimitsCapAScriptAndACutRunCountsAsAFailure) {
    // An empty limit means no limit. `failures` is what Run should return, and `framesRun` how
    // many frames the engine should have advanced.
    struct Case {
        std::optional<long long> frames;
        std::optional<double> seconds;
        int failures;
        uint64_t framesRun;
    };
    // The script wants 100 + 100 frames. A limit of 150 stops it 50 frames into the second run,
    // which counts as one failure. With 1.01 s, 60 frames make only 1.0 s, so one more is run and
    // the count is 61.
    const Case cases[] = {
        {150, std::nullopt, 1, 150},  // cut inside the second run step
        {200, std::nullopt, 0, 200},  // exactly enough: the query after the runs still runs
        {std::nullopt, 1.01, 1, 61},  // 61 frames of 1/60 s pass 1.01 s
        {std::nullopt, std::nullopt, 0, 200},
    };
    for (const Case& c : cases) {
        test::SceneFixture f;
        TestDriver driver;
        // The limits are set on the driver, not in the script, and cover the script as a whole
        // rather than each run step.
        driver.SetLimits(c.frames, c.seconds);
        std::string error;
        ASSERT_TRUE(driver.LoadText(R"([{"do": "run", "frames": 100}, {"do": "run", "frames": 100},
                                        {"do": "query", "pref": "level"}])",
                                    "s", error));
        std::FILE* out = std::tmpfile();
        // Only the difference counts, so frames run before the script started do not matter.
        const uint64_t before = f.time().frameCount;
        EXPECT_EQ(driver.Run(f.engine(), out), c.failures);
        std::fclose(out);
        EXPECT_EQ(f.time().frameCount - before, c.framesRun);
    }
}

// A manual level of 3 is saved as 2. A second call with 0 or less must then change nothing, so the
// final query still expects 2.
TEST(TestDriverTest, AManualLevelBelowTheFirstLevelSceneLeavesTheSavedLevel) {
    test::SceneFixture f;
    ASSERT_TRUE(f.engine().LoadSceneNow("boot"));
    // Kept as text because it is pasted into the script. The first is the smallest 32-bit integer,
    // where simply subtracting one would overflow.
    for (const char* scene : {"-2147483648", "0", "-1"}) {
        TestDriver driver;
        std::string error;
        ASSERT_TRUE(driver.LoadText(std::string(R"([
            {"do": "call", "singleton": "SaveData", "op": "SetManualLevel", "args": [3]},
            {"do": "call", "singleton": "SaveData", "op": "SetManualLevel", "args": [)") +
                                        scene + R"(]},
            {"do": "query", "pref": "level", "expect": 2}])",
                                    "s", error))
            << error;
        const auto lines = driver.RunCollect(f.engine());
        ASSERT_FALSE(lines.empty());
        // The query is the last step, so the last line is its own; no "ok" in it means the saved
        // level is still 2.
        EXPECT_FALSE(lines.back().contains("ok")) << scene << ": " << lines.back();
    }
}

// Pins the whole line of a failed query: the value found, the value wanted and "ok" set to false.
// A level that was never saved reads as 0.
TEST(TestDriverTest, AFailedExpectationIsMarkedInItsLine) {
    test::SceneFixture f;
    TestDriver driver;
    std::string error;
    ASSERT_TRUE(driver.LoadText(R"([{"do": "query", "pref": "level", "expect": 3}])", "s", error));
    const auto lines = driver.RunCollect(f.engine());
    EXPECT_EQ(lines[0],
              (nlohmann::json{{"step", 0}, {"value", 0}, {"expected", 3}, {"ok", false}}));
}

TEST(TestDriverTest, BoundsCheckANumberFromBelowAndAbove) {
    // `bounds` is pasted into a query on the saved level, which is 0 in a fresh fixture.
    // `expected` is the object reported on failure.
    struct Case {
        const char* bounds;
        nlohmann::json expected;  // null: the query holds
    };
    // Bounds include their limits, so 0 passes both at least 0 and at most 0. When a query gives
    // several conditions, a failure lists them all, as in the third case.
    const Case cases[] = {
        {R"("atLeast": 0, "atMost": 0)", nullptr},
        {R"("atLeast": 1)", {{"atLeast", 1}}},
        {R"("atMost": -1, "expect": 4)", {{"atMost", -1}, {"expect", 4}}},
    };
    // An array value against per-element bounds: the hero's position, say.
    {
        test::SceneFixture f;
        // Against this position, at most -15 on z holds for -20, and at least 2 on x fails for 1.
        // A null in the bounds leaves that axis unchecked.
        f.Spawn("Box")->SetPosition(Vec3(1, 2, -20));
        TestDriver driver;
        std::string error;
        ASSERT_TRUE(driver.LoadText(
            R"([{"do": "query", "node": "Box", "what": "position", "atMost": [null, null, -15]},
                {"do": "query", "node": "Box", "what": "position", "atLeast": [2, null, null]}])",
            "s", error))
            << error;
        const auto lines = driver.RunCollect(f.engine());
        EXPECT_FALSE(lines[0].contains("ok"));
        EXPECT_EQ(lines[1]["ok"], false);
    }
    for (const Case& c : cases) {
        test::SceneFixture f;
        TestDriver driver;
        std::string error;
        // The bounds end the query object, so the closing brackets are added after them.
        const std::string script =
            std::string(R"([{"do": "query", "pref": "level", )") + c.bounds + "}]";
        ASSERT_TRUE(driver.LoadText(script, "s", error)) << error;
        const auto lines = driver.RunCollect(f.engine());
        if (c.expected.is_null()) {
            EXPECT_FALSE(lines[0].contains("ok")) << c.bounds;
        } else {
            // With a bound in play "expected" is an object that names each condition; with
            // "expect" alone it is the bare value.
            EXPECT_EQ(lines[0]["expected"], c.expected) << c.bounds;
            EXPECT_EQ(lines[0]["ok"], false);
        }
    }
}

// The walk's only input is a thumb on the on-screen joystick: it goes down where the joystick
// rests, drags toward each point in turn, eases back to the centre and lifts, so the lift is no
// release jump.
TEST(TestDriverTest, AWalkSteersTheHeroWithAThumbOnTheJoystickAlongItsPoints) {
    // The hero must pass the points in order and stop near the last. The second walk aims at a
    // node instead of a point, and the third is given too little time on purpose.
    test::SceneFixture f;
    ASSERT_TRUE(f.engine().LoadSceneNow("dev/hero_range"));
    TestDriver driver;
    std::string error;
    ASSERT_TRUE(driver.LoadText(R"([
        {"do": "run", "frames": 5},
        {"do": "walk", "to": [[4, 0], [4, 4]], "within": 0.5, "seconds": 10},
        {"do": "query", "node": "Hero/Characters/Pistol01", "what": "position"},
        {"do": "query", "node": "UI/Joystick", "component": "Joystick", "field": "held"},
        {"do": "query", "singleton": "PlayerBrain", "field": "releaseJumping"},
        {"do": "walk", "to": "Dummies/Dummy East", "within": 1.5, "seconds": 10},
        {"do": "query", "node": "Hero/Characters/Pistol01", "what": "position"},
        {"do": "walk", "to": [-4, 4], "within": 0.3, "seconds": 0.2}])",
                                "s", error))
        << error;
    std::FILE* out = std::tmpfile();
    // Run returns the number of failures, and only the last walk is meant to fail.
    EXPECT_EQ(driver.Run(f.engine(), out), 1);  // the short second walk misses
    // Run has left the stream at its end, so it must be rewound before the lines can be read back.
    std::rewind(out);
    std::vector<nlohmann::json> lines;
    // The report holds one JSON object per line. A line has to fit into this buffer, or it would
    // be read in two pieces that do not parse.
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, out)) lines.push_back(nlohmann::json::parse(buffer));
    std::fclose(out);
    // Four queries and the failed walk. Walks that arrive leave no line, so the lines belong to
    // steps 2, 3, 4, 6 and 7.
    ASSERT_EQ(lines.size(), 5u);
    const nlohmann::json& at = lines[0]["value"];
    // Positions are x, y, z, while a walk's points are x and z, so the second coordinate of the
    // goal is found at index 2. A hero within 0.5 of the goal is also within 0.5 on each axis.
    EXPECT_NEAR(at[0].get<double>(), 4.0, 0.5);
    EXPECT_NEAR(at[2].get<double>(), 4.0, 0.5);
    // After arriving the thumb is off the stick, and the next line shows that lifting it did not
    // set off a jump.
    EXPECT_EQ(lines[1]["value"], false);
    EXPECT_EQ(lines[2]["value"], false);
    // A node as the goal: the dummy at (3, 6), reached as near as its body lets the hero.
    const nlohmann::json& byDummy = lines[3]["value"];
    EXPECT_LE(std::hypot(byDummy[0].get<double>() - 3.0, byDummy[2].get<double>() - 6.0), 1.5);
    // 0.2 s at a run covers a metre or two of the seven: the line says where it stopped.
    EXPECT_EQ(lines[4]["step"], 7);
    EXPECT_EQ(lines[4]["ok"], false);
    EXPECT_EQ(lines[4]["expected"], (nlohmann::json{{"to", {-4, 4}}, {"within", 0.3}}));
    // The hero sets out from near x = 3 toward x = -4. Ending strictly between -3 and 3 shows that
    // it moved the right way but was stopped long before the goal.
    EXPECT_LT(lines[4]["value"][0].get<double>(), 3.0);
    EXPECT_GT(lines[4]["value"][0].get<double>(), -3.0);
}

// A repeat runs its steps again and again until its query holds, and fails once its times are
// spent without it: a fight is fought until its area opens, however its waves are timed.
TEST(TestDriverTest, ARepeatRunsItsStepsUntilItsQueryHoldsOrFailsWhenItsTimesAreSpent) {
    // Three repeats: one whose query comes true, one whose query never does, and one without a
    // query that simply runs its times.
    test::SceneFixture f;
    TestDriver driver;
    std::string error;
    // A comment, as a generated script's first line carries one.
    ASSERT_TRUE(driver.LoadText(R"(// Written by hand.
    [
        {"do": "repeat", "times": 10, "steps": [{"do": "run", "frames": 3}],
         "until": {"time": "frame", "atLeast": 7}},
        {"do": "query", "time": "frame"},
        {"do": "repeat", "times": 2, "steps": [{"do": "run", "frames": 1},
                                               {"do": "query", "time": "frame"}],
         "until": {"time": "frame", "expect": 100}},
        {"do": "repeat", "times": 2, "steps": [{"do": "run", "frames": 1}]},
        {"do": "query", "time": "frame"}])",
                                "s", error))
        << error;
    const uint64_t start = f.time().frameCount;
    // The frame numbers in the script are absolute, so they only hold if the count starts at 0.
    ASSERT_EQ(start, 0u);
    const auto lines = driver.RunCollect(f.engine());
    ASSERT_EQ(lines.size(), 5u);
    // The query is tried after each round of 3 frames: 3 and 6 are below 7, 9 is enough, so seven
    // of the ten rounds are never run. A repeat that succeeds leaves no line itself.
    EXPECT_EQ(lines[0], (nlohmann::json{{"step", 1}, {"value", 9}}));  // three times three
    // Lines from steps inside a repeat carry the number of the repeat, 2, and not one of their
    // own.
    EXPECT_EQ(lines[1], (nlohmann::json{{"step", 2}, {"value", 10}}));
    EXPECT_EQ(lines[2], (nlohmann::json{{"step", 2}, {"value", 11}}));
    // After two rounds the frame is 11 and not 100. The repeat then fails with a line in the form
    // of a failed query, showing the last value seen.
    EXPECT_EQ(lines[3],
              (nlohmann::json{{"step", 2}, {"value", 11}, {"expected", 100}, {"ok", false}}));
    // 11 and two more frames make 13. Without "until" there is nothing to miss, so spending all
    // the times is no failure.
    EXPECT_EQ(lines[4], (nlohmann::json{{"step", 4}, {"value", 13}}));
}

// An "if" runs its steps only when its query holds, and a branch not taken is no failure: a
// level script takes the upgrade card when the choice is up, whenever the bar happens to fill.
TEST(TestDriverTest, AnIfRunsItsStepsOnlyWhenItsQueryHolds) {
    // The first condition holds at frame 0 and its steps run 4 frames. The second then sees 4,
    // which is above 2, so its steps are skipped and the frame stays at 4.
    test::SceneFixture f;
    TestDriver driver;
    std::string error;
    ASSERT_TRUE(driver.LoadText(R"([
        {"do": "if", "when": {"time": "frame", "expect": 0}, "steps": [{"do": "run", "frames": 4}]},
        {"do": "if", "when": {"time": "frame", "atMost": 2}, "steps": [{"do": "run", "frames": 4}]},
        {"do": "query", "time": "frame"}])",
                                "s", error))
        << error;
    const auto lines = driver.RunCollect(f.engine());
    ASSERT_EQ(lines.size(), 3u);
    // Unlike a repeat, an "if" leaves a line either way, with the value its query saw and whether
    // the branch was taken.
    EXPECT_EQ(lines[0], (nlohmann::json{{"step", 0}, {"value", 0}, {"taken", true}}));
    // No "ok" here although the condition was false: a skipped branch must not look like a failed
    // check.
    EXPECT_EQ(lines[1], (nlohmann::json{{"step", 1}, {"value", 4}, {"taken", false}}));
    EXPECT_EQ(lines[2], (nlohmann::json{{"step", 2}, {"value", 4}}));
}

// A call on "all" reaches every component of the type and of the types built on it, on active
// nodes only: the kill of everything a fight has switched on.
TEST(TestDriverTest, ACallOnAllReachesEveryActiveComponentOfTheTypeAndItsKinds) {
    test::SceneFixture f;
    ASSERT_TRUE(f.engine().LoadSceneNow("dev/arena"));
    // Lets the enemies of the scene set themselves up; before that, "all" would pass over them.
    f.Frames(5);
    Node* tank = f.scene().FindPath("Tank");
    ASSERT_NE(tank, nullptr);
    // The tank is switched off so that it can show what "all" leaves out.
    tank->SetActive(false);
    TestDriver driver;
    std::string error;
    ASSERT_TRUE(driver.LoadText(R"([
        {"do": "query", "all": "EnemyBrainBase"},
        {"do": "call", "all": "EnemyBrainBase", "op": "TakeDamage", "args": [100000]},
        {"do": "call", "all": "EnemyBrainBase", "op": "IsAlive"},
        {"do": "query", "count": "MiniEnemyBrain"},
        {"do": "query", "all": "EnemyBrainBase", "field": "health"},
        {"do": "call", "all": "EnemyBrainBase", "op": "Fly"},
        {"do": "query", "count": "NoSuchType"}])",
                                "s", error))
        << error;
    const auto lines = driver.RunCollect(f.engine());
    // Seven steps but six lines, as TakeDamage returns nothing.
    ASSERT_EQ(lines.size(), 6u);
    // With neither an operation nor a field, "all" lists the names of the nodes it reaches. Tank
    // is missing because it is switched off.
    EXPECT_EQ(lines[0]["value"],
              (nlohmann::json{"Dodge", "Flying", "FlyingTriple", "Grab", "Mini"}));
    // One result for each of the five enemies, in a single line. Dead enemies are still reached,
    // as long as their nodes are active.
    EXPECT_EQ(lines[1]["value"], (nlohmann::json{false, false, false, false, false}));
    // Counting also takes in the dead: both are still there after the damage.
    EXPECT_EQ(lines[2]["value"], 2);  // the mini and the dodger
    ASSERT_EQ(lines[3]["value"].size(), 5u);
    for (const nlohmann::json& health : lines[3]["value"]) EXPECT_LE(health.get<double>(), 0.0);
    // An unknown operation gives one error for the whole call, not one for each enemy.
    EXPECT_EQ(lines[4]["error"], "MiniEnemyBrain has no operation Fly");
    EXPECT_EQ(lines[5]["error"], "no component type \"NoSuchType\"");
    // Switched on again, the tank is still alive, so the damage to all did not reach it.
    tank->SetActive(true);
    EnemyBrainBase* brain = tank->GetComponent<EnemyBrainBase>();
    ASSERT_NE(brain, nullptr);
    EXPECT_TRUE(brain->IsAlive());

    // One switched on between frames sets itself up at the start of the next: until then a
    // kill would be undone by its own set-up, so "all" leaves it out.
    std::string why;
    const Template* mini = f.engine().resources().LoadTemplate("enemies/mini", why);
    ASSERT_NE(mini, nullptr) << why;
    std::vector<std::string> errors;
    // Instantiated between frames, so this enemy exists in the scene but has not yet set itself
    // up.
    Node* fresh = f.engine().content().Instantiate(f.scene(), *mini, nullptr, errors);
    ASSERT_NE(fresh, nullptr);
    fresh->SetName("Newcomer");
    TestDriver later;
    // The same question is asked before and after a single frame, so the only difference between
    // the answers is the newcomer's set-up.
    ASSERT_TRUE(later.LoadText(R"([{"do": "query", "all": "TankEnemyBrain"},
                                   {"do": "call", "all": "MiniEnemyBrain", "op": "IsAlive"},
                                   {"do": "run", "frames": 1},
                                   {"do": "call", "all": "MiniEnemyBrain", "op": "IsAlive"}])",
                               "s", error))
        << error;
    const auto after = later.RunCollect(f.engine());
    ASSERT_EQ(after.size(), 3u);
    // The tank is back in the list at once, without a frame in between, since its set-up was done
    // before it was switched off.
    EXPECT_EQ(after[0]["value"], (nlohmann::json{"Grab", "Tank"}));  // a grabber is a tank kind
    // Two answers, from the mini and the dodger killed earlier; the newcomer is left out.
    EXPECT_EQ(after[1]["value"], (nlohmann::json{false, false}));
    // One frame later the newcomer answers too, and its true shows that it came into play alive.
    EXPECT_EQ(after[2]["value"], (nlohmann::json{false, false, true}));
}

}  // namespace
}  // namespace gf
