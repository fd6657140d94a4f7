// Project settings of the walkable mesh and the crowd (content/navigation.json). World units
// and degrees.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace gf {

struct NavSettings {
    /// How far walls and blockers are kept from agents' centres.
    float agentRadius = 0.5f;
    /// Clearance an agent needs under overhangs.
    float agentHeight = 2.0f;
    /// Highest step an agent walks up.
    float maxClimb = 0.4f;
    /// Steepest walkable slope.
    float maxSlope = 45.0f;
    /// Voxel size of the mesh build: smaller is finer and slower.
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    /// Side of one tile of the mesh, in cells: a carve rebuilds only the tiles it touches.
    int tileCells = 48;
    /// The most agents and non-carving obstacles the crowd holds at once; it starts with room
    /// for what the scene holds and grows to this as they come.
    int maxAgents = 1024;

    /// Reads the fields present in `j`; appends "file: /field: message" lines to `errors` and
    /// keeps the default of every field it refuses.
    bool Load(const nlohmann::json& j, const std::string& file, std::vector<std::string>& errors);
};

}  // namespace gf
