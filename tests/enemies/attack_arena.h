// An arena for the enemies' attack stories: a hero (brain, model collider), allies that record
// the damage they take, the shield and wisp hit boxes, the shared effects, and the three enemy
// kinds built as their templates are: brain, animation driver and Animator on the root with
// the model pivots the controllers animate, the flying kind's animated child "Model" with its
// AnimatorEvent, fire point and emitters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enemies/animator_event.h"
#include "enemies/enemy_data.h"
#include "enemies/enemy_grounded_movement.h"
#include "enemies/enemy_projectile.h"
#include "enemies/flying_enemy_animator.h"
#include "enemies/flying_enemy_brain.h"
#include "enemies/mini_enemy_animator.h"
#include "enemies/mini_enemy_brain.h"
#include "enemies/tank_enemy_animator.h"
#include "framework/i_player_team_damagable.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"
#include "powerups/pu_damage_return_shield.h"
#include "powerups/pu_damage_wisp_health_collider.h"
#include "scene_fixture.h"
#include "vfx/global_vfx_manager.h"
#include "world_builders.h"

namespace gf {

/// An ally on the hero's side: records every hit it takes.
class AttackAllyProbe final : public Component, public IPlayerTeamDamagable {
    GF_TYPE(AttackAllyProbe)

public:
    static void Describe(TypeBuilder<AttackAllyProbe>& t);
    std::vector<float> hits;
    float Taken() const {
        float sum = 0.0f;
        for (float h : hits) sum += h;
        return sum;
    }
    void TakeDamage(float damage) override { hits.push_back(damage); }
};

namespace test {

struct ArenaMini {
    Node* root;
    MiniEnemyBrain* brain;
    MiniEnemyAnimator* driver;
    Animator* anim;
};
struct ArenaTank {
    Node* root;
    TankEnemyBrain* brain;
    TankEnemyAnimator* driver;
    Animator* anim;
    ParticleSystem* tell;
};
struct ArenaFlyer {
    Node* root;
    FlyingEnemyBrain* brain;
    FlyingEnemyAnimator* driver;
    Animator* anim;  // on "Model"
    AnimatorEvent* events;
    ParticleSystem* single;
    std::vector<ParticleSystem*> volley;
};

class AttackArena {
public:
    static constexpr float kHeroHealth = 100.0f;
    static constexpr float kDamage = 10.0f;

    AttackArena() {
        data.health = 30.0f;
        data.damagePower = kDamage;
        data.damageRadius = 1.0f;
        data.agentStoppingDistance = 2.0f;
        data.playerDetectionRadius = 12.0f;
        heroBrain = SpawnBareHero(f, Vec3(0.0f), kHeroHealth);
        hero = heroBrain->node();
        vfx = f.Spawn("Effects")->AddComponent<GlobalVfxManager>();
        vfx->stunHitVfx = Effect("StunHit");
        vfx->singleFlyingEnemyHitVfx = Effect("SingleHit");
        vfx->tripleEnemySingleHitVfx = Effect("TripleHit");
        vfx->warlockBatHitVfx = Effect("BatHit");
    }

    int Layer(const char* name) { return LayerOf(f, name); }

    /// A solid capsule 1.8 tall on the "Player" layer, on a node carrying the hero's
    /// animation driver: the collider the enemies' shots and blows meet.
    Node* HeroBody(Vec3 offset = Vec3(0.0f)) {
        Node* body = f.Spawn("Model", hero);
        body->layer = Layer("Player");
        body->SetLocalPosition(offset);
        auto* capsule = body->AddComponent<CapsuleCollider>();
        capsule->center = Vec3(0, 0.9f, 0);
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        body->AddComponent<PlayerAnimController>();
        return body;
    }
    /// A second collider of the hero's on the hit layers (like his pick-up trigger).
    Node* HeroTrigger(Vec3 offset = Vec3(0.0f)) {
        Node* n = f.Spawn("HoldDetector", hero);
        n->layer = Layer("Player");
        n->SetLocalPosition(offset + Vec3(0, 0.6f, 0));
        auto* s = n->AddComponent<SphereCollider>();
        s->radius = 0.7f;
        s->isTrigger = true;
        return n;
    }

    AttackAllyProbe* Ally(const std::string& name, Vec3 at) {
        Node* n = f.Spawn(name);
        n->layer = Layer("Player/Npc");
        n->SetPosition(at);
        n->AddComponent<SphereCollider>()->radius = 0.4f;
        return n->AddComponent<AttackAllyProbe>();
    }

    /// A bubble around `at`; `solid` for shots (particles pass through triggers).
    PU_DamageReturn_Shield* Shield(Vec3 at, float radius, bool solid, int hits = 5) {
        Node* n = f.Spawn("Shield");
        n->layer = Layer("Player/Shield");
        n->SetPosition(at);
        auto* s = n->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = !solid;
        auto* shield = n->AddComponent<PU_DamageReturn_Shield>();
        shield->damageAbsorbScaleCurve = Curve({{0.0f, 1.0f}, {0.5f, 1.15f}, {1.0f, 1.0f}});
        shield->Init(Vec3(1.0f), hits);
        shield->target.reset();  // stays where it is put
        n->SetLocalScale(Vec3(1.0f));
        return shield;
    }

    PU_DamageWisp_HealthCollider* Wisp(Vec3 at) {
        Node* n = f.Spawn("Wisp");
        n->layer = Layer("Player");
        n->SetPosition(at);
        auto* s = n->AddComponent<SphereCollider>();
        s->radius = 0.3f;
        s->isTrigger = true;
        return n->AddComponent<PU_DamageWisp_HealthCollider>();
    }

    /// Ground under the arena on the "Ground" layer.
    Node* Ground() {
        Node* n = f.Spawn("Ground");
        n->layer = Layer("Ground");
        n->SetPosition(Vec3(0, -0.5f, 0));
        n->AddComponent<BoxCollider>()->size = Vec3(60, 1, 60);
        return n;
    }
    /// The ground, with a walkable mesh built over it.
    void WalkableGround() {
        Ground();
        NavigationOf(f.engine()).Rebuild();
    }

    /// With `walking`, the mini also gets its agent and the walking movement (call WalkableGround
    /// first).
    ArenaMini MakeMini(Vec3 at, Vec3 facing = Vec3(0, 0, 1), bool walking = false) {
        Node* root = EnemyRoot("Mini", at);
        auto* brain = AddEnemyBrain<MiniEnemyBrain>(root, data);
        brain->attackType = EnemyAttackType::MiniSimple;
        if (walking) {
            root->AddComponent<NavMeshAgent>()->acceleration = 40.0f;
            auto* movement = root->AddComponent<EnemyGroundedMovement>();
            for (float side : {-3.0f, 3.0f}) {
                Node* marker = f.Spawn(side < 0 ? "Left" : "Right", root);
                marker->SetLocalPosition(Vec3(side, 0, 0));
                (side < 0 ? movement->leftDodgeIndicator : movement->rightDodgeIndicator) = marker;
            }
        }
        auto* anim = root->AddComponent<Animator>();
        anim->controllerPath = "enemies/mini";
        GroundedModel(root);
        Node* point = f.Spawn("DamagePoint", root);
        point->SetLocalPosition(Vec3(0, 1, 1));
        auto* driver = root->AddComponent<MiniEnemyAnimator>();
        driver->damagePoint = point;
        Wake(root, facing);
        return {root, brain, driver, anim};
    }

    ArenaTank MakeTank(Vec3 at, EnemyAttackType type, Vec3 facing = Vec3(0, 0, 1)) {
        Node* root = EnemyRoot("Tank", at);
        auto* brain = AddEnemyBrain<TankEnemyBrain>(root, data);
        brain->attackType = type;
        auto* anim = root->AddComponent<Animator>();
        anim->controllerPath = "enemies/tank";
        GroundedModel(root);
        Node* point = f.Spawn("DamagePoint", root);
        point->SetLocalPosition(Vec3(0, 1, 1));
        Node* grab = f.Spawn("GrabPoint", root);
        grab->SetLocalPosition(Vec3(-0.3f, 1, 1.2f));
        Node* tellNode = f.Spawn("StunTell", root);
        auto* tell = tellNode->AddComponent<ParticleSystem>();
        tell->main.playOnAwake = false;
        auto* driver = root->AddComponent<TankEnemyAnimator>();
        driver->damagePoint = point;
        driver->grabPoint = grab;
        driver->stunStartVfx = tell;
        Wake(root, facing);
        return {root, brain, driver, anim, tell};
    }

    ArenaFlyer MakeFlyer(Vec3 at, EnemyAttackType type, Vec3 facing = Vec3(0, 0, 1)) {
        Node* root = EnemyRoot("Flyer", at);
        auto* brain = AddEnemyBrain<FlyingEnemyBrain>(root, data);
        brain->attackType = type;
        Node* model = f.Spawn("Model", root);
        model->SetLocalPosition(Vec3(0, 1.5f, 0));
        auto* anim = model->AddComponent<Animator>();
        anim->controllerPath = "enemies/flying";
        Node* body = f.Spawn("Body", model);
        f.Spawn("WingL", body)->SetLocalPosition(Vec3(-0.3f, 0, 0));
        f.Spawn("WingR", body)->SetLocalPosition(Vec3(0.3f, 0, 0));
        Node* firePoint = f.Spawn("FirePoint", model);
        firePoint->SetLocalPosition(Vec3(0, 0, 0.4f));
        ArenaFlyer out{root, brain, nullptr, anim, nullptr, nullptr, {}};
        out.single = Emitter("Shot", firePoint);
        for (int i = 0; i < 3; ++i)
            out.volley.push_back(Emitter("Volley" + std::to_string(i), firePoint));
        auto* events = model->AddComponent<AnimatorEvent>();
        events->fireBulletPS = out.single;
        for (ParticleSystem* ps : out.volley) events->tripeBulletsPS.push_back(ps);
        out.driver = root->AddComponent<FlyingEnemyAnimator>();
        out.events = events;
        Wake(root, facing);
        return out;
    }

    /// A shot emitter: one fast particle per Emit, straight along the node's forward, colliding
    /// with the hero's side and the ground.
    ParticleSystem* Emitter(const std::string& name, Node* parent) {
        Node* n = f.Spawn(name, parent);
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.looping = false;
        ps->main.startSpeed = FloatRange{20.0f};
        ps->main.startLifetime = FloatRange{2.0f};
        ps->main.startSize = FloatRange{0.2f};
        ps->main.simulationSpace = SimulationSpace::World;
        ps->emission.rateOverTime = 0.0f;
        ps->shape.angle = 0.0f;
        ps->shape.radius = 0.0f;
        ps->collision.enabled = true;
        ps->collision.collidesWith = {"Player", "Player/Npc", "Player/Shield", "Ground"};
        ps->collision.lifetimeLoss = 1.0f;
        n->AddComponent<EnemyProjectile>();
        return ps;
    }

    SceneFixture f;
    EnemyData data;
    Node* hero = nullptr;
    PlayerBrain* heroBrain = nullptr;
    GlobalVfxManager* vfx = nullptr;

private:
    ParticleSystem* Effect(const char* name) {
        auto* ps = f.Spawn(name)->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.looping = false;
        return ps;
    }

    /// Built asleep, as content builds a template: every field is set before the first hook.
    Node* EnemyRoot(const char* name, Vec3 at) {
        Node* root = SpawnSleepingEnemy(f, name, at, true, false);
        auto* capsule = root->AddComponent<CapsuleCollider>();
        capsule->center = Vec3(0, 0.9f, 0);
        capsule->radius = 0.45f;
        capsule->height = 1.8f;
        return root;
    }

    void Wake(Node* root, Vec3 facing) {
        root->SetActive(true);
        root->SetRotation(LookRotation(facing));  // after the brain's random heading
    }

    /// The pivots the grounded controllers turn.
    void GroundedModel(Node* root) {
        Node* body = f.Spawn("Body", root);
        body->SetLocalPosition(Vec3(0, 0.8f, 0));
        f.Spawn("Head", body)->SetLocalPosition(Vec3(0, 0.7f, 0));
        f.Spawn("ArmL", body)->SetLocalPosition(Vec3(-0.45f, 0.5f, 0));
        f.Spawn("ArmR", body)->SetLocalPosition(Vec3(0.45f, 0.5f, 0));
    }
};

}  // namespace test
}  // namespace gf
