// The HUD: panels of the round (start, in-play, result) and what opens and closes them.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/events/event.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class UI_Manager final : public Singleton<UI_Manager> {
    GF_TYPE(UI_Manager)

public:
    static void Describe(TypeBuilder<UI_Manager>& t);

    void OpenResultPanel(bool win, std::vector<UpgradeID> playerUpgrades, int32_t enemiesSlain,
                         int32_t xpGained, int32_t ingotsCollected);

    Handle<Node> joystick;
    Handle<Node> hud;
    Handle<Node> winPanel;
    Handle<Node> losePanel;

    /// Raised by the settings panel when it closes (the sound setting may have changed).
    Event<> onSettingsPanelClosed;
};

}  // namespace gf
