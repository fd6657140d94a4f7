// The state a replay must reproduce, written as one JSON line every 60th frame and once at the
// end of the run: the scene, game time, rounds won and lost, kills in the level, the hero's
// position and health, and every enemy's position (in the order of their node paths, then
// their positions, so the scene file's order does not show). Two runs that reach the same state
// write the same lines, byte for byte: floats are written in their shortest exact form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/engine/frame_system.h"

namespace gf {

class StateReport final : public FrameSystem {
public:
    static constexpr uint64_t kEveryFrames = 60;

    ~StateReport() override;
    /// Opens `file` for writing; false with `error` naming it.
    bool Open(const std::string& file, std::string& error);

    const char* name() const override { return "state report"; }
    /// After the frame's destruction and loads: the state the next frame starts from.
    void Render(Engine& engine) override;
    /// The end-of-run line; then the file is closed. False when any write failed.
    bool Finish(Engine& engine);

    /// The line for the engine's state now (without a newline).
    static std::string Line(Engine& engine, bool final);

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    bool failed_ = false;
};

}  // namespace gf
