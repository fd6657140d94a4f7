/*
 * Checks how a scene singleton comes into being, is found again and goes away, using a component
 * that counts runs of its own creation hook. Instance() makes the object on demand, while
 * Existing() must report null instead of making one. Duplicates and destroyed instances are
 * followed across a frame step.
 */
#include <gtest/gtest.h>

#include "platform/reflect/type_builder.h"
#include "platform/scene/singleton.h"
#include "scene_fixture.h"

namespace gf {

class CounterHub final : public Singleton<CounterHub> {
    GF_TYPE(CounterHub)

public:
    int ownCreations = 0;

protected:
    void OnInstanceCreated() override { ++ownCreations; }
};
GF_REGISTER(CounterHub)

namespace {

TEST(SingletonTest, InstanceCreatesANodeNamedAfterTheTypeOnce) {
    test::SceneFixture f;
    EXPECT_EQ(CounterHub::Existing(), nullptr);
    CounterHub* hub = CounterHub::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->node()->name(), "CounterHub");
    EXPECT_EQ(CounterHub::Instance(), hub);
    EXPECT_EQ(f.scene().roots().size(), 1u);
    EXPECT_EQ(hub->ownCreations, 1);
}

TEST(SingletonTest, ADuplicateDestroysItsOwnNodeAndSkipsItsOwnCreationWork) {
    test::SceneFixture f;
    CounterHub* first = f.Spawn("First")->AddComponent<CounterHub>();
    Node* second = f.Spawn("Second");
    CounterHub* dup = second->AddComponent<CounterHub>();
    // Read before the frame runs, while dup can still be used. Afterwards the node's end is
    // checked through a handle, because the raw pointer would dangle.
    EXPECT_EQ(dup->ownCreations, 0);
    Handle<Node> secondHandle = second;
    f.Frames(1);
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(CounterHub::Instance(), first);
}

TEST(SingletonTest, ADestroyedInstanceCountsAsAbsent) {
    test::SceneFixture f;
    CounterHub* first = CounterHub::Instance();
    first->node()->Destroy();
    EXPECT_EQ(CounterHub::Existing(), nullptr);
    f.Frames(1);
    CounterHub* again = CounterHub::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->ownCreations, 1);
}

}  // namespace
}  // namespace gf
