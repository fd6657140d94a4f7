#include "platform/navigation/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace gf {
namespace {

constexpr unsigned short kWalkableFlag = 1;

struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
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

}  // namespace

dtNavMesh* BuildNavMesh(const NavGeometry& g, const NavSettings& s, std::string& why) {
    if (g.triangles.empty()) {
        why = "no ground triangles";
        return nullptr;
    }
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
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
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    const int ntris = static_cast<int>(g.triangles.size() / 3);
    rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0 ||
        static_cast<long long>(cfg.width) * cfg.height > 16'000'000) {
        why = "the ground spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
              " cells, outside what one mesh holds; raise cellSize";
        return nullptr;
    }

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        why = "out of memory for the heightfield";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nverts,
                            g.triangles.data(), ntris, areas.data());
    rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris,
                         *solid, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        why = "out of memory for the compact heightfield";
        return nullptr;
    }
    solid.reset();
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    for (const CarveArea& area : g.carves) Carve(ctx, area, s.agentRadius, s.maxClimb, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh);
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                          *dmesh);
    if (pmesh->npolys == 0) {
        why = "the ground leaves no walkable area for an agent of radius " +
              std::to_string(s.agentRadius);
        return nullptr;
    }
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
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        why = "Detour refused the polygons (too many vertices for one tile?)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        why = "Detour could not load the mesh";
        return nullptr;
    }
    return mesh;
}

}  // namespace gf
