// Meshes generated from primitives. Every mesh is flat-shaded (one normal per face), which is
// the low-poly look of the game, and sized like the usual unit primitives:
//   Box 1×1×1, Sphere diameter 1, Capsule and Cylinder 2 tall with diameter 1, Cone 1 tall with
//   base diameter 1 (apex up), Plane 10×10 on XZ facing +y, Quad 1×1 on XY facing -z (towards
//   a camera that looks along +z), Torus of outer diameter 1 around the y axis.
// All are centred on the origin, except the cone, whose base is at y = -0.5.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/reflect/codec.h"

namespace gf {

enum class MeshKind : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Torus, Count };

template <>
struct EnumMembers<MeshKind> {
    static constexpr std::array<std::pair<std::string_view, int>, 8> members{{
        {"Box", 0},
        {"Sphere", 1},
        {"Capsule", 2},
        {"Cylinder", 3},
        {"Cone", 4},
        {"Plane", 5},
        {"Quad", 6},
        {"Torus", 7},
    }};
};

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

/// Triangles, three vertices each, wound counter-clockwise seen from outside (front faces),
/// with the face normal on every vertex.
struct MeshData {
    std::vector<MeshVertex> vertices;
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

MeshData GenerateMesh(MeshKind kind);

}  // namespace gf
