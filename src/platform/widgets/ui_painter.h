// Drawing the widgets: rounded shapes, sprites and tagged text through Dear ImGui's draw lists,
// in screen pixels (y down). ImGui stays behind this header.
//
// The sprites found when the window opens are packed into the font's own texture, so shapes,
// text and pictures all draw from one texture and ImGui hands the whole interface to GL in one
// draw call per clip rectangle, whatever the order of the widgets. A sprite asked for later, or
// one too big to pack, gets a texture of its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/widgets/rich_text.h"
#include "platform/widgets/widget.h"

namespace gf {

/// The folders sprites come from: the content's own (content/sprites) and the pictures the build
/// draws (tools/draw_icons.cpp), which the repository does not hold.
std::vector<std::string> SpriteFolders(const std::string& contentDir);
/// FOLDER/NAME.png of the first of `folders` that holds it; empty when none does.
std::string FindSpriteFile(const std::vector<std::string>& folders, std::string_view name);

/// The shipped font baked at several pixel sizes, and the sprites loaded so far. Make it with
/// an ImGui context current, before the first ImGui frame; sprites need a GL context.
class UiResources {
public:
    /// False with `error` naming the font file when it cannot be read.
    bool LoadFont(const std::string& fontFile, std::string& error);
    /// The baked face nearest to `pixels` tall (an ImFont*), or ImGui's default font.
    void* FontFor(float pixels) const;
    /// Where sprites are looked for, in order: NAME.png in the first folder that has it.
    void SetSpriteFolders(std::vector<std::string> folders) { spriteFolders_ = std::move(folders); }
    const std::vector<std::string>& spriteFolders() const { return spriteFolders_; }
    /// Packs every sprite of the folders (up to kMaxPackedSide pixels a side) into the font
    /// texture. Call after LoadFont and before the first ImGui frame uploads the font.
    void PackSprites();
    static constexpr int kMaxPackedSide = 512;
    /// Where a packed sprite lies in the font texture (0..1), or nullptr.
    struct PackedSprite {
        Vec2 uvMin, uvMax;
    };
    const PackedSprite* Packed(const std::string& name) const;
    size_t packedCount() const { return packed_.size(); }
    /// A GL texture of sprite NAME (cached; 0 when it cannot be loaded, logged once).
    unsigned SpriteTexture(const std::string& name);
    ~UiResources();

    /// Scratch for laying text out in lines, kept so drawing text does not allocate.
    struct TextPiece {
        std::string_view text;
        Color color;
        float width;
    };
    std::vector<TextPiece> pieces;
    std::vector<size_t> lineEnds;

private:
    std::vector<std::pair<float, void*>> fonts_;
    std::map<std::string, unsigned, std::less<>> sprites_;
    std::map<std::string, PackedSprite, std::less<>> packed_;
    std::vector<std::string> spriteFolders_;
};

enum class TextAlign : uint8_t { Left, Centre, Right };

class UiPainter {
public:
    UiPainter(void* drawList, UiResources& resources)
        : drawList_(drawList), resources_(resources) {}

    /// Multiplies every colour's alpha from here on (a group's fade).
    void SetAlpha(float alpha) { alpha_ = alpha; }

    void FillRect(const Rect& r, Color c, float radius = 0.0f);
    void StrokeRect(const Rect& r, Color c, float radius, float thickness);
    void FillCircle(Vec2 centre, float radius, Color c);
    void StrokeCircle(Vec2 centre, float radius, Color c, float thickness);
    /// A convex polygon through `count` points, and its closed outline.
    void FillConvex(const Vec2* points, int count, Color c);
    void StrokePolygon(const Vec2* points, int count, Color c, float thickness);
    /// A pie from twelve o'clock, clockwise, `amount` of the full turn (0..1), inside `r`.
    void FillRadial(const Rect& r, float amount, Color c);
    /// A sprite stretched over `r`, showing the part of the image up to `uvMax`.
    void Sprite(const std::string& name, const Rect& r, Color tint, Vec2 uvMax = Vec2(1.0f),
                float radius = 0.0f);

    Vec2 MeasureText(std::string_view text, float pixels) const;
    /// Runs of tagged text inside `r` on one line per '\n', aligned, vertically centred.
    void Text(const std::vector<TextRun>& runs, const Rect& r, float pixels, TextAlign align,
              bool shadow);

private:
    unsigned Pack(Color c) const;

    void* drawList_;
    UiResources& resources_;
    float alpha_ = 1.0f;
};

}  // namespace gf
