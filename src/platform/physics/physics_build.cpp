// Building Bullet's side of colliders and bodies: shapes from the colliders' specs, their own
// collision objects, and a body's compound, mass and kind.
#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/node.h"

namespace gf {
namespace {

constexpr float kDefaultFriction = 0.6f;

// A collider without a material gets friction 0.6, no bounce and Average for both modes. Bullet
// keeps one friction and one restitution per object and has no notion of a combine mode, so the
// two modes ride along as integers in the user indices.
void ApplyMaterial(btCollisionObject& o, const PhysicsMaterial* m) {
    o.setFriction(m ? m->friction() : kDefaultFriction);
    o.setRestitution(m ? m->bounciness : 0.0f);
    o.setUserIndex2(static_cast<int>(m ? m->frictionCombine : CombineMode::Average));
    o.setUserIndex3(static_cast<int>(m ? m->bounceCombine : CombineMode::Average));
}

// Sizes must stay positive on a mirrored node: a scale of (-2, 1, 1) gives (2, 1, 1) here, while
// ShapePose keeps the sign.
Vec3 AbsScale(const Node& n) {
    return glm::abs(n.lossyScale());
}

}  // namespace

// The centre is scaled with its sign and then rotated, so a mirrored node also mirrors the offset:
// centre (1, 0, 0) under scale (-2, 1, 1) lands at (-2, 0, 0) before rotation. The result carries
// no scale, because BuildShape bakes that into the shape.
btTransform ShapePose(const Collider& c, const ShapeKey& key) {
    const Node& n = *c.node();
    const Quat r = n.rotation();
    return ToBt(n.position() + r * (key.center * n.lossyScale()), r);
}

// Bullet's triangle mesh shape is meant for geometry that physics does not move, so a solid mesh
// on a dynamic body becomes a convex hull even when not marked convex. On a trigger or a kinematic
// body it keeps its triangles. The answer depends on s.body, which has to be set first.
bool PhysicsWorldImpl::WantsHull(const ColliderState& s) const {
    const auto* mesh = dynamic_cast<const MeshCollider*>(s.owner);
    if (!mesh) return false;
    return mesh->convex || (s.body && !s.trigger && !s.body->kinematic);
}

// The key records what the shape was built from, so that a later comparison can tell whether it is
// out of date. The hull choice comes from the caller, as it depends on the body and not on the
// collider alone.
ShapeKey PhysicsWorldImpl::MakeKey(const Collider& c, bool hull) const {
    const ShapeSpec shape = c.shape();
    ShapeKey k;
    k.kind = shape.kind;
    k.center = shape.center;
    k.halfExtents = shape.halfExtents;
    k.radius = shape.radius;
    k.height = shape.height;
    k.axis = shape.axis;
    k.scale = AbsScale(*c.node());
    // Asked of every collider at every step: the kind is final, so its type info tells it
    // without a failed cast's walk of the class tree for every box and capsule of the level.
    if (&c.typeInfo() == &TypeOf<MeshCollider>())
        k.meshRevision = static_cast<const MeshCollider&>(c).meshRevision();
    k.hull = hull;
    return k;
}

// Compares the live collider with the key of its built shape, leaving out scale and the hull
// choice. SameKey adds the scale.
bool PhysicsWorldImpl::SameShape(const ColliderState& s) const {
    // The kinds' shapes are inline and final: each case reads only the fields it compares.
    const Collider& c = *s.owner;
    const ShapeKey& k = s.key;
    ShapeSpec shape;
    switch (s.cls) {
        case ColliderClass::Box:
            shape = static_cast<const BoxCollider&>(c).shape();
            break;
        case ColliderClass::Sphere:
            shape = static_cast<const SphereCollider&>(c).shape();
            break;
        case ColliderClass::Capsule:
            shape = static_cast<const CapsuleCollider&>(c).shape();
            break;
        case ColliderClass::Mesh:
            // Vertices and indices are not compared one by one; a change in them shows only
            // through meshRevision.
            return k.kind == ShapeSpec::Kind::Mesh && c.center == k.center &&
                   static_cast<const MeshCollider&>(c).meshRevision() == k.meshRevision;
        case ColliderClass::Other:
            shape = c.shape();
            break;
    }
    if (shape.kind != k.kind || shape.center != k.center) return false;
    switch (shape.kind) {
        case ShapeSpec::Kind::Box:
            return shape.halfExtents == k.halfExtents;
        case ShapeSpec::Kind::Sphere:
            return shape.radius == k.radius;
        case ShapeSpec::Kind::Capsule:
            return shape.radius == k.radius && shape.height == k.height && shape.axis == k.axis;
        case ShapeSpec::Kind::Mesh:
            return &c.typeInfo() != &TypeOf<MeshCollider>() ||
                   static_cast<const MeshCollider&>(c).meshRevision() == k.meshRevision;
    }
    return false;
}

// The hull flag is passed back in from the old key, so a changed hull choice does not show up
// here. AttachToBody compares that separately.
bool PhysicsWorldImpl::SameKey(const ColliderState& s) const {
    // A known class's key differs from its built one only in the fields SameShape compares and
    // the scale: the rest are the class's constants.
    if (s.cls == ColliderClass::Other) return MakeKey(*s.owner, s.key.hull) == s.key;
    return SameShape(s) && AbsScale(*s.owner->node()) == s.key.scale;
}

void PhysicsWorldImpl::BuildShape(ColliderState& s) {
    const ShapeSpec shape = s.owner->shape();
    // The key is stored before the shape is known to be usable, so a broken mesh still counts as
    // up to date until something in it changes.
    s.key = MakeKey(*s.owner, WantsHull(s));
    const Vec3 sc = s.key.scale;
    // The old shape goes before its array, since a triangle mesh shape holds a plain pointer to
    // it. Bullet must not be using the shape in the world at this point.
    s.shape.reset();
    s.meshArray.reset();
    switch (shape.kind) {
        case ShapeSpec::Kind::Box:
            s.shape =
                std::make_unique<btBoxShape>(ToBt(glm::max(shape.halfExtents * sc, Vec3(1e-4f))));
            break;
        case ShapeSpec::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale
            // (1, 3, 2) becomes 1.5. The floor of 1e-4 keeps a zero scale or radius from giving a
            // degenerate shape.
            s.shape = std::make_unique<btSphereShape>(
                std::max(shape.radius * std::max({sc.x, sc.y, sc.z}), 1e-4f));
            break;
        case ShapeSpec::Kind::Capsule: {
            const int a = std::clamp(shape.axis, 0, 2);
            const float cross = a == 0   ? std::max(sc.y, sc.z)
                                : a == 1 ? std::max(sc.x, sc.z)
                                         : std::max(sc.x, sc.y);
            const float r = std::max(shape.radius * cross, 1e-4f);
            // The spec's height includes both caps while Bullet wants only the part between them.
            // Height 2 and radius 0.5 at scale 1 leave 1. On the y axis under scale (3, 1, 1) the
            // radius grows to 1.5, 2 - 3 is negative, and the capsule becomes a sphere.
            const float mid = std::max(shape.height * sc[a] - 2.0f * r, 0.0f);
            if (a == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, mid);
            else if (a == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, mid);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, mid);
            break;
        }
        case ShapeSpec::Kind::Mesh: {
            const auto& verts = *shape.vertices;
            const auto& idx = *shape.indices;
            // Leftover indices that do not fill a triangle are dropped, so 7 indices make 2
            // triangles. The range check below still covers all 7.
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
                // Passing false puts off the bounds update, which would otherwise run for each
                // point; the single recalcLocalAabb call after the loop does it once.
                for (const Vec3& v : verts) hull->addPoint(ToBt(v * sc), false);
                hull->recalcLocalAabb();
                s.shape = std::move(hull);
                break;
            }
            // Bullet does not copy this data but reads it through the pointers set below. Both
            // vectors must therefore stay unchanged for as long as the shape lives.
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

// Gives a collider without a body its own static object in the world. An unusable mesh has no
// shape and gets no object. The object is kept and reused across removals, so everything on it is
// set anew each time.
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
    world.addCollisionObject(&o, s.trigger ? kMovingOrTrigger : kStillSolid, LayerBit(s.layer));
    // ~0u means not listed. The check keeps a trigger from being listed twice, which would break
    // the swap in RemoveOwnObject.
    if (s.trigger && s.triggerIndex == ~0u) {
        s.triggerIndex = static_cast<uint32_t>(triggers.size());
        triggers.push_back(&s);
    }
    s.childIndex = -1;
    s.stillSteps = 0;
    if (!s.trigger) WakeTriggersAround(o);
}

void PhysicsWorldImpl::RemoveOwnObject(ColliderState& s) {
    // Bullet clears the broadphase handle on removal, so a handle means the object is in the world
    // and a repeated call does nothing.
    if (s.object && s.object->getBroadphaseHandle()) world.removeCollisionObject(s.object.get());
    if (s.triggerIndex != ~0u) {
        // Removal in constant time: the last trigger moves into the freed slot and learns its new
        // index. The slot is marked ~0u last, so this also works when s is itself the last one.
        ColliderState* last = triggers.back();
        triggers[s.triggerIndex] = last;
        last->triggerIndex = s.triggerIndex;
        triggers.pop_back();
        s.triggerIndex = ~0u;
    }
}

// The nearest Rigidbody at or above the collider's node decides. If that one is not in the world
// the answer is null, and the search does not go on to a body further up.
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
    b.stillSteps = 0;
    const btTransform bodyPose = PoseOf(b.pose);
    const btTransform toBody = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    const PhysicsMaterial* material = nullptr;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& s = *b.children[i];
        // The index must match the child's place in the compound, because casts use the index
        // Bullet reports to look up the collider in b.children.
        s.childIndex = static_cast<int>(i);
        // A body has one material in Bullet: the first child that has one, in creation order, sets
        // it for the whole body.
        if (!material) material = s.owner->material;
        // An unusable mesh keeps its index with an empty shape so child indices stay aligned.
        compound->addChildShape(toBody * ShapePose(*s.owner, s.key),
                                s.shape ? s.shape.get() : &emptyShape);
    }
    // The usual body, one collider on its own node, collides with that shape itself, the Bullet
    // body's origin at the collider's centre: a compound would cost an extra algorithm (and
    // allocation) per touching pair. The node keeps its pose; the offset is applied both ways.
    btCollisionShape* shape = compound.get();
    b.shapeOffset.setIdentity();
    if (b.children.size() == 1 && b.children[0]->shape && b.children[0]->owner->node() == &node) {
        shape = b.children[0]->shape.get();
        b.shapeOffset = toBody * ShapePose(*b.children[0]->owner, b.children[0]->key);
        b.shapeOffset.setRotation(btQuaternion::getIdentity());
    }
    const btTransform pose = bodyPose * b.shapeOffset;
    if (!b.motion) b.motion = std::make_unique<btDefaultMotionState>(pose);
    // A motion state kept from an earlier build still holds the old pose, so it is set even when
    // just created.
    b.motion->setWorldTransform(pose);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, b.motion.get(),
                                                      shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.objectOwner = ObjectOwner{nullptr, &b};
        b.body->setUserPointer(&b.objectOwner);
    } else {
        b.body->setCollisionShape(shape);
    }
    // The old compound is freed here, only after the body points to its new shape. The new one is
    // kept even when the single collider's shape is used directly, as ApplyBodyKind counts its
    // children.
    b.compound = std::move(compound);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setDamping(0.0f, 0.0f);
    ApplyMaterial(*b.body, material);
    b.dirty = false;
    // Comes last because it needs the body, its shape and the compound, and it puts the body back
    // into the world.
    ApplyBodyKind(b);
}

void PhysicsWorldImpl::ApplyBodyKind(BodyState& b) {
    btRigidBody& body = *b.body;
    // Bullet sorts a body by its flags and filter when it is added, so the body leaves the world
    // before these change and is added again below.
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
        // Bullet takes a mass of zero to mean an immovable body, so a dynamic one gets at least
        // 1e-4.
        const float mass = std::max(b.mass, 1e-4f);
        // Without children the inertia stays zero, which Bullet turns into a zero inverse: the
        // body can move but torque does not turn it.
        if (b.compound->getNumChildShapes() > 0)
            b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // The union of the children's layers lets a cast skip the whole body early; each child's own
    // layer is still checked afterwards.
    int layers = 0;
    for (const ColliderState* s : b.children) layers |= LayerBit(s->layer);
    world.addRigidBody(&body, b.kinematic ? kStillSolid : kMovingOrTrigger, layers);
    // Has to follow both setMassProps, as Bullet stores gravity multiplied by mass, and
    // addRigidBody, which may set the world's gravity itself.
    body.setGravity(b.gravity && !b.kinematic ? world.getGravity() : btVector3(0, 0, 0));
}

// The collider's own object leaves the world first, since BuildShape may destroy the shape it
// uses. s.body is set before WantsHull reads it, so a triangle mesh joining a dynamic body is
// rebuilt as a hull.
void PhysicsWorldImpl::AttachToBody(ColliderState& s, BodyState& b) {
    RemoveOwnObject(s);
    s.body = &b;
    if (WantsHull(s) != s.key.hull) BuildShape(s);
    // Children stay sorted by creation order, so the indices and the chosen material do not depend
    // on the order of attaching.
    auto at = std::lower_bound(
        b.children.begin(), b.children.end(), &s,
        [](const ColliderState* x, const ColliderState* y) { return x->sequence < y->sequence; });
    b.children.insert(at, &s);
    // Any solid child may turn trigger in play (a dodge); its place on the trigger list is
    // made now, with the body, rather than from the heap in the middle of a fight.
    b.triggers.reserve(b.children.size() + b.triggers.size());
    b.dirty = true;
}

// Only the lists change here. The Bullet body keeps pointing to the collider's shape until
// RebuildBody runs, which also renumbers the remaining children.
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

}  // namespace gf
