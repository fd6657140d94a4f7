#include "platform/physics/physics_world.h"

#include <algorithm>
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

constexpr float kDefaultFriction = 0.6f;

int LayerOf(const ObjectOwner& o) {
    return o.body ? o.body->layer : o.collider->layer;
}
const BodyState* BodyOf(const ObjectOwner& o) {
    return o.body ? o.body : o.collider->body;
}

// Replaces Bullet's group/mask test: the layer matrix decides, and two colliders without any
// body never pair (static geometry does not touch static geometry).
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerTable& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* w0 = static_cast<const ObjectOwner*>(o0->getUserPointer());
        const auto* w1 = static_cast<const ObjectOwner*>(o1->getUserPointer());
        if (!w0 || !w1) return false;
        const BodyState* b0 = BodyOf(*w0);
        const BodyState* b1 = BodyOf(*w1);
        if (!b0 && !b1) return false;
        if (b0 == b1) return false;  // a body's trigger and its own compound
        return layers_.LayersCollide(LayerOf(*w0), LayerOf(*w1));
    }

private:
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

void ApplyMaterial(btCollisionObject& o, const PhysicsMaterial* m) {
    o.setFriction(m ? m->friction() : kDefaultFriction);
    o.setRestitution(m ? m->bounciness : 0.0f);
    o.setUserIndex2(static_cast<int>(m ? m->frictionCombine : CombineMode::Average));
    o.setUserIndex3(static_cast<int>(m ? m->bounceCombine : CombineMode::Average));
}

Vec3 AbsScale(const Node& n) {
    return glm::abs(n.lossyScale());
}

// The pose of a collider's shape: its node's pose moved by the scaled centre.
btTransform ShapePose(const Collider& c, const ShapeKey& key) {
    const Node& n = *c.node();
    const Quat r = n.rotation();
    return ToBt(n.position() + r * (key.center * n.lossyScale()), r);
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

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e) : engine(e), layers(e.layers()) {
    filter = std::make_unique<PairFilter>(layers);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineBounce;
    pairs.reserve(256);
    current.reserve(256);
    events.reserve(256);
    candidates.reserve(256);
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

// --- building shapes
// -------------------------------------------------------------------------------

bool PhysicsWorldImpl::WantsHull(const ColliderState& s) const {
    const auto* mesh = dynamic_cast<const MeshCollider*>(s.owner);
    if (!mesh) return false;
    return mesh->convex || (s.body && !s.trigger && !s.body->kinematic);
}

ShapeKey PhysicsWorldImpl::MakeKey(const Collider& c, bool hull) const {
    const ShapeSpec spec = c.shape();
    ShapeKey k;
    k.kind = spec.kind;
    k.center = spec.center;
    k.halfExtents = spec.halfExtents;
    k.radius = spec.radius;
    k.height = spec.height;
    k.axis = spec.axis;
    k.scale = AbsScale(*c.node());
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c))
        k.meshRevision = mesh->meshRevision();
    k.hull = hull;
    return k;
}

void PhysicsWorldImpl::BuildShape(ColliderState& s) {
    const ShapeSpec spec = s.owner->shape();
    s.key = MakeKey(*s.owner, WantsHull(s));
    const Vec3 sc = s.key.scale;
    s.shape.reset();
    s.meshArray.reset();
    switch (spec.kind) {
        case ShapeSpec::Kind::Box:
            s.shape =
                std::make_unique<btBoxShape>(ToBt(glm::max(spec.halfExtents * sc, Vec3(1e-4f))));
            break;
        case ShapeSpec::Kind::Sphere:
            s.shape = std::make_unique<btSphereShape>(
                std::max(spec.radius * std::max({sc.x, sc.y, sc.z}), 1e-4f));
            break;
        case ShapeSpec::Kind::Capsule: {
            const int a = std::clamp(spec.axis, 0, 2);
            const float cross = a == 0   ? std::max(sc.y, sc.z)
                                : a == 1 ? std::max(sc.x, sc.z)
                                         : std::max(sc.x, sc.y);
            const float r = std::max(spec.radius * cross, 1e-4f);
            const float mid = std::max(spec.height * sc[a] - 2.0f * r, 0.0f);
            if (a == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, mid);
            else if (a == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, mid);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, mid);
            break;
        }
        case ShapeSpec::Kind::Mesh: {
            const auto& verts = *spec.vertices;
            const auto& idx = *spec.indices;
            const size_t triangles = idx.size() / 3;
            bool valid = triangles > 0;
            for (uint32_t i : idx) valid = valid && i < verts.size();
            if (!valid) {
                // An empty mesh is simply nothing yet; broken indices deserve a line.
                if (!verts.empty() || !idx.empty())
                    log::Error(
                        "{}: MeshCollider has no usable triangles ({} vertices, {} indices); it "
                        "collides with nothing",
                        s.owner->node()->Path(), verts.size(), idx.size());
                return;
            }
            if (s.key.hull) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vec3& v : verts) hull->addPoint(ToBt(v * sc), false);
                hull->recalcLocalAabb();
                s.shape = std::move(hull);
                break;
            }
            s.meshVertices.resize(verts.size() * 3);
            for (size_t i = 0; i < verts.size(); ++i)
                for (int k = 0; k < 3; ++k) s.meshVertices[i * 3 + k] = verts[i][k] * sc[k];
            s.meshIndices.assign(idx.begin(), idx.begin() + static_cast<long>(triangles * 3));
            btIndexedMesh m;
            m.m_numTriangles = static_cast<int>(triangles);
            m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
            m.m_triangleIndexStride = 3 * sizeof(int);
            m.m_numVertices = static_cast<int>(verts.size());
            m.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
            m.m_vertexStride = 3 * sizeof(float);
            m.m_indexType = PHY_INTEGER;
            m.m_vertexType = PHY_FLOAT;
            s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            s.meshArray->addIndexedMesh(m, PHY_INTEGER);
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
            break;
        }
    }
}

void PhysicsWorldImpl::InsertOwnObject(ColliderState& s) {
    if (!s.shape) return;
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Triggers stay awake so sleeping bodies inside them keep being seen; plain static
    // geometry sleeps and only pairs with awake bodies.
    o.forceActivationState(s.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    ApplyMaterial(o, s.owner->material);
    s.objectOwner = ObjectOwner{&s, nullptr};
    o.setUserPointer(&s.objectOwner);
    s.pose = s.owner->node()->localToWorld();
    o.setWorldTransform(ShapePose(*s.owner, s.key));
    world.addCollisionObject(&o);
    s.childIndex = -1;
}

void PhysicsWorldImpl::RemoveOwnObject(ColliderState& s) {
    if (s.object && s.object->getBroadphaseHandle()) world.removeCollisionObject(s.object.get());
}

BodyState* PhysicsWorldImpl::FindBodyFor(const Collider& c) const {
    for (const Node* n = c.node(); n; n = n->parent()) {
        if (Rigidbody* rb = n->GetComponent<Rigidbody>())
            return rb->state_ && rb->state_->inWorld ? rb->state_.get() : nullptr;
    }
    return nullptr;
}

void PhysicsWorldImpl::RebuildBody(BodyState& b) {
    if (b.body && b.body->getBroadphaseHandle()) world.removeRigidBody(b.body.get());
    Node& node = *b.owner->node();
    b.pose = node.localToWorld();
    const btTransform bodyPose = PoseOf(b.pose);
    const btTransform toBody = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    const PhysicsMaterial* material = nullptr;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& s = *b.children[i];
        s.childIndex = static_cast<int>(i);
        if (!material) material = s.owner->material;
        // An unusable mesh keeps its index with an empty shape so child indices stay aligned.
        compound->addChildShape(toBody * ShapePose(*s.owner, s.key),
                                s.shape ? s.shape.get() : &emptyShape);
    }
    // The usual body, one collider at its own origin, collides with that shape itself: a
    // compound would cost an extra algorithm (and allocation) per touching pair.
    btCollisionShape* shape = compound.get();
    if (b.children.size() == 1 && b.children[0]->shape && b.children[0]->owner->node() == &node &&
        b.children[0]->key.center == Vec3(0.0f))
        shape = b.children[0]->shape.get();
    if (!b.motion) b.motion = std::make_unique<btDefaultMotionState>(bodyPose);
    b.motion->setWorldTransform(bodyPose);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, b.motion.get(),
                                                      shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.objectOwner = ObjectOwner{nullptr, &b};
        b.body->setUserPointer(&b.objectOwner);
    } else {
        b.body->setCollisionShape(shape);
    }
    b.compound = std::move(compound);
    b.body->setWorldTransform(bodyPose);
    b.body->setInterpolationWorldTransform(bodyPose);
    b.body->setDamping(0.0f, 0.0f);
    ApplyMaterial(*b.body, material);
    b.dirty = false;
    ApplyBodyKind(b);
}

void PhysicsWorldImpl::ApplyBodyKind(BodyState& b) {
    btRigidBody& body = *b.body;
    if (body.getBroadphaseHandle()) world.removeRigidBody(&body);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        const float mass = std::max(b.mass, 1e-4f);
        if (b.compound->getNumChildShapes() > 0)
            b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&body);
    body.setGravity(b.gravity && !b.kinematic ? world.getGravity() : btVector3(0, 0, 0));
}

void PhysicsWorldImpl::AttachToBody(ColliderState& s, BodyState& b) {
    RemoveOwnObject(s);
    s.body = &b;
    if (WantsHull(s) != s.key.hull) BuildShape(s);
    auto at = std::lower_bound(
        b.children.begin(), b.children.end(), &s,
        [](const ColliderState* x, const ColliderState* y) { return x->sequence < y->sequence; });
    b.children.insert(at, &s);
    b.dirty = true;
}

void PhysicsWorldImpl::DetachFromBody(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) return;
    if (s.childIndex >= 0 ||
        std::find(b->children.begin(), b->children.end(), &s) != b->children.end()) {
        b->children.erase(std::remove(b->children.begin(), b->children.end(), &s),
                          b->children.end());
        b->dirty = true;
    }
    s.childIndex = -1;
    s.body = nullptr;
}

// --- membership
// ------------------------------------------------------------------------------------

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
    BuildShape(s);
    s.inWorld = true;
    s.listIndex = static_cast<uint32_t>(colliders.size());
    colliders.push_back(&s);
    if (s.body && !s.trigger) {
        s.body = nullptr;
        AttachToBody(s, *FindBodyFor(c));
        RebuildBody(*s.body);
    } else {
        InsertOwnObject(s);
    }
}

void PhysicsWorldImpl::RemoveCollider(Collider& c, bool rebuilding) {
    if (!c.state_ || !c.state_->inWorld) return;
    ColliderState& s = *c.state_;
    if (!rebuilding) DropPairsOf(s);
    if (s.childIndex >= 0 || (s.body && !s.trigger)) {
        BodyState* b = s.body;
        DetachFromBody(s);
        if (b && b->inWorld) RebuildBody(*b);
    } else {
        RemoveOwnObject(s);
        s.body = nullptr;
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
    b.listIndex = static_cast<uint32_t>(bodies.size());
    bodies.push_back(&b);
    // Colliders already in the world below this node now move with it. Ordered by sequence,
    // so the result does not depend on the order of the collider list.
    for (ColliderState* s : colliders) {
        if (FindBodyFor(*s->owner) != &b || s->body == &b) continue;
        if (s->trigger) {
            RemoveOwnObject(*s);
            s->body = &b;
            InsertOwnObject(*s);
        } else {
            AttachToBody(*s, b);
        }
    }
    RebuildBody(b);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb) {
    if (!rb.state_ || !rb.state_->inWorld) return;
    BodyState& b = *rb.state_;
    if (b.body && b.body->getBroadphaseHandle()) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    std::vector<ColliderState*> children;
    children.swap(b.children);
    for (ColliderState* s : children) {
        s->childIndex = -1;
        s->body = nullptr;
        if (s->key.hull != WantsHull(*s)) BuildShape(*s);
        InsertOwnObject(*s);
    }
    for (ColliderState* s : colliders) {
        if (s->body != &b) continue;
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

// --- stepping
// ----------------------------------------------------------------------------------------

void PhysicsWorldImpl::Sync(float dt) {
    // Edits made by writing fields directly (layer, trigger flag, sizes, scale) rebuild the
    // collider; its pairs are kept, so a pair still touching afterwards simply stays.
    rebuild.clear();
    for (ColliderState* s : colliders) {
        const Collider& c = *s->owner;
        if (c.node()->layer != s->layer || c.isTrigger != s->trigger ||
            !(MakeKey(c, s->key.hull) == s->key))
            rebuild.push_back(s->owner);
    }
    for (Collider* c : rebuild) {
        RemoveCollider(*c, true);
        AddCollider(*c);
    }
    for (ColliderState* s : colliders) {
        if (s->childIndex >= 0 || !s->object) continue;
        const Mat4& m = s->owner->node()->localToWorld();
        if (m != s->pose) {
            s->pose = m;
            s->object->setWorldTransform(ShapePose(*s->owner, s->key));
            world.updateSingleAabb(s->object.get());
        }
    }
    for (BodyState* b : bodies) {
        Rigidbody& rb = *b->owner;
        if (b->dirty) RebuildBody(*b);
        if (rb.isKinematic != b->kinematic) rb.SetKinematic(rb.isKinematic);
        if (rb.useGravity != b->gravity) rb.SetUseGravity(rb.useGravity);
        if (rb.mass != b->mass) rb.SetMass(rb.mass);
        if (rb.node()->layer != b->layer) {
            b->layer = rb.node()->layer;
            RebuildBody(*b);
        }
        if (b->body->getCollisionShape() == b->compound.get()) FollowChildren(*b);
        btRigidBody& body = *b->body;
        const Mat4& m = rb.node()->localToWorld();
        if (b->kinematic) {
            if (m != b->pose) {
                b->pose = m;
                b->motion->setWorldTransform(PoseOf(m));
            }
            b->velocityBefore = ToVec3(body.getLinearVelocity());
            continue;
        }
        if (m != b->pose) {  // moved by its transform: a teleport
            b->pose = m;
            const btTransform t = PoseOf(m);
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

void PhysicsWorldImpl::FollowChildren(BodyState& b) {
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
    if (!moved) return;
    b.compound->recalculateLocalAabb();
    world.updateSingleAabb(b.body.get());
}

void PhysicsWorldImpl::WriteBack() {
    for (BodyState* b : bodies) {
        if (b->kinematic || !b->body->isActive()) continue;
        const btTransform& t = b->body->getWorldTransform();
        const btQuaternion q = t.getRotation();
        Node& node = *b->owner->node();
        node.SetPositionAndRotation(ToVec3(t.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z()));
        b->pose = node.localToWorld();
    }
}

}  // namespace gf
