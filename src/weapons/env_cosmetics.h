// Decorative rocks that bob up and down forever, neighbours in opposite phase.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/easing.h"

namespace gf {

template <class T>
class TypeBuilder;

class EnvRock final : public Component {
    GF_TYPE(EnvRock)

public:
    static void Describe(TypeBuilder<EnvRock>& t);

    Ease type = Ease::InOutSine;
    float upperHeight = 0.0f;
    float lowerHeight = 0.0f;
    /// Seconds of one way.
    float duration = 1.0f;

    void Init(float distance, float moveDuration, Ease ease, bool goUp);

private:
    void GoUp();
    void GoDown();
};

class EnvCosmetics final : public Component {
    GF_TYPE(EnvCosmetics)

public:
    static void Describe(TypeBuilder<EnvCosmetics>& t);

    std::vector<Handle<EnvRock>> rocks;
    /// Added to kExtraDistance: how far each rock travels up and down from where it starts.
    float distance = 0.0f;
    /// Added to kExtraDuration: seconds of one way.
    float duration = 0.0f;
    /// Easing of the tweens; authored as "ease" ("type" names a component's type in content).
    Ease type = Ease::InOutSine;

    void OnFirstEnabled() override;

    static constexpr float kExtraDistance = 10.0f;
    static constexpr float kExtraDuration = 1.0f;
};

}  // namespace gf
