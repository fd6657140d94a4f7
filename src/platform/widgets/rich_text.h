// Text with colour tags: "Deal <color=#FF4040>+20%</color> damage". Tags nest; a closing tag
// returns to the colour outside it. `#RRGGBB` and `#RRGGBBAA` are read; anything that is not a
// well-formed tag stays in the text as written, so a stray '<' is never lost.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace gf {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

/// Splits `text` into runs of one colour each, starting in `base`; adjacent runs of the same
/// colour are merged and empty runs dropped.
void ParseRichText(std::string_view text, Color base, std::vector<TextRun>& out);

/// "#RRGGBB" or "#RRGGBBAA" to a colour; false when it is neither.
bool ParseHexColor(std::string_view hex, Color& out);

/// The text without its tags.
std::string StripRichText(std::string_view text);

}  // namespace gf
