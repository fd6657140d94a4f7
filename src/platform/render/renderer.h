// A renderer draws a gathered frame and the frame's batch. The GPU one draws through OpenGL;
// the null one serves headless runs and draws nothing (it still counts what it was given).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/math.h"

namespace gf {

struct RenderFrame;
class RenderBatch;

struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t instances = 0;
    uint32_t billboards = 0;
    uint32_t ribbonVertices = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws into the current framebuffer of `pixelSize`; fills `stats`.
    virtual void Draw(const RenderFrame& frame, const RenderBatch& batch, Vec2 pixelSize,
                      RenderStats& stats) = 0;
    virtual bool drawsPixels() const = 0;
};

class NullRenderer final : public Renderer {
public:
    void Draw(const RenderFrame& frame, const RenderBatch& batch, Vec2 pixelSize,
              RenderStats& stats) override;
    bool drawsPixels() const override { return false; }
};

/// The OpenGL renderer; needs a current GL 3.3 core (or GLES 3.0) context. nullptr with
/// `error` filled when its programs cannot be built.
std::unique_ptr<Renderer> MakeGlRenderer(std::string& error);

}  // namespace gf
