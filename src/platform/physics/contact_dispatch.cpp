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

void PhysicsWorldImpl::Collect() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Compound children come with part -1 and their index; other parts are triangles.
            ColliderState* s0 = ColliderOf(m->getBody0(), pt.m_partId0 == -1 ? pt.m_index0 : -1);
            ColliderState* s1 = ColliderOf(m->getBody1(), pt.m_partId1 == -1 ? pt.m_index1 : -1);
            if (!s0 || !s1 || s0 == s1 || !s0->inWorld || !s1->inWorld) continue;
            const bool trigger = s0->trigger || s1->trigger;
            if (trigger && pt.getDistance() > kTriggerTouch) continue;
            if (!trigger && !DynamicBody(*s0) && !DynamicBody(*s1)) continue;
            const bool swap = s1->sequence < s0->sequence;
            ColliderState* a = swap ? s1 : s0;
            ColliderState* b = swap ? s0 : s1;
            TouchPair p;
            p.keyA = a->sequence;
            p.keyB = b->sequence;
            p.a = a->owner;
            p.b = b->owner;
            p.genA = a->generation;
            p.genB = b->generation;
            p.trigger = trigger;
            if (!trigger) {
                Collision& c = p.contact;
                c.thisCollider = a->owner;
                c.collider = b->owner;
                c.node = b->owner->node();
                c.rigidbody = b->owner->attachedRigidbody();
                c.relativeVelocity = BodyVelocity(*b) - BodyVelocity(*a);
                ContactPoint& cp = c.contacts[0];
                cp.point = ToVec3(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                // Bullet's normal points from body 1 toward body 0.
                cp.normal = ToVec3(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
                cp.separation = pt.getDistance();
                c.contactCount = 1;
            }
            current.push_back(p);
        }
    }
    std::sort(current.begin(), current.end());
    // One entry per pair, its contact points gathered.
    auto out = current.begin();
    for (auto it = current.begin(); it != current.end(); ++it) {
        if (out != current.begin() && (out - 1)->SamePair(*it)) {
            Collision& c = (out - 1)->contact;
            if (!it->trigger && c.contactCount < Collision::kMaxContacts)
                c.contacts[static_cast<size_t>(c.contactCount++)] = it->contact.contacts[0];
            continue;
        }
        *out++ = *it;
    }
    current.erase(out, current.end());
}

void PhysicsWorldImpl::Dispatch() {
    events.clear();
    // Merge the sorted lists of the last step and this one.
    size_t i = 0, j = 0;
    auto push = [&](const TouchPair& p, EventKind kind) {
        events.push_back(p);
        events.back().event = kind;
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
    // By kind, then by pair: the merge above already ordered each kind, and a plain sort on
    // the whole key needs no scratch memory (stable_sort would allocate).
    std::sort(events.begin(), events.end(), [](const TouchPair& x, const TouchPair& y) {
        return x.event != y.event ? x.event < y.event : x < y;
    });

    dispatching = true;
    for (const TouchPair& e : events) {
        const auto kind = static_cast<EventKind>(e.event);
        Collider* a = nullptr;
        Collider* b = nullptr;
        if (!Valid(e, a, b)) continue;
        // Each side hears on the collider's node and, if different, on its body's node.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            Node* nodes[2] = {self->node(), nullptr};
            if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->node() != self->node())
                nodes[1] = rb->node();
            Collision seen;
            if (kind == kCollided) seen = side == 0 ? e.contact : Mirror(e.contact, self, other);
            bool alive = true;
            for (Node* node : nodes) {
                if (!node) continue;
                for (size_t k = 0; alive && k < node->components().size(); ++k) {
                    Component* c = node->components()[k].get();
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
                        case kCollided:
                            c->OnCollision(seen);
                            break;
                    }
                    ++stats.notifications;
                    alive = Valid(e, a, b);
                }
            }
            if (!alive) break;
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
