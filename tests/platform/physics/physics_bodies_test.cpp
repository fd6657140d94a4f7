// Bodies: kinematic and dynamic, impulses, drag, gravity, materials, bodies added at run time.
#include <gtest/gtest.h>

#include "physics_test_helpers.h"
#include "platform/physics/physics_material.h"

namespace gf::test {
namespace {

// Runs small scenes through the physics world and checks how rigid bodies and node transforms
// drive each other. A dynamic body writes its simulated pose to its node, while a pose set on the
// node moves the body at a later step. Colliders belong to the nearest body at or above their
// node, and that ownership is checked as bodies are added, destroyed, disabled and switched off
// with their nodes. Most scenes place colliders, add bodies, advance by frames or seconds, and
// then read nodes, velocities or world queries.
TEST(BodyTest, KinematicSwitchedToDynamicFliesOnAnImpulseAndComesToRest) {
    SceneFixture f;
    PlaceGround(f);
    auto* box = PlaceBox(f, "Crate", Vec3(0, 0.5f, 0), Vec3(1));
    auto* body = box->node()->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    f.Simulate(0.5f);
    EXPECT_NEAR(box->node()->position().y, 0.5f, 1e-4f);  // kinematic: stays where it is put

    body->SetKinematic(false);
    body->AddForce(Vec3(0, 6, 8), ForceMode::Impulse);
    float highest = 0.0f;
    // The peak is sampled after every frame, because the crate is already back on the ground by
    // the time of the later checks.
    for (int i = 0; i < 30; ++i) {
        f.Frames(1);
        highest = std::max(highest, box->node()->position().y);
    }
    EXPECT_GT(highest, 1.5f);
    EXPECT_GT(box->node()->position().z, 2.0f);
    f.Simulate(6.0f);
    EXPECT_LT(glm::length(body->velocity()), 0.01f);
    EXPECT_TRUE(body->isSleeping());
    EXPECT_NEAR(box->node()->position().y, 0.5f, 0.05f);  // lies on the ground
    EXPECT_GT(box->node()->position().z, 3.0f);
}

// Drops a ball with the given material from 3 m and returns the highest point after it first
// touched the ground.
float BounceHeight(PhysicsMaterial* material) {
    // Each drop gets a world of its own, so the two bounce heights share nothing but the way they
    // are measured.
    SceneFixture f;
    PlaceGround(f);
    auto* ball = PlaceSphere(f, "Ball", Vec3(0, 3, 0), 0.5f);
    ball->SetMaterial(material);
    ball->node()->AddComponent<Rigidbody>();
    bool landed = false;
    float highest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        f.Frames(1);
        // Height is measured at the ball's lowest point, its centre less the radius of 0.5, so a
        // resting ball reads about 0.
        const float y = ball->node()->position().y - 0.5f;
        if (y < 0.05f) landed = true;
        // Nothing counts before the first touch; otherwise the starting height of 2.5 would be the
        // maximum for every material.
        if (landed) highest = std::max(highest, y);
    }
    return highest;
}

TEST(BodyTest, TheBouncyMaterialBouncesHigherThanTheDefault) {
    SceneFixture f;
    auto* bouncy =
        f.engine().resources().Load<PhysicsMaterial>("PhysicsMaterial/InteractableObjectBouncy");
    // The test must stop here on a failed load: the next line reads through the pointer, and a
    // null material would make BounceHeight measure the default one.
    ASSERT_NE(bouncy, nullptr);
    EXPECT_GT(bouncy->bounciness, 0.0f);
    const float plain = BounceHeight(nullptr);
    const float bouncing = BounceHeight(bouncy);
    EXPECT_LT(plain, 0.1f);
    EXPECT_GT(bouncing, 0.5f);
}

TEST(BodyTest, CombineModesPickTheRuleOfHigherPriority) {
    struct Case {
        float a;
        CombineMode ma;
        float b;
        CombineMode mb;
        float expected;
    };
    // The rows fix the priority Average, Minimum, Multiply, Maximum, from lowest to highest. In
    // the third, Multiply beats Minimum: 0.5 * 0.6 = 0.3, where the minimum would give 0.5. In the
    // last, Maximum beats Multiply and gives 0.6, not 0.12.
    const Case cases[] = {
        {0.2f, CombineMode::Average, 0.6f, CombineMode::Average, 0.4f},
        {0.2f, CombineMode::Average, 0.6f, CombineMode::Minimum, 0.2f},
        {0.5f, CombineMode::Multiply, 0.6f, CombineMode::Minimum, 0.3f},
        {0.2f, CombineMode::Maximum, 0.6f, CombineMode::Multiply, 0.6f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PhysicsMaterial::Combine(c.a, c.ma, c.b, c.mb), c.expected, 1e-6f);
}

TEST(BodyTest, GravityOffFloatsAndDragSlows) {
    SceneFixture f;
    auto* floating = PlaceSphere(f, "Floating", Vec3(0, 5, 0), 0.5f);
    auto* a = floating->node()->AddComponent<Rigidbody>();
    a->SetUseGravity(false);
    auto* dragged = PlaceSphere(f, "Dragged", Vec3(10, 5, 0), 0.5f);
    auto* b = dragged->node()->AddComponent<Rigidbody>();
    b->useGravity = false;  // written directly: applied at the next step
    // Each step divides the speed by 1 + drag * step, which leaves about 0.141 after 50 steps.
    // Multiplying by 0.96 per step instead would leave about 0.130, just outside the tolerance of
    // 0.01 below.
    b->drag = 2.0f;
    a->SetVelocity(Vec3(1, 0, 0));
    b->SetVelocity(Vec3(1, 0, 0));
    f.Simulate(1.0f);
    EXPECT_NEAR(floating->node()->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(a->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(dragged->node()->position().y, 5.0f, 1e-3f);
    // 1 / (1 + 2 * 0.02) per step for 50 steps.
    EXPECT_NEAR(b->velocity().x, std::pow(1.0f / 1.04f, 50.0f), 0.01f);
}

// Follows one set of colliders, the node's own, a child's and a grandchild's trigger, through the
// whole life of the body above them.
TEST(BodyTest, ABodyAddedAtRunTimeTakesOverTheNodesColliders) {
    SceneFixture f;
    PlaceGround(f);
    Node* enemy = f.Spawn("Enemy");
    enemy->SetPosition(Vec3(0, 4, 0));
    auto* box = enemy->AddComponent<BoxCollider>();
    Node* head = f.Spawn("Head", enemy);
    head->SetLocalPosition(Vec3(0, 1, 0));
    auto* headBall = head->AddComponent<SphereCollider>();
    headBall->radius = 0.3f;
    auto* reach = f.Spawn("Reach", head)->AddComponent<SphereCollider>();
    reach->SetTrigger(true);
    auto* rock = PlaceBox(f, "Rock", Vec3(5, 0.5f, 0), Vec3(1));
    f.Simulate(0.2f);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_NEAR(enemy->position().y, 4.0f, 1e-5f);

    auto* body = enemy->AddComponent<Rigidbody>();
    body->AddForce(Vec3(0, 0, 2), ForceMode::VelocityChange);
    // Ownership changes as soon as the body is added: no step has run since then. The rock, which
    // is not below the enemy, stays without a body.
    EXPECT_EQ(box->attachedRigidbody(), body);
    EXPECT_EQ(headBall->attachedRigidbody(), body);
    EXPECT_EQ(reach->attachedRigidbody(), body);
    EXPECT_EQ(rock->attachedRigidbody(), nullptr);
    f.Simulate(3.0f);
    EXPECT_LT(enemy->position().y, 1.6f);  // fell onto the ground, the child ball riding along
    EXPECT_GT(enemy->position().z, 0.5f);
    // The fall may turn the enemy, so the head is compared with its local offset carried through
    // the enemy's current transform, not with a fixed height.
    EXPECT_NEAR(glm::length(head->position() - enemy->TransformPoint(Vec3(0, 1, 0))), 0.0f, 1e-4f);

    body->Destroy();
    f.Simulate(0.1f);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Losing the body does not take the colliders out of the world; they stay in it with no body
    // attached.
    EXPECT_TRUE(box->inWorld());
    EXPECT_EQ(reach->attachedRigidbody(), nullptr);
    EXPECT_TRUE(reach->inWorld());

    // Switched off and on, as a pooled enemy is: the same colliders join the body again.
    auto* again = enemy->AddComponent<Rigidbody>();
    enemy->SetActive(false);
    // Deactivation takes the colliders out at once, before another step runs.
    EXPECT_FALSE(reach->inWorld());
    enemy->SetActive(true);
    f.Simulate(0.1f);
    for (Collider* c : std::initializer_list<Collider*>{box, headBall, reach})
        EXPECT_EQ(c->attachedRigidbody(), again) << c->node()->name();
    // The body loses one of its colliders and is then disabled before the next step, so both
    // changes are handled together. Only the head's ball is read afterwards, since the trigger's
    // node has been destroyed.
    reach->node()->Destroy();
    again->SetEnabled(false);
    f.Simulate(0.1f);
    EXPECT_EQ(headBall->attachedRigidbody(), nullptr);
}

TEST(BodyTest, ABodyAddedAboveAnotherTakesOnlyTheCollidersNoNearerBodyHolds) {
    SceneFixture f;
    Node* cart = f.Spawn("Cart");
    auto* frame = cart->AddComponent<BoxCollider>();
    Node* wheel = f.Spawn("Wheel", cart);
    auto* tyre = wheel->AddComponent<SphereCollider>();
    Node* trailer = f.Spawn("Trailer", cart);
    trailer->SetLocalPosition(Vec3(0, 0, -3));
    auto* trailerBody = trailer->AddComponent<Rigidbody>();
    trailerBody->SetKinematic(true);
    auto* bed = trailer->AddComponent<BoxCollider>();
    auto* hitch = f.Spawn("Hitch", trailer)->AddComponent<SphereCollider>();
    auto* post = PlaceBox(f, "Post", Vec3(10, 0, 0), Vec3(1));
    // The trailer's body already holds its colliders in a running world when the cart's body
    // arrives above it.
    f.Simulate(0.05f);

    auto* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->SetKinematic(true);
    // The search upwards from a collider stops at the first body: the hitch finds the trailer's
    // before the cart's, while the tyre has none nearer than the cart's.
    const std::pair<Collider*, Rigidbody*> expected[] = {{frame, cartBody},
                                                         {tyre, cartBody},
                                                         {bed, trailerBody},
                                                         {hitch, trailerBody},
                                                         {post, nullptr}};
    for (const auto& [collider, body] : expected)
        EXPECT_EQ(collider->attachedRigidbody(), body) << collider->node()->name();
}

TEST(BodyTest, ChildCollidersFollowTheirNodesOnTheBody) {
    SceneFixture f;
    Node* root = f.Spawn("Enemy");
    root->AddComponent<BoxCollider>();
    root->AddComponent<Rigidbody>()->SetKinematic(true);
    Node* arm = f.Spawn("Arm", root);
    arm->SetLocalPosition(Vec3(2, 0, 0));
    auto* fist = arm->AddComponent<SphereCollider>();
    fist->radius = 0.3f;
    f.Simulate(0.05f);
    std::array<Collider*, 4> buffer{};
    PhysicsWorld& physics = PhysicsOf(f.engine());
    // The fist spans x from 1.7 to 2.3 and the root's unit box ends at 0.5, so just one collider
    // is found. The buffer has room for more, so an extra hit would show in the count.
    EXPECT_EQ(physics.OverlapSphere(Vec3(2, 0, 0), 0.1f, buffer), 1);
    arm->SetLocalPosition(Vec3(0, 0, 3));  // swung round by an animation
    f.Simulate(0.05f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 3), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, fist);
    // The ray starts at y = 5 and meets the top of the fist at y = 0.3, hence 4.7.
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
    // The place the fist left must be empty, which shows that the shape moved with its node and
    // left nothing behind.
    EXPECT_FALSE(physics.Raycast(Vec3(2, 5, 0), Vec3(0, -1, 0), hit));
}

TEST(BodyTest, ADynamicBodyMovedByItsTransformIsTeleported) {
    SceneFixture f;
    PlaceGround(f);
    auto* ball = PlaceSphere(f, "Ball", Vec3(0, 0.5f, 0), 0.5f);
    ball->node()->AddComponent<Rigidbody>();
    f.Simulate(0.5f);
    // The body is dynamic, so the step must take over this pose; if it kept its own, it would
    // write the old position back to the node.
    ball->node()->SetPosition(Vec3(20, 0.5f, 0));
    f.Simulate(0.5f);
    EXPECT_NEAR(ball->node()->position().x, 20.0f, 1e-3f);
    std::array<Collider*, 2> buffer{};
    EXPECT_EQ(
        PhysicsOf(f.engine()).OverlapSphere(Vec3(20, 0.5f, 0), 0.1f, buffer, Mask(f, {"Default"})),
        1);
}

// A body whose one collider sits off the node's origin (feet at the origin, shape above, as the
// enemies are built): the node keeps its own pose while the shape lies, moves and is found where
// the offset puts it, turned with the node.
TEST(BodyTest, ALoneColliderOffTheOriginKeepsTheNodesPose) {
    SceneFixture f;
    PlaceGround(f);
    auto* box = PlaceBox(f, "Walker", Vec3(0, 3, 0), Vec3(1));
    box->center = Vec3(0.5f, 1.0f, 0.0f);
    Node* n = box->node();
    n->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    const Quat turned = n->rotation();
    auto* body = n->AddComponent<Rigidbody>();
    // The quarter turn about y takes the centre (0.5, 1, 0) to about (0, 1, -0.5).
    const Vec3 offset = turned * box->center;  // where the shape is, seen from the node
    std::array<Collider*, 2> buffer{};
    const uint32_t all = Mask(f, {"Default"});

    f.Simulate(3.0f);  // falls and comes to rest with the shape's bottom on the ground
    // The box's centre rests at 0.5, one unit above the node, so the node itself ends at about
    // -0.5, below the ground's surface.
    EXPECT_NEAR(n->position().y, 0.5f - offset.y, 0.02f);
    EXPECT_NEAR(n->position().x, 0.0f, 0.02f);
    EXPECT_NEAR(n->position().z, 0.0f, 0.02f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(n->rotation(), turned)), 0.999f);

    n->SetPosition(Vec3(20, n->position().y, 0));  // teleported by its transform
    f.Simulate(0.5f);
    EXPECT_NEAR(n->position().x, 20.0f, 0.02f);
    EXPECT_EQ(PhysicsOf(f.engine()).OverlapSphere(n->position() + offset, 0.1f, buffer, all), 1);

    body->SetKinematic(true);  // moved by its transform as navigation moves the enemies
    n->SetPosition(Vec3(-10, 2, 5));
    f.Simulate(0.1f);
    EXPECT_NEAR(glm::distance(n->position(), Vec3(-10, 2, 5)), 0.0f, 1e-4f);
    EXPECT_EQ(PhysicsOf(f.engine()).OverlapSphere(Vec3(-10, 2, 5) + offset, 0.1f, buffer, all), 1);
    // The mirrored point catches an offset applied with the wrong sign. The shape is centred at
    // about (-10, 3, 4.5), and this query looks at (-10, 1, 5.5).
    EXPECT_EQ(PhysicsOf(f.engine()).OverlapSphere(Vec3(-10, 2, 5) - offset, 0.1f, buffer, all), 0);
}

TEST(BodyTest, AKinematicBodyPushesADynamicOne) {
    SceneFixture f;
    PlaceGround(f);
    auto* pusher = PlaceBox(f, "Pusher", Vec3(-2, 0.5f, 0), Vec3(1));
    pusher->node()->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* crate = PlaceBox(f, "Crate", Vec3(0, 0.5f, 0), Vec3(1));
    crate->node()->AddComponent<Rigidbody>();
    for (int i = 0; i < 120; ++i) {
        // Moves 0.05 units a frame, 6 in all, from x = -2 to 4. The front face ends at 4.5, so a
        // crate that was really pushed has its centre near 5 or beyond.
        pusher->node()->SetPosition(pusher->node()->position() + Vec3(3.0f / 60.0f, 0, 0));
        f.Frames(1);
    }
    EXPECT_GT(crate->node()->position().x, 3.0f);
}

// A kinematic body that stays put sleeps until it moves again; a crate left against it long
// enough sleeps too, and must still be pushed, and the body's speed must read as it moves.
TEST(BodyTest, AKinematicBodyThatStoodStillReportsItsSpeedAndPushesAgain) {
    // Pauses of one and two frames test a body that has barely stopped; 240 frames, 4 seconds,
    // give the pusher and the crate time to fall asleep.
    for (int stillFrames : {1, 2, 240}) {
        SceneFixture f;
        PlaceGround(f);
        auto* pusher = PlaceBox(f, "Pusher", Vec3(-2, 0.5f, 0), Vec3(1));
        Rigidbody* body = pusher->node()->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        auto* crate = PlaceBox(f, "Crate", Vec3(0, 0.5f, 0), Vec3(1));
        crate->node()->AddComponent<Rigidbody>();
        auto push = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                pusher->node()->SetPosition(pusher->node()->position() + Vec3(3.0f / 60.0f, 0, 0));
                f.Frames(1);
            }
        };
        // The pusher goes from x = -2 to 0. A step of 0.02 s that sees one frame's move of 0.05
        // reads a speed of 2.5, and one that sees two reads 5, so the check below asks only for
        // more than 2.
        push(40);
        // (frames and physics steps do not fall together: a step sees one frame's move or two)
        EXPECT_GT(body->velocity().x, 2.0f) << stillFrames;
        const float pushedTo = crate->node()->position().x;
        EXPECT_GT(pushedTo, 0.5f) << stillFrames;
        f.Frames(stillFrames);
        EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f) << stillFrames;
        // The pusher covers another 2 units from where it stopped, so the crate must gain about as
        // much again; the bound of 1.5 leaves some slack.
        push(40);
        EXPECT_GT(body->velocity().x, 2.0f) << stillFrames;
        EXPECT_GT(crate->node()->position().x, pushedTo + 1.5f) << stillFrames;
    }
}

TEST(BodyTest, BadInputIsIgnored) {
    SceneFixture f;
    auto* ball = PlaceSphere(f, "Ball", Vec3(0, 5, 0), 0.5f);
    auto* body = ball->node()->AddComponent<Rigidbody>();
    // Without gravity nothing but the bad calls could move the ball, so its position can be
    // compared exactly. A NaN that got through would fail too, since NaN equals nothing.
    body->SetUseGravity(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body->AddForce(Vec3(nan, 0, 0), ForceMode::Impulse);
    body->SetVelocity(Vec3(0, nan, 0));
    f.Simulate(0.2f);
    EXPECT_EQ(ball->node()->position(), Vec3(0, 5, 0));
}

}  // namespace
}  // namespace gf::test
