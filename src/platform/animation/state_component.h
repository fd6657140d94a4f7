// Behaviour attached to a state of an animation controller by type name ("components" of a
// state in the controller file). Each Animator gets its own instances, made when the
// controller is set; their fields are read from the controller file like a component's.
//
//   class TumbleAnimTransitionEvent final : public StateComponent {
//       GF_TYPE(TumbleAnimTransitionEvent)
//   public:
//       static void Describe(TypeBuilder<TumbleAnimTransitionEvent>& t);
//       void OnStateUpdate(Animator& a, const AnimStateInfo& s) override { ... s.normalizedTime ...
//       }
//   };
//   GF_REGISTER(TumbleAnimTransitionEvent)
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/reflect/type_info.h"

namespace gf {

class Animator;

struct AnimStateInfo {
    std::string_view name;
    uint32_t hash = 0;
    /// Seconds into the state times speed, over the clip length: 0 at entry, 1 after one pass;
    /// it keeps counting past 1 (a looping state at 2.5 is halfway through its third pass).
    float normalizedTime = 0.0f;
    /// Seconds of one pass of the clip.
    float length = 0.0f;
    bool loop = true;
};

class StateComponent : public Reflected {
public:
    /// When the state starts playing (at the start of a cross-fade into it).
    virtual void OnStateEnter(Animator&, const AnimStateInfo&) {}
    /// Every animation frame while the state plays, also while fading in or out.
    virtual void OnStateUpdate(Animator&, const AnimStateInfo&) {}
    /// When the state stops playing (at the end of a cross-fade out of it).
    virtual void OnStateExit(Animator&, const AnimStateInfo&) {}
};

}  // namespace gf
