/*
 * Copies the saved joystick setting into the alpha of the group on its own node, on each enabling
 * and again whenever the settings panel closes.
 */
#include "ui/ui_joystick.h"

#include "framework/save_data.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/group.h"
#include "ui/ui_manager.h"

namespace gf {

void UI_Joystick::Describe(TypeBuilder<UI_Joystick>& t) {
    t.State("canvasGroup", &UI_Joystick::canvasGroup)
        .Op("UpdateSettings", &UI_Joystick::UpdateSettings);
}
GF_REGISTER(UI_Joystick)

void UI_Joystick::OnCreated() {
    canvasGroup = node()->GetComponent<Group>();
}

void UI_Joystick::OnFirstEnabled() {
    if (UI_Manager* ui = UI_Manager::Existing())
        ui->onSettingsPanelClosed.AddListener(this, [this] { UpdateSettings(); });
}

void UI_Joystick::OnEnabled() {
    UpdateSettings();
}

void UI_Joystick::UpdateSettings() {
    Group* group = canvasGroup.get();
    if (!group) return;
    const SaveData* save = SaveData::Existing();
    // Only a stored state of exactly 1 shows the picture; without save data it stays hidden.
    group->alpha = save && save->GetSettingState(SaveData::Setting::Joystick) == 1 ? 1.0f : 0.0f;
}

}  // namespace gf
