#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/log/log.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/node.h"

namespace gf {
namespace {

int LayerOf(const ObjectOwner& o) {
    return o.body ? o.body->layer : o.collider->layer;
}
bool MadeEarlier(const ColliderState* x, const ColliderState* y) {
    return x->sequence < y->sequence;
}
const BodyState* BodyOf(const ObjectOwner& o) {
    return o.body ? o.body : o.collider->body;
}

ColliderClass ClassOf(const Collider& c) {
    const TypeInfo* t = &c.typeInfo();
    if (t == &TypeOf<BoxCollider>()) return ColliderClass::Box;
    if (t == &TypeOf<SphereCollider>()) return ColliderClass::Sphere;
    if (t == &TypeOf<CapsuleCollider>()) return ColliderClass::Capsule;
    if (t == &TypeOf<MeshCollider>()) return ColliderClass::Mesh;
    return ColliderClass::Other;
}

// Replaces Bullet's group/mask test: the layer matrix decides, and two colliders without any
// body never pair (static geometry does not touch static geometry). Nor do two solids of which
// neither moves by the simulation (kinematic or static): their touch is never reported, and in
// a packed crowd of kinematic enemies working out those contacts was most of the physics step.
// A body that turns dynamic is rebuilt and joins the broadphase anew, so its pairs are found
// again then.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerTable& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Two still solids, known by their groups: the crowd's kinematic enemies jostling one
        // another make most of the pairs asked, and this answers them without reading the
        // objects.
        if ((p0->m_collisionFilterGroup & kStillSolid) &&
            (p1->m_collisionFilterGroup & kStillSolid))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* w0 = static_cast<const ObjectOwner*>(o0->getUserPointer());
        const auto* w1 = static_cast<const ObjectOwner*>(o1->getUserPointer());
        if (!w0 || !w1) return false;
        const BodyState* b0 = BodyOf(*w0);
        const BodyState* b1 = BodyOf(*w1);
        if (!b0 && !b1) return false;
        if (b0 == b1) return false;  // a body's trigger and its own compound
        if (!Trigger(*w0) && !Trigger(*w1) && !Simulated(b0) && !Simulated(b1)) return false;
        return layers_.LayersCollide(LayerOf(*w0), LayerOf(*w1));
    }

private:
    // A body's compound holds its solid colliders; its triggers have objects of their own.
    static bool Trigger(const ObjectOwner& o) {
        return !o.body && o.collider && o.collider->trigger;
    }
    static bool Simulated(const BodyState* b) { return b && !b->kinematic; }

    const LayerTable& layers_;
};

// Bullet multiplies the two surfaces' values; the materials' combine modes decide instead.
// The modes travel in the objects' user indices 2 (friction) and 3 (bounce).
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return PhysicsMaterial::Combine(a->getFriction(), static_cast<CombineMode>(a->getUserIndex2()),
                                    b->getFriction(), static_cast<CombineMode>(b->getUserIndex2()));
}
btScalar CombineBounce(const btCollisionObject* a, const btCollisionObject* b) {
    return PhysicsMaterial::Combine(
        a->getRestitution(), static_cast<CombineMode>(a->getUserIndex3()), b->getRestitution(),
        static_cast<CombineMode>(b->getUserIndex3()));
}

}  // namespace

btTransform ToBt(Vec3 p, Quat q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p));
}

btTransform PoseOf(const Mat4& m) {
    const Vec3 p(m[3]);
    Mat4 rot(1.0f);
    for (int i = 0; i < 3; ++i) {
        const float len = glm::length(Vec3(m[i]));
        rot[i] = Vec4(len > 0.0f ? Vec3(m[i]) / len : Vec3(0.0f), 0.0f);
    }
    return ToBt(p, glm::quat_cast(rot));
}

// --- the system ----------------------------------------------------------------------------------

btDefaultCollisionConstructionInfo PhysicsWorldImpl::PoolSizes() {
    // Bullet takes a touching pair's manifold and algorithms from fixed pools and goes to the
    // heap once they run out: a packed fight of a thousand bodies keeps more pairs than the
    // default 4096, and would allocate every frame.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 8192;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
    return info;
}

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e) : engine(e), layers(e.layers()) {
    filter = std::make_unique<PairFilter>(layers);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineBounce;
    pairs.reserve(256);
    current.reserve(256);
    points.reserve(1024);
    lastPoints.reserve(1024);
    pointOrder.reserve(1024);
    for (auto& list : events) list.reserve(256);
    collisions.reserve(256);
    joining.reserve(64);
    leavingChildren.reserve(64);
    overlapWalk.candidates.reserve(1024);
    smallWalk.candidates.reserve(64);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Components normally go first; any still here must not reach back into a dead world.
    for (ColliderState* s : colliders) {
        if (s->object) world.removeCollisionObject(s->object.get());
        s->world = nullptr;
        s->inWorld = false;
    }
    for (BodyState* b : bodies) {
        if (b->body) world.removeRigidBody(b->body.get());
        b->world = nullptr;
        b->inWorld = false;
    }
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsOf(Engine& engine) {
    PhysicsWorld* w = engine.GetSystem<PhysicsWorld>();
    assert(w && "the physics system is registered with every engine");
    return *w;
}

Vec3 PhysicsWorld::gravity() const {
    return ToVec3(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world.setGravity(ToBt(g));
    for (BodyState* b : impl_->bodies)
        if (b->body && !b->kinematic && b->gravity) b->body->setGravity(ToBt(g));
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(0.0f);
}

PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s = impl_->stats;
    s.colliders = static_cast<int>(impl_->colliders.size());
    s.bodies = static_cast<int>(impl_->bodies.size());
    s.touchingPairs = static_cast<int>(impl_->pairs.size());
    return s;
}

void PhysicsWorld::PhysicsStep(Engine&, float dt) {
    PhysicsWorldImpl& w = *impl_;
    w.Sync(dt);
    w.world.stepSimulation(dt, 0, dt);
    w.WriteBack();
    w.Collect();
    w.Dispatch();
}

GF_REGISTER_SYSTEM(PhysicsWorld, system_order::kPhysics,
                   [](Engine& e) { return std::make_unique<PhysicsWorld>(e); })

// --- membership ----------------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& c) {
    if (!c.state_) {
        c.state_ = std::make_unique<ColliderState>();
        c.state_->sequence = nextSequence++;
    }
    ColliderState& s = *c.state_;
    if (s.inWorld) return;
    s.world = this;
    s.owner = &c;
    s.body = FindBodyFor(c);
    s.layer = c.node()->layer;
    s.trigger = c.isTrigger;
    s.cls = ClassOf(c);
    BuildShape(s);
    s.inWorld = true;
    s.listIndex = static_cast<uint32_t>(colliders.size());
    colliders.push_back(&s);
    // As for a body's list: the world's triggers have room for every collider there is.
    triggers.reserve(colliders.capacity());
    if (s.body && !s.trigger) {
        s.body = nullptr;
        AttachToBody(s, *FindBodyFor(c));
        RebuildBody(*s.body);
    } else {
        if (s.body) JoinTriggers(s, *s.body);
        InsertOwnObject(s);
    }
}

void PhysicsWorldImpl::RemoveCollider(Collider& c, bool rebuilding) {
    if (!c.state_ || !c.state_->inWorld) return;
    ColliderState& s = *c.state_;
    ++departures;
    if (!rebuilding) DropPairsOf(s);
    if (s.childIndex >= 0 || (s.body && !s.trigger)) {
        BodyState* b = s.body;
        DetachFromBody(s);
        if (b && b->inWorld) RebuildBody(*b);
    } else {
        RemoveOwnObject(s);
        LeaveTriggers(s);
    }
    s.inWorld = false;
    if (!rebuilding) ++s.generation;
    ColliderState* last = colliders.back();
    colliders[s.listIndex] = last;
    last->listIndex = s.listIndex;
    colliders.pop_back();
    s.listIndex = ~0u;
}

void PhysicsWorldImpl::AddBody(Rigidbody& rb) {
    if (!rb.state_) rb.state_ = std::make_unique<BodyState>();
    BodyState& b = *rb.state_;
    if (b.inWorld) return;
    b.world = this;
    b.owner = &rb;
    b.inWorld = true;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    b.layer = rb.node()->layer;
    b.children.clear();
    b.triggers.clear();
    b.listIndex = static_cast<uint32_t>(bodies.size());
    bodies.push_back(&b);
    // Colliders already in the world below this node now move with it, taken in creation
    // order. Only the node's own branch is looked at: an enemy switched on in a crowd of
    // hundreds has a few colliders, the world thousands.
    CollidersBelow(*rb.node(), joining);
    for (ColliderState* s : joining) {
        if (FindBodyFor(*s->owner) != &b || s->body == &b) continue;
        if (s->trigger) {
            RemoveOwnObject(*s);
            LeaveTriggers(*s);
            JoinTriggers(*s, b);
            InsertOwnObject(*s);
        } else {
            AttachToBody(*s, b);
        }
    }
    RebuildBody(b);
}

void PhysicsWorldImpl::CollidersBelow(const Node& node, std::vector<ColliderState*>& out) const {
    out.clear();
    auto visit = [this, &out](const Node& n, auto& self) -> void {
        for (const auto& component : n.components())
            if (const auto* c = dynamic_cast<const Collider*>(component.get()))
                if (c->state_ && c->state_->inWorld && c->state_->world == this)
                    out.push_back(c->state_.get());
        for (const Node* child : n.children()) self(*child, self);
    };
    visit(node, visit);
    std::sort(out.begin(), out.end(), MadeEarlier);
}

void PhysicsWorldImpl::JoinTriggers(ColliderState& s, BodyState& b) {
    s.body = &b;
    b.triggers.push_back(&s);
}

void PhysicsWorldImpl::LeaveTriggers(ColliderState& s) {
    if (s.body) {
        auto& list = s.body->triggers;
        list.erase(std::remove(list.begin(), list.end(), &s), list.end());
    }
    s.body = nullptr;
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->inWorld) return;
    BodyState& b = *rb.state_;
    if (b.body && b.body->getBroadphaseHandle()) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    // Through a list kept for it, so that the body keeps its own list's room for the next time
    // it joins (an enemy switched off and on again makes no allocation).
    std::vector<ColliderState*>& children = leavingChildren;
    children.assign(b.children.begin(), b.children.end());
    b.children.clear();
    for (ColliderState* s : children) {
        s->childIndex = -1;
        s->body = nullptr;
        if (s->key.hull != WantsHull(*s)) BuildShape(*s);
        InsertOwnObject(*s);
    }
    // Its triggers, which have objects of their own, stay where they are without it.
    children.assign(b.triggers.begin(), b.triggers.end());
    b.triggers.clear();
    std::sort(children.begin(), children.end(), MadeEarlier);
    for (ColliderState* s : children) {
        RemoveOwnObject(*s);
        s->body = nullptr;
        InsertOwnObject(*s);
    }
    BodyState* last = bodies.back();
    bodies[b.listIndex] = last;
    last->listIndex = b.listIndex;
    bodies.pop_back();
    b.listIndex = ~0u;
}

// --- stepping ------------------------------------------------------------------------------------

namespace {
// How many records ahead Sync asks for the next ones: far enough for memory to answer while
// the records between are checked.
constexpr size_t kAhead = 8;
// Steps a trigger must stay still before it sleeps: the step after its last move or its coming
// in (or a static solid's move or coming in near it) has looked at every touch where it stands.
constexpr int kSettled = 2;
}  // namespace

void PhysicsWorldImpl::Sync(float dt) {
    // One pass over the colliders, each touched once: the step's cost here is reading every
    // collider, its record and its node from memory, so the records a few places ahead are
    // asked for while this one is checked. Edits made by writing fields directly (layer,
    // trigger flag, sizes, scale) rebuild the collider; its pairs are kept, so a pair still
    // touching afterwards simply stays. A rebuilt collider takes its node's pose as it goes
    // back in.
    rebuild.clear();
    const size_t count = colliders.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            // The record's lines up to the end of the pose: what the sync reads of it.
            const ColliderState* ahead = colliders[i + kAhead];
            const auto* end = reinterpret_cast<const char*>(&ahead->pose + 1);
            for (const auto* line = reinterpret_cast<const char*>(ahead); line < end; line += 64)
                __builtin_prefetch(line);
        }
        if (i + kAhead / 2 < count) {
            // The collider's fields run past its first line for the kinds with sizes.
            const auto* owner = reinterpret_cast<const char*>(colliders[i + kAhead / 2]->owner);
            __builtin_prefetch(owner);
            __builtin_prefetch(owner + 64);
        }
        if (i + kAhead / 4 < count) {
            const Node* ahead = colliders[i + kAhead / 4]->owner->node();
            __builtin_prefetch(&ahead->layer);
            ahead->PrefetchWorldMatrix();
        }
        ColliderState* s = colliders[i];
        const Collider& c = *s->owner;
        const Node& node = *c.node();
        // A collider with its own object whose node kept its matrix kept its scale too: only
        // its own fields are compared then, sparing the walk up its parents for the scale.
        // Most of a level's colliders are walls and floors that never move.
        const bool own = s->childIndex < 0 && s->object;
        const bool moved = own && !SameMatrix(node.localToWorld(), s->pose);
        const bool same = own && !moved ? SameShape(*s) : SameKey(*s);
        if (node.layer != s->layer || c.isTrigger != s->trigger || !same) {
            rebuild.push_back(s->owner);
            continue;
        }
        if (!own) continue;
        const Mat4& m = node.localToWorld();
        if (moved) {
            s->pose = m;
            s->object->setWorldTransform(ShapePose(c, s->key));
            world.updateSingleAabb(s->object.get());
            if (!s->trigger) WakeTriggersAround(*s->object);
        }
        if (dt > 0.0f && s->trigger) SettleTrigger(*s, moved);
    }
    for (Collider* c : rebuild) {
        RemoveCollider(*c, true);
        AddCollider(*c);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (i + kAhead < bodies.size()) __builtin_prefetch(bodies[i + kAhead]);
        if (i + kAhead / 2 < bodies.size()) __builtin_prefetch(bodies[i + kAhead / 2]->owner);
        if (i + kAhead / 4 < bodies.size())
            __builtin_prefetch(&bodies[i + kAhead / 4]->owner->node()->layer);
        BodyState* b = bodies[i];
        Rigidbody& rb = *b->owner;
        if (b->dirty) RebuildBody(*b);
        if (rb.isKinematic != b->kinematic) rb.SetKinematic(rb.isKinematic);
        if (rb.useGravity != b->gravity) rb.SetUseGravity(rb.useGravity);
        if (rb.mass != b->mass) rb.SetMass(rb.mass);
        if (rb.node()->layer != b->layer) {
            b->layer = rb.node()->layer;
            RebuildBody(*b);
        }
        const bool partsMoved =
            b->body->getCollisionShape() == b->compound.get() && FollowChildren(*b);
        btRigidBody& body = *b->body;
        const Mat4& m = rb.node()->localToWorld();
        if (b->kinematic) {
            const bool still = SameMatrix(m, b->pose);
            const bool moved = !still || partsMoved;
            if (!still) {
                b->pose = m;
                b->motion->setWorldTransform(PoseOf(m) * b->shapeOffset);
            }
            b->velocityBefore = ToVec3(body.getLinearVelocity());
            if (dt > 0.0f) RestIfStill(*b, moved, dt);
            continue;
        }
        if (!SameMatrix(m, b->pose)) {  // moved by its transform: a teleport
            b->pose = m;
            const btTransform t = PoseOf(m) * b->shapeOffset;
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
            b->motion->setWorldTransform(t);
            body.activate(true);
        }
        if (dt > 0.0f && body.isActive() && (rb.drag > 0.0f || rb.angularDrag > 0.0f)) {
            body.setLinearVelocity(body.getLinearVelocity() *
                                   (1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt)));
            body.setAngularVelocity(body.getAngularVelocity() *
                                    (1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt)));
        }
        b->velocityBefore = ToVec3(body.getLinearVelocity());
    }
}

void PhysicsWorldImpl::RestIfStill(BodyState& b, bool moved, float dt) {
    // A kinematic body that stays where it is sleeps until it moves: Bullet leaves a sleeping
    // body's velocity and bounds alone, which are the same step after step then, and in a
    // packed crowd most enemies stand still in a step. As a trigger does (SettleTrigger), it
    // sleeps only once a step has looked at its touches where it stands. The still step's
    // velocity (none) is worked out here as Bullet would have in the step, after the contacts'
    // impact speed took the one before.
    btRigidBody& body = *b.body;
    b.stillSteps = moved ? 0 : static_cast<uint8_t>(std::min<int>(b.stillSteps + 1, kSettled));
    const bool asleep = body.getActivationState() == ISLAND_SLEEPING;
    if (b.stillSteps < kSettled) {
        if (asleep) body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (!asleep) {
        body.saveKinematicState(dt);
        body.forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorldImpl::SettleTrigger(ColliderState& s, bool moved) {
    // A trigger that stays where it is, among static solids that stay where they are, touches
    // what it touched: it sleeps once a step has looked at its touches where it now stands, and
    // Bullet keeps those touches (their contact points) while it works out only the pairs with
    // something awake, something that moves. A static solid that moves or comes in wakes the
    // triggers around it (WakeTriggersAround). Gates and portals stand against walls and floors
    // the whole level, and those pairs were a third of a level's fight step.
    s.stillSteps = moved ? 0 : static_cast<uint8_t>(std::min<int>(s.stillSteps + 1, kSettled));
    const bool still = s.stillSteps >= kSettled;
    btCollisionObject& o = *s.object;
    const bool asleep = o.getActivationState() == ISLAND_SLEEPING;
    if (still && !asleep)
        o.forceActivationState(ISLAND_SLEEPING);
    else if (!still && asleep)
        o.forceActivationState(DISABLE_DEACTIVATION);
}

namespace {
// Bullet's tree walk to the triggers near a volume costs as much as one over a few dozen
// triggers one by one; below that the world's triggers are looked at in a row.
constexpr size_t kTriggersInARow = 32;

void Wake(btCollisionObject& object, ColliderState& trigger) {
    trigger.stillSteps = 0;
    if (object.getActivationState() == ISLAND_SLEEPING)
        object.forceActivationState(DISABLE_DEACTIVATION);
}

// Wakes the sleeping triggers whose bounds reach into a volume.
struct WakeTriggers : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
        if (!owner || !owner->collider || !owner->collider->trigger) return;
        Wake(*object, *owner->collider);
    }
};
}  // namespace

void PhysicsWorldImpl::WakeTriggersAround(const btCollisionObject& moved) {
    // A static solid moved by its transform (a gun on the hero, a door) or come into the world:
    // the triggers that it may now touch or have left look again. Bullet pairs them while their
    // bounds overlap, so the moved solid's new bounds reach every one whose touch may have changed.
    // In a crowd of flying enemies (static solids moved by their transforms) this runs for
    // most of them every step, and a world has only a handful of triggers: those are tested
    // against the volume directly, with the bounds the broadphase tree keeps for them.
    const btBroadphaseProxy* proxy = moved.getBroadphaseHandle();
    if (!proxy) return;
    const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    if (triggers.size() <= kTriggersInARow) {
        for (ColliderState* t : triggers) {
            const auto* handle = static_cast<const btDbvtProxy*>(t->object->getBroadphaseHandle());
            if (handle && handle->leaf && Intersect(handle->leaf->volume, volume))
                Wake(*t->object, *t);
        }
        return;
    }
    WakeTriggers wake;
    for (const btDbvt& tree : broadphase.m_sets)
        if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, queryStack, wake);
}

bool PhysicsWorldImpl::FollowChildren(BodyState& b) {
    // Colliders on child nodes keep up with their nodes' offsets from the body (an arm swung by
    // animation, a part tweened): the compound's child transforms are refreshed when they moved.
    const btTransform toBody = PoseOf(b.owner->node()->localToWorld()).inverse();
    bool moved = false;
    for (size_t i = 0; i < b.children.size(); ++i) {
        const ColliderState& s = *b.children[i];
        if (s.owner->node() == b.owner->node()) continue;
        const btTransform t = toBody * ShapePose(*s.owner, s.key);
        const btTransform& was = b.compound->getChildTransform(static_cast<int>(i));
        if ((t.getOrigin() - was.getOrigin()).length2() < 1e-10f &&
            std::abs(t.getRotation().dot(was.getRotation())) > 1.0f - 1e-7f)
            continue;
        b.compound->updateChildTransform(static_cast<int>(i), t, false);
        moved = true;
    }
    if (!moved) return false;
    b.compound->recalculateLocalAabb();
    world.updateSingleAabb(b.body.get());
    return true;
}

void PhysicsWorldImpl::WriteBack() {
    for (BodyState* b : bodies) {
        if (b->kinematic || !b->body->isActive()) continue;
        const btTransform t = b->body->getWorldTransform() * b->shapeOffset.inverse();
        const btQuaternion q = t.getRotation();
        Node& node = *b->owner->node();
        node.SetPositionAndRotation(ToVec3(t.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z()));
        b->pose = node.localToWorld();
    }
}

}  // namespace gf