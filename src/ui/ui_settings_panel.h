// The settings panel: joystick, vibration and sound switches and a close button. Each switch
// shows its saved state when the panel first comes up; a tap on a switch's area flips it.
#pragma once

#include <string>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/tween/easing.h"

namespace gf {

template <class T>
class TypeBuilder;
class Button;
class UI_SettingsToggleBtn;

class UI_SettingsPanel final : public Component {
    GF_TYPE(UI_SettingsPanel)

public:
    static void Describe(TypeBuilder<UI_SettingsPanel>& t);
    void OnFirstEnabled() override;

    float toggleMovementDuration = 0.2f;
    Ease toggleMovementType = Ease::OutQuad;
    Handle<Button> closePanelBtn;
    Handle<Button> joystickBtn;
    Handle<Button> vibrationBtn;
    Handle<Button> soundBtn;
    Handle<UI_SettingsToggleBtn> joystickToggleBtn;
    Handle<UI_SettingsToggleBtn> vibrationToggleBtn;
    Handle<UI_SettingsToggleBtn> soundToggleBtn;
    /// Knob pictures; an empty sprite draws the knob in its colour alone.
    std::string greyToggleSprite;
    std::string greenToggleSprite;
    Color greyToggleColor{0.62f, 0.64f, 0.68f, 1.0f};
    Color greenToggleColor{0.3f, 0.82f, 0.36f, 1.0f};

private:
    void Wire(Handle<Button>& button, Handle<UI_SettingsToggleBtn>& toggle);
};

}  // namespace gf
