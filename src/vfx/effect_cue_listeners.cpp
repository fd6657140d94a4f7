// The effects play code cues (framework/effect_cues.h), played on the scene's effect managers.
// The managers are looked up at each cue, so a scene without them shows nothing.

#include "enemies/enemy_health_visuals.h"
#include "framework/effect_cues.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/node.h"
#include "vfx/global_vfx_manager.h"
#include "vfx/player_vfx_manager.h"

namespace gf {
namespace {

using G = GlobalVfxManager;

/// Forwards a cue about the hero to the effects on his node.
template <class... Args, class Play>
void OnHero(Event<Node&, Args...>& cue, Play play) {
    // `play` is captured by copy because the listener is called long after OnHero has returned. A
    // hero node without a PlayerVfxManager lets the cue pass with no effect.
    cue.AddListener([play](Node& hero, Args... args) {
        if (PlayerVfxManager* vfx = hero.GetComponent<PlayerVfxManager>()) play(*vfx, args...);
    });
}

// The initialiser is run for its side effect: it adds the listeners during static initialisation,
// and the constant itself is not read. The listeners capture no manager, so none of them can hold
// on to one from an earlier scene.
[[maybe_unused]] const bool kListening = [] {
    cues::PlayOn<G>(cues::EnemyDeath(),
                    [](G& vfx, Vec3 at, float size) { vfx.PlayEnemyDeathVfx(at, size); });
    cues::PlayOn<G>(cues::FlyingEnemySingleHit(),
                    [](G& vfx, Vec3 at) { vfx.PlayFlyingEnemySingleHitVfx(at); });
    cues::PlayOn<G>(cues::FlyingEnemyTripleHit(),
                    [](G& vfx, Vec3 at) { vfx.PlayFlyingEnemyTripleHitVfx(at); });
    cues::PlayOn<G>(cues::StunHit(), [](G& vfx, Vec3 at) { vfx.PlayStunHitVfx(at); });
    cues::PlayOn<G>(cues::BulletHit(), [](G& vfx, int32_t code, Vec3 at, Quat rotation) {
        vfx.PlayDefaultBulletHitVfx(code, at, rotation);
    });
    cues::PlayOn<G>(cues::MaceHit(), [](G& vfx, Vec3 at) { vfx.PlayMaceHitVfx(at); });
    cues::PlayOn<G>(cues::PowerUpHit(), [](G& vfx, Vec3 at) { vfx.PlayPowerUpHitVfx(at); });
    // UI_Vibration listens to the same cue for its hit rumble, so raising it for anything else
    // would also shake the device.
    cues::PlayOn<G>(cues::PlayerBloodDrop(),
                    [](G& vfx, Vec3 at, Vec3 dir) { vfx.PlayerBloodDropHitVfx(at, dir); });
    cues::PlayOn<G>(cues::ImpulseSourceOffered(),
                    [](G& vfx, CameraImpulseSource* source) { vfx.GetImpulseSource(source); });
    // Only stores the effect. The manager's Begin looks for the matching trail one frame after its
    // start, so the whirl has to be offered by then.
    cues::PlayOn<G>(cues::WhirlEffectOffered(),
                    [](G& vfx, ParticleSystem* whirl) { vfx.whirlVfx = whirl; });
    // Here the cue works as a question: the health bar passes itself, and the answer is written
    // back into it within the same call.
    cues::PlayOn<G>(EnemyHealthVisuals::CanvasFacingAsked(), [](G& vfx, EnemyHealthVisuals& bar) {
        bar.FixHealthCanvasRotation(vfx.GetCameraPlannedForward());
    });

    using P = PlayerVfxManager;
    cues::HeroHealed().AddListener([](Node& hero) {
        if (P* vfx = hero.GetComponent<P>()) vfx->PlayHealVfx();
    });
    // One cue serves both start and end of a boost, with the flag telling which, so each true
    // needs a later false to end the effect.
    OnHero(cues::HeroAccelerating(), [](P& vfx, bool on) { vfx.ControlAccelerateVfx(on); });
    OnHero(cues::HeroDamageBoosted(), [](P& vfx, bool on) { vfx.ControlDamageVfx(on); });
    OnHero(cues::HeroAttackSpeedBoosted(), [](P& vfx, bool on) { vfx.ControlAttackSpeedVfx(on); });
    OnHero(cues::HeroStunned(), [](P& vfx, bool on) { vfx.ControlStunVfx(on); });
    return true;
}();

}  // namespace
}  // namespace gf
