/*
 * Holds the cues that link play code to its effects, one event per function. Each function returns
 * a reference to the same static object at every call, so those who raise and those who listen
 * meet without knowing each other. The events belong to no scene, and their listeners outlast a
 * scene change unless removed.
 */
#include "framework/effect_cues.h"

// Each cue is built on first use, so a listener that another file registers while the program
// starts never finds its cue unbuilt.

namespace gf::cues {

Event<>& EnemyDeathSound() {
    static Event<> cue;
    return cue;
}

Event<Vec3, float>& EnemyDeath() {
    static Event<Vec3, float> cue;
    return cue;
}

Event<Vec3>& FlyingEnemySingleHit() {
    static Event<Vec3> cue;
    return cue;
}

Event<Vec3>& FlyingEnemyTripleHit() {
    static Event<Vec3> cue;
    return cue;
}

Event<Vec3>& StunHit() {
    static Event<Vec3> cue;
    return cue;
}

Event<int32_t, Vec3, Quat>& BulletHit() {
    static Event<int32_t, Vec3, Quat> cue;
    return cue;
}

Event<Vec3>& MaceHit() {
    static Event<Vec3> cue;
    return cue;
}

Event<Vec3>& PowerUpHit() {
    static Event<Vec3> cue;
    return cue;
}

Event<>& PlayerShootSound() {
    static Event<> cue;
    return cue;
}

// Listeners get a reference to the raiser's string, so one that needs the name after the raise
// must copy it.
Event<const std::string&>& OneShotSound() {
    static Event<const std::string&> cue;
    return cue;
}

// Position first, then direction: both are Vec3, so the compiler will not notice a swap.
Event<Vec3, Vec3>& PlayerBloodDrop() {
    static Event<Vec3, Vec3> cue;
    return cue;
}

Event<Node&>& HeroHealed() {
    static Event<Node&> cue;
    return cue;
}

// This cue and the next three share a signature but are separate events, so each lasting effect is
// switched on and off on its own.
Event<Node&, bool>& HeroAccelerating() {
    static Event<Node&, bool> cue;
    return cue;
}

Event<Node&, bool>& HeroDamageBoosted() {
    static Event<Node&, bool> cue;
    return cue;
}

Event<Node&, bool>& HeroAttackSpeedBoosted() {
    static Event<Node&, bool> cue;
    return cue;
}

Event<Node&, bool>& HeroStunned() {
    static Event<Node&, bool> cue;
    return cue;
}

Event<bool>& PowerUpStripSlowed() {
    static Event<bool> cue;
    return cue;
}

// Carries a bare pointer and passes no ownership; a listener that keeps it must allow for the
// source being destroyed.
Event<CameraImpulseSource*>& ImpulseSourceOffered() {
    static Event<CameraImpulseSource*> cue;
    return cue;
}

Event<ParticleSystem*>& WhirlEffectOffered() {
    static Event<ParticleSystem*> cue;
    return cue;
}

Event<bool>& UpgradeChoice() {
    static Event<bool> cue;
    return cue;
}

Event<UpgradeID>& PowerUpEarned() {
    static Event<UpgradeID> cue;
    return cue;
}

}  // namespace gf::cues
