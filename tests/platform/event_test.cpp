#include "platform/events/event.h"

#include <gtest/gtest.h>

#include <string>

namespace gf {
namespace {

TEST(Event, ListenersChangedWhileRaisingTakePartFromTheNextRaiseOn) {
    Event<> event;
    std::string calls;
    size_t second = 0;
    event.AddListener([&] {
        calls += 'a';
        // Added and removed in the middle of a walk: neither disturbs it.
        event.AddListener([&] { calls += 'c'; });
        event.RemoveListener(second);
    });
    second = event.AddListener([&] { calls += 'b'; });
    event.Raise();
    EXPECT_EQ(calls, "a");
    EXPECT_EQ(event.ListenerCount(), 2u);
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, "ac");  // and a new 'c' waits for the next raise
}

TEST(Event, ANestedRaiseCallsEachListenerAndALateRemovalStillHolds) {
    Event<int> event;
    std::string calls;
    size_t self = 0;
    self = event.AddListener([&](int depth) {
        calls += std::to_string(depth);
        if (depth == 0) event.Raise(1);
        if (depth == 1) event.RemoveListener(self);
    });
    event.AddListener([&](int depth) { calls += depth == 0 ? "x" : "y"; });
    event.Raise(0);
    EXPECT_EQ(calls, "01yx");
    calls.clear();
    event.Raise(0);
    EXPECT_EQ(calls, "x");
    event.Clear();
    EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
}  // namespace gf
