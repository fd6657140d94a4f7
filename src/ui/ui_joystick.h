// Shows or hides the on-screen joystick's picture by the player's joystick setting. Only the
// picture: a hidden joystick still takes the thumb and steers the hero.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
class Group;

class UI_Joystick final : public Component {
    GF_TYPE(UI_Joystick)

public:
    static void Describe(TypeBuilder<UI_Joystick>& t);
    void OnCreated() override;
    void OnFirstEnabled() override;
    void OnEnabled() override;

    void UpdateSettings();

    Handle<Group> canvasGroup;
};

}  // namespace gf
