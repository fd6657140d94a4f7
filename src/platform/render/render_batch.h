// Per-frame drawing that other facilities feed: billboards (particles, pick-up glints), line
// strips (line renderers, debug shapes) and trails (ribbons that narrow and fade along their
// points). Everything added is drawn once, in the render phase of the same frame, then cleared;
// feed it again every frame (from a frame, late-frame or tween step).
//
// Costs: all billboards are one draw call, all strips and trails together one more. Buffers are
// kept between frames, so a steady frame allocates nothing. Positions are world units.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/math.h"

namespace gf {

struct Billboard {
    Vec3 position{0.0f};
    /// World units, width and height of the camera-facing square.
    Vec2 size{1.0f};
    Color color{1.0f};
    /// 0 is a soft round dot (particles), 1 a hard-edged square.
    float hardness = 0.0f;
};

/// The vertices the renderer draws strips and trails with: camera-facing ribbons, two vertices
/// per point. Exposed so the benchmark and tests can count what a frame would submit.
struct RibbonVertex {
    Vec3 position;
    Vec3 side;  // unit direction across the ribbon, times half its width
    Color color;
};

class RenderBatch {
public:
    void AddBillboard(const Billboard& b) { billboards_.push_back(b); }
    void AddBillboard(Vec3 position, Vec2 size, Color color) {
        billboards_.push_back({position, size, color, 0.0f});
    }

    /// A polyline of constant width (world units) and colour; fewer than two points draw nothing.
    void AddLineStrip(std::span<const Vec3> points, float width, Color color, bool loop = false);
    /// A ribbon through `points` (oldest first) whose width and colour blend from the start
    /// values at the oldest point to the end values at the newest.
    void AddTrail(std::span<const Vec3> points, float startWidth, float endWidth, Color startColor,
                  Color endColor);

    /// Debug shapes for the overlay's hooks (colliders, the walkable mesh): thin lines.
    void AddLine(Vec3 a, Vec3 b, Color color, float width = 0.04f);
    void AddWireBox(const Mat4& transform, Vec3 halfExtents, Color color, float width = 0.04f);
    void AddWireCircle(Vec3 centre, float radius, Color color, float width = 0.04f);

    const std::vector<Billboard>& billboards() const { return billboards_; }
    struct Strip {
        uint32_t first = 0, count = 0;  // into points()
        float startWidth = 0.1f, endWidth = 0.1f;
        Color startColor{1.0f}, endColor{1.0f};
    };
    const std::vector<Strip>& strips() const { return strips_; }
    const std::vector<Vec3>& points() const { return points_; }
    bool empty() const { return billboards_.empty() && strips_.empty(); }

    /// Turns the strips into camera-facing ribbons (triangle list) seen from `eye`.
    void BuildRibbons(Vec3 eye, std::vector<RibbonVertex>& out) const;

    void Clear();

private:
    std::vector<Billboard> billboards_;
    std::vector<Strip> strips_;
    std::vector<Vec3> points_;
};

}  // namespace gf
