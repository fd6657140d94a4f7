/*
 * Generates the triangle list and bounds for each mesh kind. GenerateMesh picks a shape, the shape
 * passes faces to a MeshBuilder, and Finish measures the result and hands it over. Vertices are
 * written only in MeshBuilder::Triangle, so winding and normals are settled in that one place.
 * Sphere, capsule, cylinder and cone are all profiles turned by Lathe.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace gf {
namespace {

constexpr float kPi = glm::pi<float>();

class MeshBuilder {
public:
    /// One face; `outward` is any direction away from the solid, so the winding and normal
    /// come out right whatever order the corners were listed in.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // This must come before the division, which would otherwise turn a zero-length normal into
        // NaN. The length is twice the triangle's area.
        if (len < 1e-9f) return;  // degenerate (a pole of a sphere): nothing to draw
        n /= len;
        // Only the sign matters, so outward need not be unit length. Swapping two corners reverses
        // the winding, and the normal is negated to agree with it.
        if (glm::dot(n, outward) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        data_.vertices.push_back({a, n});
        data_.vertices.push_back({b, n});
        data_.vertices.push_back({c, n});
    }
    // Corners must go round the perimeter in order, since the split runs along the a-c diagonal.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // Moves the data out, so a builder serves for one mesh. With no vertices the bounds stay zero.
    MeshData Finish() {
        if (!data_.vertices.empty()) {
            data_.boundsMin = data_.boundsMax = data_.vertices[0].position;
            for (const MeshVertex& v : data_.vertices) {
                data_.boundsMin = glm::min(data_.boundsMin, v.position);
                data_.boundsMax = glm::max(data_.boundsMax, v.position);
            }
        }
        return std::move(data_);
    }

private:
    MeshData data_;
};

// Angle 0 lies on +x and a quarter turn on +z.
Vec3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

void Box(MeshBuilder& m) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            // For axis 1 and s = -1 the normal is (0, -1, 0), u runs along z, v along x, and the
            // face centre is (0, -0.5, 0).
            n[axis] = s;
            Vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            m.Quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
}

/// A surface of revolution around y from a profile of (radius, y) points, bottom to top.
void Lathe(MeshBuilder& m, const std::vector<Vec2>& profile, int segments, bool capEnds) {
    for (int s = 0; s < segments; ++s) {
        // Multiplying by the float first avoids integer division, as s / segments alone would be
        // 0.
        const float a0 = 2.0f * kPi * s / segments, a1 = 2.0f * kPi * (s + 1) / segments;
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vec2 p = profile[i], q = profile[i + 1];
            const Vec3 p0 = Ring(a0, p.x, p.y), p1 = Ring(a1, p.x, p.y);
            const Vec3 q0 = Ring(a0, q.x, q.y), q1 = Ring(a1, q.x, q.y);
            const float mid = 0.5f * (a0 + a1);
            // Outward: away from the axis, tilted by the band's slope.
            const Vec2 edge = q - p;
            // The edge turned a quarter clockwise points outward only if the profile runs bottom
            // to top. The cone's edge (-0.5, 1) gives (1, 0.5): out and up.
            const Vec2 normal2(edge.y, -edge.x);
            const Vec3 outward =
                Vec3(std::cos(mid) * normal2.x, normal2.y, std::sin(mid) * normal2.x);
            m.Triangle(p0, p1, q1, outward);
            // Where the upper radius is exactly 0, as at the cone's apex, q0 and q1 coincide and
            // Triangle drops this one.
            m.Triangle(p0, q1, q0, outward);
        }
        if (capEnds) {
            // The profile must not be empty here. An end of radius 0 is already closed and gets no
            // cap.
            const Vec2 b = profile.front(), t = profile.back();
            if (b.x > 0.0f)
                m.Triangle(Vec3(0, b.y, 0), Ring(a0, b.x, b.y), Ring(a1, b.x, b.y), Vec3(0, -1, 0));
            if (t.x > 0.0f)
                m.Triangle(Vec3(0, t.y, 0), Ring(a0, t.x, t.y), Ring(a1, t.x, t.y), Vec3(0, 1, 0));
        }
    }
}

std::vector<Vec2> HemisphereProfile(float radius, float centreY, int steps, bool top) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;  // 0 at the equator
        const float phi = t * 0.5f * kPi;
        out.push_back(
            {std::cos(phi) * radius, centreY + (top ? 1.0f : -1.0f) * std::sin(phi) * radius});
    }
    // Points are made from equator to pole, so the lower half is reversed to keep the
    // bottom-to-top order Lathe needs.
    if (!top) std::reverse(out.begin(), out.end());
    return out;
}

void Sphere(MeshBuilder& m) {
    std::vector<Vec2> profile = HemisphereProfile(0.5f, 0.0f, 4, false);
    const std::vector<Vec2> top = HemisphereProfile(0.5f, 0.0f, 4, true);
    // Skips the top's equator point, which the lower half already ends with: 5 + 4 points make 8
    // bands.
    profile.insert(profile.end(), top.begin() + 1, top.end());
    Lathe(m, profile, 14, false);
}

void Capsule(MeshBuilder& m) {
    std::vector<Vec2> profile = HemisphereProfile(0.5f, -0.5f, 3, false);
    const std::vector<Vec2> top = HemisphereProfile(0.5f, 0.5f, 3, true);
    // Both equators are kept, at y = -0.5 and 0.5; the band between them is the straight side.
    profile.insert(profile.end(), top.begin(), top.end());
    Lathe(m, profile, 14, false);
}

void Torus(MeshBuilder& m) {
    const float major = 0.35f, minor = 0.15f;
    const int around = 18, tube = 8;
    for (int i = 0; i < around; ++i) {
        const float a0 = 2.0f * kPi * i / around, a1 = 2.0f * kPi * (i + 1) / around;
        for (int j = 0; j < tube; ++j) {
            const float b0 = 2.0f * kPi * j / tube, b1 = 2.0f * kPi * (j + 1) / tube;
            auto at = [&](float a, float b) {
                return Ring(a, major + std::cos(b) * minor, std::sin(b) * minor);
            };
            const float am = 0.5f * (a0 + a1), bm = 0.5f * (b0 + b1);
            // Measured from the centre of the tube, not from the y axis, so faces lining the hole
            // point into the hole.
            const Vec3 outward = at(am, bm) - Ring(am, major, 0.0f);
            m.Quad(at(a0, b0), at(a1, b0), at(a1, b1), at(a0, b1), outward);
        }
    }
}

}  // namespace

MeshData GenerateMesh(MeshKind kind) {
    MeshBuilder m;
    switch (kind) {
        case MeshKind::Box:
            Box(m);
            break;
        case MeshKind::Sphere:
            Sphere(m);
            break;
        case MeshKind::Capsule:
            Capsule(m);
            break;
        case MeshKind::Cylinder:
            // Two side and two cap triangles per segment make 64 triangles.
            Lathe(m, {{0.5f, -1.0f}, {0.5f, 1.0f}}, 16, true);
            break;
        case MeshKind::Cone:
            Lathe(m, {{0.5f, -0.5f}, {0.0f, 0.5f}}, 16, true);
            break;
        case MeshKind::Plane:
            // The listed order would face -y; the outward argument makes Triangle flip it to +y.
            m.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vec3(0, 1, 0));
            break;
        case MeshKind::Quad:
            m.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
                   Vec3(0, 0, -1));
            break;
        case MeshKind::Torus:
            Torus(m);
            break;
        // Not a shape: it yields an empty mesh with zero bounds.
        case MeshKind::Count:
            break;
    }
    return m.Finish();
}

}  // namespace gf
