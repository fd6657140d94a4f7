/*
 * Chooses the look a renderer draws with: its own copy once a property is overridden, otherwise
 * the material's look as it is now. A setter checks the property name, has StartOverrides take the
 * copy, then writes into it. The getters and transparent() all read through look(), so they agree
 * on that choice.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .State("hasOverrides", &MeshRenderer::hasOverrides)
        .Op("ClearOverrides", &MeshRenderer::ClearOverrides);
}
GF_REGISTER(MeshRenderer)

void MeshRenderer::StartOverrides() {
    // The copy is taken at the first override; later edits to the material stay unseen until
    // ClearOverrides.
    if (hasOverrides_) return;
    overrides_ = material ? material->look() : SurfaceLook{};
    hasOverrides_ = true;
}

bool MeshRenderer::SetColor(std::string_view property, Color value) {
    // Probing a default look first keeps an unknown name from starting the overrides.
    if (!SurfaceLook{}.GetColor(property)) return false;
    StartOverrides();
    return overrides_.SetColor(property, value);
}

bool MeshRenderer::SetFloat(std::string_view property, float value) {
    if (!SurfaceLook{}.GetFloat(property)) return false;
    StartOverrides();
    return overrides_.SetFloat(property, value);
}

Color MeshRenderer::GetColor(std::string_view property) const {
    return look().GetColor(property).value_or(Color(0.0f, 0.0f, 0.0f, 1.0f));
}

float MeshRenderer::GetFloat(std::string_view property) const {
    return look().GetFloat(property).value_or(0.0f);
}

void MeshRenderer::ClearOverrides() {
    hasOverrides_ = false;
}

const SurfaceLook& MeshRenderer::look() const {
    if (hasOverrides_) return overrides_;
    // Refreshed on each call, so material edits show at once.
    resolved_ = material ? material->look() : SurfaceLook{};
    return resolved_;
}

bool MeshRenderer::transparent() const {
    return (material && material->transparent) || look().translucent();
}

}  // namespace gf
