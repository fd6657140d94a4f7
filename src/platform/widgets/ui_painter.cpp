/*
 * Turns the widgets' shapes, pictures and text into ImGui draw list commands. UiResources is
 * filled first: LoadFont adds the faces, then PackSprites builds the atlas and copies the pictures
 * into it. UiPainter draws from these each frame, taking a sprite from the atlas when it is there
 * and otherwise from a texture loaded on first use. Every colour goes through Pack, which applies
 * the current group's alpha.
 */
#include "platform/widgets/ui_painter.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/render/gl_api.h"

namespace gf {
namespace {

// The header keeps the draw list as a void pointer so that it need not include ImGui; this casts
// it back.
ImDrawList* List(void* p) {
    return static_cast<ImDrawList*>(p);
}
ImVec2 V(Vec2 v) {
    return ImVec2(v.x, v.y);
}

// Baked sizes in pixels: the text of a phone HUD runs from small captions to big titles.
constexpr float kPi = 3.14159265358979f;
// Must stay in ascending order, since FontFor takes the first face that is big enough, and must
// hold at least two sizes, since LoadFont uses the second as the default.
constexpr float kBakedSizes[] = {13.0f, 18.0f, 24.0f, 32.0f, 44.0f, 60.0f, 84.0f};

}  // namespace

// Adds one ImGui face per baked size from the same file. The faces are only registered here; their
// bitmaps are made when PackSprites builds the atlas.
bool UiResources::LoadFont(const std::string& fontFile, std::string& error) {
    if (!std::filesystem::exists(fontFile))
        return error = fontFile + ": the font file is missing", false;
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    config.PixelSnapH = false;
    for (float size : kBakedSizes) {
        ImFont* font = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), size, &config);
        if (!font) return error = fontFile + ": not a font ImGui can read", false;
        fonts_.push_back({size, font});
    }
    // The overlay's windows use the small face.
    io.FontDefault = static_cast<ImFont*>(fonts_[1].second);
    return true;
}

void* UiResources::FontFor(float pixels) const {
    if (fonts_.empty()) return ImGui::GetFont();
    // The smallest face at least as big: scaling a bitmap down stays crisp, up goes soft.
    for (const auto& [size, font] : fonts_)
        if (size >= pixels * 0.92f) return font;
    return fonts_.back().second;
}

// The order is the priority: the content's own folder is searched before the one set at build
// time.
std::vector<std::string> SpriteFolders(const std::string& contentDir) {
    std::vector<std::string> folders{contentDir + "/sprites"};
#ifdef GF_SPRITES_DIR
    folders.push_back(GF_SPRITES_DIR);
#endif
    return folders;
}

std::string FindSpriteFile(const std::vector<std::string>& folders, std::string_view name) {
    for (const std::string& folder : folders) {
        std::string file = folder + "/" + std::string(name) + ".png";
        if (std::filesystem::is_regular_file(file)) return file;
    }
    return {};
}

// Works in two passes, because a rectangle's place is known only once the atlas is built: the
// first loads the pictures and reserves rectangles, the second copies the pixels in and records
// the texture coordinates.
void UiResources::PackSprites() {
    // A loaded picture waiting for its place. It owns the stb_image pixels until the second pass
    // frees them; `rect` is the atlas's index of its rectangle.
    struct Pending {
        std::string name;
        int w = 0, h = 0;
        unsigned char* pixels = nullptr;
        int rect = -1;
    };
    std::vector<Pending> pending;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    for (const std::string& folder : spriteFolders_) {
        // With an error code, a folder that does not exist lists no files instead of throwing.
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".png")
                files.push_back(entry.path());
        // The same packing on every run, whatever order the folder lists its files in.
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            std::string name = file.stem().string();
            // An earlier folder's picture of a name wins, as in SpriteTexture.
            if (std::any_of(pending.begin(), pending.end(),
                            [&](const Pending& p) { return p.name == name; }))
                continue;
            Pending p{std::move(name)};
            int channels = 0;
            // The 4 forces RGBA whatever the file holds, so the copy below can count on four bytes
            // a pixel.
            p.pixels = stbi_load(file.c_str(), &p.w, &p.h, &channels, 4);
            if (!p.pixels) continue;  // SpriteTexture reports it if it is ever drawn
            if (p.w > kMaxPackedSide || p.h > kMaxPackedSide) {
                stbi_image_free(p.pixels);
                continue;
            }
            p.rect = atlas.AddCustomRectRegular(p.w, p.h);
            pending.push_back(std::move(p));
        }
    }
    unsigned char* texture = nullptr;
    int tw = 0, th = 0;
    // Builds the atlas (fonts and the rectangles above); the backend uploads this same buffer.
    atlas.GetTexDataAsRGBA32(&texture, &tw, &th);
    for (Pending& p : pending) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(p.rect);
        // A rectangle that found no room gets no entry in packed_, and Sprite then falls back to a
        // texture of its own.
        if (texture && r->IsPacked()) {
            // Row by row, since the atlas is wider than the picture: a source row is p.w pixels
            // long, a target row tw.
            for (int y = 0; y < p.h; ++y)
                std::copy_n(p.pixels + static_cast<size_t>(y) * p.w * 4,
                            static_cast<size_t>(p.w) * 4,
                            texture + (static_cast<size_t>(r->Y + y) * tw + r->X) * 4);
            const Vec2 size(static_cast<float>(tw), static_cast<float>(th));
            // Pixels become fractions of the atlas: a picture 128 wide at X 256 in an atlas 1024
            // wide spans 0.25 to 0.375.
            packed_[p.name] = {Vec2(r->X, r->Y) / size, Vec2(r->X + p.w, r->Y + p.h) / size};
        }
        stbi_image_free(p.pixels);
    }
}

const UiResources::PackedSprite* UiResources::Packed(const std::string& name) const {
    const auto it = packed_.find(name);
    return it == packed_.end() ? nullptr : &it->second;
}

// Loads on the first request and uploads to GL. A failure is cached as 0 like any other result, so
// the disk is not searched again and the error is not logged every frame.
unsigned UiResources::SpriteTexture(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    const std::string file = FindSpriteFile(spriteFolders_, name);
    GLuint texture = 0;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (file.empty()) {
        std::string folders;
        for (const std::string& folder : spriteFolders_)
            folders += (folders.empty() ? "" : ", ") + folder;
        log::Error("sprite \"{}\": no {}.png in {}", name, name, folders);
    } else if (!pixels) {
        log::Error("{}: the sprite cannot be loaded ({})", file, stbi_failure_reason());
    } else {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // The minifying filter below reads mipmaps; without them the texture would be incomplete
        // and could not be sampled.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering from blending in the opposite edge of the picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        stbi_image_free(pixels);
    }
    sprites_.emplace(name, texture);
    return texture;
}

// Needs the GL context still current. Only the separate textures are deleted; packed sprites live
// in ImGui's font atlas.
UiResources::~UiResources() {
    for (const auto& [name, texture] : sprites_)
        if (texture) glDeleteTextures(1, &texture);
}

// The group's fade multiplies the colour's own alpha: 0.8 under a fade of 0.5 is packed as 0.4.
unsigned UiPainter::Pack(Color c) const {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha_, 0.0f, 1.0f)));
}

void UiPainter::FillRect(const Rect& r, Color c, float radius) {
    List(drawList_)->AddRectFilled(V(r.min), V(r.max), Pack(c), radius);
}

void UiPainter::StrokeRect(const Rect& r, Color c, float radius, float thickness) {
    List(drawList_)->AddRect(V(r.min), V(r.max), Pack(c), radius, 0, thickness);
}

void UiPainter::FillCircle(Vec2 centre, float radius, Color c) {
    List(drawList_)->AddCircleFilled(V(centre), radius, Pack(c), 48);
}

void UiPainter::FillConvex(const Vec2* points, int count, Color c) {
    // The points are handed to ImGui by a pointer cast, here and in StrokePolygon, so both vector
    // types must be two floats laid out alike.
    static_assert(sizeof(Vec2) == sizeof(ImVec2));
    List(drawList_)->AddConvexPolyFilled(reinterpret_cast<const ImVec2*>(points), count, Pack(c));
}

void UiPainter::StrokePolygon(const Vec2* points, int count, Color c, float thickness) {
    List(drawList_)->AddPolyline(reinterpret_cast<const ImVec2*>(points), count, Pack(c),
                                 ImDrawFlags_Closed, thickness);
}

void UiPainter::StrokeCircle(Vec2 centre, float radius, Color c, float thickness) {
    List(drawList_)->AddCircle(V(centre), radius, Pack(c), 48, thickness);
}

// Builds the pie as a path from the centre along an arc. An amount of 0.25 sweeps from -90 to 0
// degrees, which is twelve to three o'clock because y points down.
void UiPainter::FillRadial(const Rect& r, float amount, Color c) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const Vec2 centre = r.centre();
    const float radius = 0.5f * std::min(r.size().x, r.size().y);
    // A nearly full pie is drawn as a plain circle, which has no seam at twelve o'clock.
    if (amount >= 0.999f) return FillCircle(centre, radius, c);
    ImDrawList* list = List(drawList_);
    const float start = -0.5f * kPi;
    // Segments follow the sweep, 16 for a quarter turn, but at least three so that a thin slice
    // still has a curved edge.
    const int segments = std::max(3, static_cast<int>(64 * amount));
    list->PathLineTo(V(centre));
    list->PathArcTo(V(centre), radius, start, start + amount * 2.0f * kPi, segments);
    list->PathFillConvex(Pack(c));
}

// Tries the atlas first, then a separate texture, and fills the rectangle with the tint when
// neither exists. `r` is not shrunk to match `uvMax`, so a caller that shows part of a picture
// must pass a rectangle of that part's size to avoid stretching it.
void UiPainter::Sprite(const std::string& name, const Rect& r, Color tint, Vec2 uvMax,
                       float radius) {
    if (const UiResources::PackedSprite* packed = resources_.Packed(name)) {
        // `uvMax` is a fraction of the sprite, not of the atlas: half of a sprite spanning 0.25 to
        // 0.375 ends at 0.3125.
        const Vec2 uv1 = packed->uvMin + (packed->uvMax - packed->uvMin) * uvMax;
        List(drawList_)->AddImageRounded(ImGui::GetIO().Fonts->TexID, V(r.min), V(r.max),
                                         V(packed->uvMin), V(uv1), Pack(tint), radius);
        return;
    }
    const unsigned texture = resources_.SpriteTexture(name);
    if (!texture) return FillRect(r, tint, radius);
    List(drawList_)->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)),
                                     V(r.min), V(r.max), ImVec2(0, 0), ImVec2(uvMax.x, uvMax.y),
                                     Pack(tint), radius);
}

// Uses the face Text would pick for the same size, so the widths agree. The huge maximum width and
// zero wrap width keep lines from being broken.
Vec2 UiPainter::MeasureText(std::string_view text, float pixels) const {
    auto* font = static_cast<ImFont*>(resources_.FontFor(pixels));
    const ImVec2 s =
        font->CalcTextSizeA(pixels, 1e9f, 0.0f, text.data(), text.data() + text.size());
    return Vec2(s.x, s.y);
}

// Measures everything before drawing, because alignment needs a line's full width and centring
// needs the number of lines. Nothing is wrapped or clipped here, so a long line runs past `r`.
void UiPainter::Text(const std::vector<TextRun>& runs, const Rect& r, float pixels, TextAlign align,
                     bool shadow) {
    auto* font = static_cast<ImFont*>(resources_.FontFor(pixels));
    ImDrawList* list = List(drawList_);
    // Split the runs into lines of measured pieces, then draw piece by piece.
    auto& pieces = resources_.pieces;
    auto& lineEnds = resources_.lineEnds;
    pieces.clear();
    lineEnds.clear();
    for (const TextRun& run : runs) {
        std::string_view rest = run.text;
        while (true) {
            const size_t nl = rest.find('\n');
            const std::string_view part = rest.substr(0, nl);
            if (!part.empty()) {
                const float w =
                    font->CalcTextSizeA(pixels, 1e9f, 0.0f, part.data(), part.data() + part.size())
                        .x;
                pieces.push_back({part, run.color, w});
            }
            if (nl == std::string_view::npos) break;
            // Each entry is the index just past a line's last piece. "a\n\nb" gives two pieces
            // and, with the last line closed after the loop, ends 1, 1, 2: the empty line has no
            // pieces but keeps its height.
            lineEnds.push_back(pieces.size());
            rest = rest.substr(nl + 1);
        }
    }
    lineEnds.push_back(pieces.size());
    const float lineHeight = pixels * 1.15f;
    // Centres the block, then shares out the line spacing above and below the glyphs. One line at
    // 40 pixels has a line height of 46 and starts at centre - 23 + 3, 20 above the middle.
    float y = r.centre().y - lineHeight * lineEnds.size() * 0.5f + (lineHeight - pixels) * 0.5f;
    size_t first = 0;
    for (const size_t end : lineEnds) {
        float width = 0.0f;
        for (size_t i = first; i < end; ++i) width += pieces[i].width;
        float x = align == TextAlign::Left    ? r.min.x
                  : align == TextAlign::Right ? r.max.x - width
                                              : r.centre().x - width * 0.5f;
        for (size_t i = first; i < end; ++i) {
            const UiResources::TextPiece& p = pieces[i];
            const char* b = p.text.data();
            const char* e = b + p.text.size();
            if (shadow) {
                // The shadow falls down by 6% of the text size, at least one pixel, and half as
                // far to the right. It is drawn first so that the piece's glyphs cover it.
                const float o = std::max(1.0f, pixels * 0.06f);
                list->AddText(font, pixels, ImVec2(std::round(x + o * 0.5f), std::round(y + o)),
                              Pack(Color(0.0f, 0.0f, 0.0f, 0.35f * p.color.a)), b, e);
            }
            // Only the drawn position is rounded to whole pixels; `x` keeps its fraction, so
            // rounding does not add up along the line.
            list->AddText(font, pixels, ImVec2(std::round(x), std::round(y)), Pack(p.color), b, e);
            x += p.width;
        }
        first = end;
        y += lineHeight;
    }
}

}  // namespace gf
