// Recast's build of the walkable mesh as a grid of square tiles over the ground, so that a carve
// that comes or goes rebuilds only the tiles under it. Internal to the navigation facility.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_settings.h"

class dtNavMesh;
struct rcCompactHeightfield;
struct rcConfig;

namespace gf {

struct NavTile {
    int x = 0;
    int z = 0;
    friend bool operator==(NavTile a, NavTile b) { return a.x == b.x && a.z == b.z; }
    friend bool operator<(NavTile a, NavTile b) { return a.z != b.z ? a.z < b.z : a.x < b.x; }
};

/// Holds the scene's ground and fixed blockers as they were when the mesh was first built, and
/// builds any tile of it again with a given set of extra carves.
class NavTileBuilder {
public:
    /// Takes the geometry and lays the grid over it; false with `why` filled when it has no
    /// ground or spans more tiles than a mesh can address.
    bool Prepare(NavGeometry geometry, const NavSettings& settings, std::string& why);

    /// A new empty mesh laid out for this grid (free with dtFreeNavMesh), or nullptr.
    dtNavMesh* CreateMesh(std::string& why) const;

    /// Builds these tiles with the fixed carves and `extra`, and puts them into `mesh` in place
    /// of what stood there. Returns their polygon count, or -1 with `why` filled when a tile
    /// failed (it is left out). The tiles are built on a few threads at once, but each one
    /// alone, and go into the mesh in the order given: the mesh comes out the same every time.
    int BuildTiles(const std::vector<NavTile>& tiles, const std::vector<CarveArea>& extra,
                   dtNavMesh& mesh, std::string& why);

    /// The tiles whose build a carve of this footprint changes (its widening and the tiles'
    /// borders included), added to `out` (sorted, without repeats).
    void TilesTouching(const CarveArea& area, std::vector<NavTile>& out) const;

    /// A tile's size in x and z, world units; the grid starts at the ground's lowest corner.
    float tileSizeX() const { return tileX_; }
    float tileSizeZ() const { return tileZ_; }
    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }

private:
    struct TileData {
        unsigned char* data = nullptr;  // Detour's tile, or nullptr: nothing walkable
        int size = 0;
        int polygons = 0;
        std::string why;  // when it failed
    };
    struct FreeCompact {
        void operator()(rcCompactHeightfield* p) const;
    };
    using Compact = std::unique_ptr<rcCompactHeightfield, FreeCompact>;
    /// The tile's walkable cells before any carve: the ground and its filtering, which no
    /// carve changes, are rasterized once per tile and kept.
    Compact GroundOf(NavTile tile, std::string& why);
    rcConfig ConfigOf(NavTile tile) const;
    TileData BuildTileData(NavTile tile, const std::vector<CarveArea>& extra);
    bool Overlaps(const CarveArea& area, NavTile tile) const;
    /// How far beyond its footprint a carve may mark cells.
    float Reach() const;

    NavGeometry geometry_;
    NavSettings settings_;
    std::vector<unsigned char> areas_;             // per triangle: walkable or not
    std::vector<std::vector<int>> tileTriangles_;  // per tile: the triangles reaching into it
    std::vector<Compact> ground_;                  // per tile, once built: see GroundOf
    float bmin_[3]{}, bmax_[3]{};
    int cellsX_ = 0, cellsZ_ = 0;        // of a tile
    float tileX_ = 0.0f, tileZ_ = 0.0f;  // a tile's size in world units
    int borderCells_ = 0;
    int tilesX_ = 0, tilesZ_ = 0;
    int tileBits_ = 0;
};

}  // namespace gf
