// The motion callback: a component on the animated node that implements this is asked for the
// node's motion once per animation frame, after the pose and the state components, in place of
// root motion (our clips carry none). The hero's movement step runs here.
#pragma once

namespace gf {

class Animator;

class AnimatorMotion {
public:
    virtual ~AnimatorMotion() = default;
    virtual void OnAnimatorMotion(Animator& animator) = 0;
};

}  // namespace gf
