// The world's queries: sphere overlap, ray cast and sphere cast. None of them allocates: the
// overlap walks Bullet's broadphase trees with a kept stack into a kept candidate list, and
// the casts use Bullet's own allocation-free paths with callbacks on the stack.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/collider_geometry.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/node.h"

namespace gf {
namespace {

constexpr float kCandidateSlack = 0.5f;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Accepts(const ColliderState& s, uint32_t mask, QueryTriggers triggers) {
    if (!s.inWorld || !s.shape) return false;
    if (s.layer < 0 || s.layer >= 32 || !((mask >> s.layer) & 1u)) return false;
    return !(s.trigger && triggers == QueryTriggers::Ignore);
}

// Gathers the colliders of the leaves the walk's volume reaches, with their creation order
// and leaf beside them so that sorting and testing them again reads nothing else.
struct CollectProxies : btDbvt::ICollide {
    std::vector<QueryCandidate>* out;
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
        if (!owner) return;
        if (owner->collider) {
            out->push_back({owner->collider->sequence, owner->collider, leaf});
        } else if (owner->body) {
            for (ColliderState* s : owner->body->children) out->push_back({s->sequence, s, leaf});
        }
    }
};

// A query this close to the last walk's centre (on every axis) walks wide enough for the
// queries that walk answered too, so that the finders asking around the hero each frame, with
// their different radii and points, share one walk.
constexpr float kSameSpot = 2.0f;
// A query this many times smaller than the kept walk walks on its own: going through the kept
// walk's list would cost more than a walk of the few leaves near it.
constexpr float kSmallQuery = 4.0f;

float Farthest(Vec3 d) {
    return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
}

void Walk(const PhysicsWorldImpl& w, OverlapWalk& walk, Vec3 center, float reach) {
    walk.center = center;
    walk.reach = reach;
    walk.served = 0.0f;
    walk.volume = btDbvtVolume::FromCR(ToBt(center), reach);
    walk.revision = w.broadphase.revision();
    walk.candidates.clear();
    CollectProxies collect;
    collect.out = &walk.candidates;
    for (const btDbvt& tree : w.broadphase.m_sets)
        if (tree.m_root)
            tree.collideTVNoStackAlloc(tree.m_root, walk.volume, w.queryStack, collect);
    std::sort(
        walk.candidates.begin(), walk.candidates.end(),
        [](const QueryCandidate& a, const QueryCandidate& b) { return a.sequence < b.sequence; });
}

// The walk that answers a query of `reach` around `center`: the kept one if it holds the query,
// else a new one.
const OverlapWalk& WalkFor(const PhysicsWorldImpl& w, Vec3 center, float reach,
                           const btDbvtVolume& volume) {
    OverlapWalk& kept = w.overlapWalk;
    const bool current = kept.revision == w.broadphase.revision();
    if (current && kept.volume.Contain(volume) && reach * kSmallQuery >= kept.reach) {
        kept.served = std::max(kept.served, reach + Farthest(center - kept.center));
        return kept;
    }
    if (current && reach * kSmallQuery < kept.reach) {
        Walk(w, w.smallWalk, center, reach);
        return w.smallWalk;
    }
    const float away = Farthest(center - kept.center);
    const bool near = kept.revision != ~0ull && away < kSameSpot;
    Walk(w, kept, center, near ? std::max(reach, kept.served + away) : reach);
    kept.served = reach;
    return kept;
}

// The child of a body's compound that a cast hit: Bullet reports compound children with
// part -1 and the child's index; anything else (a triangle inside a child) falls back to the
// first child.
ColliderState* ColliderHit(const btCollisionObject* o,
                           const btCollisionWorld::LocalShapeInfo* info) {
    const auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    const auto& children = owner->body->children;
    if (children.empty()) return nullptr;
    if (info && info->m_shapePart == -1 && info->m_triangleIndex >= 0 &&
        info->m_triangleIndex < static_cast<int>(children.size()))
        return children[static_cast<size_t>(info->m_triangleIndex)];
    return children.front();
}

// Whether a cast should test an object at all: only if some collider it stands for is one the
// cast accepts. Bullet's exact sweep or ray test is the dear part of a cast, and an effect's
// particles that collide with the ground alone would otherwise test every enemy they pass.
bool ObjectMayMatch(const btBroadphaseProxy* proxy, uint32_t mask, QueryTriggers triggers) {
    // The layers it stands for travel in its proxy's mask: most casts ask for a layer or two
    // (the ground, the enemies) and pass crowds of others.
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterMask) & mask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner) return false;
    if (owner->collider) return Accepts(*owner->collider, mask, triggers);
    if (!owner->body) return false;
    return std::any_of(owner->body->children.begin(), owner->body->children.end(),
                       [&](const ColliderState* s) { return Accepts(*s, mask, triggers); });
}

bool Inside(const ColliderState& s, Vec3 p, float radius) {
    const Vec3 q = s.owner->ClosestPoint(p);
    return glm::dot(q - p, q - p) < radius * radius + 1e-10f;
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    QueryTriggers triggers;
    Vec3 origin;
    float length;
    ColliderState* hit = nullptr;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        ColliderState* s = ColliderHit(r.m_collisionObject, r.m_localShapeInfo);
        if (!s || !Accepts(*s, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Rays do not hit colliders from inside.
        if (r.m_hitFraction * length < 1e-4f && Inside(*s, origin, 0.0f))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = s;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    QueryTriggers triggers;
    Vec3 origin;
    float radius;
    ColliderState* hit = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        ColliderState* s = ColliderHit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!s || !Accepts(*s, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        if (Inside(*s, origin, radius)) return m_closestHitFraction;  // overlapping at the start
        m_closestHitFraction = r.m_hitFraction;
        hit = s;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // Bullet reports the sweep's hit point in world space
        return r.m_hitFraction;
    }
};

bool CastArguments(Vec3 origin, Vec3& direction, float& maxDistance) {
    if (!Finite(origin) || !Finite(direction)) return false;
    const float len = glm::length(direction);
    if (!(len > 1e-8f)) return false;
    direction /= len;
    if (std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    maxDistance = std::min(maxDistance, PhysicsWorld::kUnlimitedCastDistance);
    return true;
}

}  // namespace

namespace {

// The most searches around one spot that one pass answers; more take passes of this many.
constexpr size_t kSearchesAPass = 4;

// Up to kSearchesAPass sphere overlaps around one centre in one pass over one walk, each
// collider's shape tested once for all of them. A query's candidates are the walk's leaves
// inside its own volume, in creation order, whichever walk holds it, so each gets what it
// would alone: the widest query's walk serves every one.
void OverlapAround(const PhysicsWorldImpl& w, Vec3 center,
                   std::span<PhysicsWorld::SphereOverlap> queries, uint32_t mask,
                   QueryTriggers triggers) {
    std::array<btDbvtVolume, kSearchesAPass> volumes;
    std::array<bool, kSearchesAPass> open{};
    size_t opened = 0;
    float widest = 0.0f;
    for (size_t i = 0; i < queries.size(); ++i) {
        PhysicsWorld::SphereOverlap& o = queries[i];
        o.count = 0;
        open[i] =
            !o.results.empty() && o.radius > 0.0f && std::isfinite(o.radius) && Finite(center);
        if (!open[i]) continue;
        ++opened;
        widest = std::max(widest, o.radius);
        // The broadphase knows colliders as of the last sync; a little slack finds those moved
        // since, and the exact test below reads their nodes as they are now.
        volumes[i] = btDbvtVolume::FromCR(ToBt(center), o.radius + kCandidateSlack);
    }
    if (opened == 0) return;
    const float reach = widest + kCandidateSlack;
    const OverlapWalk& walk = WalkFor(w, center, reach, btDbvtVolume::FromCR(ToBt(center), reach));
    // Only until the buffers are full: the exact test reads the collider's shape and node, and
    // in a crowd the hero's finders reach hundreds of enemies for 50 slots. The walk may have
    // gone wider than the queries: its leaves outside a query's volume are not its candidates.
    for (const QueryCandidate& k : walk.candidates) {
        uint32_t reached = 0;
        for (size_t i = 0; i < queries.size(); ++i)
            if (open[i] && Intersect(k.leaf->volume, volumes[i])) reached |= 1u << i;
        if (!reached || !Accepts(*k.state, mask, triggers)) continue;
        const Collider& c = *k.state->owner;
        const Vec3 q = ClosestPointOnShape(c.shape(), *c.node(), center);
        const float distance2 = glm::dot(q - center, q - center);
        for (size_t i = 0; i < queries.size(); ++i) {
            PhysicsWorld::SphereOverlap& o = queries[i];
            if (!(reached & (1u << i)) || distance2 > o.radius * o.radius) continue;
            o.results[static_cast<size_t>(o.count++)] = k.state->owner;
            if (static_cast<size_t>(o.count) < o.results.size()) continue;
            open[i] = false;
            --opened;
        }
        if (opened == 0) break;
    }
}

}  // namespace

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results,
                                uint32_t mask, QueryTriggers triggers) const {
    SphereOverlap one{radius, results};
    OverlapAround(*impl_, center, std::span<SphereOverlap>(&one, 1), mask, triggers);
    return one.count;
}

void PhysicsWorld::OverlapSpheres(Vec3 center, std::span<SphereOverlap> queries, uint32_t mask,
                                  QueryTriggers triggers) const {
    for (size_t at = 0; at < queries.size(); at += kSearchesAPass)
        OverlapAround(*impl_, center,
                      queries.subspan(at, std::min(kSearchesAPass, queries.size() - at)), mask,
                      triggers);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t mask, QueryTriggers triggers) const {
    hit = RaycastHit{};
    if (!CastArguments(origin, direction, maxDistance)) return false;
    const Vec3 to = origin + direction * maxDistance;
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.origin = origin;
    cb.length = maxDistance;
    impl_->world.rayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.hit) return false;
    hit.collider = cb.hit->owner;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + direction * hit.distance;
    hit.normal = glm::normalize(ToVec3(cb.normal));
    return true;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              float maxDistance, uint32_t mask, QueryTriggers triggers) const {
    hit = RaycastHit{};
    if (!(radius > 0.0f) || !std::isfinite(radius)) return false;
    if (!CastArguments(origin, direction, maxDistance)) return false;
    btSphereShape sphere(radius);
    const btTransform from = ToBt(origin, Quat(1, 0, 0, 0));
    const btTransform to = ToBt(origin + direction * maxDistance, Quat(1, 0, 0, 0));
    SweepCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.origin = origin;
    cb.radius = radius;
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return false;
    hit.collider = cb.hit->owner;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = ToVec3(cb.point);
    hit.normal = glm::normalize(ToVec3(cb.normal));
    return true;
}

}  // namespace gf
