// Draws a generated mesh on the node with a material. Property overrides change the look of
// this renderer only, so enemies that share a material can each flash and fade on their own:
//   renderer->SetColor("_TintColor", red); renderer->SetFloat("_Brightness", 0.5f);
#pragma once

#include <string_view>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class MeshRenderer final : public Component {
    GF_TYPE(MeshRenderer)

public:
    static void Describe(TypeBuilder<MeshRenderer>& t);

    MeshKind mesh = MeshKind::Box;
    /// Shared, owned by the resources; nullptr draws a plain white surface.
    Material* material = nullptr;
    bool castShadows = true;

    /// Overrides one shader property on this renderer; false (and nothing changes) for a name
    /// the shader does not have (see material.h for the names).
    bool SetColor(std::string_view property, Color value);
    bool SetFloat(std::string_view property, float value);
    /// The value in effect: the override if one was set, else the material's.
    Color GetColor(std::string_view property) const;
    float GetFloat(std::string_view property) const;
    /// Back to the material's look.
    void ClearOverrides();
    bool hasOverrides() const { return hasOverrides_; }

    /// What the renderer draws this frame: the material's look with the overrides applied.
    const SurfaceLook& look() const;
    bool transparent() const;

private:
    void StartOverrides();

    SurfaceLook overrides_;
    bool hasOverrides_ = false;
    mutable SurfaceLook resolved_;
};

}  // namespace gf
