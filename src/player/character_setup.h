// Switches on the equipped character model under the hero, tells the controller which node is
// the body and wires the model's named anchor nodes into the brain.
#pragma once

#include <string_view>

#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Node;
class PU_AA_WhirlWind;

class CharacterSetup final : public Singleton<CharacterSetup> {
    GF_TYPE(CharacterSetup)

public:
    static void Describe(TypeBuilder<CharacterSetup>& t);

    /// Parent of the character models; child i is the character whose uniqueID is i.
    Handle<Node> charactersParent;
    /// The whirlwind power-up to wire the worn model's whirl point and blade into.
    Handle<PU_AA_WhirlWind> whirlWindPower;
    /// The model switched on.
    Handle<Node> selectedPlayerTransform;

    /// Switches on the saved character; an id with no model falls back to the first one.
    void UpdatePlayer();

    void OnFirstEnabled() override;

    static constexpr std::string_view kWispPoint = "DamageWispPoint";
    static constexpr std::string_view kHoldingPoint = "HoldingPoint";
    static constexpr std::string_view kCastPoint = "CastPoint";
    static constexpr std::string_view kWhirlTrail = "WhirlTrail";
    static constexpr std::string_view kMidPoint = "MidPoint";
    static constexpr std::string_view kLeftAimRotator = "Left Hand IK Target Rotator";
    static constexpr std::string_view kRightAimRotator = "Right Hand IK Target Rotator";
    static constexpr std::string_view kPlayerTag = "Player";
};

}  // namespace gf
