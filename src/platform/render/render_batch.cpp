/*
 * Collects one frame's strips and trails and turns them into ribbon triangles. The line, box and
 * circle helpers all end in AddLineStrip, which, like AddTrail, appends its points to one shared
 * array and records the range as a Strip. BuildRibbons later walks those ranges and widens each
 * point sideways, facing the eye. Strips refer to points by offset, so the array may reallocate
 * while it grows.
 */
#include "platform/render/render_batch.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace gf {

void RenderBatch::AddLineStrip(std::span<const Vec3> points, float width, Color color, bool loop) {
    if (points.size() < 2) return;
    Strip s;
    s.first = static_cast<uint32_t>(points_.size());
    points_.insert(points_.end(), points.begin(), points.end());
    // Repeating the first point closes the shape; the count is taken afterwards to include it, so
    // a circle of 24 points is stored as 25.
    if (loop) points_.push_back(points.front());
    s.count = static_cast<uint32_t>(points_.size()) - s.first;
    s.startWidth = s.endWidth = width;
    s.startColor = s.endColor = color;
    strips_.push_back(s);
}

void RenderBatch::AddTrail(std::span<const Vec3> points, float startWidth, float endWidth,
                           Color startColor, Color endColor) {
    if (points.size() < 2) return;
    Strip s;
    s.first = static_cast<uint32_t>(points_.size());
    s.count = static_cast<uint32_t>(points.size());
    points_.insert(points_.end(), points.begin(), points.end());
    s.startWidth = startWidth;
    s.endWidth = endWidth;
    s.startColor = startColor;
    s.endColor = endColor;
    strips_.push_back(s);
}

void RenderBatch::AddLine(Vec3 a, Vec3 b, Color color, float width) {
    const Vec3 pts[2] = {a, b};
    AddLineStrip(pts, width, color);
}

void RenderBatch::AddWireBox(const Mat4& transform, Vec3 h, Color color, float width) {
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 (binary 101) gives (+x, -y, +z).
        const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[i] = Vec3(transform * Vec4(local, 1.0f));
    }
    // The corners of an edge differ in one bit: four edges along x, then four along y, then four
    // along z.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) AddLine(c[e[0]], c[e[1]], color, width);
}

void RenderBatch::AddWireCircle(Vec3 centre, float radius, Color color, float width) {
    constexpr int kSegments = 24;
    Vec3 pts[kSegments];
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * glm::pi<float>() * i / kSegments;
        pts[i] = centre + Vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    }
    AddLineStrip(pts, width, color, true);
}

void RenderBatch::BuildRibbons(Vec3 eye, std::vector<RibbonVertex>& out) const {
    out.clear();
    for (const Strip& s : strips_) {
        const Vec3* p = points_.data() + s.first;
        RibbonVertex prevA{}, prevB{};
        for (uint32_t i = 0; i < s.count; ++i) {
            const float t = s.count > 1 ? static_cast<float>(i) / (s.count - 1) : 0.0f;
            // The last point has no successor and reuses the segment before it. That p[i - 1]
            // exists because the adders refuse fewer than two points.
            const Vec3 along = i + 1 < s.count ? p[i + 1] - p[i] : p[i] - p[i - 1];
            Vec3 side = glm::cross(along, eye - p[i]);
            const float len = glm::length(side);
            // The cross product vanishes when neighbouring points coincide or the segment points
            // straight at the eye; a fixed axis avoids dividing by zero.
            side = len > 1e-6f ? side / len : Vec3(1, 0, 0);
            const float halfWidth = 0.5f * (s.startWidth + (s.endWidth - s.startWidth) * t);
            const Color color = glm::mix(s.startColor, s.endColor, t);
            const RibbonVertex a{p[i], side * halfWidth, color};
            const RibbonVertex b{p[i], -side * halfWidth, color};
            // Each segment becomes two triangles between the previous pair and this one, so 3
            // points give 12 vertices.
            if (i > 0) {
                out.push_back(prevA);
                out.push_back(prevB);
                out.push_back(a);
                out.push_back(a);
                out.push_back(prevB);
                out.push_back(b);
            }
            prevA = a;
            prevB = b;
        }
    }
}

// Strips index into points_, so both must be emptied together.
void RenderBatch::Clear() {
    billboards_.clear();
    strips_.clear();
    points_.clear();
}

}  // namespace gf
