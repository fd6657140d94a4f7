// Arm IK: keeps a hand on a target node by turning a two-bone chain (upper arm, forearm) after
// the clips have posed it. One component per arm; switch each on and off on its own.
// Solved by the AnimationSystem after every Animator, in the Animate phase.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class AnimationSystem;

class ArmIK final : public Component {
    GF_TYPE(ArmIK)

public:
    static void Describe(TypeBuilder<ArmIK>& t);
    ~ArmIK() override;

    /// The chain: shoulder joint, elbow joint, hand; each a descendant of the one before.
    Handle<Node> upperArm, forearm, hand;
    /// Where the hand goes; no target leaves the pose alone.
    Handle<Node> target;
    /// Optional: the elbow bends toward this node (else it keeps its current bending plane).
    Handle<Node> hint;
    /// 0 leaves the clip's pose, 1 reaches the target fully.
    float weight = 1.0f;
    /// Also turn the hand to the target's rotation.
    bool matchRotation = false;
    /// The arm follows its target while on.
    bool ikActive = true;

    void SetIKActive(bool on) { ikActive = on; }
    /// One solve; the AnimationSystem calls this each frame while active.
    void Solve();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    AnimationSystem* system_ = nullptr;
};

}  // namespace gf
