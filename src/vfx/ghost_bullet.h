// A projectile that flies straight on along its own forward at a fixed speed per physics step,
// detached from whatever fired it.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class GhostBullet final : public Component {
    GF_TYPE(GhostBullet)

public:
    static void Describe(TypeBuilder<GhostBullet>& t);

    /// World units per physics step at time scale 1.
    float speed = 0.5f;

    void OnCreated() override;
    void OnPhysicsStep() override;
};

}  // namespace gf
