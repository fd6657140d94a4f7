// Recording and playing back at the input facility's boundary: what the devices pushed, frame by
// frame, is what the replay feeds, so the game latches the same input at every frame; and the
// overlay's button saves the run so far as a replay that reads back.
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/replay_session.h"
#include "platform/content/content_hash.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/overlay/dev_overlay.h"
#include "scene_fixture.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

// With a fixed frame time the engine would not go by the step's own dt, and the recorded times
// would prove nothing.
EngineSettings ClockSettings() {
    EngineSettings s = test::SceneFixture::Defaults();
    s.fixedFrameTime.reset();  // the frame times below are the ones that count
    return s;
}

/// Everything a frame's readers could see of the input, and the frame's time and screen.
std::string Seen(Engine& engine) {
    // Turned into one string per frame, so two runs can be compared as lists and a mismatch prints
    // readably. fmt writes a float with enough digits to tell it from any other, so a small
    // difference still shows.
    const InputSystem& system = *engine.GetSystem<InputSystem>();
    const InputState& s = system.state();
    auto v = [](Vec2 p) { return fmt::format("({},{})", p.x, p.y); };
    return fmt::format(
        "down {} up {} held {} at {} from {} to {} | A {}{}{} | text '{}' stick {} focus {} | "
        "t {} screen {}",
        s.pointerDown(), s.pointerUp(), s.pointerHeld(), v(s.pointerPosition()),
        v(s.pointerDownPosition()), v(s.pointerUpPosition()), s.keyDown(Key::A), s.keyHeld(Key::A),
        s.keyUp(Key::A), s.text(), v(s.stick()), system.focused(), engine.time().unscaledTime,
        v(engine.screenSize()));
}

// One frame of the run: `push` plays the devices first, then the engine runs a frame of `dt`
// seconds.
struct Step {
    float dt;
    std::function<void(Engine&, InputSystem&)> push;
};

// The script of the recorded run, built once. The replay is checked against its size, and the
// event counts asserted later belong to its first two steps, so changing those means changing the
// counts too.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {1.0f / 60.0f,
         [](Engine&, InputSystem& in) {
             // Four pushes but two events on file: the down, and the last of the three moves at
             // (13, 21).
             in.state().PushPointerDown(Vec2(10, 20));
             for (float x : {11.0f, 12.0f, 13.0f}) in.state().PushPointerMove(Vec2(x, 21));
         }},
        {1.0f / 30.0f,
         [](Engine&, InputSystem& in) {
             // Four pushes again, three events on file: the key, the text and only the second
             // stick reading.
             in.state().PushKeyDown(Key::A);
             in.state().PushText("hi");
             in.state().SetStick(Vec2(0.6f, 0.0f));
             in.state().SetStick(Vec2(0.0f, -0.8f));
         }},
        {0.0f, [](Engine&, InputSystem& in) { in.SetFocused(false); }},
        {0.5f,
         [](Engine&, InputSystem& in) {
             // Focus comes back and the pointer lifts in the same frame, after a frame of zero
             // length spent without focus.
             in.SetFocused(true);
             in.state().PushPointerUp(Vec2(30, 40));
         }},
        {0.01f,
         [](Engine&, InputSystem& in) {
             // A press and a release inside a single frame: both must survive the recording, at
             // their own positions, although the pointer ends the frame up.
             in.state().PushKeyUp(Key::A);
             in.state().PushPointerDown(Vec2(5, 6));
             in.state().PushPointerUp(Vec2(5, 7));
         }},
        {0.02f, [](Engine& e, InputSystem&) { e.SetScreenSize(Vec2(800, 600)); }},
        {0.02f, [](Engine&, InputSystem&) {}},
    };
    return steps;
}

// The process id keeps test runs going on side by side apart, and the name keeps the tests of one
// process apart. Whatever an earlier run left under the same name is removed, so the folder starts
// empty.
fs::path TempFolder(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("gf-replay-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes untouched. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReplayRecorderTest, TheReplayFeedsWhatTheDevicesPushedFrameByFrame) {
    const fs::path dir = TempFolder("feeds");
    std::vector<std::string> recorded;
    {
        // The recorded run lives in its own block and is gone before the second fixture is built,
        // so nothing of its engine can leak into the playback.
        test::SceneFixture run(ClockSettings());
        InputSystem& input = *run.engine().GetSystem<InputSystem>();
        ReplayRecorder recorder;
        std::string error;
        ReplayLaunch launch;
        launch.seed = 7;
        // Records to the file and to memory at once; the last number, 1 MiB here, bounds the copy
        // in memory.
        ASSERT_TRUE(recorder.Start(launch, (dir / "file.gfreplay").string(), 1 << 20, error));
        recorder.Attach(input);
        for (const Step& step : Steps()) {
            // Push, frame, look: the state is read after the frame has latched it, and playback
            // below reads it at the same point.
            step.push(run.engine(), input);
            run.engine().Frame(step.dt);
            recorded.push_back(Seen(run.engine()));
        }
        recorder.Detach(input);
        std::string message;
        // Saved after the recorder is detached and before Finish, so both copies cover the same
        // frames and can be compared byte for byte.
        ASSERT_TRUE(recorder.SaveMemory((dir / "memory.gfreplay").string(), message)) << message;
        ASSERT_TRUE(recorder.Finish(error)) << error;
    }
    EXPECT_EQ(ReadAll(dir / "file.gfreplay"), ReadAll(dir / "memory.gfreplay"))
        << "the file and the overlay's copy are the same replay";

    Replay replay;
    std::string error;
    ASSERT_TRUE(LoadReplay((dir / "file.gfreplay").string(), replay, error)) << error;
    ASSERT_EQ(replay.frames.size(), Steps().size());
    EXPECT_EQ(replay.frames[0].eventCount, 2u) << "a run of moves keeps the last alone";
    EXPECT_EQ(replay.frames[1].eventCount, 3u) << "so does a run of stick readings";

    test::SceneFixture play(ClockSettings());
    InputSystem& input = *play.engine().GetSystem<InputSystem>();
    ReplayPlayer player(replay);
    player.Attach(input);
    std::vector<std::string> played;
    while (!player.done()) {
        // The devices are muted: nothing they push (a stray key, a focus change) counts.
        input.state().PushKeyDown(Key::A);
        input.state().PushPointerDown(Vec2(99, 99));
        // The focus flips from frame to frame, so it disagrees with the recorded focus on some of
        // them and would show if it got through.
        input.SetFocused(played.size() % 2 == 0);
        // The frame time comes from the replay as well; with any other clock the times in the
        // strings would differ.
        play.engine().Frame(player.nextFrameTime());
        played.push_back(Seen(play.engine()));
    }
    player.Detach(input);
    // Comparing the lists also compares their lengths, so a player that stopped early or ran on
    // would fail.
    EXPECT_EQ(played, recorded);
}

// Going past the bound must make saving fail as a whole, with no shortened replay left on disk.
TEST(ReplayRecorderTest, ARunPastTheMemoryBoundIsNotSavedHalf) {
    const fs::path dir = TempFolder("bound");
    test::SceneFixture run;
    InputSystem& input = *run.engine().GetSystem<InputSystem>();
    std::vector<uint8_t> header;
    EncodeHeader(ReplayLaunch{}, header);
    ReplayRecorder recorder;
    std::string error, message;
    // No file name, so memory is the only copy. The bound leaves 64 bytes beyond the header. The
    // first quiet frame takes 16 with its screen size and the second 8, so two fit; twenty more
    // need at least 160 even without their events.
    ASSERT_TRUE(recorder.Start(ReplayLaunch{}, "", header.size() + 64, error));
    recorder.Attach(input);
    run.Frames(2);
    EXPECT_TRUE(recorder.SaveMemory((dir / "short.gfreplay").string(), message)) << message;
    for (int i = 0; i < 20; ++i) {
        input.state().PushPointerMove(Vec2(i, i));
        run.Frames(1);
    }
    EXPECT_FALSE(recorder.SaveMemory((dir / "long.gfreplay").string(), message));
    // The refusal has to tell the user how to record a run of any length.
    EXPECT_NE(message.find("--record FILE"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / "long.gfreplay"));
    recorder.Detach(input);
}

TEST(ReplayRecorderTest, ARecordingThatCannotBeMadeOrReadBackIsNotStarted) {
    ReplayLaunch manyValues, longKey, longScene;
    // 5000 different keys against a bound of 4096. Each of the three launches breaks one limit and
    // keeps the others, so the reason cannot be mistaken.
    for (int i = 0; i < 5000; ++i) manyValues.prefs.emplace_back("k" + std::to_string(i), i);
    longKey.prefs.emplace_back(std::string(300, 'k'), 1);
    longScene.scene = std::string(300, 's');
    const struct {
        const char* why;
        ReplayLaunch launch;
        std::string file;
    } cases[] = {
        {"--record /nonexistent-folder/x.gfreplay: cannot be written",
         {},
         "/nonexistent-folder/x.gfreplay"},
        {"replay: this run cannot be recorded: the save holds 5000 values, more than 4096",
         manyValues, ""},
        {"replay: this run cannot be recorded: the saved key \"kkkk", longKey, ""},
        {"replay: this run cannot be recorded: the scene name is longer than 256 bytes", longScene,
         ""},
    };
    for (const auto& c : cases) {
        ReplayRecorder recorder;
        std::string error;
        EXPECT_FALSE(recorder.Start(c.launch, c.file, 1 << 16, error)) << c.why;
        // Only the start is compared, which lets the key case leave out most of its 300 letters.
        EXPECT_EQ(error.rfind(c.why, 0), 0u) << error;
    }
}

// The replay must start from the state at launch, not from the state when the button is pressed.
TEST(ReplaySessionTest, TheOverlaysButtonSavesTheRunFromItsLaunch) {
    const fs::path dir = TempFolder("overlay");
    test::SceneFixture run;
    ReplaySession session;
    LaunchOptions options;
    options.level = 2;
    ASSERT_EQ(session.Booted(run.engine(), options, /*memoryRecording=*/true, dir.string()), 0);
    auto* overlay = run.engine().GetSystem<DevOverlay>();
    ASSERT_NE(overlay, nullptr);
    InputState& input = run.engine().GetSystem<InputSystem>()->state();
    run.engine().prefs().SetInt("level", 4);  // after the launch: not the replay's start
    for (int i = 0; i < 10; ++i) {
        input.PushPointerMove(Vec2(i, 2 * i));
        run.Frames(1);
    }
    ASSERT_TRUE(overlay->RunAction("Save replay"));
    // The message is pinned up to the folder only, as the session picks the file name itself.
    EXPECT_EQ(overlay->lastActionResult().rfind("saved 10 frames to " + dir.string(), 0), 0u)
        << overlay->lastActionResult();

    // TempFolder left the folder empty, so a single entry shows that one press writes one file.
    std::vector<fs::path> saved(fs::directory_iterator(dir), fs::directory_iterator{});
    ASSERT_EQ(saved.size(), 1u);
    Replay replay;
    std::string error;
    ASSERT_TRUE(LoadReplay(saved[0].string(), replay, error)) << error;
    EXPECT_EQ(replay.frames.size(), 10u);
    EXPECT_EQ(replay.launch.seed, 7u);
    EXPECT_EQ(replay.launch.level, 2);
    uint64_t hash = 0;
    // Worked out again from the same content folder and build list, so the test needs no fixed
    // hash that would go stale with each change of content.
    ASSERT_TRUE(
        ContentHash(run.engine().resources().contentDir(), run.engine().buildList(), hash, error));
    EXPECT_EQ(replay.launch.contentHash, hash);
    // "level" was saved only after the launch, so finding it here would mean the values were read
    // too late.
    for (const auto& [key, value] : replay.launch.prefs) EXPECT_NE(key, "level");
    EXPECT_EQ(session.Finish(run.engine(), 0), 0);
}

}  // namespace
}  // namespace gf
