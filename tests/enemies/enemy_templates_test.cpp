// The six enemy templates as the fight areas clone them: every piece the code looks up by
// position in the hierarchy is where it looks. Content validation only proves that the fields
// parse; these are the wirings that fail silently in play (a bar that never hides, a dodge
// warning that never arrives, a shot that never leaves, a clip event with no listener).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "enemies/animator_event.h"
#include "enemies/enemy_damage_collider.h"
#include "enemies/enemy_data.h"
#include "enemies/enemy_flying_movement.h"
#include "enemies/enemy_grounded_movement.h"
#include "enemies/enemy_health_visuals.h"
#include "enemies/enemy_projectile.h"
#include "enemies/flying_enemy_animator.h"
#include "enemies/flying_enemy_brain.h"
#include "enemies/mini_enemy_animator.h"
#include "enemies/mini_enemy_brain.h"
#include "enemies/mini_enemy_dodge_detection.h"
#include "enemies/tank_enemy_animator.h"
#include "platform/animation/animator.h"
#include "platform/content/content_loader.h"
#include "platform/layers/layer_table.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/widgets/image.h"
#include "platform/widgets/world_canvas.h"
#include "scene_fixture.h"

namespace gf {
namespace {

enum class Kind { Mini, Tank, Flying };

struct TemplateCase {
    const char* path;
    Kind kind;
    EnemyAttackType attackType;
    bool dodges;
    int shots;  // emitters of one attack (flying kinds)
};

// In the fight areas' order: the template index is the wave's kind.
const TemplateCase kTemplates[] = {
    {"enemies/mini", Kind::Mini, EnemyAttackType::MiniSimple, false, 0},
    {"enemies/dodge", Kind::Mini, EnemyAttackType::MiniDodge, true, 0},
    {"enemies/flying", Kind::Flying, EnemyAttackType::SingleFlying, false, 1},
    {"enemies/flyingTriple", Kind::Flying, EnemyAttackType::TripleFlying, false, 3},
    {"enemies/tank", Kind::Tank, EnemyAttackType::TankSimple, false, 0},
    {"enemies/grab", Kind::Tank, EnemyAttackType::TankGrab, false, 0},
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.path;
}

class EnemyTemplateTest : public ::testing::TestWithParam<TemplateCase> {
protected:
    Node* Clone(const char* path) {
        std::string error;
        const Template* t = f.engine().resources().LoadTemplate(path, error);
        EXPECT_NE(t, nullptr) << path << ": " << error;
        if (!t) return nullptr;
        std::vector<std::string> errors;
        Node* n = f.engine().content().Instantiate(f.scene(), *t, nullptr, errors);
        EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors.front());
        return n;
    }
    int Layer(const char* name) { return f.engine().layers().NameToLayer(name); }

    test::SceneFixture f;
};

TEST_P(EnemyTemplateTest, BrainMovementDriverVisualsAndBodyAreWired) {
    const TemplateCase& c = GetParam();
    Node* root = Clone(c.path);
    ASSERT_NE(root, nullptr);

    auto* brain = root->GetComponent<EnemyBrainBase>();
    ASSERT_NE(brain, nullptr) << c.path;
    EXPECT_EQ(brain->attackType, c.attackType) << c.path;
    ASSERT_NE(brain->enemyData, nullptr) << c.path;
    EXPECT_GT(brain->enemyData->health, 0.0f);
    EXPECT_GT(brain->enemyData->agentMoveSpeed, 0.0f);
    EXPECT_EQ(root->GetComponent<MiniEnemyDodgeDetection>() != nullptr, c.dodges) << c.path;

    // The driver and the animator on the node whose clips call the driver's events.
    Node* animated = root;
    switch (c.kind) {
        case Kind::Mini:
            EXPECT_NE(dynamic_cast<MiniEnemyBrain*>(brain), nullptr) << c.path;
            EXPECT_NE(root->GetComponent<MiniEnemyAnimator>(), nullptr) << c.path;
            break;
        case Kind::Tank:
            EXPECT_NE(dynamic_cast<TankEnemyBrain*>(brain), nullptr) << c.path;
            EXPECT_NE(root->GetComponent<TankEnemyAnimator>(), nullptr) << c.path;
            break;
        case Kind::Flying:
            EXPECT_NE(dynamic_cast<FlyingEnemyBrain*>(brain), nullptr) << c.path;
            EXPECT_NE(root->GetComponent<FlyingEnemyAnimator>(), nullptr) << c.path;
            animated = root->FindRelative("Model");
            ASSERT_NE(animated, nullptr) << c.path;
            EXPECT_NE(animated->GetComponent<AnimatorEvent>(), nullptr) << c.path;
            break;
    }
    ASSERT_NE(animated->GetComponent<Animator>(), nullptr) << c.path;
    const std::vector<const char*> parts =
        c.kind == Kind::Flying
            ? std::vector<const char*>{"Body", "Body/WingL", "Body/WingR"}
            : std::vector<const char*>{"Body", "Body/Head", "Body/ArmL", "Body/ArmR"};
    for (const char* part : parts) {
        Node* n = animated->FindRelative(part);
        ASSERT_NE(n, nullptr) << c.path << " has no " << part;
        // The clips turn the parts from a rest pose of no rotation, and a pivot's scale would
        // bend its meshes as it turns: the meshes hang under plain pivots.
        EXPECT_EQ(n->localScale(), Vec3(1.0f)) << c.path << " " << part;
        EXPECT_NEAR(std::abs(n->localRotation().w), 1.0f, 1e-5f) << c.path << " " << part;
    }

    if (c.kind == Kind::Flying) {
        EXPECT_NE(root->GetComponent<EnemyFlyingMovement>(), nullptr) << c.path;
    } else {
        auto* move = root->GetComponent<EnemyGroundedMovement>();
        ASSERT_NE(move, nullptr) << c.path;
        EXPECT_EQ(move->leftDodgeIndicator.get() != nullptr, c.dodges) << c.path;
        EXPECT_EQ(move->rightDodgeIndicator.get() != nullptr, c.dodges) << c.path;
        // The eagle's drop and the side-step need a body and the enemy's own collider.
        auto* body = root->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << c.path;
        EXPECT_TRUE(body->isKinematic) << c.path;
        EXPECT_NE(move->col.get(), nullptr) << c.path;
    }
    EXPECT_NE(root->GetComponentInChildren<NavMeshAgent>(), nullptr) << c.path;

    auto* visuals = root->GetComponent<EnemyHealthVisuals>();
    ASSERT_NE(visuals, nullptr) << c.path;
    ASSERT_NE(visuals->enemyRenderer.get(), nullptr) << c.path;
    ASSERT_NE(visuals->healthBarImg.get(), nullptr) << c.path;
    Node* canvas = visuals->canvasTransform.get();
    ASSERT_NE(canvas, nullptr) << c.path;
    auto* bar = canvas->GetComponent<WorldCanvas>();
    ASSERT_NE(bar, nullptr) << c.path;
    // A quarter of a unit tall at least: about 10 px at 540 wide in the fight, readable on a
    // phone.
    EXPECT_GE(bar->worldWidth * bar->size.y / bar->size.x, 0.25f) << c.path;
    EXPECT_EQ(canvas->parent(), root) << c.path;
}

TEST_P(EnemyTemplateTest, EveryColliderIsAnEnemyTheBrainReaches) {
    const TemplateCase& c = GetParam();
    Node* root = Clone(c.path);
    ASSERT_NE(root, nullptr);
    f.Frames(1);  // the brain marks its colliders when first enabled
    auto* brain = root->GetComponent<EnemyBrainBase>();
    std::vector<Collider*> colliders;
    root->GetComponentsInChildren(colliders, true);
    ASSERT_FALSE(colliders.empty()) << c.path;
    for (Collider* col : colliders) {
        EXPECT_EQ(col->node()->layer, Layer("Enemy")) << c.path << " " << col->node()->Path();
        auto* marker = col->node()->GetComponent<EnemyDamageCollider>();
        ASSERT_NE(marker, nullptr) << c.path;
        EXPECT_EQ(marker->enemyBrain.get(), brain) << c.path;
    }
    // The hero's bullets fly at the collider's node: a flyer's must hover with the model.
    if (c.kind == Kind::Flying) {
        for (Collider* col : colliders) {
            EXPECT_GT(col->node()->position().y, 1.5f) << c.path;
        }
    }
    // The gun warns the node it aims at, which is the collider's.
    if (c.dodges) {
        for (Collider* col : colliders) {
            EXPECT_NE(col->node()->GetComponent<MiniEnemyDodgeDetection>(), nullptr) << c.path;
        }
    }
}

TEST_P(EnemyTemplateTest, TheControllerMovesOnlyPartsTheModelHas) {
    const TemplateCase& c = GetParam();
    Node* root = Clone(c.path);
    ASSERT_NE(root, nullptr);
    f.Frames(1);  // the animator reads its controller when first enabled
    auto* animator = root->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr) << c.path;
    const AnimController* controller = animator->controller();
    ASSERT_NE(controller, nullptr) << c.path << ": no controller " << animator->controllerPath;
    // A track on a missing node animates nothing, silently: the part stands still in play.
    for (const AnimClip& clip : controller->clips) {
        for (const ClipTrack& track : clip.tracks) {
            EXPECT_NE(animator->node()->FindRelative(track.path), nullptr)
                << c.path << ": clip " << clip.name << " moves \"" << track.path << "\"";
        }
    }
}

TEST_P(EnemyTemplateTest, AttacksHaveTheirPointsEmittersAndTell) {
    const TemplateCase& c = GetParam();
    Node* root = Clone(c.path);
    ASSERT_NE(root, nullptr);
    if (c.kind == Kind::Mini) {
        EXPECT_NE(root->GetComponent<MiniEnemyAnimator>()->damagePoint.get(), nullptr) << c.path;
    }
    if (c.kind == Kind::Tank) {
        auto* driver = root->GetComponent<TankEnemyAnimator>();
        EXPECT_NE(driver->damagePoint.get(), nullptr) << c.path;
        const bool grab = c.attackType == EnemyAttackType::TankGrab;
        EXPECT_EQ(driver->grabPoint.get() != nullptr, grab) << c.path;
        EXPECT_EQ(driver->stunStartVfx.get() != nullptr, grab) << c.path;
        if (grab) {
            EXPECT_FALSE(driver->stunStartVfx->main.playOnAwake) << c.path;
        }
    }
    if (c.kind != Kind::Flying) return;
    auto* event = root->FindRelative("Model")->GetComponent<AnimatorEvent>();
    ASSERT_NE(event->fireBulletPS.get(), nullptr) << c.path;
    std::vector<ParticleSystem*> shots{event->fireBulletPS.get()};
    if (c.shots > 1) {
        ASSERT_EQ(event->tripeBulletsPS.size(), static_cast<size_t>(c.shots)) << c.path;
        shots.clear();
        for (const auto& ps : event->tripeBulletsPS) {
            ASSERT_NE(ps.get(), nullptr) << c.path;
            // The volley's emitters hang under the fire point, which the shot turns to the hero.
            EXPECT_EQ(ps->node()->parent(), event->fireBulletPS->node()->parent()) << c.path;
            shots.push_back(ps.get());
        }
    }
    for (ParticleSystem* ps : shots) {
        EXPECT_NE(ps->node()->GetComponent<EnemyProjectile>(), nullptr) << c.path;
        EXPECT_FALSE(ps->main.playOnAwake) << c.path;
        EXPECT_TRUE(ps->collision.enabled) << c.path;
        const auto& with = ps->collision.collidesWith;
        for (const char* layer :
             {"Player", "Player/Npc", "Player/Shield", "Ground", "Env/Blocker"}) {
            EXPECT_NE(std::find(with.begin(), with.end(), layer), with.end())
                << c.path << " shots pass through " << layer;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SixKinds, EnemyTemplateTest, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) {
                             std::string name = info.param.path + 8;  // after "enemies/"
                             return name;
                         });

}  // namespace
}  // namespace gf
