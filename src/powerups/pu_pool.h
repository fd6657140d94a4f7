// The level's one instance of each power-up, and the translation between upgrade ids and
// power-up ids. The upgrade choice strengthens an owned power-up through here (it raises
// UpgradeHandler::onPowerUpStrengthened), the strip looks up which power-up an earned upgrade
// is, and the caster takes the instance it casts.
//
// Content: the nine references name the power-up nodes of the level's systems. One left empty
// is the scene's one power-up of that kind, wherever it sits: the whirlwind lives in the hero's
// template, which the systems' template cannot name.
#pragma once

#include <map>

#include "framework/power_up_type.h"
#include "framework/upgrade_id.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class PU_Base;

class PU_Pool final : public Singleton<PU_Pool> {
    GF_TYPE(PU_Pool)

public:
    static void Describe(TypeBuilder<PU_Pool>& t);

    Handle<PU_Base> GunPowder;
    Handle<PU_Base> Slam;
    Handle<PU_Base> Blackhole;
    Handle<PU_Base> WhirlWind;
    Handle<PU_Base> DamageReturn;
    Handle<PU_Base> DamageWisp;
    Handle<PU_Base> HandOfGod;
    Handle<PU_Base> Wolf;
    Handle<PU_Base> Ghost;

    /// Each of the nine power-ups to its instance; None has no entry.
    std::map<PowerUpType::PowerUp, Handle<PU_Base>> idToPowerDictionary;
    /// The nine power-up upgrades to their power-ups; the stat upgrades have no entry.
    std::map<UpgradeID, PowerUpType::PowerUp> upgradeToPowerUpDictionary;

    /// The instance for `id`, or nullptr (None, or a power-up the level lacks).
    PU_Base* RequestPower(PowerUpType::PowerUp id) const;
    /// The instance of the power-up `id` maps to; nullptr, with an error naming the id, when
    /// there is none.
    PU_Base* FindPowerUp(UpgradeID id) const;
    /// The power-up `id` maps to; None for a stat upgrade.
    PowerUpType::PowerUp GetPowerUp(UpgradeID upgradeID) const;

    void OnFirstEnabled() override;

protected:
    void OnInstanceCreated() override;

private:
    /// Fills both maps from the references, an empty one from the scene's power-up of its kind.
    void BuildDictionaries();
};

}  // namespace gf
