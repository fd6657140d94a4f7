/*
 * Cuts tagged text into coloured runs in one pass. ParseRichText keeps a stack of colours with the
 * base at the bottom, and plainStart marks the first character not yet emitted. An accepted tag
 * flushes the text before it in the top colour, then changes the stack. StripRichText joins the
 * runs of the same parser, so both agree on what is a tag.
 */
#include "platform/widgets/rich_text.h"

namespace gf {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Append(std::vector<TextRun>& out, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!out.empty() && out.back().color == color) {
        out.back().text.append(text);
        return;
    }
    out.push_back({std::string(text), color});
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    // The exact lengths also keep hex[i + 1] in range in the loop below.
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < hex.size(); i += 2, ++c) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        // Returns before out is written, so a failed parse leaves the caller's colour as it was.
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

void ParseRichText(std::string_view text, Color base, std::vector<TextRun>& out) {
    out.clear();
    std::vector<Color> stack{base};
    size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        // The base colour must stay on the stack, so a closing tag with nothing open is kept as
        // text.
        if (rest.starts_with(kClose) && stack.size() > 1) {
            Append(out, text.substr(plainStart, i - plainStart), stack.back());
            stack.pop_back();
            i += kClose.size();
            plainStart = i;
            continue;
        }
        if (rest.starts_with(kOpen)) {
            const size_t end = rest.find('>');
            Color c;
            if (end != std::string_view::npos) {
                std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
                // The size check stops a lone quote from counting as both the opening and the
                // closing one.
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                if (ParseHexColor(value, c)) {
                    Append(out, text.substr(plainStart, i - plainStart), stack.back());
                    stack.push_back(c);
                    // Here end counts from the '<': for <color=#FF4040> it is 14, and i moves on
                    // by 15.
                    i += end + 1;
                    plainStart = i;
                    continue;
                }
            }
        }
        ++i;  // not a tag: the '<' is text
    }
    // Emits the tail; an unclosed tag colours everything to the end.
    Append(out, text.substr(plainStart), stack.back());
}

std::string StripRichText(std::string_view text) {
    std::vector<TextRun> runs;
    ParseRichText(text, Color(1.0f), runs);
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

}  // namespace gf
