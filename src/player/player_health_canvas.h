// The hero's health bar: a world-space canvas that floats with the hero and eases its fill to
// the new health in about 0.2 s of real time after every change; hidden from the end of the
// round to a revive. `PlayerRagdoll` keeps a model's ragdoll bodies passive.
#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Image;
class Rigidbody;

class PlayerHealthCanvas final : public Singleton<PlayerHealthCanvas> {
    GF_TYPE(PlayerHealthCanvas)

public:
    static void Describe(TypeBuilder<PlayerHealthCanvas>& t);

    Handle<Node> objectToFollow;
    /// The bar; its fill amount shows the health fraction.
    Handle<Image> healthBarImg;
    Vec3 followOffset{0.0f};

    /// Eases the bar to newHealth / maxHealth (0 for a zero maximum or negative health).
    void ChangeHealth(float maxHealth, float newHealth);
    void UpdateHealthBarPosition();

    void OnFirstEnabled() override;

    /// Fill progress per real second of the easing.
    static constexpr float kFillRate = 5.0f;

protected:
    void OnInstanceCreated() override;

private:
    Routine Fill(float target);
    RoutineId fill_{};
};

class PlayerRagdoll final : public Component {
    GF_TYPE(PlayerRagdoll)

public:
    static void Describe(TypeBuilder<PlayerRagdoll>& t);
    std::vector<Handle<Rigidbody>> ragdollParts;
    void OnCreated() override;
};

}  // namespace gf
