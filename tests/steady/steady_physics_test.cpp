// A level's enemies switch colliders between solid and trigger in play (a dodge passes through
// the crowd), and the first switch of each enemy comes in the middle of a fight: it must find
// its room made when the enemy was built, not take it from the heap then.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "platform/memory/address_sanitizer.h"
#include "platform/memory/library_allocations.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/node.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(SteadyPhysics, AColliderFirstTurnedTriggerAndBackMakesNoHeapAllocation) {
    if (GF_ADDRESS_SANITIZER)
        GTEST_SKIP() << "under AddressSanitizer the physics blocks go to the heap";
    test::SceneFixture f;
    // Enemies as the templates build them: a kinematic body with a solid capsule, and the
    // world with more colliders than it has ever had triggers.
    std::vector<CapsuleCollider*> capsules;
    for (int i = 0; i < 24; ++i) {
        Node* n = f.Spawn("Enemy" + std::to_string(i));
        n->SetPosition(Vec3(static_cast<float>(i) * 3.0f, 1.0f, 0.0f));
        n->AddComponent<Rigidbody>()->SetKinematic(true);
        capsules.push_back(n->AddComponent<CapsuleCollider>());
    }
    f.Frames(3);
    // The first switch in the world lets Bullet's pair search grow its own stack to the depth
    // a trigger's search takes; the others' first switches are what is measured.
    capsules[0]->SetTrigger(true);
    f.Frames(1);
    capsules[0]->SetTrigger(false);
    f.Frames(1);

    const uint64_t before = bench::HeapAllocationCount();
    for (CapsuleCollider* c : capsules) {
        c->SetTrigger(true);
        f.Frames(1);
        c->SetTrigger(false);
        f.Frames(1);
    }
    EXPECT_EQ(bench::HeapAllocationCount() - before, 0u);
}

}  // namespace
}  // namespace gf
