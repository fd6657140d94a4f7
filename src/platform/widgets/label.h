// A line (or lines, split at '\n') of text in the shipped bold font, with <color=#RRGGBB> tags.
#pragma once

#include <string>
#include <vector>

#include "platform/reflect/codec.h"
#include "platform/widgets/rich_text.h"
#include "platform/widgets/ui_painter.h"
#include "platform/widgets/widget.h"

namespace gf {

template <>
struct EnumMembers<TextAlign> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> members{
        {{"Left", 0}, {"Centre", 1}, {"Right", 2}}};
};

class Label final : public Widget {
    GF_TYPE(Label)

public:
    static void Describe(TypeBuilder<Label>& t);

    std::string text;
    /// Reference pixels, the height of a line.
    float fontSize = 56.0f;
    Color color{1.0f};
    TextAlign align = TextAlign::Centre;
    /// A soft drop shadow, for text over a busy 3D scene.
    bool shadow = true;

    void SetText(std::string value) { text = std::move(value); }
    void Draw(UiPainter& painter) override;

private:
    std::vector<TextRun> runs_;
    std::string parsedText_;
    Color parsedColor_{-1.0f};
};

}  // namespace gf
