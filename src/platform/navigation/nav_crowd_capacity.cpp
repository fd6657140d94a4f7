// The crowd's capacity follows the scene: Detour walks every slot it was made with in each
// step, a few times over, so a crowd made for a thousand holding a dozen pays for the thousand.
// It starts with room for what the scene holds and, when full, is made anew twice as large with
// every agent moved over at its index, so that it steers on exactly as it would have.
#include <algorithm>
#include <bit>
#include <cstring>

#include <DetourCommon.h>

#include "platform/navigation/navigation_impl.h"

namespace gf {
namespace {

constexpr int kFewestSlots = 32;

// Everything Detour keeps of an agent between steps. The slot's own corridor keeps its own
// buffer of polygons; the path is copied into it. No agent is ever on an off-mesh link (the
// mesh has none), so the crowd's animations of those need no moving.
void MoveAgent(const dtCrowdAgent& from, dtCrowdAgent& to) {
    to.active = true;
    to.state = from.state;
    to.partial = from.partial;
    to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
    if (from.corridor.getPathCount() > 0)
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(),
                                from.corridor.getPathCount());
    // Detour declares its copy away, but its members are arrays of numbers that its constructor
    // and destructor only zero: a byte copy is the copy it would have written. Recomputing them
    // instead would gather the walls around the agent's current place, not where they were.
    // NOLINTNEXTLINE(bugprone-undefined-memory-manipulation)
    std::memcpy(static_cast<void*>(&to.boundary), &from.boundary, sizeof(dtLocalBoundary));
    to.topologyOptTime = from.topologyOptTime;
    std::copy(std::begin(from.neis), std::end(from.neis), std::begin(to.neis));
    to.nneis = from.nneis;
    to.desiredSpeed = from.desiredSpeed;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.disp, from.disp);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    dtVcopy(to.vel, from.vel);
    to.params = from.params;
    std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
    std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
    std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
    to.ncorners = from.ncorners;
    to.targetState = from.targetState;
    to.targetRef = from.targetRef;
    dtVcopy(to.targetPos, from.targetPos);
    to.targetPathqRef = from.targetPathqRef;
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
    // A long search under way belongs to the old crowd's path queue: the request goes to the new
    // one's queue again, the same request (the corridor's end to the target), a step or so later.
    if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        to.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
        to.targetPathqRef = DT_PATHQ_INVALID;
    }
}

}  // namespace

int NavigationImpl::FirstCrowdCapacity() const {
    const size_t wanted = std::max<size_t>(agents.size() + obstacles.size(), kFewestSlots);
    return static_cast<int>(std::min<size_t>(std::bit_ceil(wanted), settings.maxAgents));
}

bool NavigationImpl::MakeCrowd(int capacity) {
    std::unique_ptr<dtCrowd, FreeCrowd> made(dtAllocCrowd());
    if (!made || !made->init(capacity, std::max(settings.agentRadius * 4.0f, 2.0f), mesh.get()))
        return false;
    if (crowd) {
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
            made->setObstacleAvoidanceParams(i, crowd->getObstacleAvoidanceParams(i));
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            *made->getEditableFilter(i) = *crowd->getFilter(i);
        for (int i = 0; i < crowd->getAgentCount(); ++i)
            if (const dtCrowdAgent* ag = crowd->getAgent(i); ag->active)
                MoveAgent(*ag, *made->getEditableAgent(i));
    } else {
        dtObstacleAvoidanceParams p = *made->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        // One refinement of the sampled velocities (Detour's low quality): a second doubled the
        // cost of every agent in a crowd and steered no better among packed neighbours.
        p.adaptiveDepth = 1;
        made->setObstacleAvoidanceParams(0, &p);
    }
    crowd = std::move(made);
    slots.resize(static_cast<size_t>(capacity), nullptr);
    // The search for agents to spare holds at most one entry per slot: room for them all now,
    // so that no step allocates.
    const auto room = static_cast<size_t>(capacity);
    rest.reserve(room);
    restNext.reserve(room);
    restHeads.reserve(std::bit_ceil(room * 2));
    restOf.assign(room, -1);
    restGrid.Reserve(capacity);
    foreseen.assign(room * (DT_CROWDAGENT_MAX_NEIGHBOURS + 1), 0);
    spared.reserve(room);
    probed.reserve(room);
    stats.crowdCapacity = capacity;
    return true;
}

int NavigationImpl::AddToCrowd(Vec3 position, const dtCrowdAgentParams& params) {
    if (!crowd) return -1;
    int index = crowd->addAgent(Ptr(position), &params);
    const int capacity = crowd->getAgentCount();
    if (index < 0 && capacity < settings.maxAgents &&
        MakeCrowd(std::min(capacity * 2, settings.maxAgents)))
        index = crowd->addAgent(Ptr(position), &params);
    return index;
}

}  // namespace gf
