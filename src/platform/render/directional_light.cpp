/*
 * Combines the node's orientation with the authored values into a LightSettings, limiting the
 * shadow values in that copy while the fields keep what content gave.
 */
#include "platform/render/directional_light.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& t) {
    t.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("ambientSky", &DirectionalLight::ambientSky)
        .Field("ambientGround", &DirectionalLight::ambientGround)
        .Field("shadowStrength", &DirectionalLight::shadowStrength)
        .Field("shadowDistance", &DirectionalLight::shadowDistance);
}
GF_REGISTER(DirectionalLight)

LightSettings DirectionalLight::settings() const {
    LightSettings s;
    // Normalized because LightSettings promises a unit direction.
    s.direction = glm::normalize(node()->forward());
    s.color = color;
    s.intensity = intensity;
    s.ambientSky = ambientSky;
    s.ambientGround = ambientGround;
    // Content is not range-checked for this field, so the limit is applied here: 1.4 becomes 1.
    s.shadowStrength = glm::clamp(shadowStrength, 0.0f, 1.0f);
    // Zero or negative distances become one unit.
    s.shadowDistance = std::max(1.0f, shadowDistance);
    return s;
}

}  // namespace gf
