// One on/off switch of the settings panel: a knob that sits on the right when off and on the
// left when on, grey when off and green when on. A tap saves the new state at once; the knob's
// slide is only how it looks, and runs on real time because play is paused behind the panel.
#pragma once

#include "framework/save_data.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_system.h"

namespace gf {

template <class T>
class TypeBuilder;
class Image;
class UI_SettingsPanel;

class UI_SettingsToggleBtn final : public Component {
    GF_TYPE(UI_SettingsToggleBtn)

public:
    static void Describe(TypeBuilder<UI_SettingsToggleBtn>& t);
    void OnCreated() override;

    /// `lastState` is the saved state before the change. `immediate` only shows it (no save,
    /// no slide); otherwise the switch flips, saves the flipped state and slides.
    void ChangeState(int lastState, bool immediate);

    SaveData::Setting setting = SaveData::Setting::Joystick;
    Handle<Image> toggleBtnImage;
    Vec2 offAnchored{50.0f, 0.0f};
    Vec2 onAnchored{-50.0f, 0.0f};

    UI_SettingsPanel* settingsPanel() const { return settingsPanel_; }

private:
    void SetLook(bool on);

    UI_SettingsPanel* settingsPanel_ = nullptr;
    TweenRef slide_;
};

}  // namespace gf
