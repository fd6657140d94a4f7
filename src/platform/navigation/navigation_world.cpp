/*
 * Keeps the walkable mesh of the loaded scene with its query and crowd, and answers position and
 * route questions on it. Loading a scene builds everything afresh; later, carves that come or go
 * queue their areas, and a rebuild replaces the tiles under them and then repairs agents and
 * obstacles whose polygons vanished. Unloading drops the mesh but not the records of agents and
 * obstacles, which register themselves. The last nearest-point answer is cached, so it has to be
 * forgotten whenever tiles change.
 */
#include "platform/navigation/navigation_world.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

constexpr const char* kSettingsFile = "navigation.json";
// Search nodes of the shared query. A route search that uses them up ends in a partial path, which
// is why IsReachable makes a larger query of its own.
constexpr int kQueryNodes = 2048;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavigationImpl::NavigationImpl(Engine& e) : engine(e) {
    nlohmann::json j;
    std::string error;
    // A file with some bad fields is still used: those are logged and keep their defaults, the
    // others apply.
    if (e.resources().ReadJson(kSettingsFile, j, error)) {
        std::vector<std::string> errors;
        settings.Load(j, kSettingsFile, errors);
        for (const auto& line : errors) log::Error(line);
    }
    // A project without the file builds with the defaults; that is not an error.
    filter.setIncludeFlags(0xffff);
    // With nothing excluded, Detour's filter passes a polygon that has at least one flag set and
    // refuses one that has none.
    filter.setExcludeFlags(0);
    agents.reserve(64);
    obstacles.reserve(16);
}

// The records can outlive this object, so they are cut loose here; a component destroyed later
// sees the null pointer and skips unregistering.
NavigationImpl::~NavigationImpl() {
    for (AgentState* s : agents) {
        s->nav = nullptr;
        s->registered = false;
        s->crowdIndex = -1;
    }
    for (ObstacleState* o : obstacles) {
        o->nav = nullptr;
        o->registered = false;
        o->crowdIndex = -1;
    }
}

void NavigationImpl::Clear() {
    // The indices name slots of the crowd about to be freed. wantsCarve is left alone, so that the
    // next build cuts the same obstacles again.
    for (AgentState* s : agents) s->crowdIndex = -1;
    for (ObstacleState* o : obstacles) {
        o->crowdIndex = -1;
        o->carved = false;
    }
    // The crowd and the query point into the mesh, so they go before it.
    crowd.reset();
    slots.clear();
    stats.crowdCapacity = 0;
    query.reset();
    mesh.reset();
    ForgetNearest();
    ForgetRests();
    changed.clear();
    stats.polygons = 0;
    stats.tiles = 0;
    stats.carves = 0;
}

// Returns every wanted carve, not only the changed ones, because a tile is rebuilt from its
// uncarved ground and needs all the carves over it. An obstacle that no longer wants to carve
// loses its mark here and is missing from the result, which is how its hole closes.
std::vector<CarveArea> NavigationImpl::TakeCarves() {
    std::vector<CarveArea> carves;
    stats.carves = 0;
    for (ObstacleState* o : obstacles) {
        o->carved = o->wantsCarve;
        if (!o->carved) continue;
        // Cut into the mesh, it no longer needs steering round as a member of the crowd.
        if (o->crowdIndex >= 0 && crowd) crowd->removeAgent(o->crowdIndex);
        o->crowdIndex = -1;
        carves.push_back(o->area);
        ++stats.carves;
    }
    return carves;
}

void NavigationImpl::CountMesh() {
    stats.polygons = 0;
    stats.tiles = 0;
    const dtNavMesh* m = mesh.get();
    // getMaxTiles counts slots, not tiles; a slot without a header is empty. Without a mesh both
    // counts stay zero.
    for (int t = 0; m && t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        if (!tile || !tile->header) continue;
        stats.polygons += tile->header->polyCount;
        ++stats.tiles;
    }
}

// Starts from nothing and reads the scene again, so changed ground is picked up as well as carves.
// Pending carve changes are dropped by Clear, since a whole build covers them.
void NavigationImpl::Build() {
    const auto start = std::chrono::steady_clock::now();
    Clear();
    NavGeometry geometry;
    GatherNavGeometry(engine.scene(), engine.layers(), geometry);
    // The footprints are taken anew from where the obstacles stand now, and before TakeCarves,
    // which copies the stored areas.
    for (ObstacleState* o : obstacles) {
        if (!o->wantsCarve) continue;
        std::vector<Vec3> corners;
        o->owner->Corners(corners);
        o->area = FootprintOf(corners);
    }
    const std::vector<CarveArea> carves = TakeCarves();
    ++stats.builds;
    stats.tilesLastBuild = 0;
    if (geometry.groundColliders == 0) {
        log::Info("navigation: the scene has no \"Ground\" colliders; the walkable mesh is empty");
    } else {
        std::string why;
        // The builder takes over the geometry and keeps it, so that RebuildChanged can build
        // single tiles later without going back to the scene.
        if (tiles.Prepare(std::move(geometry), settings, why)) mesh.reset(tiles.CreateMesh(why));
        int polygons = 0;
        if (mesh) {
            std::vector<NavTile> all;
            for (int z = 0; z < tiles.tilesZ(); ++z)
                for (int x = 0; x < tiles.tilesX(); ++x) all.push_back(NavTile{x, z});
            polygons = tiles.BuildTiles(all, carves, *mesh, why);
            ForgetNearest();
            stats.tilesLastBuild = static_cast<int>(all.size());
            // One failed tile gives up the whole mesh here, whereas RebuildChanged keeps the mesh
            // without that tile.
            if (polygons < 0) mesh.reset();
        }
        // No tile failed, yet nothing is walkable, so the reason has to be written here.
        if (mesh && polygons == 0) {
            why = "the ground leaves no walkable area for an agent of radius " +
                  std::to_string(settings.agentRadius);
            mesh.reset();
        }
        if (!mesh) log::Error("navigation: the walkable mesh is empty: {}", why);
    }
    if (mesh) {
        query.reset(dtAllocNavMeshQuery());
        query->init(mesh.get(), kQueryNodes);
        MakeCrowd(FirstCrowdCapacity());
        CountMesh();
        // Everything standing in the scene goes onto the new mesh where it stands.
        for (AgentState* s : agents) {
            const NavMeshAgent& a = *s->owner;
            // The node sits baseOffset above the surface, so the offset comes off before looking
            // for the ground. The agent's route went with the old crowd; marking the destination
            // dirty has it requested again.
            if (PlaceAgent(*s, a.node()->position() - Vec3(0, a.baseOffset, 0)) &&
                s->hasDestination) {
                s->destinationDirty = true;
                s->arrived = false;
            }
        }
    }
    stats.lastBuildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void NavigationImpl::RebuildChanged() {
    if (!mesh) {  // nothing to patch: the first build, or a scene without ground
        Build();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<NavTile> rebuilt;
    // The tiles gather in one sorted list without repeats, so two carves over the same tile
    // rebuild it once.
    for (const CarveArea& area : changed) tiles.TilesTouching(area, rebuilt);
    changed.clear();
    const std::vector<CarveArea> carves = TakeCarves();
    std::string why;
    if (tiles.BuildTiles(rebuilt, carves, *mesh, why) < 0)
        log::Error("navigation: a rebuilt tile of the walkable mesh is left out: {}", why);
    // Both must come before AfterTilesRebuilt: it calls Nearest, and a cached answer could still
    // name a polygon that was just replaced.
    ForgetNearest();
    ForgetRests();
    ++stats.builds;
    stats.tilesLastBuild = static_cast<int>(rebuilt.size());
    CountMesh();
    AfterTilesRebuilt();
    stats.lastBuildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Agents fall into three cases: those whose own polygon is gone are placed again, those whose
// route is in doubt only plan anew, and the others walk on undisturbed. Obstacles in the crowd
// have no route, so only their footing is mended.
void NavigationImpl::AfterTilesRebuilt() {
    // A rebuilt tile's polygons are new ones: the references into the old ones no longer
    // resolve, and that is how the agents that stood or planned on them are found.
    auto valid = [&](dtPolyRef r) { return mesh->isValidPolyRef(r); };
    for (AgentState* s : agents) {
        if (s->crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(s->crowdIndex);
        const dtPolyRef* path = ag->corridor.getPath();
        const int count = ag->corridor.getPathCount();
        // The first polygon of the corridor is the one the agent stands on. Without it the rest of
        // the path is of no use, so the agent is placed again and the checks below are skipped.
        if (count == 0 || !valid(path[0])) {
            const NavMeshAgent& a = *s->owner;
            if (PlaceAgent(*s, a.node()->position() - Vec3(0, a.baseOffset, 0)) &&
                s->hasDestination) {
                s->destinationDirty = true;
                s->replan = true;
            }
            continue;
        }
        if (!s->hasDestination) continue;
        // Any target state but VALID counts as stale too, such as a request still being worked on,
        // since its search may have crossed the old tiles.
        bool stale = ag->targetState != DT_CROWDAGENT_TARGET_VALID || !valid(ag->targetRef) ||
                     // a path that stopped short of its target may now get further
                     ag->corridor.getLastPoly() != ag->targetRef;
        // The target may be intact while a tile in the middle of the route was replaced, so each
        // polygon on the way is checked until one fails.
        for (int i = 0; i < count && !stale; ++i) stale = !valid(path[i]);
        if (stale) {
            s->destinationDirty = true;
            s->replan = true;
        }
    }
    for (ObstacleState* o : obstacles) {
        if (o->crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(o->crowdIndex);
        if (valid(ag->corridor.getFirstPoly())) continue;
        dtPolyRef ref = 0;
        Vec3 p;
        // The search reaches 2 units to each side and an agent's height up and down. An obstacle
        // with no ground that near leaves the crowd.
        if (Nearest(FromDt(ag->npos), Vec3(2.0f, settings.agentHeight, 2.0f), ref, p)) {
            dtVcopy(ag->npos, Ptr(p));
            ag->corridor.reset(ref, Ptr(p));
        } else {
            crowd->removeAgent(o->crowdIndex);
            o->crowdIndex = -1;
        }
    }
}

// Answers from the cache when point and extents equal the last ones exactly. A search that found
// nothing is remembered too, so repeating it costs nothing. On failure `ref` is 0 and `out` is
// untouched.
bool NavigationImpl::Nearest(Vec3 p, Vec3 extents, dtPolyRef& ref, Vec3& out) const {
    ref = 0;
    if (!query || !Finite(p)) return false;
    NearestAnswer& last = lastNearest;
    if (!last.known || last.point != p || last.extents != extents) {
        float nearest[3] = {0.0f, 0.0f, 0.0f};
        // Detour reports success even when no polygon lies in the box, so the reference has to be
        // tested as well.
        last.found = dtStatusSucceed(query->findNearestPoly(Ptr(p), Ptr(extents), &filter,
                                                            &last.ref, nearest)) &&
                     last.ref != 0;
        last.nearest = FromDt(nearest);
        last.point = p;
        last.extents = extents;
        last.known = true;
    }
    if (!last.found) return false;
    ref = last.ref;
    out = last.nearest;
    return true;
}

// --- the system ----------------------------------------------------------------------------------

NavigationWorld::NavigationWorld(Engine& engine)
    : impl_(std::make_unique<NavigationImpl>(engine)) {}
NavigationWorld::~NavigationWorld() = default;

NavigationWorld& NavigationOf(Engine& engine) {
    NavigationWorld* n = engine.GetSystem<NavigationWorld>();
    assert(n && "the navigation system is registered with every engine");
    return *n;
}

void NavigationWorld::PhysicsStep(Engine&, float dt) {
    impl_->Update(dt);
}
void NavigationWorld::SceneUnloading(Engine&) {
    impl_->Clear();
}
void NavigationWorld::SceneLoaded(Engine&) {
    impl_->Build();
}
void NavigationWorld::Rebuild() {
    impl_->Build();
}
// Fills `segments` with pairs of points, two for each edge: a four-sided polygon adds eight. An
// edge shared by two polygons is added once for each.
void NavigationWorld::CollectEdges(std::vector<Vec3>& segments) const {
    segments.clear();
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored among the polygons but have no outline to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                // The modulo joins the last vertex back to the first and so closes the outline.
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                segments.emplace_back(a[0], a[1], a[2]);
                segments.emplace_back(b[0], b[1], b[2]);
            }
        }
    }
}

Vec2 NavigationWorld::tileSize() const {
    // The builder keeps its grid after the mesh is cleared, so the mesh decides whether the size
    // still means anything.
    if (!impl_->mesh) return Vec2(0.0f);
    return Vec2(impl_->tiles.tileSizeX(), impl_->tiles.tileSizeZ());
}

void NavigationWorld::SetRestingSpared(bool on) {
    impl_->spareResting = on;
}

void NavigationWorld::SetNeighboursChecked(bool on) {
    impl_->checkNeighbours = on;
}

bool NavigationWorld::hasMesh() const {
    return impl_->mesh != nullptr;
}
const NavSettings& NavigationWorld::settings() const {
    return impl_->settings;
}

// Agents and obstacles are counted on request, and only those in the crowd: an agent off the mesh
// or an obstacle cut into it is not included.
NavigationStats NavigationWorld::stats() const {
    NavigationStats s = impl_->stats;
    s.agents = 0;
    s.obstacles = 0;
    for (const AgentState* a : impl_->agents) s.agents += a->crowdIndex >= 0;
    for (const ObstacleState* o : impl_->obstacles) s.obstacles += o->crowdIndex >= 0;
    return s;
}

bool NavigationWorld::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    // An infinite distance passes and is cut to 1e6 below.
    if (!(maxDistance > 0.0f) || !Finite(source)) return false;
    const float r = std::min(maxDistance, 1e6f);
    dtPolyRef ref = 0;
    Vec3 p;
    if (!impl_->Nearest(source, Vec3(r), ref, p)) return false;
    const float d = glm::length(p - source);
    // With r = 1, a point 0.8 away in both x and z is inside the box but about 1.13 from the
    // source.
    if (d > r) return false;  // in the search box's corner, beyond the sphere asked for
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Both ends of a route on the walkable mesh: each sampled within maxDistance, then snapped to
// its polygon. False when either end has no walkable ground near it.
static bool SnapRouteEnds(const NavigationWorld& world, const NavigationImpl& impl, Vec3 from,
                          Vec3 to, float maxDistance, dtPolyRef& start, Vec3& snappedStart,
                          dtPolyRef& end, Vec3& snappedEnd) {
    NavMeshHit a, b;
    if (!world.SamplePosition(from, a, maxDistance) || !world.SamplePosition(to, b, maxDistance))
        return false;
    // A hit carries no polygon reference, so each sampled point is looked up again; it already
    // lies on the mesh, and a tiny box is enough. Nearest fails when there is no query, so after a
    // true result the callers use mesh and query without testing them.
    return impl.Nearest(a.position, Vec3(0.01f), start, snappedStart) &&
           impl.Nearest(b.position, Vec3(0.01f), end, snappedEnd);
}

bool NavigationWorld::IsReachable(Vec3 from, Vec3 to, float maxDistance) const {
    dtPolyRef start = 0, end = 0;
    Vec3 snappedStart, snappedEnd;
    if (!SnapRouteEnds(*this, *impl_, from, to, maxDistance, start, snappedStart, end, snappedEnd))
        return false;
    // Polygons are convex, so two points on the same one are joined by a straight walk.
    if (start == end) return true;
    // A query of its own, with nodes for every polygon, so that a long route never runs the
    // search out of nodes and reads as cut off. Detour keeps a node per polygon and side it is
    // entered from across a tile's edge: up to four for a polygon on a tile's corner.
    const dtNavMesh* mesh = impl_->mesh.get();
    int polygons = 0;
    for (int t = 0; t < mesh->getMaxTiles(); ++t)
        if (const dtMeshTile* tile = mesh->getTile(t); tile && tile->header)
            polygons += tile->header->polyCount;
    // 1000 polygons ask for 4001 nodes and 10 get the minimum of 64; 65535 is the most Detour's
    // query accepts.
    const int nodes = std::min(std::max(4 * polygons + 1, 64), 65535);
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh, nodes))) return false;
    // A path has no more polygons than the search has nodes, so this buffer cannot cut it short.
    std::vector<dtPolyRef> path(static_cast<size_t>(nodes));
    int count = 0;
    const dtStatus status = query->findPath(start, end, Ptr(snappedStart), Ptr(snappedEnd),
                                            &impl_->filter, path.data(), &count, nodes);
    // Detour also reports success for a partial path that ends as near as it got, so only the last
    // polygon tells whether the goal was reached.
    return dtStatusSucceed(status) && count > 0 && path[static_cast<size_t>(count) - 1] == end;
}

// Unlike IsReachable, this accepts a partial route and returns true with corners that stop short
// of the goal. When it returns false, `corners` is empty.
bool NavigationWorld::FindPath(Vec3 from, Vec3 to, float maxDistance,
                               std::vector<Vec3>& corners) const {
    corners.clear();
    dtPolyRef start = 0, end = 0;
    Vec3 snappedStart, snappedEnd;
    if (!SnapRouteEnds(*this, *impl_, from, to, maxDistance, start, snappedStart, end, snappedEnd))
        return false;
    constexpr int kMaxPolygons = 512;
    std::vector<dtPolyRef> path(kMaxPolygons);
    int count = 0;
    if (dtStatusFailed(impl_->query->findPath(start, end, Ptr(snappedStart), Ptr(snappedEnd),
                                              &impl_->filter, path.data(), &count, kMaxPolygons)) ||
        count == 0)
        return false;
    // Cut short, the way ends at the polygon that came closest: its nearest point to the goal.
    Vec3 goal = snappedEnd;
    // The last polygon differs from the goal's when the goal is cut off, the shared query runs out
    // of nodes, or the route is longer than kMaxPolygons.
    if (path[static_cast<size_t>(count) - 1] != end) {
        float closest[3];
        if (dtStatusFailed(impl_->query->closestPointOnPoly(path[static_cast<size_t>(count) - 1],
                                                            Ptr(snappedEnd), closest, nullptr)))
            return false;
        goal = FromDt(closest);
    }
    std::vector<float> points(static_cast<size_t>(kMaxPolygons) * 3);
    int cornerCount = 0;
    // Pulls the corridor of polygons tight into the corners where the way bends, beginning with
    // the snapped start. `points` is flat, three floats a corner, so corner 2 begins at index 6.
    if (dtStatusFailed(impl_->query->findStraightPath(Ptr(snappedStart), Ptr(goal), path.data(),
                                                      count, points.data(), nullptr, nullptr,
                                                      &cornerCount, kMaxPolygons)))
        return false;
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back(FromDt(&points[static_cast<size_t>(i) * 3]));
    return !corners.empty();
}

GF_REGISTER_SYSTEM(NavigationWorld, system_order::kNavigation,
                   [](Engine& e) { return std::make_unique<NavigationWorld>(e); })

}  // namespace gf
