// For development scenes that have no start screen: starts the round in the first frame.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class DevRoundStarter final : public Component {
    GF_TYPE(DevRoundStarter)

public:
    static void Describe(TypeBuilder<DevRoundStarter>& t);
    void OnFirstEnabled() override;
};

}  // namespace gf
