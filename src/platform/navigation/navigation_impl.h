// Inside the navigation facility: Detour's mesh, query and crowd, and the records behind
// agents and obstacles. Included only by the facility's own sources.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/navigation/nav_crowd_mirror.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"

namespace gf {

struct NavigationImpl;

struct AgentState {
    NavigationImpl* nav = nullptr;
    NavMeshAgent* owner = nullptr;
    bool registered = false;
    int crowdIndex = -1;  // -1: off the mesh
    bool hasDestination = false;
    bool destinationDirty = false;
    bool arrived = false;
    float haltedAt = 0.0f;  // remaining distance when it began to brake
    Vec3 destination{0.0f};
    Vec3 lastWritten{0.0f};  // node position written after the last step
    bool offMeshReported = false;
    bool replan = false;  // its path ran over a rebuilt tile: plan it anew
    dtCrowdAgentParams built{};
    uint32_t listIndex = ~0u;
    // Known to stay put through a step at rest here, on this polygon (nav_crowd_rest.cpp).
    bool restKnown = false;
    Vec3 restAt{0.0f};
    dtPolyRef restPoly = 0;
};

struct ObstacleState {
    NavigationImpl* nav = nullptr;
    NavMeshObstacle* owner = nullptr;
    bool registered = false;
    int crowdIndex = -1;  // avoided as a still member of the crowd
    bool carved = false;  // cut into the current mesh
    bool wantsCarve = false;
    Vec3 carvedAt{0.0f};
    CarveArea area;  // the footprint cut (or to be cut) into the mesh
    Vec3 lastPosition{0.0f};
    float stillFor = 0.0f;
    uint32_t listIndex = ~0u;
};

/// A crowd member as the search for agents to spare sees it this step.
struct RestEntry {
    const dtCrowdAgent* ag = nullptr;
    float x = 0.0f, z = 0.0f;
    float radius = 0.0f;
    float reach = 0.0f;           // the nearest its edge may come to another's centre this step
    int index = -1;               // in the crowd
    AgentState* agent = nullptr;  // null for an obstacle
    bool held = false;            // certain not to move before the crowd's final move
    int cellX = 0, cellZ = 0;
    // The neighbours the step will push it away from, as the step itself finds them (crowd
    // indices); only those of the held are looked for.
    int nneis = -1;  // not looked for yet
    int neis[DT_CROWDAGENT_MAX_NEIGHBOURS] = {};
};

struct FreeNavMesh {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

/// The last answer of Nearest. A crowd chasing one point asks for the same point once per agent
/// each frame (every destination set, every target requested); the mesh's answer stays the same
/// until a tile of it changes.
struct NearestAnswer {
    bool known = false;
    bool found = false;
    Vec3 point{0.0f};
    Vec3 extents{0.0f};
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
};

struct NavigationImpl {
    explicit NavigationImpl(Engine& engine);
    ~NavigationImpl();

    Engine& engine;
    NavSettings settings;
    std::unique_ptr<dtNavMesh, FreeNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    dtQueryFilter filter;
    std::vector<AgentState*> agents;
    std::vector<ObstacleState*> obstacles;
    NavTileBuilder tiles;            // the scene's ground as of the last whole build
    std::vector<CarveArea> changed;  // carves come or gone since the last build
    NavigationStats stats;
    mutable NearestAnswer lastNearest;  // forgotten whenever the mesh or its tiles change
    /// Ours by the crowd's index (null for a free slot or an obstacle), one per slot of the crowd.
    std::vector<AgentState*> slots;
    /// Whether agents at rest are spared the crowd's step (off only to compare against).
    bool spareResting = true;
    std::vector<RestEntry> rest;
    CrowdGridMirror restGrid;  // each held member's neighbours, as the step will find them
    bool checkNeighbours = false;
    std::vector<int> foreseen;  // with the neighbours checked: each walker's, by crowd index
    std::vector<int> restOf;    // the rest entry of each crowd index, -1 for none
    std::vector<int> restHeads, restNext;  // the grid of the rest entries
    bool restTouchFirst = true;            // the last search found most of those at rest untouched
    int restSearchWait = 0;           // steps until the next search, after one found none to spare
    std::vector<int> spared;          // crowd indices marked not walking for this step
    std::vector<AgentState*> probed;  // stepped at rest, watched whether they stay put

    /// Builds the whole mesh from the scene.
    void Build();
    /// Builds again only the tiles under the carves that came or went.
    void RebuildChanged();
    void CarveChanged(const CarveArea& area) { changed.push_back(area); }
    /// Puts agents whose place or path lay on the rebuilt tiles back onto the mesh.
    void AfterTilesRebuilt();
    /// The carving obstacles' footprints, marking them carved (and off the crowd).
    std::vector<CarveArea> TakeCarves();
    void CountMesh();
    void Clear();
    void Update(float dt);

    /// A crowd on the current mesh with room for `capacity`, the old one's agents (if any) moved
    /// over at their indices with all their state.
    bool MakeCrowd(int capacity);
    /// Room for what the scene holds now, within settings.maxAgents.
    int FirstCrowdCapacity() const;
    /// Adds to the crowd, making it larger when full; -1 once it holds settings.maxAgents.
    int AddToCrowd(Vec3 position, const dtCrowdAgentParams& params);

    void Register(NavMeshAgent& a);
    void Unregister(NavMeshAgent& a);
    void Register(NavMeshObstacle& o);
    void Unregister(NavMeshObstacle& o);

    /// The walkable point nearest `p` within the box of half size `extents`.
    bool Nearest(Vec3 p, Vec3 extents, dtPolyRef& ref, Vec3& out) const;
    void ForgetNearest() { lastNearest.known = false; }
    bool PlaceAgent(AgentState& s, Vec3 surfacePoint);
    void RemoveFromCrowd(AgentState& s);
    void RequestTarget(AgentState& s);
    /// Brakes to a stop at the agent's acceleration.
    void Halt(AgentState& s);
    float Remaining(const AgentState& s) const;
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
    /// Whether ParamsOf would give other parameters than those the agent was given.
    static bool ParamsChanged(const NavMeshAgent& a, const dtCrowdAgentParams& built);
    void UpdateObstacle(ObstacleState& o, float dt);
    void WriteBack(AgentState& s, const dtCrowdAgent& ag, float dt);
    /// Whether the crowd may give the agent a desired velocity other than zero this step.
    static bool WantsToMove(const dtCrowdAgent& ag);
    /// Avoidance on for the agents that may want to move, off for the others.
    void SetAvoidance(AgentState& s);
    /// Marks the agents the coming step cannot move as not walking, for Detour to pass over.
    void SpareResting(float dt);
    /// Marks them walking again, with what the step would have done to them.
    void WakeSpared(float dt);
    /// With the neighbours checked: foresees every walker's before the step, and compares
    /// them with the step's after it.
    void ForeseeNeighbours();
    void CompareNeighbours();
    /// After the mesh changed: no agent is known to stay put any more.
    void ForgetRests();
};

inline const float* Ptr(const Vec3& v) {
    return &v.x;
}
inline Vec3 FromDt(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

}  // namespace gf
