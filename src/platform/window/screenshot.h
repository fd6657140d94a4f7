// Saving what the GL framebuffer shows as a PNG.
#pragma once

#include <string>

#include "platform/math/math.h"

namespace gf {

/// Reads the current framebuffer (`pixelSize` pixels) and writes it to `file` as a PNG, top
/// row first. False with `error` naming the file when it cannot be written.
bool SaveFramebufferPng(const std::string& file, Vec2 pixelSize, std::string& error);

/// "screenshot-YYYYMMDD-HHMMSS-N.png" in `folder`, a name not yet taken.
std::string NextScreenshotName(const std::string& folder);

}  // namespace gf
