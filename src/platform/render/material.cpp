/*
 * Ties shader property names to the fields of a surface. SurfaceLook holds the name lookup, and
 * Material reads by name by copying its fields into a SurfaceLook through look() and asking that.
 * A new property therefore has to go into the setter, the getter and look() together.
 */
#include "platform/render/material.h"

#include "platform/reflect/type_builder.h"

namespace gf {
namespace {

// The names are aliases for one field: after setting "_TintColor", reading "_Color" returns the
// same value.
bool IsColorName(std::string_view p) {
    return p == "_Color" || p == "_TintColor" || p == "_BaseColor";
}
bool IsEmissionName(std::string_view p) {
    return p == "_EmissionColor" || p == "_GlowColor";
}

}  // namespace

// False means the name is no colour property, and nothing has changed. Matching is exact,
// including case.
bool SurfaceLook::SetColor(std::string_view property, Color value) {
    if (IsColorName(property)) {
        color = value;
        return true;
    }
    if (IsEmissionName(property)) {
        emission = value;
        return true;
    }
    return false;
}

// Values are stored as given, without clamping to 0..1.
bool SurfaceLook::SetFloat(std::string_view property, float value) {
    if (property == "_Brightness")
        brightness = value;
    else if (property == "_MainTexturePower")
        mainTexturePower = value;
    else if (property == "_ShadowStrength")
        shadowStrength = value;
    else if (property == "_AlphaFadeAmount")
        alphaFade = value;
    else
        return false;
    return true;
}

// An empty result keeps an unknown name distinct from a property that is really black.
std::optional<Color> SurfaceLook::GetColor(std::string_view property) const {
    if (IsColorName(property)) return color;
    if (IsEmissionName(property)) return emission;
    return std::nullopt;
}

std::optional<float> SurfaceLook::GetFloat(std::string_view property) const {
    if (property == "_Brightness") return brightness;
    if (property == "_MainTexturePower") return mainTexturePower;
    if (property == "_ShadowStrength") return shadowStrength;
    if (property == "_AlphaFadeAmount") return alphaFade;
    return std::nullopt;
}

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("transparent", &Material::transparent)
        .Field("brightness", &Material::brightness)
        .Field("mainTexturePower", &Material::mainTexturePower)
        .Field("shadowStrength", &Material::shadowStrength)
        .Field("castShadows", &Material::castShadows);
}
GF_REGISTER(Material)

SurfaceLook Material::look() const {
    // alphaFade stays at its default 0 because Material has no such field; transparent and
    // castShadows are not part of the look.
    SurfaceLook l;
    l.color = color;
    l.emission = emission;
    l.brightness = brightness;
    l.mainTexturePower = mainTexturePower;
    l.shadowStrength = shadowStrength;
    return l;
}

Color Material::GetColor(std::string_view property) const {
    return look().GetColor(property).value_or(Color(0.0f, 0.0f, 0.0f, 1.0f));
}

float Material::GetFloat(std::string_view property) const {
    return look().GetFloat(property).value_or(0.0f);
}

}  // namespace gf
