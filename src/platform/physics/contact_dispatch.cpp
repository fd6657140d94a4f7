// Trigger and contact notifications: touching pairs are read from Bullet's contact manifolds
// after each step, compared with the previous step's pairs, and dispatched in a fixed order
// (see physics_world.h). Pairs are keyed by the colliders' creation order, never by
// addresses or Bullet's internal order, so two runs of the same scene notify identically.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"
#include "platform/scene/node.h"

namespace gf {
namespace {

// A trigger is touched only by real overlap. A solid contact counts from the first manifold
// point: Bullet keeps points a little apart (up to its breaking threshold) and its solver
// already acts on them, so the impact happens in the step that point appears.
constexpr float kTriggerTouch = 0.0f;

enum EventKind : uint8_t { kLeft, kEntered, kStayed, kCollided };

bool Valid(const TouchPair& p, Collider*& a, Collider*& b) {
    a = p.a.get();
    b = p.b.get();
    const ColliderState* sa = a ? a->physicsState() : nullptr;
    const ColliderState* sb = b ? b->physicsState() : nullptr;
    return sa && sb && sa->inWorld && sb->inWorld && sa->generation == p.genA &&
           sb->generation == p.genB;
}

bool DynamicBody(const ColliderState& s) {
    return s.body && !s.body->kinematic;
}

Vec3 BodyVelocity(const ColliderState& s) {
    return s.body ? s.body->velocityBefore : Vec3(0.0f);
}

Collision Mirror(const Collision& c, Collider* self, Collider* other) {
    Collision m = c;
    m.thisCollider = self;
    m.collider = other;
    m.node = other->node();
    m.rigidbody = other->attachedRigidbody();
    m.relativeVelocity = -c.relativeVelocity;
    for (int i = 0; i < m.contactCount; ++i) m.contacts[static_cast<size_t>(i)].normal *= -1.0f;
    return m;
}

}  // namespace

ColliderState* PhysicsWorldImpl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const auto* owner = static_cast<const ObjectOwner*>(o->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    const auto& children = owner->body->children;
    if (children.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
        return children[static_cast<size_t>(childIndex)];
    return children.front();
}

namespace {

TouchPoint MakePoint(ColliderState* s0, ColliderState* s1, bool trigger,
                     const btManifoldPoint* pt) {
    TouchPoint p;
    p.swap = s1->sequence < s0->sequence;
    p.a = p.swap ? s1 : s0;
    p.b = p.swap ? s0 : s1;
    p.keyA = p.a->sequence;
    p.keyB = p.b->sequence;
    p.trigger = trigger;
    p.point = pt;
    return p;
}

bool SameKeys(const TouchPoint& x, const TouchPoint& y) {
    return x.keyA == y.keyA && x.keyB == y.keyB && x.trigger == y.trigger;
}

bool Keep(const ColliderState* s0, const ColliderState* s1, bool trigger) {
    if (!s0 || !s1 || s0 == s1 || !s0->inWorld || !s1->inWorld) return false;
    return trigger || DynamicBody(*s0) || DynamicBody(*s1);
}

}  // namespace

void PhysicsWorldImpl::Collect() {
    lastPoints.swap(points);
    points.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const auto* w0 = static_cast<const ObjectOwner*>(m->getBody0()->getUserPointer());
        const auto* w1 = static_cast<const ObjectOwner*>(m->getBody1()->getUserPointer());
        if (!w0 || !w1) continue;
        if (w0->collider && w1->collider) {
            // Two colliders with objects of their own: every point is of the same pair, and a
            // trigger's pair needs only one point that really overlaps.
            ColliderState* s0 = w0->collider;
            ColliderState* s1 = w1->collider;
            const bool trigger = s0->trigger || s1->trigger;
            if (!Keep(s0, s1, trigger)) continue;
            for (int j = 0; j < count; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (trigger && pt.getDistance() > kTriggerTouch) continue;
                points.push_back(MakePoint(s0, s1, trigger, &pt));
                if (trigger) break;
            }
            continue;
        }
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Compound children come with part -1 and their index; other parts are triangles.
            ColliderState* s0 = ColliderOf(m->getBody0(), pt.m_partId0 == -1 ? pt.m_index0 : -1);
            ColliderState* s1 = ColliderOf(m->getBody1(), pt.m_partId1 == -1 ? pt.m_index1 : -1);
            const bool trigger = s0 && s1 && (s0->trigger || s1->trigger);
            if (!Keep(s0, s1, trigger)) continue;
            if (trigger && pt.getDistance() > kTriggerTouch) continue;
            points.push_back(MakePoint(s0, s1, trigger, &pt));
        }
    }
    // By pair, and within a pair in Bullet's order. Step after step the manifolds come in the
    // same order with the same pairs (what rests stays where it is), and then the last step's
    // order holds without sorting again.
    const bool asBefore = points.size() == lastPoints.size() &&
                          std::equal(points.begin(), points.end(), lastPoints.begin(), SameKeys);
    if (!asBefore) {
        pointOrder.resize(points.size());
        for (uint32_t k = 0; k < pointOrder.size(); ++k) pointOrder[k] = k;
        std::sort(pointOrder.begin(), pointOrder.end(), [this](uint32_t x, uint32_t y) {
            const TouchPoint& p = points[x];
            const TouchPoint& q = points[y];
            if (p.keyA != q.keyA) return p.keyA < q.keyA;
            if (p.keyB != q.keyB) return p.keyB < q.keyB;
            if (p.trigger != q.trigger) return p.trigger < q.trigger;
            return x < y;
        });
    }
    // One entry per pair, its points following one another in the order.
    current.clear();
    for (uint32_t k = 0; k < pointOrder.size(); ++k) {
        const TouchPoint& p = points[pointOrder[k]];
        if (!current.empty()) {
            TouchPair& last = current.back();
            if (last.keyA == p.keyA && last.keyB == p.keyB && last.trigger == p.trigger) {
                ++last.pointCount;
                continue;
            }
        }
        TouchPair& pair = current.emplace_back();
        pair.keyA = p.keyA;
        pair.keyB = p.keyB;
        pair.stateA = p.a;
        pair.stateB = p.b;
        pair.a = p.a->owner;
        pair.b = p.b->owner;
        pair.genA = p.a->generation;
        pair.genB = p.b->generation;
        pair.trigger = p.trigger;
        pair.firstPoint = k;
        pair.pointCount = 1;
    }
}

Collision PhysicsWorldImpl::CollisionOf(const TouchPair& pair) const {
    const ColliderState& a = *pair.stateA;
    const ColliderState& b = *pair.stateB;
    Collision c;
    c.thisCollider = a.owner;
    c.collider = b.owner;
    c.node = b.owner->node();
    c.rigidbody = b.owner->attachedRigidbody();
    c.relativeVelocity = BodyVelocity(b) - BodyVelocity(a);
    const uint32_t count = std::min<uint32_t>(pair.pointCount, Collision::kMaxContacts);
    for (uint32_t k = 0; k < count; ++k) {
        const TouchPoint& p = points[pointOrder[pair.firstPoint + k]];
        const btManifoldPoint& pt = *p.point;
        ContactPoint& cp = c.contacts[k];
        cp.point = ToVec3(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal points from body 1 toward body 0.
        cp.normal = ToVec3(pt.m_normalWorldOnB) * (p.swap ? -1.0f : 1.0f);
        cp.separation = pt.getDistance();
    }
    c.contactCount = static_cast<int>(count);
    return c;
}

void PhysicsWorldImpl::Dispatch() {
    for (auto& list : events) list.clear();
    collisions.clear();
    // Merge the sorted lists of the last step and this one. Each kind comes out in pair order;
    // a collision's contact is read now, while the manifolds are as the step left them.
    size_t i = 0, j = 0;
    auto push = [&](const TouchPair& p, EventKind kind) {
        TouchEvent& e = events[kind].emplace_back();
        e.pair = p;
        if (kind == kCollided) {
            e.collision = static_cast<uint32_t>(collisions.size());
            collisions.push_back(CollisionOf(p));
        }
    };
    while (i < pairs.size() || j < current.size()) {
        if (j == current.size() || (i < pairs.size() && pairs[i] < current[j])) {
            if (pairs[i].trigger) push(pairs[i], kLeft);
            ++i;
        } else if (i == pairs.size() || current[j] < pairs[i]) {
            push(current[j], current[j].trigger ? kEntered : kCollided);
            ++j;
        } else {
            if (current[j].trigger) push(current[j], kStayed);
            ++i;
            ++j;
        }
    }
    pairs.swap(current);

    static constexpr uint32_t kHookOf[] = {kHookTriggerLeft, kHookTriggerEntered,
                                           kHookTriggerStayed, kHookCollision};
    // Every pair listed is of colliders in the world now (one that leaves drops its pairs), so
    // their records hold until a hook makes a collider leave; only then are they looked up.
    const uint64_t departuresBefore = departures;
    auto valid = [&](const TouchPair& p, Collider*& a, Collider*& b) {
        if (departures == departuresBefore) {
            a = p.stateA->owner;
            b = p.stateB->owner;
            return true;
        }
        return Valid(p, a, b);
    };
    dispatching = true;
    for (int kind = kLeft; kind <= kCollided; ++kind) {
        const uint32_t hook = kHookOf[kind];
        for (const TouchEvent& e : events[kind]) {
            Collider* a = nullptr;
            Collider* b = nullptr;
            if (!valid(e.pair, a, b)) continue;
            // Each side hears on the collider's node and, if different, on its body's node.
            for (int side = 0; side < 2; ++side) {
                Collider* self = side == 0 ? a : b;
                Collider* other = side == 0 ? b : a;
                Node* nodes[2] = {self->node(), nullptr};
                if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->node() != self->node())
                    nodes[1] = rb->node();
                bool alive = true;
                for (Node* node : nodes) {
                    if (!node) continue;
                    for (size_t k = 0; alive && k < node->components().size(); ++k) {
                        Component* c = node->components()[k].get();
                        if (!(c->typeInfo().hooks & hook)) continue;
                        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
                        switch (kind) {
                            case kLeft:
                                c->OnTriggerLeft(*other);
                                break;
                            case kEntered:
                                c->OnTriggerEntered(*other);
                                break;
                            case kStayed:
                                c->OnTriggerStayed(*other);
                                break;
                            case kCollided: {
                                const Collision& seen = collisions[e.collision];
                                if (side == 0)
                                    c->OnCollision(seen);
                                else
                                    c->OnCollision(Mirror(seen, self, other));
                                break;
                            }
                        }
                        ++stats.notifications;
                        alive = valid(e.pair, a, b);
                    }
                }
                if (!alive) break;
            }
        }
    }
    dispatching = false;
}

void PhysicsWorldImpl::DropPairsOf(const ColliderState& s) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const TouchPair& p) {
                                   return p.keyA == s.sequence || p.keyB == s.sequence;
                               }),
                pairs.end());
}

}  // namespace gf
