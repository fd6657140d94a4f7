// State components of the hero's controllers: the cast and throw states report when they are
// left; the tumble state lifts the model along its height curve and reports its end.
#pragma once

#include "platform/animation/state_component.h"
#include "platform/curves/curve.h"

namespace gf {

template <class T>
class TypeBuilder;

class CastAnimTransitionEvents final : public StateComponent {
    GF_TYPE(CastAnimTransitionEvents)

public:
    static void Describe(TypeBuilder<CastAnimTransitionEvents>&) {}
    void OnStateExit(Animator& animator, const AnimStateInfo& state) override;
};

class ThrowAnimTransitionEvent final : public StateComponent {
    GF_TYPE(ThrowAnimTransitionEvent)

public:
    static void Describe(TypeBuilder<ThrowAnimTransitionEvent>&) {}
    void OnStateExit(Animator& animator, const AnimStateInfo& state) override;
};

class TumbleAnimTransitionEvent final : public StateComponent {
    GF_TYPE(TumbleAnimTransitionEvent)

public:
    static void Describe(TypeBuilder<TumbleAnimTransitionEvent>& t);

    /// Height above the entry height over the state's normalised time (world units).
    Curve jumpCurve;
    float tempHeight = 0.0f;
    float defaultHeight = 0.0f;

    void OnStateEnter(Animator& animator, const AnimStateInfo& state) override;
    void OnStateUpdate(Animator& animator, const AnimStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimStateInfo& state) override;
};

}  // namespace gf
