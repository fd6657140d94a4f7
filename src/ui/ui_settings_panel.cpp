/*
 * Connects the panel's buttons when it is first enabled. Each switch first shows its saved state
 * and then gets a click listener that flips it. The panel holds no switch state of its own: it
 * reads SaveData, and the toggle's ChangeState writes the new value back, so each tap starts from
 * what the last one saved.
 */
#include "ui/ui_settings_panel.h"

#include "framework/save_data.h"
#include "platform/reflect/type_builder.h"
#include "platform/widgets/button.h"
#include "ui/ui_manager.h"
#include "ui/ui_settings_toggle_btn.h"

namespace gf {

void UI_SettingsPanel::Describe(TypeBuilder<UI_SettingsPanel>& t) {
    t.Field("toggleMovementDuration", &UI_SettingsPanel::toggleMovementDuration)
        .Field("toggleMovementType", &UI_SettingsPanel::toggleMovementType)
        .Field("closePanelBtn", &UI_SettingsPanel::closePanelBtn)
        .Field("joystickBtn", &UI_SettingsPanel::joystickBtn)
        .Field("vibrationBtn", &UI_SettingsPanel::vibrationBtn)
        .Field("soundBtn", &UI_SettingsPanel::soundBtn)
        .Field("joystickToggleBtn", &UI_SettingsPanel::joystickToggleBtn)
        .Field("vibrationToggleBtn", &UI_SettingsPanel::vibrationToggleBtn)
        .Field("soundToggleBtn", &UI_SettingsPanel::soundToggleBtn)
        .Field("greyToggleSprite", &UI_SettingsPanel::greyToggleSprite)
        .Field("greenToggleSprite", &UI_SettingsPanel::greenToggleSprite)
        .Field("greyToggleColor", &UI_SettingsPanel::greyToggleColor)
        .Field("greenToggleColor", &UI_SettingsPanel::greenToggleColor);
}
GF_REGISTER(UI_SettingsPanel)

void UI_SettingsPanel::Wire(Handle<Button>& button, Handle<UI_SettingsToggleBtn>& toggle) {
    UI_SettingsToggleBtn* t = toggle.get();
    if (!t) return;
    const SaveData* save = SaveData::Existing();
    // Without save data the switch shows as off. This comes before the button check, so a switch
    // with no button still shows its state.
    t->ChangeState(save ? save->GetSettingState(t->setting) : 0, true);
    Button* b = button.get();
    if (!b) return;
    // The listener outlives this call, so it holds its own handle and looks the toggle up at each
    // tap.
    Handle<UI_SettingsToggleBtn> h = toggle;
    // A tap with 1 saved passes 1, and ChangeState saves 0; the next tap reads that 0 and turns
    // the switch on again.
    b->onClick.AddListener(this, [h] {
        UI_SettingsToggleBtn* s = h.get();
        const SaveData* data = SaveData::Existing();
        // Read anew: the saved state is the truth, whatever the knob is doing.
        if (s) s->ChangeState(data ? data->GetSettingState(s->setting) : 0, false);
    });
}

void UI_SettingsPanel::OnFirstEnabled() {
    // Listeners are added here and not on every enabling, since reopening the panel would
    // otherwise add them again and one tap would flip a switch twice.
    if (Button* close = closePanelBtn.get())
        close->onClick.AddListener(this, [] {
            if (UI_Manager* ui = UI_Manager::Existing()) ui->CloseSettingsPanel();
        });
    Wire(joystickBtn, joystickToggleBtn);
    Wire(vibrationBtn, vibrationToggleBtn);
    Wire(soundBtn, soundToggleBtn);
}

}  // namespace gf
