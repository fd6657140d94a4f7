// The sun: a directional light along the node's forward (+z), with soft shadows, plus the
// ambient light of the scene (a sky colour from above, a ground colour from below). The first
// active one in the scene lights it; with none, a default sun from above and behind is used.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

struct LightSettings {
    Vec3 direction{0.3f, -0.8f, 0.5f};  // unit, the way the light travels
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 0.62f;
    Color ambientSky{0.50f, 0.56f, 0.66f, 1.0f};
    Color ambientGround{0.36f, 0.32f, 0.28f, 1.0f};
    /// 0..1: how much a shadow darkens what it falls on.
    float shadowStrength = 0.55f;
    /// World units around the view's focus that shadows cover.
    float shadowDistance = 30.0f;
};

class DirectionalLight final : public Component {
    GF_TYPE(DirectionalLight)

public:
    static void Describe(TypeBuilder<DirectionalLight>& t);

    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 0.62f;
    Color ambientSky{0.50f, 0.56f, 0.66f, 1.0f};
    Color ambientGround{0.36f, 0.32f, 0.28f, 1.0f};
    float shadowStrength = 0.55f;
    float shadowDistance = 30.0f;

    LightSettings settings() const;
};

}  // namespace gf
