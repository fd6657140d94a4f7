// The navigation facility: the walkable mesh (Recast), nearest-point queries (Detour), and the
// crowd (DetourCrowd) that moves NavMeshAgents around NavMeshObstacles.
//
// The mesh is built when a scene has loaded, and on Rebuild(), from the triangles of the
// colliders on the "Ground" layer; colliders on "Env/Blocker" and carving obstacles are cut
// out, widened by the agent radius. The mesh is a grid of tiles: a carving obstacle that comes
// or goes rebuilds only the tiles it reaches into, and agents whose place or path lay on them
// are put back onto the mesh and plan again. Agent radius and height, the build's resolution
// and the tile size come from content/navigation.json. The crowd advances once per physics
// step, after the physics.
#pragma once

#include <vector>

#include <memory>

#include "platform/engine/frame_system.h"
#include "platform/math/math.h"
#include "platform/navigation/nav_settings.h"

namespace gf {

class Engine;
struct NavigationImpl;

struct NavMeshHit {
    Vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

struct NavigationStats {
    int polygons = 0;
    int agents = 0;          // on the crowd
    int obstacles = 0;       // avoided (non-carving, or not carved yet)
    int crowdCapacity = 0;   // slots the crowd has now (it grows when full)
    int carves = 0;          // footprints cut into the mesh
    int builds = 0;          // since start, whole or of some tiles
    int tiles = 0;           // of the mesh, with walkable polygons
    int tilesLastBuild = 0;  // built by the last build
    int sparedLastStep = 0;  // agents at rest the crowd's last step had no work for
    // With the neighbours checked: agents whose neighbours were foreseen, and of those, the
    // ones the crowd's step gave other neighbours (both counted over every step since).
    int neighboursForeseen = 0;
    int neighboursMisforeseen = 0;
    double lastBuildSeconds = 0.0;
};

class NavigationWorld final : public FrameSystem {
public:
    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;

    const char* name() const override { return "navigation"; }
    void PhysicsStep(Engine& engine, float fixedDeltaTime) override;
    FramePhase stepPhase() const override { return FramePhase::Navigation; }
    void SceneUnloading(Engine& engine) override;
    void SceneLoaded(Engine& engine) override;

    /// Builds the mesh from the scene now; agents are placed on the new mesh.
    void Rebuild();
    bool hasMesh() const;

    /// The walkable point nearest `source` within `maxDistance`; false (hit.hit false) when
    /// there is none, the mesh is empty, or the input is not finite or maxDistance <= 0.
    bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) const;

    /// Whether a walkable path joins the walkable points nearest `from` and `to` (each within
    /// `maxDistance`, as SamplePosition finds them); false when either has none that near.
    /// Searches the whole mesh, however large: for checks, not for every frame.
    bool IsReachable(Vec3 from, Vec3 to, float maxDistance) const;

    /// The corners of the shortest walkable way from the walkable point nearest `from` toward
    /// the one nearest `to` (each within `maxDistance`), both ends included, into `corners`.
    /// A way the search cannot finish (the goal cut off, or too far for its node budget) ends
    /// at the walkable point that came closest. False, with `corners` empty, when either end
    /// has no walkable point that near. For a walker's plan, not for every frame.
    bool FindPath(Vec3 from, Vec3 to, float maxDistance, std::vector<Vec3>& corners) const;

    const NavSettings& settings() const;
    /// The walkable mesh's polygon edges as pairs of world points (for debug drawing).
    void CollectEdges(std::vector<Vec3>& segments) const;
    NavigationStats stats() const;
    /// The x and z size of a tile of the mesh (a carve rebuilds the tiles it reaches into);
    /// the grid of tiles starts at the lowest x and z of the ground. Zero without a mesh.
    Vec2 tileSize() const;
    /// Whether the crowd's step passes over agents it cannot move (on by default). The crowd
    /// moves the same either way; off, it only does the work for them, to compare against.
    void SetRestingSpared(bool on);
    /// Whether each step checks, for every agent it walks, that the neighbours foreseen for it
    /// (as the search for agents to spare foresees them) are the ones the step gives it: a
    /// check for tests (off by default), counted in stats().
    void SetNeighboursChecked(bool on);

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    std::unique_ptr<NavigationImpl> impl_;
};

NavigationWorld& NavigationOf(Engine& engine);

}  // namespace gf
