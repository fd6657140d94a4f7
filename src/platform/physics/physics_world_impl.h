// Inside the physics facility: the Bullet objects behind colliders and bodies. Included only
// by the facility's own sources; nothing outside src/platform/physics sees Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/same_matrix.h"

namespace gf {

class Engine;
class LayerTable;
struct BodyState;
struct PhysicsWorldImpl;

// The broadphase groups of the objects, for the pair filter: a solid that the simulation never
// moves (a static collider or a kinematic body) is told apart by its proxy alone. The layer
// matrix decides everything else, so every group meets every other.
inline constexpr int kMovingOrTrigger = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStillSolid = btBroadphaseProxy::StaticFilter;

/// The layers of the colliders an object stands for, one bit each, kept in its proxy's filter
/// mask: the pair filter decides pairs by itself, so Bullet reads the mask nowhere else, and a
/// cast for some layers turns away an object of others by its proxy alone.
inline int LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
}

/// The built form of a collider's shape, compared each step to notice edits.
struct ShapeKey {
    ShapeSpec::Kind kind = ShapeSpec::Kind::Box;
    Vec3 center{0.0f};
    Vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int axis = 1;
    Vec3 scale{1.0f};
    uint32_t meshRevision = 0;
    bool hull = false;
    bool operator==(const ShapeKey&) const = default;
};

/// The class of a collider, told once as it comes in: the sync compares a still collider's own
/// fields every step, and knowing its class reads them without a virtual call.
enum class ColliderClass : uint8_t { Box, Sphere, Capsule, Mesh, Other };

/// What a Bullet collision object stands for (its user pointer).
struct ObjectOwner {
    ColliderState* collider = nullptr;  // a collider with its own object
    BodyState* body = nullptr;          // a body's compound
};

// On a line of its own: what the sync reads spans three lines then, all of which it asks for
// ahead, where a record starting late in a line spanned four and the last came unasked.
struct alignas(64) ColliderState {
    // What the sync reads of every collider each step, together from the start of the record:
    // a level has hundreds of still walls and floors, and the step's cost there is memory.
    Collider* owner = nullptr;
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;  // index in the body's compound, -1 with an own object
    int layer = 0;
    bool trigger = false;
    ColliderClass cls = ColliderClass::Other;
    uint8_t stillSteps = 0;  // own object: syncs since it last moved or went into the world
    ShapeKey key;
    Mat4 pose{0.0f};  // node matrix last synced (own object only)

    PhysicsWorldImpl* world = nullptr;
    uint64_t sequence = 0;    // creation order: the key of every deterministic ordering
    uint32_t generation = 0;  // moves on each time the collider leaves the world
    bool inWorld = false;
    BodyState* body = nullptr;  // the body it belongs to (its own object if a trigger)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVertices;  // scaled copies the mesh shape refers to
    std::vector<int> meshIndices;
    ObjectOwner objectOwner;
    uint32_t listIndex = ~0u;
    uint32_t triggerIndex = ~0u;  // in PhysicsWorldImpl::triggers while its object is in
};

struct BodyState {
    PhysicsWorldImpl* world = nullptr;
    Rigidbody* owner = nullptr;
    bool inWorld = false;
    bool kinematic = false;
    bool gravity = true;
    float mass = 1.0f;
    int layer = 0;
    bool dirty = false;  // compound membership or a child shape changed
    Mat4 pose{0.0f};     // node matrix last synced or written
    // The Bullet body's frame in the node's: a lone collider's centre, so that it collides with
    // its own shape rather than through a compound; identity for a compound.
    btTransform shapeOffset = btTransform::getIdentity();
    Vec3 velocityBefore{0.0f};  // at the start of the step: what a contact's impact speed uses
    uint8_t stillSteps = 0;     // kinematic: syncs since it last moved or was built
    std::vector<ColliderState*> children;
    std::vector<ColliderState*> triggers;  // its triggers, each with an object of its own
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    ObjectOwner objectOwner;
    uint32_t listIndex = ~0u;
};

/// A collider the overlap query's broadphase walk reached: its creation order and the tree
/// leaf (with the bounds the broadphase keeps) it was reached by.
struct QueryCandidate {
    uint64_t sequence = 0;
    ColliderState* state = nullptr;
    const btDbvtNode* leaf = nullptr;
};

/// Bullet's broadphase, counting its changes: a proxy made, dropped or moved, or the trees
/// rebalanced (which may renew leaves). While the count stays, the trees' leaves and bounds
/// are as they were.
class CountingBroadphase final : public btDbvtBroadphase {
public:
    uint64_t revision() const { return revision_; }
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override {
        ++revision_;
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask,
                                             dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        ++revision_;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        ++revision_;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        ++revision_;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }
    void resetPool(btDispatcher* dispatcher) override {
        ++revision_;
        btDbvtBroadphase::resetPool(dispatcher);
    }

private:
    uint64_t revision_ = 0;
};

/// A walk of the broadphase trees for the overlap query: every collider of the leaves within
/// `reach` of `center` (a cube), in creation order, good while the broadphase's revision stays.
struct OverlapWalk {
    uint64_t revision = ~0ull;
    Vec3 center{0.0f};
    float reach = 0.0f;
    float served = 0.0f;  // the cube around `center` that held every query it answered
    btDbvtVolume volume;
    std::vector<QueryCandidate> candidates;
};

/// A touching pair of colliders, lower sequence first. Small, as the list is read whole each
/// step: a collision's contact points are gathered only for the step it begins (TouchPoint).
struct TouchPair {
    uint64_t keyA = 0, keyB = 0;
    ColliderState* stateA = nullptr;  // good while no collider left the world (see Dispatch)
    ColliderState* stateB = nullptr;
    Handle<Collider> a, b;
    uint32_t genA = 0, genB = 0;
    bool trigger = false;
    uint32_t firstPoint = 0;  // this step's collect: its points in PhysicsWorldImpl::points
    uint32_t pointCount = 0;
    bool operator<(const TouchPair& o) const {
        return keyA != o.keyA ? keyA < o.keyA
                              : (keyB != o.keyB ? keyB < o.keyB : trigger < o.trigger);
    }
    bool SamePair(const TouchPair& o) const {
        return keyA == o.keyA && keyB == o.keyB && trigger == o.trigger;
    }
    bool SameColliders(const TouchPair& o) const {
        return SamePair(o) && genA == o.genA && genB == o.genB;
    }
};

/// A manifold point the collect kept, with the pair it belongs to; in the order Bullet's
/// manifolds gave them.
struct TouchPoint {
    uint64_t keyA = 0, keyB = 0;
    bool trigger = false;
    bool swap = false;  // the manifold's body 0 is the pair's b
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    const btManifoldPoint* point = nullptr;
};

/// A notification to make: the pair, and for a collision its contact in `collisions`.
struct TouchEvent {
    TouchPair pair;
    uint32_t collision = 0;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(Engine& engine);
    static btDefaultCollisionConstructionInfo PoolSizes();
    ~PhysicsWorldImpl();

    Engine& engine;
    const LayerTable& layers;
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    CountingBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> filter;  // outlives the world that calls it
    btEmptyShape emptyShape;  // stands in for an unusable child of a compound
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    uint64_t nextSequence = 1;
    std::vector<ColliderState*> colliders;        // in the world
    std::vector<BodyState*> bodies;               // in the world
    std::vector<ColliderState*> triggers;         // triggers whose own object is in
    std::vector<ColliderState*> leavingChildren;  // RemoveBody's list, reused
    std::vector<ColliderState*> joining;          // AddBody's list, reused
    std::vector<TouchPair> pairs;                 // touching after the last step, sorted
    std::vector<TouchPair> current;               // scratch of the step being collected
    // The collect's scratch: the points kept, in Bullet's order, and the order sorting them by
    // pair gave, kept for the next step, whose points most often come as these did.
    std::vector<TouchPoint> points;
    std::vector<TouchPoint> lastPoints;
    std::vector<uint32_t> pointOrder;
    std::vector<TouchEvent> events[4];  // the dispatch's: left, entered, stayed, collided
    std::vector<Collision> collisions;  // the dispatch's: the collisions begun, as seen by a
    uint64_t departures = 0;            // colliders that left the world, ever
    std::vector<Collider*> rebuild;     // scratch of the sync
    mutable OverlapWalk overlapWalk;    // the overlap query's, kept for the next ones
    mutable OverlapWalk smallWalk;      // a small query's own, leaving the kept one be
    mutable btAlignedObjectArray<const btDbvtNode*> queryStack;
    PhysicsStats stats;
    bool dispatching = false;

    // --- membership (physics_world.cpp) ---
    void AddCollider(Collider& c);
    /// `rebuilding`: taken out only to be put back at once; its pairs stay.
    void RemoveCollider(Collider& c, bool rebuilding = false);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void ApplyBodyKind(BodyState& b);

    // --- building (physics_world.cpp) ---
    ShapeKey MakeKey(const Collider& c, bool hull) const;
    /// The collider's own shape fields are those built, `key`'s scale aside: what a collider
    /// whose node stayed where it was (and so kept its scale) is checked for.
    bool SameShape(const ColliderState& s) const;
    /// MakeKey(owner, key.hull) == key, reading only what may differ.
    bool SameKey(const ColliderState& s) const;
    void BuildShape(ColliderState& s);
    void InsertOwnObject(ColliderState& s);
    void RemoveOwnObject(ColliderState& s);
    void RebuildBody(BodyState& b);
    void AttachToBody(ColliderState& s, BodyState& b);
    /// A trigger with its own object takes or leaves the body it moves with (`s.body`).
    void JoinTriggers(ColliderState& s, BodyState& b);
    void LeaveTriggers(ColliderState& s);
    /// The colliders in the world on `node` and below, in creation order, into `out`.
    void CollidersBelow(const Node& node, std::vector<ColliderState*>& out) const;
    void DetachFromBody(ColliderState& s);
    BodyState* FindBodyFor(const Collider& c) const;
    bool WantsHull(const ColliderState& s) const;

    // --- stepping (physics_world.cpp) ---
    void Sync(float dt);
    /// Whether a child collider moved against the body (its compound was updated).
    bool FollowChildren(BodyState& b);
    void RestIfStill(BodyState& b, bool moved, float dt);
    void SettleTrigger(ColliderState& s, bool moved);
    void WakeTriggersAround(const btCollisionObject& moved);
    void WriteBack();

    // --- notifications (contact_dispatch.cpp) ---
    void Collect();
    void Dispatch();
    void DropPairsOf(const ColliderState& s);
    /// A collision begun this step as seen by its pair's a, from the collect's points.
    Collision CollisionOf(const TouchPair& pair) const;
    ColliderState* ColliderOf(const btCollisionObject* o, int childIndex) const;
};

btTransform ToBt(Vec3 position, Quat rotation);
inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
/// Position and rotation of a node matrix, scale removed.
btTransform PoseOf(const Mat4& m);
/// The world pose of a collider's shape: its node's pose moved by the scaled centre.
btTransform ShapePose(const Collider& c, const ShapeKey& key);

}  // namespace gf
