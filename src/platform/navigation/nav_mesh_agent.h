// An agent walking the walkable mesh on the crowd: it plans to its destination, steers around
// other agents and obstacles, and writes its node's position (and rotation, if allowed) after
// every navigation step. Units: world units, seconds, degrees.
//
// Switched off, an agent leaves its node where it is; switched on, it snaps to the nearest
// walkable point. Moving the node by its transform teleports the agent the same way. An agent
// with no walkable point near it stays where it is, off the mesh, until moved onto it.
#pragma once

#include <limits>
#include <memory>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
struct AgentState;

class NavMeshAgent final : public Component {
    GF_TYPE(NavMeshAgent)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Top speed, units/s; 0 stands still.
    float speed = 3.5f;
    /// Units/s².
    float acceleration = 8.0f;
    /// Turning rate when updateRotation is on, degrees/s.
    float angularSpeed = 120.0f;
    /// Stops this far (along the path) short of the destination.
    float stoppingDistance = 0.0f;
    bool updateRotation = true;
    /// Height of the node above the walkable surface.
    float baseOffset = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    /// Stops moving while true; the destination is kept.
    bool isStopped = false;

    static void Describe(TypeBuilder<NavMeshAgent>& t);

    /// Plans a path to the walkable point nearest `target`. False (and the agent stays where
    /// it is) when no walkable point is near `target` or the input is not finite. A target on
    /// another island is approached as closely as the mesh allows.
    bool SetDestination(Vec3 target);
    Vec3 destination() const;
    /// Forgets the destination; the agent slows to a stop.
    void ResetPath();
    /// Places the agent at the walkable point nearest `position`; false when there is none.
    bool Warp(Vec3 position);

    /// Along the path to the destination; 0 with no destination; infinity while off the mesh.
    float remainingDistance() const;
    bool hasPath() const;
    bool isOnNavMesh() const;
    Vec3 velocity() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class NavigationWorld;
    friend struct NavigationImpl;
    std::unique_ptr<AgentState> state_;
};

}  // namespace gf
