// Recast's build of a single-tile walkable mesh from gathered geometry. Internal to the
// navigation facility.
#pragma once

#include <string>

#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_settings.h"

class dtNavMesh;

namespace gf {

/// A new mesh (free with dtFreeNavMesh), or nullptr with `why` filled when the geometry yields
/// no walkable polygon.
dtNavMesh* BuildNavMesh(const NavGeometry& geometry, const NavSettings& settings, std::string& why);

}  // namespace gf
