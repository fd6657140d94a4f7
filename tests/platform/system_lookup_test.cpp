#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/frame_system.h"
#include "platform/physics/physics_world.h"
#include "platform/tween/tween_system.h"

namespace gf {
namespace {

class ProbeSystem : public FrameSystem {
public:
    const char* name() const override { return "probe"; }
};
class SecondProbeSystem final : public ProbeSystem {};

// Systems are looked up once per type and kept: the kept answers must follow the list. A type
// asked for before any such system joined (an answer of none) is found once one joins; the
// first system of a type stays the answer when a second of its kind joins; the registered
// systems keep answering as themselves, and each type gets its own.
TEST(SystemLookup, KeptAnswersFollowTheSystemsThatJoin) {
    Engine engine;
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    TweenSystem* tweens = engine.GetSystem<TweenSystem>();
    ASSERT_NE(physics, nullptr);
    ASSERT_NE(tweens, nullptr);
    EXPECT_NE(static_cast<FrameSystem*>(physics), static_cast<FrameSystem*>(tweens));

    EXPECT_EQ(engine.GetSystem<ProbeSystem>(), nullptr);
    EXPECT_EQ(engine.GetSystem<ProbeSystem>(), nullptr);  // the kept "none"

    auto first = std::make_unique<ProbeSystem>();
    ProbeSystem* firstProbe = first.get();
    engine.AddSystem(std::move(first));
    EXPECT_EQ(engine.GetSystem<ProbeSystem>(), firstProbe);
    EXPECT_EQ(engine.GetSystem<SecondProbeSystem>(), nullptr);

    auto second = std::make_unique<SecondProbeSystem>();
    SecondProbeSystem* secondProbe = second.get();
    engine.AddSystem(std::move(second));
    EXPECT_EQ(engine.GetSystem<ProbeSystem>(), firstProbe);  // the first of its kind
    EXPECT_EQ(engine.GetSystem<SecondProbeSystem>(), secondProbe);
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>(), physics);
    EXPECT_EQ(engine.GetSystem<TweenSystem>(), tweens);
}

// Each engine answers with its own systems, though the kept slots are numbered per type for
// the whole program.
TEST(SystemLookup, EachEngineAnswersWithItsOwnSystems) {
    Engine a;
    TweenSystem* ofA = a.GetSystem<TweenSystem>();
    Engine b;
    TweenSystem* ofB = b.GetSystem<TweenSystem>();
    ASSERT_NE(ofA, nullptr);
    ASSERT_NE(ofB, nullptr);
    EXPECT_NE(ofA, ofB);
    EXPECT_EQ(a.GetSystem<TweenSystem>(), ofA);
    EXPECT_EQ(b.GetSystem<TweenSystem>(), ofB);
}

}  // namespace
}  // namespace gf
