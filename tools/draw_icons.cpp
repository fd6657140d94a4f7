// draw_icons: draws the upgrade pictures of the cards, the power-up strip and the result panels
// as 256 x 256 PNG files, "upgrade-<Name>.png", one per upgrade id.
//
//   draw_icons OUTPUT_FOLDER
//
// Every picture is made of vector shapes given as signed distances in pixels, so each edge is
// anti-aliased by its exact coverage (half a pixel either side of the outline) rather than by
// supersampling. Nothing is random: the build writes the same bytes every time, and the
// repository holds no pictures. The look follows the game's: a saturated round-cornered tile
// with a bright sticker-like pictogram in a dark outline, readable at thumb size on a phone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int kSize = 256;
constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(V2 a) {
    return std::sqrt(Dot(a, a));
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

/// Signed distance in pixels: negative inside.
using Shape = std::function<float(V2)>;
using Paint = std::function<Rgba(V2)>;

// --- shapes --------------------------------------------------------------------------------

Shape Circle(V2 c, float r) {
    return [=](V2 p) { return Length(p - c) - r; };
}

/// The implicit function over its gradient: the true distance near the edge, which is all the
/// coverage needs.
Shape Ellipse(V2 c, float rx, float ry) {
    return [=](V2 p) {
        const V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        const float k = Length(q);
        const float gradient = Length(V2{q.x / rx, q.y / ry});
        if (gradient < 1e-6f) return -std::min(rx, ry);
        return (k - 1.0f) * k / gradient;
    };
}

Shape Box(V2 c, V2 half, float radius = 0.0f) {
    return [=](V2 p) {
        const V2 d{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
        const V2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}

float SegmentDistance(V2 p, V2 a, V2 b) {
    const V2 ab = b - a;
    const float len2 = Dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * t));
}

Shape Capsule(V2 a, V2 b, float r) {
    return [=](V2 p) { return SegmentDistance(p, a, b) - r; };
}

/// A closed polygon (any winding, even-odd inside).
Shape Polygon(std::vector<V2> points) {
    return [points = std::move(points)](V2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const V2 a = points[j], b = points[i];
            d = std::min(d, SegmentDistance(p, a, b));
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

/// A stroke of width 2r along an open line through `points`.
Shape Polyline(std::vector<V2> points, float r) {
    return [points = std::move(points), r](V2 p) {
        float d = 1e9f;
        for (size_t i = 1; i < points.size(); ++i)
            d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
        return d - r;
    };
}

/// A stroke of width 2r along a circle's arc from angle a0 to a1 (radians, clockwise on screen).
Shape Arc(V2 c, float radius, float a0, float a1, float r) {
    std::vector<V2> points;
    const int steps = std::max(8, static_cast<int>(std::abs(a1 - a0) * radius / 4.0f));
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return Polyline(std::move(points), r);
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](V2 p) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}
Shape Subtract(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), -b(p)); };
}
Shape Grow(Shape s, float by) {
    return [s = std::move(s), by](V2 p) { return s(p) - by; };
}
/// The shape turned by `degrees` (clockwise on screen) about `pivot`.
Shape Turned(Shape s, V2 pivot, float degrees) {
    const float a = -degrees * kPi / 180.0f;
    const float c = std::cos(a), sn = std::sin(a);
    return [s = std::move(s), pivot, c, sn](V2 p) {
        const V2 d = p - pivot;
        return s(pivot + V2{d.x * c - d.y * sn, d.x * sn + d.y * c});
    };
}

// --- paints --------------------------------------------------------------------------------

Paint Solid(Rgba c) {
    return [=](V2) { return c; };
}
/// From `c0` at `p0` to `c1` at `p1`.
Paint Linear(Rgba c0, V2 p0, Rgba c1, V2 p1) {
    const V2 axis = p1 - p0;
    const float len2 = Dot(axis, axis);
    return [=](V2 p) { return Mix(c0, c1, Dot(p - p0, axis) / len2); };
}
Paint Radial(Rgba inner, V2 c, float radius, Rgba outer) {
    return [=](V2 p) { return Mix(inner, outer, Length(p - c) / radius); };
}

// --- the canvas ------------------------------------------------------------------------------

const Rgba kInk{0.07f, 0.06f, 0.14f, 1.0f};
const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class Canvas {
public:
    Canvas() : pixels_(static_cast<size_t>(kSize * kSize)) {}

    /// Paints `shape` over what is there, each pixel covered by its share of the edge.
    void Fill(const Shape& shape, const Paint& paint) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const V2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (coverage > 0.0f) Over(x, y, paint(p), coverage);
            }
    }
    void Fill(const Shape& shape, Rgba colour) { Fill(shape, Solid(colour)); }

    /// The shape in its paint inside a dark outline `outline` pixels wide: the sticker look
    /// that keeps a pictogram readable on any background.
    void Sticker(const Shape& shape, const Paint& paint, float outline = 7.0f) {
        Fill(Grow(shape, outline), kInk);
        Fill(shape, paint);
    }
    void Sticker(const Shape& shape, Rgba colour, float outline = 7.0f) {
        Sticker(shape, Solid(colour), outline);
    }

    /// A soft light fading from `colour` at the centre to nothing at `radius`.
    void Glow(V2 c, float radius, Rgba colour) {
        Fill(Circle(c, radius), [=](V2 p) {
            const float t = 1.0f - std::clamp(Length(p - c) / radius, 0.0f, 1.0f);
            return Rgba{colour.r, colour.g, colour.b, colour.a * t * t};
        });
    }

    bool WritePng(const std::string& file) const {
        std::vector<unsigned char> bytes(pixels_.size() * 4);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const Rgba& c = pixels_[i];
            // Stored premultiplied while drawing; the file holds straight alpha.
            const float a = c.a;
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            bytes[i * 4 + 0] = byte(a > 0.0f ? c.r / a : 0.0f);
            bytes[i * 4 + 1] = byte(a > 0.0f ? c.g / a : 0.0f);
            bytes[i * 4 + 2] = byte(a > 0.0f ? c.b / a : 0.0f);
            bytes[i * 4 + 3] = byte(a);
        }
        return stbi_write_png(file.c_str(), kSize, kSize, 4, bytes.data(), kSize * 4) != 0;
    }

private:
    void Over(int x, int y, Rgba c, float coverage) {
        Rgba& d = pixels_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        d.r = c.r * a + d.r * (1.0f - a);
        d.g = c.g * a + d.g * (1.0f - a);
        d.b = c.b * a + d.b * (1.0f - a);
        d.a = a + d.a * (1.0f - a);
    }

    std::vector<Rgba> pixels_;  // premultiplied
};

/// The tile every picture stands on: a round-cornered square lit from its upper middle.
void Tile(Canvas& c, Rgba light, Rgba dark) {
    c.Fill(Box({128, 128}, {126, 126}, 44), Radial(light, {128, 96}, 190, dark));
    c.Fill(Subtract(Box({128, 128}, {126, 126}, 44), Box({128, 128}, {119, 119}, 38)),
           Rgba{1, 1, 1, 0.28f});
}

/// A four-pointed sparkle.
Shape Sparkle(V2 c, float r) {
    const float w = r * 0.28f;
    return Polygon({{c.x, c.y - r},
                    {c.x + w, c.y - w},
                    {c.x + r, c.y},
                    {c.x + w, c.y + w},
                    {c.x, c.y + r},
                    {c.x - w, c.y + w},
                    {c.x - r, c.y},
                    {c.x - w, c.y - w}});
}

// --- the pictures ---------------------------------------------------------------------------

void GunPowder(Canvas& c) {
    Tile(c, {1.0f, 0.62f, 0.18f, 1}, {0.78f, 0.16f, 0.1f, 1});
    // The salvo: charges diving on the right, each with a burning fuse.
    for (V2 p : {V2{196, 62}, V2{214, 118}, V2{184, 168}}) {
        c.Sticker(Capsule(p, p + V2{-14, -18}, 3), Rgba{0.95f, 0.9f, 0.8f, 1}, 4);
        c.Sticker(Circle(p, 15),
                  Radial({0.45f, 0.45f, 0.52f, 1}, p - V2{5, 5}, 20, {0.12f, 0.12f, 0.16f, 1}), 5);
        c.Fill(Sparkle(p + V2{-16, -21}, 11), Rgba{1, 0.95f, 0.35f, 1});
    }
    // The rocket, leaning forward as it climbs.
    const V2 pivot{104, 132};
    const auto turn = [&](Shape s) { return Turned(std::move(s), pivot, 32); };
    const Shape flame =
        turn(Union({Circle({104, 196}, 17), Polygon({{87, 196}, {121, 196}, {104, 246}})}));
    c.Fill(Grow(flame, 5), Rgba{1, 0.35f, 0.1f, 0.9f});
    c.Fill(flame, Linear({1, 0.98f, 0.55f, 1}, {104, 190}, {1, 0.55f, 0.1f, 1}, {104, 240}));
    const Shape fins = turn(Union({Polygon({{80, 148}, {56, 192}, {80, 180}}),
                                   Polygon({{128, 148}, {152, 192}, {128, 180}})}));
    c.Sticker(fins, Rgba{0.86f, 0.12f, 0.16f, 1});
    const Shape body =
        turn(Union({Box({104, 136}, {25, 50}, 20), Polygon({{79, 100}, {129, 100}, {104, 40}})}));
    c.Sticker(body, Linear({1, 1, 1, 1}, {80, 0}, {0.72f, 0.76f, 0.84f, 1}, {130, 0}));
    c.Fill(turn(Polygon({{82, 92}, {126, 92}, {104, 42}})), Rgba{0.9f, 0.14f, 0.16f, 1});
    c.Sticker(turn(Circle({104, 124}, 12)), Rgba{0.25f, 0.7f, 1, 1}, 5);
    c.Fill(turn(Circle({100, 120}, 4)), kWhite);
}

void HandOfGod(Canvas& c) {
    Tile(c, {0.55f, 0.86f, 1, 1}, {0.14f, 0.32f, 0.78f, 1});
    // Light breaking out below the cloud.
    for (float a : {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f}) {
        const float r = (90.0f + a) * kPi / 180.0f;
        c.Fill(Capsule({128, 120}, {128 + 130 * std::cos(r), 120 + 130 * std::sin(r)}, 9),
               Rgba{1, 0.95f, 0.6f, 0.35f});
    }
    // The hand comes down out of the sky, open, to strike.
    const Paint skin = Linear({1, 0.86f, 0.5f, 1}, {0, 90}, {0.98f, 0.6f, 0.22f, 1}, {0, 220});
    const Shape hand =
        Union({Box({128, 104}, {30, 40}, 8), Box({128, 158}, {44, 34}, 20),
               Capsule({98, 180}, {96, 214}, 10), Capsule({119, 186}, {119, 226}, 10),
               Capsule({140, 186}, {140, 226}, 10), Capsule({160, 180}, {162, 212}, 10),
               Capsule({86, 146}, {64, 178}, 11)});
    c.Sticker(hand, skin);
    c.Fill(Capsule({110, 150}, {146, 150}, 2.5f), Rgba{0.85f, 0.45f, 0.15f, 0.8f});
    // The cloud it reaches out of.
    const Shape cloud = Union({Circle({70, 66}, 30), Circle({112, 50}, 38), Circle({158, 54}, 34),
                               Circle({196, 72}, 26), Box({132, 84}, {86, 20}, 20)});
    c.Sticker(cloud, Linear({1, 1, 1, 1}, {0, 20}, {0.78f, 0.86f, 0.98f, 1}, {0, 104}));
    c.Fill(Sparkle({206, 186}, 16), Rgba{1, 0.97f, 0.6f, 1});
    c.Fill(Sparkle({48, 200}, 11), Rgba{1, 0.97f, 0.6f, 1});
}

void Slam(Canvas& c) {
    Tile(c, {1, 0.72f, 0.3f, 1}, {0.55f, 0.26f, 0.1f, 1});
    // The ground, cracked where the fist lands, and the shock rings running out.
    c.Fill(Subtract(Box({128, 128}, {126, 126}, 44), Box({128, 96}, {128, 100}, 0)),
           Rgba{0.46f, 0.3f, 0.18f, 1});
    const Shape rings = Union({Subtract(Ellipse({128, 200}, 112, 30), Ellipse({128, 200}, 100, 24)),
                               Subtract(Ellipse({128, 200}, 74, 19), Ellipse({128, 200}, 63, 14))});
    c.Sticker(rings, Rgba{1, 0.96f, 0.7f, 1}, 4);
    c.Fill(Polyline({{128, 200}, {100, 208}, {88, 220}, {60, 226}}, 3.5f), kInk);
    c.Fill(Polyline({{128, 200}, {158, 208}, {170, 220}, {198, 226}}, 3.5f), kInk);
    c.Fill(Polyline({{128, 200}, {120, 218}, {130, 236}}, 3.5f), kInk);
    // Rocks thrown up.
    for (V2 p : {V2{54, 150}, V2{206, 146}, V2{40, 110}, V2{222, 104}})
        c.Sticker(
            Polygon({p + V2{-9, -4}, p + V2{0, -11}, p + V2{10, -3}, p + V2{6, 9}, p + V2{-7, 8}}),
            Rgba{0.7f, 0.5f, 0.32f, 1}, 4);
    // Speed lines above the fist.
    for (float x : {96.0f, 128.0f, 160.0f})
        c.Fill(Capsule({x, 18}, {x, 56}, 5), Rgba{1, 1, 1, 0.8f});
    const Paint skin = Linear({1, 0.84f, 0.55f, 1}, {0, 70}, {0.95f, 0.58f, 0.3f, 1}, {0, 190});
    const Shape fist = Union({Box({128, 130}, {46, 44}, 20), Box({128, 84}, {26, 24}, 6),
                              Capsule({78, 120}, {90, 150}, 14)});
    c.Sticker(fist, skin);
    for (float x : {104.0f, 128.0f, 152.0f})
        c.Fill(Capsule({x, 152}, {x, 172}, 2.5f), Rgba{0.78f, 0.4f, 0.2f, 1});
}

void Blackhole(Canvas& c) {
    Tile(c, {0.52f, 0.2f, 0.78f, 1}, {0.08f, 0.03f, 0.2f, 1});
    c.Glow({128, 128}, 118, {1, 0.45f, 0.95f, 0.8f});
    // Three arms of matter spiralling in.
    const Rgba arms[] = {{1, 0.5f, 0.95f, 1}, {0.55f, 0.85f, 1, 1}, {1, 0.8f, 0.45f, 1}};
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<V2> points;
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            const float a = static_cast<float>(arm) * 2.0f * kPi / 3.0f + t * 3.6f;
            const float r = 108.0f - t * 62.0f;
            points.push_back({128 + r * std::cos(a), 128 + r * std::sin(a)});
        }
        c.Sticker(Polyline(points, 7.5f), arms[arm], 4);
    }
    // The hole itself, ringed by its glowing rim.
    c.Fill(Circle({128, 128}, 52), Rgba{1, 0.62f, 0.3f, 1});
    c.Fill(Circle({128, 128}, 45), Radial({0, 0, 0, 1}, {128, 128}, 45, {0.12f, 0.02f, 0.18f, 1}));
    c.Fill(Sparkle({196, 56}, 14), kWhite);
    c.Fill(Sparkle({58, 200}, 10), kWhite);
}

void WhirlWind(Canvas& c) {
    Tile(c, {0.4f, 0.95f, 0.85f, 1}, {0.05f, 0.45f, 0.55f, 1});
    // A funnel of wind rings, widest at the top, swaying as it narrows to the ground.
    for (int i = 0; i < 7; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const float y = 52.0f + t * 160.0f;
        const float rx = 92.0f - t * 74.0f;
        const float x = 128.0f + 16.0f * std::sin(t * 4.0f);
        const Shape ring =
            Subtract(Ellipse({x, y}, rx, rx * 0.26f + 5), Ellipse({x, y - 3}, rx - 10, rx * 0.2f));
        c.Sticker(ring, Linear({1, 1, 1, 1}, {0, y - 20}, {0.7f, 0.95f, 1, 1}, {0, y + 20}), 4);
    }
    // Leaves caught in it.
    for (V2 p : {V2{44, 120}, V2{214, 150}, V2{60, 196}}) {
        const Shape leaf = Turned(Ellipse(p, 12, 6), p, 35);
        c.Sticker(leaf, Rgba{0.55f, 0.95f, 0.25f, 1}, 4);
    }
    c.Fill(Arc({128, 128}, 116, -2.6f, -1.7f, 4), Rgba{1, 1, 1, 0.7f});
    c.Fill(Arc({128, 128}, 116, 0.5f, 1.3f, 4), Rgba{1, 1, 1, 0.7f});
}

void DamageReturn(Canvas& c) {
    Tile(c, {0.35f, 0.62f, 1, 1}, {0.08f, 0.18f, 0.62f, 1});
    c.Glow({128, 124}, 112, {0.6f, 0.95f, 1, 0.7f});
    const Shape shield =
        Grow(Polygon({{128, 34}, {200, 58}, {196, 136}, {128, 214}, {60, 136}, {56, 58}}), 8);
    c.Sticker(shield, Linear({1, 0.86f, 0.3f, 1}, {0, 30}, {0.88f, 0.5f, 0.1f, 1}, {0, 220}));
    c.Fill(Grow(Polygon({{128, 52}, {184, 70}, {181, 132}, {128, 194}, {75, 132}, {72, 70}}), 4),
           Linear({0.9f, 0.95f, 1, 1}, {80, 50}, {0.55f, 0.65f, 0.8f, 1}, {180, 200}));
    // A hit turned back: the arrow bends round and flies out the way it came.
    c.Sticker(Arc({128, 126}, 36, -2.6f, 1.2f, 8), Rgba{0.95f, 0.16f, 0.2f, 1}, 5);
    const V2 tip{128 + 36 * std::cos(-2.6f), 126 + 36 * std::sin(-2.6f)};
    c.Sticker(Polygon({tip + V2{-20, 12}, tip + V2{10, -24}, tip + V2{16, 14}}),
              Rgba{0.95f, 0.16f, 0.2f, 1}, 5);
    c.Fill(Sparkle({42, 42}, 14), kWhite);
    c.Fill(Sparkle({216, 206}, 12), kWhite);
}

void DamageWisp(Canvas& c) {
    Tile(c, {0.2f, 0.36f, 0.85f, 1}, {0.04f, 0.06f, 0.3f, 1});
    // The wisps' orbit round the hero, and three of them on it, each trailing light.
    c.Fill(Subtract(Ellipse({128, 136}, 100, 46), Ellipse({128, 136}, 94, 41)),
           Rgba{0.6f, 0.95f, 1, 0.55f});
    c.Sticker(Union({Circle({128, 112}, 18), Box({128, 150}, {20, 26}, 12)}),
              Rgba{0.3f, 0.55f, 1, 1}, 5);
    const float angles[] = {-1.9f, 0.35f, 2.2f};
    for (float a : angles) {
        for (int i = 5; i >= 1; --i) {
            const float t = a - 0.16f * static_cast<float>(i);
            const V2 p{128 + 100 * std::cos(t), 136 + 46 * std::sin(t)};
            c.Fill(Circle(p, 13.0f - 2.0f * static_cast<float>(i)),
                   Rgba{0.6f, 1, 0.95f, 0.22f * (6 - i) / 5.0f + 0.1f});
        }
        const V2 p{128 + 100 * std::cos(a), 136 + 46 * std::sin(a)};
        c.Glow(p, 40, {0.5f, 1, 0.95f, 0.9f});
        c.Sticker(Circle(p, 17), Radial(kWhite, p - V2{4, 4}, 20, {0.35f, 0.95f, 1, 1}), 4);
    }
    c.Fill(Sparkle({206, 44}, 12), kWhite);
    c.Fill(Sparkle({48, 214}, 9), kWhite);
}

void AttackSpeed(Canvas& c) {
    Tile(c, {0.75f, 1, 0.3f, 1}, {0.15f, 0.6f, 0.15f, 1});
    // Speed lines behind a stopwatch.
    for (float y : {104.0f, 142.0f, 180.0f})
        c.Sticker(Capsule({22, y}, {62 + (y == 142.0f ? 12.0f : 0.0f), y}, 6), kWhite, 4);
    const V2 centre{150, 146};
    c.Sticker(Union({Box({150, 62}, {16, 12}, 4), Capsule({196, 84}, {206, 74}, 9)}),
              Rgba{1, 0.6f, 0.15f, 1});
    c.Sticker(Circle(centre, 80),
              Linear({1, 0.7f, 0.2f, 1}, {0, 66}, {0.9f, 0.35f, 0.1f, 1}, {0, 226}));
    c.Fill(Circle(centre, 64), Radial(kWhite, {136, 126}, 90, {0.85f, 0.9f, 0.95f, 1}));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kPi / 6.0f;
        const float inner = i % 3 == 0 ? 44.0f : 52.0f;
        c.Fill(Capsule(centre + V2{inner * std::cos(a), inner * std::sin(a)},
                       centre + V2{58 * std::cos(a), 58 * std::sin(a)}, 3.5f),
               kInk);
    }
    // A sweep of the seconds hand, just gone round.
    c.Fill(Arc(centre, 30, -kPi / 2, 0.6f, 12), Rgba{1, 0.3f, 0.2f, 0.35f});
    c.Fill(Capsule(centre, centre + V2{0, -42}, 5), kInk);
    c.Fill(Capsule(centre, centre + V2{38 * std::cos(0.6f), 38 * std::sin(0.6f)}, 4),
           Rgba{0.9f, 0.12f, 0.12f, 1});
    c.Fill(Circle(centre, 8), kInk);
}

void Health(Canvas& c) {
    Tile(c, {1, 0.55f, 0.7f, 1}, {0.75f, 0.08f, 0.28f, 1});
    c.Glow({128, 132}, 116, {1, 0.85f, 0.9f, 0.6f});
    const Shape heart = Union({Circle({96, 102}, 46), Circle({160, 102}, 46),
                               Polygon({{54, 122}, {202, 122}, {128, 214}})});
    c.Sticker(Grow(heart, 0),
              Linear({1, 0.3f, 0.36f, 1}, {0, 56}, {0.82f, 0.04f, 0.16f, 1}, {0, 214}), 8);
    c.Fill(Turned(Ellipse({86, 86}, 18, 10), {86, 86}, -35), Rgba{1, 1, 1, 0.75f});
    const Shape plus = Union({Box({128, 132}, {12, 36}, 5), Box({128, 132}, {36, 12}, 5)});
    c.Sticker(plus, kWhite, 5);
}

void Damage(Canvas& c) {
    Tile(c, {1, 0.42f, 0.3f, 1}, {0.62f, 0.05f, 0.1f, 1});
    // A strike's burst behind the blade.
    std::vector<V2> burst;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * kPi / 8.0f;
        const float r = i % 2 == 0 ? 104.0f : 62.0f;
        burst.push_back({128 + r * std::cos(a), 128 + r * std::sin(a)});
    }
    c.Fill(Polygon(burst), Rgba{1, 0.85f, 0.3f, 0.55f});
    // The sword, pointing up and to the right.
    const V2 pivot{128, 128};
    const auto turn = [&](Shape s) { return Turned(std::move(s), pivot, 45); };
    c.Sticker(turn(Polygon({{114, 150}, {142, 150}, {142, 40}, {128, 14}, {114, 40}})),
              Linear({1, 1, 1, 1}, {112, 0}, {0.62f, 0.7f, 0.8f, 1}, {144, 0}));
    c.Fill(turn(Capsule({128, 46}, {128, 142}, 3)), Rgba{0.55f, 0.62f, 0.75f, 1});
    c.Sticker(turn(Capsule({128, 164}, {128, 204}, 10)), Rgba{0.45f, 0.25f, 0.12f, 1});
    c.Sticker(turn(Box({128, 156}, {48, 10}, 8)), Rgba{1, 0.78f, 0.18f, 1});
    c.Sticker(turn(Circle({128, 218}, 14)), Rgba{1, 0.78f, 0.18f, 1});
    c.Fill(Sparkle({206, 50}, 20), kWhite);
}

void Ghost(Canvas& c) {
    Tile(c, {0.78f, 0.62f, 1, 1}, {0.32f, 0.14f, 0.6f, 1});
    c.Glow({128, 124}, 110, {0.9f, 0.95f, 1, 0.7f});
    // A sheet of a ghost, waving its arms, hem in scallops.
    const Shape body =
        Subtract(Union({Circle({128, 104}, 64), Box({128, 160}, {64, 38}, 0), Circle({84, 196}, 22),
                        Circle({128, 196}, 22), Circle({172, 196}, 22),
                        Capsule({70, 134}, {44, 112}, 13), Capsule({186, 134}, {212, 112}, 13)}),
                 Union({Circle({106, 214}, 14), Circle({150, 214}, 14)}));
    c.Sticker(body, Linear(kWhite, {0, 40}, {0.78f, 0.84f, 1, 1}, {0, 220}), 7);
    c.Fill(Ellipse({106, 104}, 11, 16), kInk);
    c.Fill(Ellipse({150, 104}, 11, 16), kInk);
    c.Fill(Circle({103, 98}, 4), kWhite);
    c.Fill(Circle({147, 98}, 4), kWhite);
    c.Fill(Ellipse({128, 142}, 10, 13), kInk);
    c.Fill(Ellipse({90, 128}, 9, 5), Rgba{1, 0.55f, 0.7f, 0.8f});
    c.Fill(Ellipse({166, 128}, 9, 5), Rgba{1, 0.55f, 0.7f, 0.8f});
}

void Wolf(Canvas& c) {
    Tile(c, {0.45f, 0.82f, 0.5f, 1}, {0.06f, 0.32f, 0.22f, 1});
    // A wolf's head, ears up, looking straight out.
    const Shape head = Polygon({{58, 100},
                                {74, 30},
                                {112, 78},
                                {144, 78},
                                {182, 30},
                                {198, 100},
                                {208, 146},
                                {168, 174},
                                {150, 220},
                                {128, 232},
                                {106, 220},
                                {88, 174},
                                {48, 146}});
    c.Sticker(head, Linear({0.72f, 0.76f, 0.86f, 1}, {0, 40}, {0.38f, 0.42f, 0.54f, 1}, {0, 230}));
    c.Fill(Polygon({{76, 50}, {102, 84}, {78, 94}}), Rgba{0.95f, 0.6f, 0.65f, 1});
    c.Fill(Polygon({{180, 50}, {154, 84}, {178, 94}}), Rgba{0.95f, 0.6f, 0.65f, 1});
    // Pale muzzle and cheeks.
    c.Fill(Polygon(
               {{100, 146}, {156, 146}, {166, 178}, {148, 216}, {128, 226}, {108, 216}, {90, 178}}),
           Rgba{0.93f, 0.94f, 0.97f, 1});
    c.Fill(Polygon({{52, 144}, {88, 150}, {90, 174}}), Rgba{0.93f, 0.94f, 0.97f, 1});
    c.Fill(Polygon({{204, 144}, {168, 150}, {166, 174}}), Rgba{0.93f, 0.94f, 0.97f, 1});
    // Fierce eyes under dark brows.
    c.Fill(Polygon({{80, 116}, {116, 124}, {110, 138}, {88, 134}}), Rgba{1, 0.84f, 0.1f, 1});
    c.Fill(Polygon({{176, 116}, {140, 124}, {146, 138}, {168, 134}}), Rgba{1, 0.84f, 0.1f, 1});
    c.Fill(Ellipse({101, 129}, 4, 7), kInk);
    c.Fill(Ellipse({155, 129}, 4, 7), kInk);
    c.Fill(Polyline({{76, 108}, {118, 120}}, 4), kInk);
    c.Fill(Polyline({{180, 108}, {138, 120}}, 4), kInk);
    c.Fill(Polyline({{128, 84}, {128, 140}}, 2.5f), Rgba{0.3f, 0.33f, 0.44f, 1});
    // Nose and mouth.
    c.Fill(Box({128, 186}, {17, 11}, 9), kInk);
    c.Fill(Polyline({{128, 196}, {128, 208}, {114, 214}}, 3), kInk);
    c.Fill(Polyline({{128, 208}, {142, 214}}, 3), kInk);
}

struct Picture {
    const char* name;  // the upgrade id's name
    void (*draw)(Canvas&);
};

const Picture kPictures[] = {
    {"GunPowder", GunPowder},
    {"HandOfGod", HandOfGod},
    {"Slam", Slam},
    {"Blackhole", Blackhole},
    {"WhirlWind", WhirlWind},
    {"DamageReturn", DamageReturn},
    {"DamageWisp", DamageWisp},
    {"AttackSpeed", AttackSpeed},
    {"Health", Health},
    {"Damage", Damage},
    {"Ghost", Ghost},
    {"Wolf", Wolf},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icons OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "draw_icons: %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const Picture& picture : kPictures) {
        Canvas canvas;
        picture.draw(canvas);
        const std::string file =
            (folder / (std::string("upgrade-") + picture.name + ".png")).string();
        if (!canvas.WritePng(file)) {
            std::fprintf(stderr, "draw_icons: %s: cannot be written\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
