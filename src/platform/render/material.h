// A material: the look shared by every renderer that uses it, authored as a data asset
// (content/data/materials/NAME.json, {"type": "Material", "color": [r, g, b, a], ...}).
//
// The shader exposes these properties by name; renderers can override each one (see
// MeshRenderer), and materials can be read by the same names:
//   colour  "_Color", "_TintColor", "_BaseColor"  the surface colour (alpha is opacity)
//   colour  "_EmissionColor", "_GlowColor"       light the surface gives off, added unlit
//   float   "_Brightness"        0..1, blends the lit colour towards the unlit colour
//   float   "_MainTexturePower"  0..1, adds the surface colour again as glow
//   float   "_ShadowStrength"    0..1, how dark shadows fall on the surface (default 1)
//   float   "_AlphaFadeAmount"   0..1, fades the surface out (1 is invisible)
#pragma once

#include <optional>
#include <string_view>

#include "platform/math/math.h"
#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

/// The shader inputs of one surface, in the order the renderer sends them.
struct SurfaceLook {
    Color color{1.0f};
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    float brightness = 0.0f;
    float mainTexturePower = 0.0f;
    float shadowStrength = 1.0f;
    float alphaFade = 0.0f;

    bool SetColor(std::string_view property, Color value);
    bool SetFloat(std::string_view property, float value);
    std::optional<Color> GetColor(std::string_view property) const;
    std::optional<float> GetFloat(std::string_view property) const;
    /// Needs blending: partly transparent or fading.
    bool translucent() const { return color.a < 0.999f || alphaFade > 0.001f; }
};

class Material final : public Asset {
    GF_TYPE(Material)

public:
    static void Describe(TypeBuilder<Material>& t);

    Color color{1.0f};
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    /// Drawn after the opaque surfaces, blended, far to near; set it for glass, ghosts, shields.
    bool transparent = false;
    float brightness = 0.0f;
    float mainTexturePower = 0.0f;
    float shadowStrength = 1.0f;
    bool castShadows = true;

    SurfaceLook look() const;
    /// A property by its shader name (see above); black / 0 for a name the shader lacks.
    Color GetColor(std::string_view property) const;
    float GetFloat(std::string_view property) const;
};

}  // namespace gf
