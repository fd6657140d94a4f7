// What the physics reports: contacts of a collision, and the hit of a ray or sphere cast.
// World units, y up; normals are unit length.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "platform/math/math.h"

namespace gf {

class Collider;
class Node;
class Rigidbody;

/// Every layer.
inline constexpr uint32_t kAllLayers = ~0u;
/// "Without distance limit" for casts.
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Include, Ignore };

struct ContactPoint {
    Vec3 point{0.0f};
    /// Points from the other collider toward the receiving one (the way out of the contact).
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// Negative while the two shapes overlap.
    float separation = 0.0f;
};

/// A contact that began this physics step, as seen by one of its two colliders. Valid only
/// during the OnCollision call; keep handles, not these pointers.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;    // the other collider
    Node* node = nullptr;            // the other collider's node
    Rigidbody* rigidbody = nullptr;  // the other's body, or nullptr for a static collider
    /// Velocity of the other body relative to this one, m/s.
    Vec3 relativeVelocity{0.0f};
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct RaycastHit {
    Collider* collider = nullptr;  // nullptr: nothing was hit
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// From the cast's origin along its direction; for a sphere cast, how far the sphere's
    /// centre travelled before touching.
    float distance = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
    Node* node() const;
};

}  // namespace gf
