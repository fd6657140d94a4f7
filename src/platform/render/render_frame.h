// What one frame draws, gathered from the scene on the CPU: the view, the light and the mesh
// renderers grouped into instanced draws (one group per mesh kind and blend mode: every
// material property travels per instance, so a hundred enemies with their own tints are still
// one draw). Buffers are reused from frame to frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh.h"

namespace gf {

class Scene;
class Camera;

/// One instance as the shader reads it (std140-free, tightly packed vertex attributes).
struct InstanceData {
    Mat4 model{1.0f};
    Color color{1.0f};
    Color emission{0.0f};  // rgb glow; w is 1 for a shadow caster, 0 for a surface that casts none
    Vec4 params{0.0f, 0.0f, 1.0f,
                0.0f};  // brightness, main texture power, shadow strength, alpha fade
};

struct DrawGroup {
    std::vector<InstanceData> instances;
};

class MeshRenderer;

struct RenderFrame {
    Mat4 view{1.0f}, projection{1.0f};
    Vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
    Color background{0.53f, 0.75f, 0.92f, 1.0f};
    float nearPlane = 0.3f, farPlane = 500.0f;
    LightSettings light;
    Mat4 lightViewProjection{1.0f};
    std::array<DrawGroup, static_cast<size_t>(MeshKind::Count)> opaque;
    std::array<DrawGroup, static_cast<size_t>(MeshKind::Count)> transparent;
    bool hasCamera = false;

    // Scratch lists of the gather, kept here so they keep their capacity.
    std::vector<MeshRenderer*> gatheredRenderers;
    std::vector<DirectionalLight*> gatheredLights;

    size_t instanceCount() const;
};

/// Fills `frame` from the scene seen through `camera` (nullptr: Camera::main()); false when
/// there is no camera, and then nothing is drawn but the clear colour.
bool GatherRenderFrame(Scene& scene, const Camera* camera, Vec2 screenSize, RenderFrame& frame);

/// The light's view-projection that covers `distance` world units around `focus`.
Mat4 ShadowViewProjection(Vec3 lightDirection, Vec3 focus, float distance);

}  // namespace gf
