// GLSL bodies of the renderer's programs (the version line comes from GlProgram). They keep
// to what GLSL ES 3.00 also runs: no geometry stages, no double precision, explicit locations.
#pragma once

namespace gf::shaders {

/// Attribute locations shared by the mesh programs.
inline constexpr unsigned kPosition = 0, kNormal = 1, kModel = 2 /* 2..5 */, kColor = 6,
                          kEmission = 7, kParams = 8;

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;

}  // namespace gf::shaders
