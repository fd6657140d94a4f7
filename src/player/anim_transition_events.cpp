#include "player/anim_transition_events.h"

#include "platform/animation/animator.h"
#include "platform/curves/curve_codecs.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"

namespace gf {

GF_REGISTER(CastAnimTransitionEvents)
GF_REGISTER(ThrowAnimTransitionEvent)

void TumbleAnimTransitionEvent::Describe(TypeBuilder<TumbleAnimTransitionEvent>& t) {
    t.Field("jumpCurve", &TumbleAnimTransitionEvent::jumpCurve)
        .State("tempHeight", &TumbleAnimTransitionEvent::tempHeight)
        .State("defaultHeight", &TumbleAnimTransitionEvent::defaultHeight);
}
GF_REGISTER(TumbleAnimTransitionEvent)

void CastAnimTransitionEvents::OnStateExit(Animator&, const AnimStateInfo&) {
    // The cast is over whether or not its clip ran the power-up.
    if (PlayerBrain* brain = PlayerBrain::Existing()) brain->EnableAutoFunctions();
}

void ThrowAnimTransitionEvent::OnStateExit(Animator& animator, const AnimStateInfo&) {
    // A throw cut before its release (a grab) still lets go: the weapon type is restored next,
    // and an object left in the hand would ride there for the rest of the level.
    if (auto* driver = animator.node()->GetComponent<PlayerAnimController>())
        driver->OnThrowAnimEvent();
    if (PlayerBrain* brain = PlayerBrain::Existing()) brain->ExitHoldingState();
}

void TumbleAnimTransitionEvent::OnStateEnter(Animator& animator, const AnimStateInfo&) {
    if (auto* driver = animator.node()->GetComponent<PlayerAnimController>())
        driver->tumbling = true;
    defaultHeight = animator.node()->position().y;
}

void TumbleAnimTransitionEvent::OnStateUpdate(Animator& animator, const AnimStateInfo& state) {
    Node* n = animator.node();
    tempHeight = defaultHeight + jumpCurve.Evaluate(state.normalizedTime);
    const Vec3 p = n->position();
    n->SetPosition(Vec3(p.x, tempHeight, p.z));
}

void TumbleAnimTransitionEvent::OnStateExit(Animator& animator, const AnimStateInfo&) {
    if (auto* driver = animator.node()->GetComponent<PlayerAnimController>())
        driver->tumbling = false;
    if (PlayerBrain* brain = PlayerBrain::Existing()) brain->EnableAutoFunctions();
}

}  // namespace gf
