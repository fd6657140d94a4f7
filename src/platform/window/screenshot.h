// Saving what the GL framebuffer shows as a PNG.
#pragma once

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace gf {

/// The current framebuffer's pixels, RGBA, bottom row first (as GL reads them).
void ReadFramebufferPixels(Vec2 pixelSize, std::vector<unsigned char>& rgba);

/// Reads the current framebuffer (`pixelSize` pixels) and writes it to `file` as a PNG, top
/// row first. False with `error` naming the file when it cannot be written.
bool SaveFramebufferPng(const std::string& file, Vec2 pixelSize, std::string& error);

/// "screenshot-YYYYMMDD-HHMMSS-N.png" in `folder`, a name not yet taken.
std::string NextScreenshotName(const std::string& folder);
/// "STEM-YYYYMMDD-HHMMSS-N.EXTENSION" in `folder` (local time), a name not yet taken.
std::string NextTimedFileName(const std::string& folder, const std::string& stem,
                              const std::string& extension);

}  // namespace gf
