// A round-cornered push button with an optional caption. A click is a touch that goes down and
// comes up on the button while it is interactable; it raises `onClick` and makes the content's
// `onClickCalls`. While held it darkens and sinks a little, so a finger sees it took the touch.
#pragma once

#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/widgets/rich_text.h"
#include "platform/widgets/widget.h"
#include "platform/widgets/widget_call.h"

namespace gf {

class Button final : public Widget {
    GF_TYPE(Button)

public:
    static void Describe(TypeBuilder<Button>& t);

    bool interactable = true;
    std::string label;
    float fontSize = 56.0f;
    Color color{0.18f, 0.55f, 0.95f, 1.0f};
    Color labelColor{1.0f};
    Color disabledColor{0.62f, 0.64f, 0.68f, 1.0f};
    float cornerRadius = 36.0f;
    std::vector<WidgetCall> onClickCalls;

    Event<> onClick;

    bool pressed() const { return pressed_; }
    /// Clicks it as a finger would (the test driver's "click").
    void Click();

    bool TakesTouch() const override { return interactable; }
    void OnTouchDown(Vec2 pixel) override;
    void OnTouchMove(Vec2 pixel) override;
    void OnTouchUp(Vec2 pixel, bool inside) override;
    void Draw(UiPainter& painter) override;

private:
    bool pressed_ = false;
    bool held_ = false;
    std::vector<TextRun> runs_;
    std::string parsedLabel_;
    Color parsedColor_{-1.0f};
};

}  // namespace gf
