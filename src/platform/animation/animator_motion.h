// The motion callback: a component on the animated node that implements this is asked for the
// node's motion once per animation frame, after the pose and the state components, in place of
// root motion (our clips carry none). The hero's movement step runs here.
#pragma once

namespace gf {

class Animator;
class Node;

class AnimatorMotion {
public:
    AnimatorMotion();
    AnimatorMotion(const AnimatorMotion& other);
    AnimatorMotion& operator=(const AnimatorMotion&) = default;
    virtual ~AnimatorMotion();
    virtual void OnAnimatorMotion(Animator& animator) = 0;

    /// Whether a component of `node` takes the callback. Every callback that exists is known,
    /// and there are only a few (the hero's), so an animator on a node without one (every
    /// enemy's) need not walk its node's components and read each one's type every frame.
    static bool AnyOn(const Node& node);
};

}  // namespace gf
