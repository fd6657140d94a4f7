// Edits of a collider that stands still: whichever way a shape field, scale, layer or trigger
// flag is written, the world builds the new shape at the next step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "physics_test_helpers.h"
#include "platform/physics/same_matrix.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/type_builder.h"

namespace gf::test {
namespace {

// Writes a field the way content and the test driver do, through the type's reflection.
void WriteField(Collider& c, const char* field, const nlohmann::json& value) {
    const FieldInfo* info = c.typeInfo().FindField(field);
    ASSERT_NE(info, nullptr) << field;
    ReadContext ctx("edit");
    ASSERT_TRUE(info->read(c, value, ctx)) << field;
}

// A triangle across the x axis at `x`, the axis well inside it: the face of the still box of
// the edit test, for a mesh.
std::vector<Vec3> WallAt(float x) {
    return {Vec3(x, -1, -1), Vec3(x, 2, -1), Vec3(x, -1, 2)};
}

TEST(ColliderEditTest, AStillColliderTakesEveryEditAtTheNextStep) {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(Collider&)> edit;
        float distance;  // where a ray along -x at the collider's height meets it; < 0: missed
    };
    const Case cases[] = {
        {"box size written", Kind::Box,
         [](Collider& c) { static_cast<BoxCollider&>(c).size.x = 3; }, 3.5f},
        {"box size by reflection", Kind::Box,
         [](Collider& c) {
             WriteField(c, "size", {3, 1, 1});
         },
         3.5f},
        {"centre written", Kind::Box, [](Collider& c) { c.center = Vec3(1, 0, 0); }, 3.5f},
        {"centre by reflection", Kind::Sphere,
         [](Collider& c) {
             WriteField(c, "center", {1, 0, 0});
         },
         3.5f},
        {"radius written", Kind::Sphere,
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1.5f; }, 3.5f},
        {"radius by reflection", Kind::Sphere, [](Collider& c) { WriteField(c, "radius", 1.5f); },
         3.5f},
        {"capsule turned across the ray", Kind::Capsule,
         [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = CapsuleAxis::X; }, 4.0f},
        {"capsule lengthened across the ray", Kind::Capsule,
         [](Collider& c) {
             auto& capsule = static_cast<CapsuleCollider&>(c);
             capsule.direction = CapsuleAxis::X;
             WriteField(c, "height", 5.0f);
         },
         2.5f},
        {"capsule radius written", Kind::Capsule,
         [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1.5f; }, 3.5f},
        {"mesh replaced", Kind::Mesh,
         [](Collider& c) {
             static_cast<MeshCollider&>(c).SetMesh(WallAt(1.5f), {0, 1, 2});
         },
         3.5f},
        {"mesh centre written", Kind::Mesh, [](Collider& c) { c.center = Vec3(1, 0, 0); }, 3.5f},
        {"mesh trigger flag written", Kind::Mesh, [](Collider& c) { c.isTrigger = true; }, -1.0f},
        {"node scaled", Kind::Box, [](Collider& c) { c.node()->SetLocalScale(Vec3(3, 1, 1)); },
         3.5f},
        {"parent scaled", Kind::Sphere,
         [](Collider& c) { c.node()->parent()->SetLocalScale(Vec3(3)); }, 3.5f},
        {"layer changed", Kind::Box, [](Collider& c) { c.node()->layer = 8; }, -1.0f},
        {"trigger flag written", Kind::Box, [](Collider& c) { c.isTrigger = true; }, -1.0f},
        {"trigger flag by reflection", Kind::Sphere,
         [](Collider& c) { WriteField(c, "isTrigger", true); }, -1.0f},
    };
    // Each edit of a collider standing alone, and of one moving with a kinematic body on its
    // parent (a child of the body's compound, checked another way).
    for (const bool onBody : {false, true}) {
        for (const Case& test : cases) {
            SceneFixture f;
            Node* holder = f.Spawn("Holder");
            if (onBody) holder->AddComponent<Rigidbody>()->SetKinematic(true);
            Node* node = f.Spawn("Shape", holder);
            node->SetLocalPosition(Vec3(0, 0, 0));
            Collider* c = nullptr;
            switch (test.kind) {
                case Kind::Box:
                    c = node->AddComponent<BoxCollider>();
                    break;
                case Kind::Sphere:
                    c = node->AddComponent<SphereCollider>();
                    break;
                case Kind::Capsule:
                    c = node->AddComponent<CapsuleCollider>();
                    break;
                case Kind::Mesh: {
                    auto* mesh = node->AddComponent<MeshCollider>();
                    mesh->SetMesh(WallAt(0.5f), {0, 1, 2});
                    c = mesh;
                    break;
                }
            }
            PhysicsWorld& physics = PhysicsOf(f.engine());
            // Every mask but layer 8's, and no triggers: what the edits above may take it out of.
            const uint32_t mask = ~(1u << 8);
            auto hitAt = [&] {
                RaycastHit hit;
                return physics.Raycast(Vec3(5, 0, 0), Vec3(-1, 0, 0), hit, kUnlimited, mask,
                                       QueryTriggers::Ignore)
                           ? hit.distance
                           : -1.0f;
            };
            f.Simulate(0.1f);  // long enough to have settled where it is
            const std::string name = std::string(test.name) + (onBody ? ", on a body" : "");
            EXPECT_NEAR(hitAt(), 4.5f, 5e-3f) << name;
            test.edit(*c);
            f.Simulate(0.03f);
            if (test.distance < 0.0f)
                EXPECT_LT(hitAt(), 0.0f) << name;
            else
                EXPECT_NEAR(hitAt(), test.distance, 5e-3f) << name;
        }
    }
}

// The sync tells a still node from a moved one by its matrix, as Mat4's == would: a signed zero
// is no move, a NaN anywhere always is (so such a node is synced each step, as it was).
TEST(ColliderEditTest, AMatrixIsTheSameExactlyWhenEveryElementCompares) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mat4 posed(1.0f);
    posed[3] = Vec4(1.5f, -2.0f, 3.25f, 1.0f);
    struct Case {
        const char* name;
        int column, row;  // the element changed in the copy; -1: none
        float value;
    };
    const Case cases[] = {
        {"the same", -1, 0, 0.0f},
        {"first element", 0, 0, 1.0000001f},
        {"a rotation element", 1, 2, 1e-30f},
        {"a position element", 3, 1, -2.0000002f},
        {"the last element", 3, 3, 0.0f},
        {"zero to negative zero", 2, 0, -0.0f},
        {"a NaN", 1, 1, nan},
    };
    for (const Case& c : cases) {
        Mat4 other = posed;
        if (c.column >= 0) other[c.column][c.row] = c.value;
        EXPECT_EQ(SameMatrix(posed, other), posed == other) << c.name;
        EXPECT_EQ(SameMatrix(other, posed), other == posed) << c.name;
    }
    Mat4 withNaN = posed;
    withNaN[2][3] = nan;
    EXPECT_FALSE(SameMatrix(withNaN, withNaN));
}

}  // namespace
}  // namespace gf::test
