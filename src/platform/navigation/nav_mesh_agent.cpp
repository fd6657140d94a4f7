/*
 * Ties a component to the crowd simulation through an AgentState shared with NavigationImpl.
 * Enabling registers the state and, once there is a crowd, tries to place it on the mesh;
 * disabling or destruction takes it out again. SetDestination only records the target and marks it
 * dirty, while the queries read the crowd's live agent. A crowdIndex below zero means there is no
 * such agent, so it is tested before each crowd lookup.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // NavigationImpl lists the state by raw pointer, so it has to leave the list before state_
    // frees it.
    if (state_ && state_->nav) state_->nav->Unregister(*this);
}

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed, {0, 1000});
    t.Field("acceleration", &NavMeshAgent::acceleration, {0, 1e5});
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed, {0, 1e5});
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance, {0, 1000});
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("radius", &NavMeshAgent::radius, {0, 100});
    t.Field("height", &NavMeshAgent::height, {0, 100});
    t.Field("isStopped", &NavMeshAgent::isStopped);
    t.State("destination", &NavMeshAgent::destination);
    t.State("remainingDistance", &NavMeshAgent::remainingDistance);
    t.State("hasPath", &NavMeshAgent::hasPath);
    t.State("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
    t.State("velocity", &NavMeshAgent::velocity);
    t.Op("SetDestination", &NavMeshAgent::SetDestination);
    t.Op("ResetPath", &NavMeshAgent::ResetPath);
    t.Op("Warp", &NavMeshAgent::Warp);
}

void NavMeshAgent::OnEnabled() {
    NavigationImpl& nav = *NavigationOf(engine()).impl_;
    nav.Register(*this);
    // The crowd works at surface height: a node at y 3 with baseOffset 1 is placed at y 2.
    if (nav.crowd) nav.PlaceAgent(*state_, node()->position() - Vec3(0, baseOffset, 0));
}

void NavMeshAgent::OnDisabled() {
    if (state_ && state_->nav) state_->nav->Unregister(*this);
}

void NavigationImpl::Register(NavMeshAgent& a) {
    // The state outlives a switch-off, and only the fields below are reset; the destination fields
    // are not touched here.
    if (!a.state_) a.state_ = std::make_unique<AgentState>();
    AgentState& s = *a.state_;
    if (s.registered) return;
    s.nav = this;
    s.owner = &a;
    s.registered = true;
    s.crowdIndex = -1;
    s.offMeshReported = false;
    s.lastWritten = a.node()->position() - Vec3(0, a.baseOffset, 0);
    s.listIndex = static_cast<uint32_t>(agents.size());
    agents.push_back(&s);
}

void NavigationImpl::Unregister(NavMeshAgent& a) {
    AgentState& s = *a.state_;
    if (!s.registered) return;
    RemoveFromCrowd(s);  // the node stays where it is
    s.registered = false;
    AgentState* last = agents.back();
    // The last entry fills the gap so removal needs no search: taking A from A, B, C leaves C, B,
    // with C's listIndex now 0.
    agents[s.listIndex] = last;
    last->listIndex = s.listIndex;
    agents.pop_back();
    s.listIndex = ~0u;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return false;
    // Up to here a refusal keeps the earlier destination; a target with no walkable point near it
    // drops it through ResetPath.
    if (!state_ || !state_->registered || !state_->nav || state_->crowdIndex < 0) return false;
    NavigationImpl& nav = *state_->nav;
    dtPolyRef ref = 0;
    Vec3 p;
    if (!nav.Nearest(target, Vec3(2.0f, std::max(nav.settings.agentHeight * 2.0f, 4.0f), 2.0f), ref,
                     p)) {
        ResetPath();
        return false;
    }
    // The caller's point is kept, not the walkable one found.
    state_->destination = target;
    state_->hasDestination = true;
    state_->destinationDirty = true;
    return true;
}

Vec3 NavMeshAgent::destination() const {
    return state_ && state_->hasDestination ? state_->destination
                                            : (node() ? node()->position() : Vec3(0.0f));
}

void NavMeshAgent::ResetPath() {
    if (!state_) return;
    state_->hasDestination = false;
    state_->destinationDirty = false;
    state_->arrived = false;
    if (state_->nav) state_->nav->Halt(*state_);
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!state_ || !state_->registered || !state_->nav) return false;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    // The position is taken as a surface point, without the baseOffset that OnEnabled subtracts.
    // An agent off the mesh may call this, as no crowdIndex is asked for.
    const bool placed = state_->nav->PlaceAgent(*state_, position);
    if (placed && state_->hasDestination) state_->destinationDirty = true;
    return placed;
}

float NavMeshAgent::remainingDistance() const {
    if (!state_ || !state_->registered || !state_->nav)
        return std::numeric_limits<float>::infinity();
    return state_->nav->Remaining(*state_);
}

bool NavMeshAgent::hasPath() const {
    if (!state_ || !state_->nav || state_->crowdIndex < 0 || !state_->hasDestination ||
        state_->arrived)
        return false;
    // False as well while the crowd is still working the path out.
    return state_->nav->crowd->getAgent(state_->crowdIndex)->targetState ==
           DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::isOnNavMesh() const {
    return state_ && state_->nav && state_->crowdIndex >= 0;
}

Vec3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh()) return Vec3(0.0f);
    return FromDt(state_->nav->crowd->getAgent(state_->crowdIndex)->vel);
}

GF_REGISTER(NavMeshAgent)

}  // namespace gf
