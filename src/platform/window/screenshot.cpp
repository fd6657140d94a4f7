/*
 * Copies the default framebuffer into memory, writes it out as a PNG and finds unused file names
 * stamped with the time. Saving reads the pixels, makes them opaque, creates the folder if needed
 * and then encodes. Naming is separate from saving: the caller asks for a name and passes it on.
 */
#include "platform/window/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/render/gl_api.h"

#include <stb_image_write.h>

namespace gf {

// Fractions of a pixel are cut off and negative sizes count as zero; an empty size leaves rgba
// empty and makes no GL call. The read binding and pack alignment stay changed afterwards.
void ReadFramebufferPixels(Vec2 pixelSize, std::vector<unsigned char>& rgba) {
    const int w = static_cast<int>(pixelSize.x), h = static_cast<int>(pixelSize.y);
    rgba.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4, 0);
    if (rgba.empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool SaveFramebufferPng(const std::string& file, Vec2 pixelSize, std::string& error) {
    const int w = static_cast<int>(pixelSize.x), h = static_cast<int>(pixelSize.y);
    if (w <= 0 || h <= 0) return error = file + ": the framebuffer is empty", false;
    std::vector<unsigned char> pixels;
    ReadFramebufferPixels(pixelSize, pixels);
    // The screen is opaque whatever blending left in the alpha channel.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::error_code ec;
    const auto parent = std::filesystem::path(file).parent_path();
    // The result in ec is not looked at: a folder that could not be made shows up as the failed
    // write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // GL rows run bottom to top; PNG rows top to bottom.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4))
        return error = file + ": cannot be written (" + std::strerror(errno) + ")", false;
    return true;
}

std::string NextScreenshotName(const std::string& folder) {
    return NextTimedFileName(folder, "screenshot", "png");
}

std::string NextTimedFileName(const std::string& folder, const std::string& stem,
                              const std::string& extension) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // The number tells files of the same second apart: with -1 on disk, the next name ends in -2.
    // No file is created here, so write to the name before asking for another.
    for (int n = 1;; ++n) {
        const auto path = std::filesystem::path(folder) /
                          (stem + "-" + stamp + "-" + std::to_string(n) + "." + extension);
        if (!std::filesystem::exists(path)) return path.string();
    }
}

}  // namespace gf
