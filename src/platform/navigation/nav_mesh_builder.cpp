/*
 * Builds a tiled Detour mesh from ground triangles with footprints cut out, and can rebuild chosen
 * tiles later. Prepare must succeed first: it fixes the tile grid and sorts the triangles into
 * tiles, and CreateMesh lays out an empty mesh on that grid. BuildTiles then makes tile data on
 * several threads and swaps it into the mesh on the calling thread. A tile's ground is kept as it
 * was before carving, so a changed obstacle costs a new carve, not a new rasterization;
 * TilesTouching tells which tiles a footprint affects.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

namespace gf {
namespace {

constexpr unsigned short kWalkableFlag = 1;
// Detour's 32-bit polygon references share 22 bits between the tile and the polygon in it.
constexpr int kRefBits = 22;
// With 14 tile bits a tile still has 8 bits, or 256 polygons. The 10 bits outside the 22 hold the
// salt that tells a reused tile slot from its former tile.
constexpr int kMaxTileBits = 14;
// A tile takes about a millisecond: a thread is worth starting for two or more.
constexpr size_t kTilesPerThread = 2;
constexpr size_t kMaxThreads = 4;

struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Shoelace formula: the sign depends on the winding, the size does not, so Carve compares absolute
// values. The unit square gives a sum of 2 and an area of 1.
float SignedAreaXZ(const float* v, int n) {
    float a = 0.0f;
    for (int i = 0, j = n - 1; i < n; j = i++)
        a += v[j * 3] * v[i * 3 + 2] - v[i * 3] * v[j * 3 + 2];
    return 0.5f * a;
}

// Cuts a footprint out of the walkable area, widened by the agent radius so agents' centres
// keep that far from it. Recast's offset grows the polygon only for one winding: try both.
void Carve(rcContext& ctx, const CarveArea& area, float radius, float climb,
           rcCompactHeightfield& chf) {
    std::vector<float> verts;
    for (Vec3 p : area.hull) verts.insert(verts.end(), {p.x, area.minY, p.z});
    const int n = static_cast<int>(area.hull.size());
    float grown[256 * 3];
    int m = rcOffsetPoly(verts.data(), n, radius, grown, 256);
    // An outline smaller than the hull was shrunk, not grown, which means the winding was the
    // wrong one.
    if (m < 3 || std::abs(SignedAreaXZ(grown, m)) < std::abs(SignedAreaXZ(verts.data(), n))) {
        std::vector<float> reversed;
        for (int i = n - 1; i >= 0; --i)
            reversed.insert(reversed.end(), {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]});
        m = rcOffsetPoly(reversed.data(), n, radius, grown, 256);
    }
    if (m < 3) return;
    // From a climb below its base (agents stepping onto it) to its top.
    rcMarkConvexPolyArea(&ctx, grown, m, area.minY - climb, area.maxY + 0.01f, RC_NULL_AREA, chf);
}

// The x-z box of a footprint widened by `by`.
void BoundsXZ(const CarveArea& area, float by, float& x0, float& z0, float& x1, float& z1) {
    // An empty hull leaves the box inside out, from +infinity to -infinity, and Overlaps then
    // answers false for it.
    x0 = z0 = INFINITY;
    x1 = z1 = -INFINITY;
    for (Vec3 p : area.hull) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z);
        z1 = std::max(z1, p.z);
    }
    x0 -= by;
    z0 -= by;
    x1 += by;
    z1 += by;
}

// The tiles from `lo` to `hi` whose span, widened by `border` on both sides, meets [lo, hi].
void TileSpan(float lo, float hi, float origin, float tile, float border, int count, int& first,
              int& last) {
    // Example with origin 0, tile 10 and border 1: the point 20.5 gives first = ceil(1.95) - 1 = 1
    // and last = floor(2.15) = 2, since tile 1 reaches to 21 and tile 2 starts at 19. A range off
    // the grid gives last below first, so loops over it do nothing.
    first = std::max(0, static_cast<int>(std::ceil((lo - origin - border) / tile)) - 1);
    last = std::min(count - 1, static_cast<int>(std::floor((hi - origin + border) / tile)));
}

// A deep copy of a compact heightfield as rcBuildCompactHeightfield leaves it (no distances).
rcCompactHeightfield* CopyOf(const rcCompactHeightfield& from) {
    rcCompactHeightfield* to = rcAllocCompactHeightfield();
    if (!to) return nullptr;
    to->width = from.width;
    to->height = from.height;
    to->spanCount = from.spanCount;
    to->walkableHeight = from.walkableHeight;
    to->walkableClimb = from.walkableClimb;
    to->borderSize = from.borderSize;
    to->maxDistance = from.maxDistance;
    to->maxRegions = from.maxRegions;
    rcVcopy(to->bmin, from.bmin);
    rcVcopy(to->bmax, from.bmax);
    to->cs = from.cs;
    to->ch = from.ch;
    const size_t cellCount = static_cast<size_t>(from.width) * static_cast<size_t>(from.height);
    const size_t spanCount = static_cast<size_t>(from.spanCount);
    to->cells =
        static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * cellCount, RC_ALLOC_PERM));
    to->spans =
        static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * spanCount, RC_ALLOC_PERM));
    to->areas = static_cast<unsigned char*>(rcAlloc(spanCount, RC_ALLOC_PERM));
    if (!to->cells || !to->spans || !to->areas) {
        rcFreeCompactHeightfield(to);
        return nullptr;
    }
    std::copy_n(from.cells, cellCount, to->cells);
    std::copy_n(from.spans, spanCount, to->spans);
    std::copy_n(from.areas, spanCount, to->areas);
    return to;
}

}  // namespace

void NavTileBuilder::FreeCompact::operator()(rcCompactHeightfield* p) const {
    rcFreeCompactHeightfield(p);
}

bool NavTileBuilder::Prepare(NavGeometry geometry, const NavSettings& s, std::string& why) {
    geometry_ = std::move(geometry);
    settings_ = s;
    tileTriangles_.clear();
    // Kept ground belongs to the old geometry and settings; left in place, GroundOf would hand it
    // out for the new ones.
    ground_.clear();
    tilesX_ = tilesZ_ = 0;
    const NavGeometry& g = geometry_;
    if (g.triangles.empty()) {
        why = "no ground triangles";
        return false;
    }
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    const int ntris = static_cast<int>(g.triangles.size() / 3);
    rcCalcBounds(g.vertices.data(), nverts, bmin_, bmax_);
    bmax_[1] += s.agentHeight;
    int width = 0, height = 0;
    rcCalcGridSize(bmin_, bmax_, s.cellSize, &width, &height);
    // Multiplied as long long because two int sides can overflow: 50,000 x 50,000 is 2.5 billion.
    // 4,000 x 4,000 just passes.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > 16'000'000) {
        why = "the ground spans " + std::to_string(width) + " x " + std::to_string(height) +
              " cells, outside what one mesh holds; raise cellSize";
        return false;
    }
    // As many tiles as tileCells asks for, shrunk to fit the ground: a strip of tile hanging
    // past its edge would be built (borders and all) for nothing.
    tilesX_ = (width + s.tileCells - 1) / s.tileCells;
    tilesZ_ = (height + s.tileCells - 1) / s.tileCells;
    // Both divisions round up so the tiles still cover the ground: 100 cells at tileCells 48 make
    // 3 tiles of 34 cells, 102 in all.
    cellsX_ = (width + tilesX_ - 1) / tilesX_;
    cellsZ_ = (height + tilesZ_ - 1) / tilesZ_;
    tileX_ = static_cast<float>(cellsX_) * s.cellSize;
    tileZ_ = static_cast<float>(cellsZ_) * s.cellSize;
    // The fewest bits that number every tile: 6 tiles take 3 bits, a single tile none.
    tileBits_ = 0;
    while ((1 << tileBits_) < tilesX_ * tilesZ_) ++tileBits_;
    if (tileBits_ > kMaxTileBits) {
        why = "the ground spans " + std::to_string(tilesX_) + " x " + std::to_string(tilesZ_) +
              " tiles, more than one mesh addresses; raise tileCells";
        tilesX_ = tilesZ_ = 0;
        return false;
    }
    // Recast keeps agents this many cells off a tile's edge unless it sees past it.
    borderCells_ = static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;

    // Zero is Recast's unwalkable area; the call below marks the triangles within maxSlope.
    // Steeper ones stay in the list and are rasterized as unwalkable surface.
    areas_.assign(static_cast<size_t>(ntris), 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, s.maxSlope, g.vertices.data(), nverts, g.triangles.data(), ntris,
                            areas_.data());
    tileTriangles_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesZ_), {});
    ground_.resize(tileTriangles_.size());
    // With agentRadius 0.5 and cellSize 0.2 the border is 3 + 3 = 6 cells, 1.2 units. A triangle
    // in that ring is listed for the neighbouring tiles as well.
    const float border = static_cast<float>(borderCells_) * s.cellSize;
    for (int t = 0; t < ntris; ++t) {
        float x0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, z1 = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.vertices[static_cast<size_t>(g.triangles[t * 3 + k]) * 3];
            x0 = std::min(x0, v[0]);
            x1 = std::max(x1, v[0]);
            z0 = std::min(z0, v[2]);
            z1 = std::max(z1, v[2]);
        }
        int tx0, tx1, tz0, tz1;
        TileSpan(x0, x1, bmin_[0], tileX_, border, tilesX_, tx0, tx1);
        TileSpan(z0, z1, bmin_[2], tileZ_, border, tilesZ_, tz0, tz1);
        for (int z = tz0; z <= tz1; ++z)
            for (int x = tx0; x <= tx1; ++x)
                tileTriangles_[static_cast<size_t>(z) * static_cast<size_t>(tilesX_) +
                               static_cast<size_t>(x)]
                    .push_back(t);
    }
    return true;
}

dtNavMesh* NavTileBuilder::CreateMesh(std::string& why) const {
    dtNavMeshParams params{};
    rcVcopy(params.orig, bmin_);
    params.tileWidth = tileX_;
    params.tileHeight = tileZ_;
    params.maxTiles = 1 << tileBits_;
    params.maxPolys = 1 << (kRefBits - tileBits_);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        why = "Detour could not lay out a mesh of " + std::to_string(params.maxTiles) + " tiles";
        return nullptr;
    }
    return mesh;
}

// Overlaps and TilesTouching both widen by this, so the tiles reported for a footprint are the
// ones that carve it.
float NavTileBuilder::Reach() const {
    // Recast's widening mitres corners (bevelling the sharpest), so a corner's point can lie
    // past the radius in x or z; the cells it marks are those whose centre it covers, half a
    // cell more. A tile too many is only time; a tile too few would keep a stale hole.
    return settings_.agentRadius * 1.5f + settings_.cellSize;
}

bool NavTileBuilder::Overlaps(const CarveArea& area, NavTile tile) const {
    float x0, z0, x1, z1;
    BoundsXZ(area, Reach(), x0, z0, x1, z1);
    // The border counts as part of the tile: a hole just past the edge shapes the regions and
    // contours along it.
    const float border = static_cast<float>(borderCells_) * settings_.cellSize;
    const float tx0 = bmin_[0] + static_cast<float>(tile.x) * tileX_ - border;
    const float tz0 = bmin_[2] + static_cast<float>(tile.z) * tileZ_ - border;
    return x1 >= tx0 && x0 <= tx0 + tileX_ + 2 * border && z1 >= tz0 &&
           z0 <= tz0 + tileZ_ + 2 * border;
}

void NavTileBuilder::TilesTouching(const CarveArea& area, std::vector<NavTile>& out) const {
    if (tilesX_ == 0 || area.hull.empty()) return;
    float x0, z0, x1, z1;
    BoundsXZ(area, Reach(), x0, z0, x1, z1);
    const float border = static_cast<float>(borderCells_) * settings_.cellSize;
    int tx0, tx1, tz0, tz1;
    TileSpan(x0, x1, bmin_[0], tileX_, border, tilesX_, tx0, tx1);
    TileSpan(z0, z1, bmin_[2], tileZ_, border, tilesZ_, tz0, tz1);
    for (int z = tz0; z <= tz1; ++z)
        for (int x = tx0; x <= tx1; ++x)
            if (Overlaps(area, NavTile{x, z})) out.push_back(NavTile{x, z});
    // Sorts all of out, earlier entries included, so several footprints can share one list.
    // BuildTiles needs tiles without repeats: two threads on one tile would write the same ground_
    // slot.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

int NavTileBuilder::BuildTiles(const std::vector<NavTile>& tiles,
                               const std::vector<CarveArea>& extra, dtNavMesh& mesh,
                               std::string& why) {
    std::vector<TileData> built(tiles.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < tiles.size(); i = next++)
            built[i] = BuildTileData(tiles[i], extra);
    };
    // The calling thread is taken off the count: 5 tiles on 8 cores give min(4, 8, 3) - 1 = 2
    // helpers. hardware_concurrency may return 0, hence the max, and an empty list must not
    // subtract 1 from an unsigned 0.
    const size_t helpers =
        std::min<size_t>({kMaxThreads, std::max(1u, std::thread::hardware_concurrency()),
                          (tiles.size() + kTilesPerThread - 1) / kTilesPerThread}) -
        (tiles.empty() ? 0 : 1);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the calling thread builds the rest itself
        }
    }
    work();
    for (std::thread& t : threads) t.join();

    int polygons = 0;
    bool failed = false;
    for (size_t i = 0; i < tiles.size(); ++i) {
        TileData& t = built[i];
        // The old tile goes first, even when the new one failed or is empty: Detour refuses a
        // second tile at the same place, and an old tile would keep ground that is gone. With no
        // tile there the ref is 0 and removal does nothing.
        mesh.removeTile(mesh.getTileRefAt(tiles[i].x, tiles[i].z, 0), nullptr, nullptr);
        if (!t.why.empty()) {
            why = t.why;
            failed = true;
        }
        if (!t.data) continue;
        // DT_TILE_FREE_DATA gives the data to the mesh once it is added; after a failure it is
        // still ours to free.
        if (dtStatusFailed(mesh.addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(t.data);
            why = "Detour could not add a tile to the mesh";
            failed = true;
            continue;
        }
        polygons += t.polygons;
    }
    // 0 is a valid result, such as when carving leaves nothing, so failure needs -1. The tiles
    // that did build are in the mesh either way, and why holds the last failure.
    return failed ? -1 : polygons;
}

rcConfig NavTileBuilder::ConfigOf(NavTile tile) const {
    const NavSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding errs against the agent: height
    // 1.9 at cellHeight 0.2 is 10 cells, climb 0.5 is 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = std::max(cellsX_, cellsZ_);
    cfg.borderSize = borderCells_;
    cfg.width = cellsX_ + cfg.borderSize * 2;
    cfg.height = cellsZ_ + cfg.borderSize * 2;
    // Only x and z are narrowed to the tile. The vertical range stays that of the whole ground, so
    // heights in neighbouring tiles are counted from the same level.
    rcVcopy(cfg.bmin, bmin_);
    rcVcopy(cfg.bmax, bmax_);
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = bmin_[0] + static_cast<float>(tile.x) * tileX_ - border;
    cfg.bmin[2] = bmin_[2] + static_cast<float>(tile.z) * tileZ_ - border;
    cfg.bmax[0] = cfg.bmin[0] + tileX_ + 2 * border;
    cfg.bmax[2] = cfg.bmin[2] + tileZ_ + 2 * border;
    return cfg;
}

NavTileBuilder::Compact NavTileBuilder::GroundOf(NavTile tile, std::string& why) {
    Compact& kept = ground_[static_cast<size_t>(tile.z) * static_cast<size_t>(tilesX_) +
                            static_cast<size_t>(tile.x)];
    // Carving changes the heightfield, so callers get a copy and the kept one stays uncarved.
    if (kept) {
        Compact copy(CopyOf(*kept));
        if (!copy) why = "out of memory for the compact heightfield";
        return copy;
    }
    const NavGeometry& g = geometry_;
    const std::vector<int>& mine =
        tileTriangles_[static_cast<size_t>(tile.z) * static_cast<size_t>(tilesX_) +
                       static_cast<size_t>(tile.x)];
    const rcConfig cfg = ConfigOf(tile);
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        why = "out of memory for the heightfield";
        return nullptr;
    }
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(mine.size() * 3);
    areas.reserve(mine.size());
    for (int t : mine) {
        tris.insert(tris.end(),
                    {g.triangles[t * 3], g.triangles[t * 3 + 1], g.triangles[t * 3 + 2]});
        areas.push_back(areas_[static_cast<size_t>(t)]);
    }
    rcRasterizeTriangles(&ctx, g.vertices.data(), static_cast<int>(g.vertices.size() / 3),
                         tris.data(), areas.data(), static_cast<int>(mine.size()), *solid,
                         cfg.walkableClimb);
    // Order matters: the first filter can make a low step walkable again and would undo the ledge
    // filter if run after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        why = "out of memory for the compact heightfield";
        return nullptr;
    }
    solid.reset();
    // Erosion narrows the ground once, before the copy is kept. Footprints come later and are not
    // eroded, which is why Carve widens them by the radius itself.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    kept.reset(CopyOf(*chf));  // without a copy kept, the next build of the tile starts over
    return chf;
}

NavTileBuilder::TileData NavTileBuilder::BuildTileData(NavTile tile,
                                                       const std::vector<CarveArea>& extra) {
    TileData out;
    const NavGeometry& g = geometry_;
    const NavSettings& s = settings_;
    // No data and no reason means an empty tile, not a failure.
    if (tileTriangles_[static_cast<size_t>(tile.z) * static_cast<size_t>(tilesX_) +
                       static_cast<size_t>(tile.x)]
            .empty())
        return out;
    Compact chf = GroundOf(tile, out.why);
    if (!chf) return out;
    const rcConfig cfg = ConfigOf(tile);
    rcContext ctx(false);
    // The gathered carves stay the same until the next Prepare; extra comes with each build, and
    // an area missing from it next time leaves no trace, as the ground is a fresh copy.
    for (const std::vector<CarveArea>* list : {&g.carves, &extra})
        for (const CarveArea& area : *list)
            if (Overlaps(area, tile)) Carve(ctx, area, s.agentRadius, s.maxClimb, *chf);
    // After carving, because distances are measured to the edges of the walkable area; the regions
    // then grow from them.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh);
    if (pmesh->npolys == 0) return out;
    // A polygon's index has to fit the bits the tiles leave: with 14 tile bits, 257 polygons are
    // too many.
    if (pmesh->npolys > (1 << (kRefBits - tileBits_))) {
        out.why = "a tile holds " + std::to_string(pmesh->npolys) +
                  " polygons, more than the mesh addresses; lower tileCells";
        return out;
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                          *dmesh);
    // Detour's standard filter lets a polygon through by its flags, so one with 0 is not walked.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    params.tileX = tile.x;
    // Detour's tile y is z here.
    params.tileY = tile.z;
    params.tileLayer = 0;
    // The bounds of pmesh no longer include the border, so the tile sits on the grid CreateMesh
    // set up.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.why = "Detour refused the polygons of a tile (too many vertices?)";
        out.data = nullptr;
        return out;
    }
    out.polygons = pmesh->npolys;
    return out;
}

}  // namespace gf
