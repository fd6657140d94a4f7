/*
 * Shows one setting as a knob and flips it. ChangeState either puts the knob straight where the
 * given state belongs, or saves the opposite state and slides the knob there. SetLook takes the
 * sprite and colour from the panel above this node, found at creation, and slide_ keeps the
 * running tween so that the next change can end it.
 */
#include "ui/ui_settings_toggle_btn.h"

#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/image.h"
#include "ui/ui_settings_panel.h"

namespace gf {

void UI_SettingsToggleBtn::Describe(TypeBuilder<UI_SettingsToggleBtn>& t) {
    t.Field("setting", &UI_SettingsToggleBtn::setting)
        .Field("toggleBtnImage", &UI_SettingsToggleBtn::toggleBtnImage)
        .Field("offAnchored", &UI_SettingsToggleBtn::offAnchored)
        .Field("onAnchored", &UI_SettingsToggleBtn::onAnchored)
        .Op("ChangeState", &UI_SettingsToggleBtn::ChangeState);
}
GF_REGISTER(UI_SettingsToggleBtn)

void UI_SettingsToggleBtn::OnCreated() {
    settingsPanel_ = node()->GetComponentInParent<UI_SettingsPanel>();
}

void UI_SettingsToggleBtn::SetLook(bool on) {
    Image* knob = toggleBtnImage.get();
    // Without a panel the knob keeps the look it has; ChangeState still moves it, with a duration
    // of 0.
    if (!knob || !settingsPanel_) return;
    knob->sprite = on ? settingsPanel_->greenToggleSprite : settingsPanel_->greyToggleSprite;
    knob->color = on ? settingsPanel_->greenToggleColor : settingsPanel_->greyToggleColor;
}

void UI_SettingsToggleBtn::ChangeState(int lastState, bool immediate) {
    // Comes before either branch, or an old slide would go on moving a knob that has just been
    // given a new place.
    slide_.Kill();
    Image* knob = toggleBtnImage.get();
    const bool wasOn = lastState != 0;
    if (immediate) {
        if (knob) knob->position = wasOn ? onAnchored : offAnchored;
        SetLook(wasOn);
        return;
    }
    // Saved before the slide: a panel closed mid-slide, or a second quick tap, sees the new state.
    if (SaveData* save = SaveData::Existing()) save->SaveSettingState(setting, wasOn ? 0 : 1);
    // The colours change at different moments: turning off greys the knob as it leaves, turning on
    // makes it green only on arrival.
    if (wasOn) SetLook(false);
    // Leaves after the save, so a switch without a knob still changes its setting.
    if (!knob) return;
    // Starts from where the knob is now: tapped at x = 10 on its way to -50, it turns back from 10
    // to 50 without a jump.
    const Vec3 from(knob->position, 0.0f);
    const Vec3 to(wasOn ? offAnchored : onAnchored, 0.0f);
    const float duration = settingsPanel_ ? settingsPanel_->toggleMovementDuration : 0.0f;
    const Ease ease = settingsPanel_ ? settingsPanel_->toggleMovementType : Ease::Linear;
    // Captured by value so that each step can check that the image still exists.
    Handle<Image> image = toggleBtnImage;
    slide_ = TweenSystem::Of(engine())
                 .Value(this, from, to, duration,
                        [image](Vec3 p) {
                            if (Image* k = image.get()) k->position = Vec2(p);
                        })
                 .SetEase(ease)
                 .SetRealTime(true);
    if (!wasOn) slide_.OnComplete([this] { SetLook(true); });
}

}  // namespace gf
