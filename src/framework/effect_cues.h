// The effects, sounds and panel changes that play code asks for at the moment they happen.
// Play code raises a cue; the presentation layer (vfx/, audio/, ui/) listens for the whole run
// of the program and plays it on the scene's own manager, so nothing below presentation names
// a manager above it. A raise reaches its listener at once, in the order of the raises, so
// players see the same sequence as when play code called the managers itself; a scene without
// the manager plays nothing, as before.
#pragma once

#include <cstdint>
#include <string>

#include "framework/upgrade_id.h"
#include "platform/events/event.h"
#include "platform/math/math.h"

namespace gf {

class Node;
class CameraImpulseSource;
class ParticleSystem;

namespace cues {

// Enemies
Event<>& EnemyDeathSound();
/// Where an enemy vanished and its size.
Event<Vec3, float>& EnemyDeath();
Event<Vec3>& FlyingEnemySingleHit();
Event<Vec3>& FlyingEnemyTripleHit();
/// The tank's shockwave landing.
Event<Vec3>& StunHit();

// The hero's side
/// The bullet's code, where it hit and the hit's rotation.
Event<int32_t, Vec3, Quat>& BulletHit();
Event<Vec3>& MaceHit();
Event<Vec3>& PowerUpHit();
Event<>& PlayerShootSound();
/// A clip of the sound list by name.
Event<const std::string&>& OneShotSound();
/// Where the hero bleeds and the direction toward the attacker.
Event<Vec3, Vec3>& PlayerBloodDrop();
/// The hero's own effects, on the hero's node: `on` switches a lasting one.
Event<Node&>& HeroHealed();
Event<Node&, bool>& HeroAccelerating();
Event<Node&, bool>& HeroDamageBoosted();
Event<Node&, bool>& HeroAttackSpeedBoosted();
Event<Node&, bool>& HeroStunned();
/// The power-up strip nearly stops (true) and runs again (false).
Event<bool>& PowerUpStripSlowed();

// Progression
/// The upgrade choice is due (true: the bar filled, or the free start offer) or done (false: a
/// card was taken). The HUD opens and closes the panel.
Event<bool>& UpgradeChoice();
/// A power-up taken for the first time: it joins the strip.
Event<UpgradeID>& PowerUpEarned();

// What the active character model hands to the effects
Event<CameraImpulseSource*>& ImpulseSourceOffered();
Event<ParticleSystem*>& WhirlEffectOffered();

/// Hears `cue` (or any event) for the rest of the program and hands each raise to the scene's
/// live `Manager` (its `Existing()`), if there is one at that moment: `play(manager, args...)`.
template <class Manager, class... Args, class Play>
void PlayOn(Event<Args...>& cue, Play play) {
    cue.AddListener([play](Args... args) {
        if (Manager* manager = Manager::Existing()) play(*manager, args...);
    });
}

}  // namespace cues
}  // namespace gf
