// The rendering facility in the frame. In the render phase it gathers the scene through
// Camera::main() and draws it with the renderer in use, then clears the batch. Headless runs
// keep the null renderer; the window swaps in the OpenGL one once its context exists.
//
//   auto* render = engine.GetSystem<RenderSystem>();
//   render->batch().AddBillboard(position, {0.3f, 0.3f}, color);   // every frame
#pragma once

#include <memory>
#include <string>

#include "platform/engine/frame_system.h"
#include "platform/render/render_batch.h"
#include "platform/render/render_frame.h"
#include "platform/render/renderer.h"

namespace gf {

class RenderSystem final : public FrameSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    const char* name() const override { return "render"; }
    void Render(Engine& engine) override;

    /// Draws through OpenGL from now on; needs the window's context current. False (and the
    /// null renderer stays) with `error` filled when the GPU programs cannot be built.
    bool UseGpu(std::string& error);
    /// Back to the null renderer, while the GL context still exists.
    void ReleaseGpu();
    bool drawsPixels() const { return renderer_->drawsPixels(); }

    /// What other facilities draw this frame (particles, trails, lines, debug shapes).
    RenderBatch& batch() { return batch_; }
    const RenderStats& stats() const { return stats_; }
    const RenderFrame& lastFrame() const { return frame_; }

    /// Draws the current scene now, outside the frame (tests, benchmarks).
    void DrawNow(Engine& engine);

private:
    std::unique_ptr<Renderer> renderer_;
    RenderBatch batch_;
    RenderFrame frame_;
    RenderStats stats_;
};

}  // namespace gf
