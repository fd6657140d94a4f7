/*
 * Resolves the level's power-ups and routes upgrades to them. Two maps do the work: one turns an
 * upgrade id into a power-up id, the other turns that into an instance. BuildDictionaries fills
 * both at creation and again at first enabling, when the pool also starts listening for
 * strengthened upgrades. Each such event goes through FindPowerUp to the instance's
 * UpgradeTenPercent.
 */
#include "powerups/pu_pool.h"

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"
#include "powerups/power_up_names.h"
#include "powerups/pu_aa_blackhole.h"
#include "powerups/pu_aa_damage_return.h"
#include "powerups/pu_aa_damage_wisp.h"
#include "powerups/pu_aa_gun_powder.h"
#include "powerups/pu_aa_hand_of_god.h"
#include "powerups/pu_aa_slam.h"
#include "powerups/pu_aa_whirl_wind.h"
#include "powerups/pu_ally_summon.h"
#include "progression/upgrade_handler.h"

namespace gf {

using PowerUp = PowerUpType::PowerUp;

void PU_Pool::Describe(TypeBuilder<PU_Pool>& t) {
    t.Field("GunPowder", &PU_Pool::GunPowder)
        .Field("Slam", &PU_Pool::Slam)
        .Field("Blackhole", &PU_Pool::Blackhole)
        .Field("WhirlWind", &PU_Pool::WhirlWind)
        .Field("DamageReturn", &PU_Pool::DamageReturn)
        .Field("DamageWisp", &PU_Pool::DamageWisp)
        .Field("HandOfGod", &PU_Pool::HandOfGod)
        .Field("Wolf", &PU_Pool::Wolf)
        .Field("Ghost", &PU_Pool::Ghost)
        .Op("GetPowerUp", &PU_Pool::GetPowerUp);
}
GF_REGISTER(PU_Pool)

void PU_Pool::OnInstanceCreated() {
    BuildDictionaries();
}

void PU_Pool::OnFirstEnabled() {
    // Every node of the scene is created by now: an empty reference can find its power-up
    // wherever it was built, before or after the pool.
    BuildDictionaries();
    // With no upgrade handler at this point nothing is subscribed; the lookups work all the same.
    if (UpgradeHandler* handler = UpgradeHandler::Existing()) {
        handler->onPowerUpStrengthened.AddListener(this, [this](UpgradeID id) {
            if (PU_Base* power = FindPowerUp(id)) power->UpgradeTenPercent();
        });
    }
}

void PU_Pool::BuildDictionaries() {
    // The null pointer argument only tells the compiler which Kind to search for and is not
    // dereferenced. Since the reference is taken by address, a power-up found is stored in the
    // member itself, and the second pass searches only for those still empty.
    auto entry = [this]<class Kind>(PowerUp id, Handle<PU_Base>& reference, Kind*) {
        if (!reference.get()) reference = scene().FindComponent<Kind>(true);
        // Stored even when the search found nothing: the key then exists with an empty handle,
        // which RequestPower reports as an error, while an id without a key returns null silently.
        idToPowerDictionary[id] = reference;
    };
    entry(PowerUp::GunPowder, GunPowder, static_cast<PU_AA_GunPowder*>(nullptr));
    entry(PowerUp::HandOfGod, HandOfGod, static_cast<PU_AA_HandOfGod*>(nullptr));
    entry(PowerUp::Slam, Slam, static_cast<PU_AA_Slam*>(nullptr));
    entry(PowerUp::Blackhole, Blackhole, static_cast<PU_AA_Blackhole*>(nullptr));
    entry(PowerUp::WhirlWind, WhirlWind, static_cast<PU_AA_WhirlWind*>(nullptr));
    entry(PowerUp::DamageReturn, DamageReturn, static_cast<PU_AA_DamageReturn*>(nullptr));
    entry(PowerUp::DamageWisp, DamageWisp, static_cast<PU_AA_DamageWisp*>(nullptr));
    entry(PowerUp::Wolf, Wolf, static_cast<PU_AA_Wolf*>(nullptr));
    entry(PowerUp::Ghost, Ghost, static_cast<PU_AA_Ghost*>(nullptr));

    upgradeToPowerUpDictionary = {
        {UpgradeID::GunPowder, PowerUp::GunPowder},
        {UpgradeID::HandOfGod, PowerUp::HandOfGod},
        {UpgradeID::Slam, PowerUp::Slam},
        {UpgradeID::Blackhole, PowerUp::Blackhole},
        {UpgradeID::WhirlWind, PowerUp::WhirlWind},
        {UpgradeID::DamageReturn, PowerUp::DamageReturn},
        {UpgradeID::DamageWisp, PowerUp::DamageWisp},
        {UpgradeID::Ghost, PowerUp::Ghost},
        {UpgradeID::Wolf, PowerUp::Wolf},
    };
}

PU_Base* PU_Pool::RequestPower(PowerUp id) const {
    const auto at = idToPowerDictionary.find(id);
    if (at == idToPowerDictionary.end()) return nullptr;
    PU_Base* power = at->second.get();
    if (!power) log::Error("PU_Pool: the level has no {} power-up", PowerUpName(id));
    return power;
}

// Takes two lookups, upgrade id to power-up id to instance, and logs whichever one fails, so
// callers need only test for null.
PU_Base* PU_Pool::FindPowerUp(UpgradeID id) const {
    const auto at = upgradeToPowerUpDictionary.find(id);
    if (at == upgradeToPowerUpDictionary.end()) {
        log::Error("PU_Pool: upgrade {} is not a power-up", UpgradeName(id));
        return nullptr;
    }
    return RequestPower(at->second);
}

// Logs nothing on a miss, unlike FindPowerUp, so it suits asking whether an upgrade is a power-up
// at all.
PowerUp PU_Pool::GetPowerUp(UpgradeID upgradeID) const {
    const auto at = upgradeToPowerUpDictionary.find(upgradeID);
    return at == upgradeToPowerUpDictionary.end() ? PowerUp::None : at->second;
}

}  // namespace gf
