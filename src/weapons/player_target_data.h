// The hero's target record: the nearest and second-nearest valid enemy colliders' nodes, filled
// by the target finder each frame; it also tells the brain whether there is any target.
// `MidPoint` marks the node the hero faces while it has targets.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Node;

class PlayerTargetData final : public Component {
    GF_TYPE(PlayerTargetData)

public:
    static void Describe(TypeBuilder<PlayerTargetData>& t);

    Handle<Node> FirstClosestEnemy;
    /// Ranged mode only.
    Handle<Node> SecondClosestEnemy;

    /// Writes PlayerBrain::enemyDetected from the record (which may be frozen while holding).
    void OnFrame() override;
};

class MidPoint final : public Component {
    GF_TYPE(MidPoint)

public:
    static void Describe(TypeBuilder<MidPoint>&) {}
};

}  // namespace gf
