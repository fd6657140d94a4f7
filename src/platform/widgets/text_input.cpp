/*
 * Collects a line of typed UTF-8 while the field has focus and paints it with a blinking caret.
 * ReadKeyboard edits the text in whole code points and then raises the events; Draw only reads
 * that text, the focus and the caret clock. Both the length limit and Backspace count on the text
 * being valid UTF-8.
 */
#include "platform/widgets/text_input.h"

#include "platform/input/input_state.h"
#include "platform/reflect/type_builder.h"
#include "platform/time/time.h"
#include "platform/widgets/rich_text.h"
#include "platform/widgets/ui_painter.h"

namespace gf {
namespace {

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte "é" counts as one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Drops continuation bytes from the back until the lead byte has gone too; an empty string stays
// as it is.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;  // stop after the lead byte
    }
}

}  // namespace

void TextInput::Describe(TypeBuilder<TextInput>& t) {
    t.Inherit<Widget>()
        .Field("text", &TextInput::text)
        .Field("placeholder", &TextInput::placeholder)
        .Field("maxLength", &TextInput::maxLength)
        .Field("interactable", &TextInput::interactable)
        .Field("fontSize", &TextInput::fontSize)
        .Field("color", &TextInput::color)
        .Field("textColor", &TextInput::textColor)
        .Field("accentColor", &TextInput::accentColor)
        .Signal("onChanged", &TextInput::onChanged)
        .Signal("onSubmit", &TextInput::onSubmit)
        .State("focused", &TextInput::focused);
}
GF_REGISTER(TextInput)

void TextInput::ReadKeyboard(const InputState& input) {
    // Runs on unscaled time, so slowing the game does not slow the blink.
    caretClock_ += time().unscaledDeltaTime;
    if (!focused_) return;
    bool changed = false;
    // Typed text arrives as UTF-8; take whole code points while there is room.
    const std::string& typed = input.text();
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        // A sequence cut off at the end of the input is dropped, not stored in part.
        if (i + len > typed.size()) break;
        // Counted again for each character because the text grows in this loop; once full, the
        // rest of this frame's input is lost.
        if (static_cast<int>(CodePoints(text)) >= maxLength) break;
        if (lead >= 0x20) {
            text.append(typed, i, len);
            changed = true;
        }
        i += len;
    }
    // Comes after the typed text, so a Backspace in the same frame removes the character just
    // added.
    if (input.keyDown(Key::Backspace) && !text.empty()) {
        PopCodePoint(text);
        changed = true;
    }
    // Raised once however many characters came, and before onSubmit.
    if (changed) onChanged.Raise(text);
    if (input.keyDown(Key::Enter)) {
        onSubmit.Raise(text);
        focused_ = false;
    }
}

void TextInput::Draw(UiPainter& painter) {
    const float s = state().scale;
    const Rect r = rect();
    const float radius = std::min(24.0f * s, 0.5f * r.size().y);
    painter.FillRect(r, color, radius);
    painter.StrokeRect(r, focused_ ? accentColor : Color(0.55f, 0.58f, 0.65f, 1.0f), radius,
                       (focused_ ? 5.0f : 3.0f) * s);
    Rect inner = r;
    inner.min.x += 28.0f * s;
    inner.max.x -= 28.0f * s;
    const bool empty = text.empty();
    runs_[0].text = empty ? placeholder : text;  // assigning keeps the string's storage
    runs_[0].color = empty ? Color(0.55f, 0.57f, 0.62f, 1.0f) : textColor;
    painter.Text(runs_, inner, fontSize * s, TextAlign::Left, false);
    // Shown for the first half of every second: a clock of 0.4 gives 0, drawn; 0.7 gives 1,
    // hidden.
    if (focused_ && static_cast<int>(caretClock_ * 2.0f) % 2 == 0) {
        const float x =
            inner.min.x + (empty ? 0.0f : painter.MeasureText(text, fontSize * s).x) + 3.0f * s;
        const float h = fontSize * s * 0.5f;
        painter.FillRect({{x, r.centre().y - h}, {x + 4.0f * s, r.centre().y + h}}, accentColor);
    }
}

}  // namespace gf
