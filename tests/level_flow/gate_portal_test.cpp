// The pieces at the ends of an area and of the level: a gate that swings shut and blocks the way
// for the hero and for the walkable mesh, the trigger that only the hero passes, and the portal
// that rises after the last kill and ends the round won when the hero walks in.
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "level_flow/ai_gate_trigger.h"
#include "level_flow/portal.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "player/player_anim_controller.h"

namespace gf {
namespace {

using test::LayerOf;
using test::LevelFixture;

// Compares each axis as a plain number in degrees, without wrapping, so 360 would not pass for 0.
void ExpectEuler(Vec3 actual, Vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 0.05f) << "axis " << i;
}

TEST(Gate, SwingsShutToZeroAndBackToItsPlacedPose) {
    LevelFixture level;
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {});
    Ai_Gate* gate = area->gates[0].get();
    Node* leaf = gate->node();
    leaf->SetLocalRotation(EulerDegrees(Vec3(0.0f, 90.0f, 0.0f)));
    // A second gate placed turned, created after its pose is set, as a scene file has it.
    Node* other = level.f.Spawn("Other", area->ExitAreaGateParent.get());
    // The node is off while the gate is added and posed. The gate takes its open pose when it is
    // switched on, so it must see -75 and not the unturned node.
    other->SetActive(false);
    other->SetLocalRotation(EulerDegrees(Vec3(0.0f, -75.0f, 0.0f)));
    auto* turned = other->AddComponent<Ai_Gate>();
    other->SetActive(true);
    ExpectEuler(turned->openEuler, Vec3(0.0f, -75.0f, 0.0f));

    turned->Close();
    level.Simulate(0.1f);
    // A third of the way into the 0.3 s allowed here, the leaf must still be more than a degree
    // away from shut.
    EXPECT_GT(std::abs(ToEulerDegrees(other->localRotation()).y), 1.0f) << "a swing, not a jump";
    level.Simulate(0.2f);
    ExpectEuler(ToEulerDegrees(other->localRotation()), Vec3(0.0f));
    turned->Open();
    // Opening returns to the pose stored in openEuler, not to a fixed angle.
    level.Simulate(0.3f);
    ExpectEuler(ToEulerDegrees(other->localRotation()), Vec3(0.0f, -75.0f, 0.0f));
    (void)leaf;
}

TEST(Gate, AClosedGateBlocksTheHerosStepAndIsCutOutOfTheWalkableMeshOnlyWhileClosed) {
    LevelFixture level;
    Node* ground = level.f.Spawn("Ground");
    ground->layer = LayerOf(level.f, "Ground");
    // A slab one unit high, centred half a unit down, puts the walking surface at y = 0.
    ground->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->SetLocalScale(Vec3(30.0f, 1.0f, 30.0f));
    ground->AddComponent<BoxCollider>();
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 10.0f), {Ai_Wave{.mini = 1}});
    Ai_Gate* gate = area->gates[0].get();
    Node* blocker = gate->walkBlocker.get();
    blocker->layer = LayerOf(level.f, "Env/Blocker");
    blocker->SetPosition(Vec3(0.0f, 1.0f, 4.0f));
    // As wide as the ground, so there is no way round it, and one unit deep around z = 4, where
    // both probes below look.
    blocker->SetLocalScale(Vec3(30.0f, 2.0f, 1.0f));
    blocker->AddComponent<BoxCollider>();
    auto* obstacle = blocker->AddComponent<NavMeshObstacle>();
    obstacle->carving = true;
    // The cut does not wait for the obstacle to come to rest, so it can be expected within the 0.2
    // s simulated after the entry.
    obstacle->carveOnlyStationary = false;
    level.Start();
    NavigationWorld& nav = NavigationOf(level.f.engine());
    nav.Rebuild();  // the mesh as a scene load builds it
    const PhysicsWorld& physics = PhysicsOf(level.f.engine());
    const uint32_t blockers = level.f.engine().layers().GetMask({"Env/Blocker"});
    const Vec3 gap(0.0f, 0.0f, 4.0f);
    // Looks for walkable mesh within 0.3 of the gap. The blocker reaches half a unit to either
    // side, so the edge of its hole is too far away to be found.
    auto walkable = [&] {
        NavMeshHit hit;
        return nav.SamplePosition(gap, hit, 0.3f);
    };
    // Drops a sphere from y = 3 onto the blocker layer alone, so the ground beneath can never
    // count as a hit.
    auto stepRefused = [&] {
        RaycastHit hit;
        return physics.SphereCast(gap + Vec3(0.0f, 3.0f, 0.0f), 0.3f, Vec3(0.0f, -1.0f, 0.0f), hit,
                                  10.0f, blockers);
    };
    EXPECT_TRUE(walkable()) << "the mesh at level load has the gates open";
    EXPECT_FALSE(stepRefused());

    area->OnAreaEntered();
    level.Simulate(0.2f);
    EXPECT_FALSE(walkable());
    EXPECT_TRUE(stepRefused());
    // Shows that the hole was made by carving; the mesh is not rebuilt after the start.
    EXPECT_GT(nav.stats().carves, 0);

    // The only enemy of the only wave goes, which clears the area and opens the gate. The hole
    // must then close again without another Rebuild.
    area->initializedBrains[0][0]->node()->SetActive(false);
    level.Simulate(0.5f);
    ASSERT_TRUE(area->cleared);
    EXPECT_TRUE(walkable());
    EXPECT_FALSE(stepRefused());
}

// A visitor with a collider and no body, like the hero's worn model.
Node* Visitor(LevelFixture& level, const char* tag, Vec3 at) {
    Node* n = level.f.Spawn("Visitor");
    n->tag = tag;
    n->SetPosition(at);
    n->AddComponent<SphereCollider>()->radius = 0.5f;
    return n;
}

// Builds a gate trigger that stays where it is put. The kinematic body sits on this side because
// the visitors have only a collider.
Ai_GateTrigger* Trigger(LevelFixture& level, Ai_CircleArea* area, bool entering, Vec3 at) {
    Node* n = level.f.Spawn("Trigger", level.level);
    n->SetPosition(at);
    n->AddComponent<Rigidbody>()->isKinematic = true;
    auto* box = n->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // At z = 10 the box reaches from 9.5 to 10.5. A visitor of radius 0.5 waiting at z = 6 ends at
    // 6.5, so it starts well outside.
    box->size = Vec3(4.0f, 2.0f, 1.0f);
    auto* trigger = n->AddComponent<Ai_GateTrigger>();
    trigger->enteringAreaGate = entering;
    trigger->circleArea = area;
    return trigger;
}

TEST(GateTrigger, OnlyTheHeroPassesAndOnlyOnce) {
    struct Case {
        const char* tag;
        bool entering;
        bool passes;
    };
    // The exit trigger lets the hero pass as well, but must not enter the area; the other tags
    // leave either kind of trigger armed.
    const Case cases[] = {
        {"Player", true, true}, {"Player", false, true},      {"", true, false},
        {"Enemy", true, false}, {"MainCamera", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag \"" << c.tag << "\", entering " << c.entering);
        LevelFixture level;
        Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.mini = 1}});
        Ai_GateTrigger* trigger = Trigger(level, area, c.entering, Vec3(0.0f, 1.0f, 10.0f));
        level.Start();
        Node* visitor = Visitor(level, c.tag, Vec3(0.0f, 1.0f, 6.0f));
        // The visitor is simulated outside first, so the move that follows is a true entry into
        // the box.
        level.Simulate(0.1f);
        visitor->SetPosition(Vec3(0.0f, 1.0f, 10.0f));
        level.Simulate(0.1f);
        EXPECT_EQ(trigger->spent, c.passes);
        EXPECT_EQ(level.manager->lastGateIndex, c.passes ? 1 : 0);
        EXPECT_EQ(area->entered, c.passes && c.entering);
        // A spent trigger also switches its collider off, while an armed one keeps it on for the
        // hero.
        EXPECT_EQ(trigger->node()->GetComponent<BoxCollider>()->enabled(), !c.passes);
        // Out and back in: a spent trigger stays spent, an armed one is still armed.
        visitor->SetPosition(Vec3(0.0f, 1.0f, 6.0f));
        level.Simulate(0.1f);
        visitor->SetPosition(Vec3(0.0f, 1.0f, 10.0f));
        level.Simulate(0.1f);
        EXPECT_EQ(level.manager->lastGateIndex, c.passes ? 1 : 0);
    }
}

// Builds the portal switched off and turns it on last, so that its first enabled step already sees
// the middle point and the settings. The scale of 2 is there to be overwritten: a hidden portal
// must shrink itself to zero.
Portal* SpawnPortal(LevelFixture& level) {
    Node* n = level.f.Spawn("Portal", level.level);
    n->SetActive(false);
    n->SetLocalScale(Vec3(2.0f));
    n->AddComponent<Rigidbody>()->isKinematic = true;
    auto* volume = n->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 1.5f;
    Node* middle = level.f.Spawn("Middle", n);
    middle->SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    auto* portal = n->AddComponent<Portal>();
    portal->portalMiddlePoint = middle;
    portal->appearDuration = 1.0f;
    portal->appearUpperHeight = 3.0f;
    portal->appearGroundedHeight = 1.0f;
    portal->appearScale = 1.0f;
    // With a linear rise the values are easy to foretell: half the time gives half the scale.
    portal->type = Ease::Linear;
    n->SetActive(true);
    return portal;
}

// Neither Start nor a frame is run here, so the portal must take its place and hide as soon as it
// is switched on.
TEST(Portal, StandsHiddenAtItsLevelsPosition) {
    for (int levelNumber : {1, 3, 9}) {
        SCOPED_TRACE(levelNumber);
        LevelFixture level(levelNumber);
        Portal* portal = SpawnPortal(level);
        // Levels count from 1 and the table from 0, so level 3 stands at entry 2.
        EXPECT_EQ(portal->node()->localPosition(),
                  Portal::portalPositions[static_cast<size_t>(levelNumber - 1)]);
        EXPECT_EQ(portal->node()->localScale(), Vec3(0.0f));
    }
    // The loop compares the portal with its own table, so one entry is also checked against
    // written-out numbers.
    EXPECT_EQ(Portal::portalPositions[2], Vec3(-63.59f, 5.15f, 330.65f));
}

TEST(Portal, TurnsActiveHalfWayThroughItsRiseThenSettles) {
    LevelFixture level;
    Portal* portal = SpawnPortal(level);
    level.Start();
    portal->OpenPortal();
    const double opened = level.f.time().time;
    while (!portal->active && level.f.time().time - opened < 2.0) level.Frames(1);
    ASSERT_TRUE(portal->active);
    // With a rise of 1 s the portal turns active at 0.5 s. At that moment it stands at its upper
    // height of 3 with scale 0.5, and from there it sinks to its grounded height of 1 while it
    // grows to full size.
    EXPECT_NEAR(level.f.time().time - opened, 0.5, 0.03);
    EXPECT_NEAR(portal->node()->position().y, 3.0f, 0.1f);
    EXPECT_NEAR(portal->node()->localScale().x, 0.5f, 0.05f);
    level.Simulate(0.6f);
    EXPECT_NEAR(portal->node()->position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(portal->node()->localScale().x, 1.0f, 1e-3f);
}

// The bare hero's own node is his body; the portal knows him by his animation driver.
Node* HeroBody(LevelFixture& level) {
    Node* body = level.hero->GetPlayerTransform();
    body->AddComponent<PlayerAnimController>();
    // The body's position is at the feet; the capsule is centred 0.9 above it.
    body->AddComponent<CapsuleCollider>()->center = Vec3(0.0f, 0.9f, 0.0f);
    return body;
}

TEST(Portal, TheHeroWalkingInIsDrawnInAndShrunkAndTheRoundEndsWonOnce) {
    struct Case {
        const char* name;
        bool dead;
        bool wins;
    };
    const Case cases[] = {{"alive", false, true}, {"dead", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture level;
        Portal* portal = SpawnPortal(level);
        Node* body = HeroBody(level);
        // Has the hero's tag but no animation driver, and waits 50 units up until it is needed.
        Node* stranger = Visitor(level, "Player", Vec3(0.0f, 50.0f, 0.0f));
        level.events->StartRound();
        level.Start();
        // Over the hidden portal's spot before it rises: nothing.
        body->SetPosition(portal->node()->position());
        level.Simulate(0.2f);
        EXPECT_FALSE(portal->reached);
        // Moves the hero away before the portal rises, so that his later step into it is a new
        // entry.
        body->SetPosition(Vec3(0.0f));
        level.Simulate(0.1f);
        portal->OpenPortal();
        level.Simulate(1.2f);
        // Read only after the rise has settled, because the portal changes height on the way.
        const Vec3 at = portal->node()->position();
        // Anything else in the portal is nothing to it, even tagged as the hero's model.
        stranger->SetPosition(at);
        level.Simulate(0.2f);
        EXPECT_FALSE(portal->reached);
        level.hero->isDead = c.dead;
        // Puts the body one unit below the middle point, which lies 0.5 above the portal's own
        // position, so being drawn in is a movement that can be measured.
        body->SetPosition(Vec3(at.x, at.y - 0.5f, at.z));
        level.Simulate(0.1f);
        // Contact sets reached at once for a living hero; the win is checked only after the 0.6 s
        // below, which let him be drawn in and shrunk.
        EXPECT_EQ(portal->reached, c.wins);
        level.Simulate(0.6f);
        EXPECT_EQ(level.events->OnPlayerWon.RaiseCount(), c.wins ? 1u : 0u);
        // The dead hero keeps his full size, so a refused entry leaves the body's scale alone.
        EXPECT_EQ(body->localScale(), c.wins ? Vec3(0.0f) : Vec3(1.0f));
        if (c.wins) {
            EXPECT_NEAR(glm::length(body->position() - portal->portalMiddlePoint->position()), 0.0f,
                        0.05f);
            // Out and in again: the round has already ended.
            body->SetPosition(at + Vec3(10.0f, 0.0f, 0.0f));
            level.Simulate(0.1f);
            body->SetPosition(at);
            level.Simulate(0.5f);
            // The half second is as long as a second win would need to show up, and the count must
            // still be 1.
            EXPECT_EQ(level.events->OnPlayerWon.RaiseCount(), 1u);
        }
    }
}

}  // namespace
}  // namespace gf
