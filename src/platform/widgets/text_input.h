// A one-line text field. A touch on it gives it the keyboard; typed text is appended (up to
// `maxLength` characters), Backspace removes the last character, Enter submits and lets go.
#pragma once

#include <string>

#include <vector>
#include "platform/events/event.h"

#include "platform/widgets/rich_text.h"
#include "platform/widgets/widget.h"

namespace gf {

class InputState;

class TextInput final : public Widget {
    GF_TYPE(TextInput)

public:
    static void Describe(TypeBuilder<TextInput>& t);

    std::string text;
    std::string placeholder = "Type here";
    int maxLength = 24;
    bool interactable = true;
    float fontSize = 48.0f;
    Color color{1.0f};
    Color textColor{0.12f, 0.13f, 0.17f, 1.0f};
    Color accentColor{0.18f, 0.55f, 0.95f, 1.0f};

    Event<std::string> onChanged;
    Event<std::string> onSubmit;

    bool focused() const { return focused_; }
    void Focus() { focused_ = interactable; }
    void Blur() { focused_ = false; }
    /// Feeds this frame's keyboard: typed text, Backspace and Enter (focused only).
    void ReadKeyboard(const InputState& input);

    bool TakesTouch() const override { return interactable; }
    void OnTouchDown(Vec2) override { Focus(); }
    void OnTouchElsewhere() override { Blur(); }
    void Draw(UiPainter& painter) override;

private:
    bool focused_ = false;
    float caretClock_ = 0.0f;
    std::vector<TextRun> runs_{1};
};

}  // namespace gf
