// Hands what the particle facility computed (particles, their trails, node trails, line
// renderers) to the render batch each frame, just before the renderer draws it.
#pragma once

#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/math/math.h"

namespace gf {

class RenderBatch;
class ParticleSimulationSystem;

class EffectsDrawSystem final : public FrameSystem {
public:
    const char* name() const override { return "effects draw"; }
    void Render(Engine& engine) override;

    /// Feeds one frame's effects into `batch` (the Render hook does this with the renderer's).
    void Feed(const ParticleSimulationSystem& effects, RenderBatch& batch);

private:
    std::vector<Vec3> scratch_;  // one polyline at a time, oldest point first
};

}  // namespace gf
