// The crowd step: obstacles and agents are read from their nodes, the crowd advances by the
// fixed step, and agents write their nodes back.
#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

#include "platform/log/log.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/scene/node.h"

namespace gf {
namespace {

// How far off the mesh an agent (or a destination) is still put onto it: sideways, and up or
// down (a node lifted by a hop or a knock-back comes down onto the mesh).
constexpr float kPlacementReach = 2.0f;
constexpr float kPlacementReachUp = 4.0f;
constexpr float kArrival = 0.05f;
// An arrived agent sets off again once its destination is this much beyond its stop.
constexpr float kResumeMargin = 0.25f;
// A destination that moved less than this adjusts the path's end instead of planning anew;
// chasing a moving point would otherwise replan every agent every step.
constexpr float kRetargetDistance = 1.0f;

float Horizontal(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// The agent's own fields as the crowd takes them; the rest of its parameters follow from these.
struct Taken {
    float radius, height, maxAcceleration, maxSpeed;
    explicit Taken(const NavMeshAgent& a)
        : radius(std::max(a.radius, 0.01f)),
          height(std::max(a.height, 0.01f)),
          maxAcceleration(std::max(a.acceleration, 0.0f)),
          maxSpeed(a.isStopped ? 0.0f : std::max(a.speed, 0.0f)) {}
};

}  // namespace

dtCrowdAgentParams NavigationImpl::ParamsOf(const NavMeshAgent& a) const {
    const Taken t(a);
    dtCrowdAgentParams p{};
    p.radius = t.radius;
    p.height = t.height;
    p.maxAcceleration = t.maxAcceleration;
    p.maxSpeed = t.maxSpeed;
    // Steering weighs at most Detour's six nearest neighbours; in a packed fight they are all
    // within a few radii, and a wider range only makes every agent sift through most of the
    // crowd to find them.
    p.collisionQueryRange = p.radius * 6.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

bool NavigationImpl::ParamsChanged(const NavMeshAgent& a, const dtCrowdAgentParams& built) {
    const Taken t(a);
    return t.maxSpeed != built.maxSpeed || t.maxAcceleration != built.maxAcceleration ||
           t.radius != built.radius || t.height != built.height;
}

bool NavigationImpl::PlaceAgent(AgentState& s, Vec3 surfacePoint) {
    RemoveFromCrowd(s);
    NavMeshAgent& a = *s.owner;
    dtPolyRef ref = 0;
    Vec3 p;
    const Vec3 reach(kPlacementReach, std::max(settings.agentHeight * 2.0f, kPlacementReachUp),
                     kPlacementReach);
    if (!crowd || !Nearest(surfacePoint, reach, ref, p)) {
        if (!s.offMeshReported && crowd)
            log::Info("{}: NavMeshAgent is not near the walkable mesh; it stays where it is",
                      a.node()->Path());
        s.offMeshReported = true;
        return false;
    }
    s.built = ParamsOf(a);
    s.built.userData = &s;
    s.crowdIndex = AddToCrowd(p, s.built);
    if (s.crowdIndex < 0) {
        log::Error("{}: the crowd is full ({} agents); raise maxAgents in navigation.json",
                   a.node()->Path(), settings.maxAgents);
        return false;
    }
    slots[static_cast<size_t>(s.crowdIndex)] = &s;
    s.offMeshReported = false;
    s.lastWritten = p;
    a.node()->SetPosition(p + Vec3(0, a.baseOffset, 0));
    s.lastWritten = a.node()->position() - Vec3(0, a.baseOffset, 0);
    return true;
}

void NavigationImpl::RemoveFromCrowd(AgentState& s) {
    s.restKnown = false;
    if (s.crowdIndex >= 0 && crowd) {
        crowd->removeAgent(s.crowdIndex);
        slots[static_cast<size_t>(s.crowdIndex)] = nullptr;
    }
    s.crowdIndex = -1;
}

void NavigationImpl::Halt(AgentState& s) {
    // Detour's resetMoveTarget leaves the last desired velocity in place and the agent coasts
    // on; asking for zero velocity makes it brake.
    const float zero[3] = {0, 0, 0};
    if (crowd && s.crowdIndex >= 0) crowd->requestMoveVelocity(s.crowdIndex, zero);
}

void NavigationImpl::RequestTarget(AgentState& s) {
    s.destinationDirty = false;
    const bool wasHalted = s.arrived;
    const bool replan = s.replan;
    s.arrived = false;
    s.replan = false;
    if (s.crowdIndex < 0 || !crowd) return;
    dtPolyRef ref = 0;
    Vec3 p;
    const Vec3 reach(kPlacementReach, std::max(settings.agentHeight * 2.0f, kPlacementReachUp),
                     kPlacementReach);
    if (!Nearest(s.destination, reach, ref, p)) {
        Halt(s);
        s.hasDestination = false;
        return;
    }
    dtCrowdAgent* ag = crowd->getEditableAgent(s.crowdIndex);
    const Vec3 old = FromDt(ag->targetPos);
    const bool sameEnd = ag->targetState == DT_CROWDAGENT_TARGET_VALID && !wasHalted && !replan;
    // A chaser's destination is set every frame and mostly has not moved: its corridor ends
    // there already.
    if (sameEnd && p == old && FromDt(ag->corridor.getTarget()) == old) return;
    if (sameEnd && glm::length(p - old) < kRetargetDistance &&
        ag->corridor.moveTargetPosition(Ptr(p), query.get(), &filter)) {
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        ag->targetRef = ag->corridor.getLastPoly();
        return;
    }
    crowd->requestMoveTarget(s.crowdIndex, ref, Ptr(p));
}

float NavigationImpl::Remaining(const AgentState& s) const {
    if (!s.hasDestination) return 0.0f;
    if (s.crowdIndex < 0 || !crowd) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
    const Vec3 pos = FromDt(ag->npos);
    if (s.arrived || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::length(FromDt(ag->targetState == DT_CROWDAGENT_TARGET_VALID
                                      ? ag->targetPos
                                      : Ptr(s.destination)) -
                           pos);
    float d = 0.0f;
    Vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = FromDt(&ag->cornerVerts[i * 3]);
        d += glm::length(c - prev);
        prev = c;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::length(FromDt(ag->targetPos) - prev);
    return d;
}

void NavigationImpl::UpdateObstacle(ObstacleState& o, float dt) {
    const NavMeshObstacle& ob = *o.owner;
    const Vec3 pos = ob.node()->TransformPoint(ob.center);
    const bool moving = glm::length(pos - o.lastPosition) > 1e-4f;
    o.lastPosition = pos;
    o.stillFor = moving ? 0.0f : o.stillFor + dt;
    if (ob.carving) {
        const bool farFromCarve = glm::length(pos - o.carvedAt) > ob.carvingMoveThreshold;
        const bool settled = !ob.carveOnlyStationary || o.stillFor >= ob.carvingTimeToStationary;
        if (o.carved && farFromCarve) {  // the hole is in the wrong place now
            o.wantsCarve = false;
            CarveChanged(o.area);
        } else if (!o.carved && settled && !o.wantsCarve) {
            std::vector<Vec3> corners;
            ob.Corners(corners);
            o.area = FootprintOf(corners);
            o.wantsCarve = true;
            o.carvedAt = pos;
            CarveChanged(o.area);
        }
    } else if (o.carved || o.wantsCarve) {
        o.wantsCarve = false;
        CarveChanged(o.area);
    }
    if (o.carved || o.wantsCarve || !crowd) return;
    // Not carved: a still, heavy member of the crowd that the others steer around.
    dtPolyRef ref = 0;
    Vec3 p;
    if (!Nearest(pos, Vec3(kPlacementReach, settings.agentHeight, kPlacementReach), ref, p)) {
        if (o.crowdIndex >= 0) crowd->removeAgent(o.crowdIndex);
        o.crowdIndex = -1;
        return;
    }
    if (o.crowdIndex < 0) {
        dtCrowdAgentParams params{};
        params.radius = ob.FootprintRadius();
        params.height = std::max(ob.size.y, 0.1f);
        params.collisionQueryRange = params.radius * 4.0f;
        params.pathOptimizationRange = params.radius * 4.0f;
        o.crowdIndex = AddToCrowd(p, params);
        if (o.crowdIndex < 0) return;
    }
    dtCrowdAgent* ag = crowd->getEditableAgent(o.crowdIndex);
    dtVcopy(ag->npos, Ptr(p));
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->corridor.reset(ref, Ptr(p));
}

void NavigationImpl::Update(float dt) {
    for (ObstacleState* o : obstacles) UpdateObstacle(*o, dt);
    // A step that changes the mesh may move any agent onto it anew: none is spared then.
    const bool meshChanged = !changed.empty();
    if (meshChanged) RebuildChanged();
    if (!crowd) return;
    for (AgentState* s : agents) {
        NavMeshAgent& a = *s->owner;
        const Vec3 surface = a.node()->position() - Vec3(0, a.baseOffset, 0);
        if (s->crowdIndex < 0 || glm::length(surface - s->lastWritten) > 1e-4f) {
            // Moved by its transform (or not on the mesh yet): put it where the node is.
            if (s->crowdIndex < 0 && glm::length(surface - s->lastWritten) <= 1e-4f &&
                s->offMeshReported)
                continue;
            s->lastWritten = surface;
            if (!PlaceAgent(*s, surface)) continue;
            if (s->hasDestination) s->destinationDirty = true;
        }
        if (ParamsChanged(a, s->built)) {
            s->built = ParamsOf(a);
            s->built.userData = s;
            s->restKnown = false;
            crowd->updateAgentParameters(s->crowdIndex, &s->built);
        }
        if (s->destinationDirty) {
            // A halted agent whose destination only shuffles about within its stop stays put.
            const Vec3 here = FromDt(crowd->getAgent(s->crowdIndex)->npos);
            const float stop = std::max(a.stoppingDistance, kArrival);
            if (s->arrived && glm::length(s->destination - here) <= stop + kResumeMargin)
                s->destinationDirty = false;
            else
                RequestTarget(*s);
        }
        if (s->hasDestination) {
            // With a stopping distance the agent lets go of its target early enough to brake
            // to a halt there; without one the crowd's own slowing at the path's end does it.
            const float remaining = Remaining(*s);
            const float stop = std::max(a.stoppingDistance, kArrival);
            const Vec3 v = FromDt(crowd->getAgent(s->crowdIndex)->vel);
            const float braking = a.stoppingDistance > kArrival
                                      ? glm::dot(v, v) / (2.0f * std::max(a.acceleration, 0.01f))
                                      : 0.0f;
            if (!s->arrived && remaining <= stop + braking) {
                Halt(*s);
                s->arrived = true;
                s->haltedAt = remaining;
            } else if (s->arrived && remaining > stop + kResumeMargin &&
                       (glm::length(v) < 0.1f || remaining > s->haltedAt + kResumeMargin)) {
                // Sets off again once the destination has moved on (not while still braking).
                RequestTarget(*s);
            }
        }
        if (s->crowdIndex >= 0) SetAvoidance(*s);  // its target for this step is settled
    }
    if (meshChanged)
        stats.sparedLastStep = 0;
    else
        SpareResting(dt);
    if (checkNeighbours) ForeseeNeighbours();
    crowd->update(dt, nullptr);
    if (checkNeighbours) CompareNeighbours();
    WakeSpared(dt);
    // In the crowd's own order: its agents lie in one array, walked front to back, where the
    // list of ours jumps about it as enemies come and go. Our table of its slots is walked rather
    // than the slots themselves, a pointer each instead of Detour's record of over 600 bytes.
    for (size_t i = 0; i < slots.size(); ++i)
        if (AgentState* s = slots[i]) WriteBack(*s, *crowd->getAgent(static_cast<int>(i)), dt);
}

bool NavigationImpl::WantsToMove(const dtCrowdAgent& ag) {
    switch (ag.targetState) {
        case DT_CROWDAGENT_TARGET_NONE:  // Detour leaves its desired velocity at zero
            return false;
        case DT_CROWDAGENT_TARGET_VELOCITY:
            return ag.targetPos[0] != 0.0f || ag.targetPos[1] != 0.0f || ag.targetPos[2] != 0.0f;
        default:  // on a path the desired velocity, separation included, is held to the speed
            return ag.params.maxSpeed > 0.0f;
    }
}

void NavigationImpl::SetAvoidance(AgentState& s) {
    // Avoidance samples velocities around the desired one, each sample scaled by the desired
    // direction: with no desired velocity every sample is zero and so is the answer, which is
    // also what the crowd gives an agent that does not avoid. Most of a packed fight stands
    // (idle beyond its detection range, striking, halted) and would otherwise weigh a dozen
    // identical samples against its neighbours every step.
    dtCrowdAgent* ag = crowd->getEditableAgent(s.crowdIndex);
    ag->params.updateFlags =
        WantsToMove(*ag) ? s.built.updateFlags : s.built.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE;
}

void NavigationImpl::WriteBack(AgentState& s, const dtCrowdAgent& ag, float dt) {
    NavMeshAgent& a = *s.owner;
    const Vec3 p = FromDt(ag.npos);
    Node& node = *a.node();
    const Vec3 v = FromDt(ag.vel);
    const bool turns = a.updateRotation && Horizontal(v) >= 0.05f;
    // Read before the node is written, while its world pose is still the one worked out last
    // frame; reading after would work it out once more, only to be marked stale again.
    const Quat now = turns ? node.rotation() : Quat();
    // Most of a packed crowd does not move in a step; the node is left alone then, rather than
    // marking its whole branch for new world poses that come out the same.
    const Vec3 at = p + Vec3(0, a.baseOffset, 0);
    const Vec3 was = node.position();
    if (at != was) {
        node.SetPosition(at);
        s.lastWritten = p;
    } else {
        s.lastWritten = was - Vec3(0, a.baseOffset, 0);
    }
    if (!turns) return;
    const Quat goal = glm::quatLookAtLH(glm::normalize(Vec3(v.x, 0, v.z)), Vec3(0, 1, 0));
    const float angle =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(now, goal)))));
    const float step = std::max(a.angularSpeed, 0.0f) * dt;
    node.SetRotation(angle <= step || angle < 1e-3f ? goal : glm::slerp(now, goal, step / angle));
}

}  // namespace gf
