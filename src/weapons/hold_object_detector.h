// A trigger on the hero: walking into a resting pick-up object takes it in hand, one at a time.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class Hold_ObjectDetector final : public Component {
    GF_TYPE(Hold_ObjectDetector)

public:
    static void Describe(TypeBuilder<Hold_ObjectDetector>&) {}
    void OnTriggerEntered(Collider& other) override;
};

/// On the mace, with a trigger: each enemy collider entering it while the swing's hit window is
/// open takes one hit of the hero's damage.
class MaceCollision final : public Component {
    GF_TYPE(MaceCollision)

public:
    static void Describe(TypeBuilder<MaceCollision>& t);
    /// Hits dealt, for the test driver and the overlay.
    int hits = 0;
    void OnTriggerEntered(Collider& other) override;
};

}  // namespace gf
