/*
 * Keeps a renderer in place at all times, so drawing needs no null test: construction installs the
 * null one, and a failed UseGpu leaves the current one untouched. DrawNow gathers into frame_ and
 * draws it with the batch, which it leaves filled.
 */
#include "platform/render/render_system.h"

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"

namespace gf {

RenderSystem::RenderSystem() : renderer_(std::make_unique<NullRenderer>()) {}
RenderSystem::~RenderSystem() = default;

bool RenderSystem::UseGpu(std::string& error) {
    auto gpu = MakeGlRenderer(error);
    if (!gpu) return false;
    renderer_ = std::move(gpu);
    return true;
}

void RenderSystem::ReleaseGpu() {
    renderer_ = std::make_unique<NullRenderer>();
}

void RenderSystem::DrawNow(Engine& engine) {
    GatherRenderFrame(engine.scene(), nullptr, engine.screenSize(), frame_);
    renderer_->Draw(frame_, batch_, engine.screenSize(), stats_);
}

void RenderSystem::Render(Engine& engine) {
    // Headless runs draw nothing, so they need not walk the scene either.
    if (renderer_->drawsPixels()) DrawNow(engine);
    // Headless frames are cleared too, or their batch would keep growing.
    batch_.Clear();
}

GF_REGISTER_SYSTEM(RenderSystem, system_order::kRenderer,
                   [](Engine&) { return std::make_unique<RenderSystem>(); })

}  // namespace gf
