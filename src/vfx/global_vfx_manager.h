// The effects every part of the game shares. Each kind exists once in the scene, placed by the
// designers; playing one moves that instance to the spot and replays it, so a second request of
// the same kind in one frame shows one effect, at the second place. The slam and hand-of-god
// impacts also grow a damage sphere (VfxAnimatedCollider on their nodes), and the hand of god
// shakes the camera, but only from five seconds into the round on.
//
// Also answers the camera questions other parts ask: the main camera, its ground-plane facing,
// the point in front of a model where a hit shows, and the two up-screen points under the HUD's
// XP bar and ingot counter that collected dots and ingots fly to.
#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Camera;
class CameraImpulseSource;
class ParticleSystem;
class TrailRenderer;
class VfxAnimatedCollider;

class GlobalVfxManager final : public Singleton<GlobalVfxManager> {
    GF_TYPE(GlobalVfxManager)

public:
    static void Describe(TypeBuilder<GlobalVfxManager>& t);

    // --- settings ----------------------------------------------------------------------------
    Handle<ParticleSystem> enemiesDeathVfx;
    /// World units in front of the camera of the up-screen points.
    float distanceFromScreen = 10.0f;
    /// HUD elements whose screen position the up-screen points sit under (a widget's pivot;
    /// a node without a widget gives its own x, y as screen pixels, y up).
    Handle<Node> ingotUiPoint;
    Handle<Node> xpUiPoint;
    Handle<ParticleSystem> crackVfx;
    Handle<ParticleSystem> wispExplosionVfx;
    Handle<ParticleSystem> gunPowderHitVfx;
    /// Its node also carries a VfxAnimatedCollider.
    Handle<ParticleSystem> slamHitVfx;
    /// Its node also carries a VfxAnimatedCollider.
    Handle<ParticleSystem> handOfGodHitVfx;
    Handle<ParticleSystem> maceHitVfx;
    Handle<ParticleSystem> globalPowerUpHitVfx;
    Handle<ParticleSystem> playerBloodDropVfx;
    Handle<ParticleSystem> singleFlyingEnemyHitVfx;
    Handle<ParticleSystem> stunHitVfx;
    Handle<ParticleSystem> tripleEnemySingleHitVfx;
    Handle<ParticleSystem> warlockBatHitVfx;
    Handle<ParticleSystem> bulletHitVfx01;
    Handle<ParticleSystem> bulletHitVfx02;
    Handle<ParticleSystem> bulletHitVfx03;
    /// The shake source; the active character model hands over its own (GetImpulseSource).
    Handle<CameraImpulseSource> impulseSource;

    // --- run-time ----------------------------------------------------------------------------
    Handle<VfxAnimatedCollider> slamAnimatedCollider;
    Handle<VfxAnimatedCollider> handOfGodAnimatedCollider;
    /// "xp world point": made when created, parented to the camera so it keeps its screen place.
    Handle<Node> xpWorldPoint;
    /// The whirl effect under the hero's "WhirlTrail" node; set by the character setup.
    Handle<ParticleSystem> whirlVfx;
    /// The first trail under the parent of whirlVfx, found one frame after start.
    Handle<TrailRenderer> whirlTrail;
    Handle<Node> cameraTransform;
    Handle<Camera> mainCamera;
    /// False until five seconds into the round; no shake before.
    bool canGenerateImpulse = false;

    static constexpr const char* kXpWorldPointName = "xp world point";
    static constexpr float kSlamSoundSeconds = 0.2f;
    static constexpr float kSlamSizeDivisor = 2.85f;
    static constexpr float kSlamLifeTime = 0.2f;
    static constexpr float kHandOfGodSize = 1.3f;
    static constexpr float kHandOfGodLifeTime = 0.15f;
    static constexpr float kCrackScale = 0.2f;
    /// How far above a node's origin its hits show.
    static constexpr float kHitHeight = 1.25f;

    // --- effects -----------------------------------------------------------------------------
    void PlayGunPowderHit(Vec3 pos, Quat rotation);
    /// The slam's sound for 0.2 s, the effect at `pos` scaled by `scale`, and its damage sphere
    /// growing to |scale| / 2.85 over 0.2 s.
    void PlaySlamHitVfx(Vec3 pos, Vec3 scale, float damage, bool pushEnemies);
    /// Turns the whirl trail's emission and the whirl effect on or off.
    void ControlWhirlVfx(bool active);
    /// Codes 0, 1, 2 pick the three looks; any other code shows nothing.
    void PlayDefaultBulletHitVfx(int32_t bulletCode, Vec3 pos, Quat rotation);
    /// The hand scaled `radius`, the crack under it at 0.2 × radius, a shake, and a pushing
    /// damage sphere of 1.3 growing over 0.15 s.
    void PlayHandOfGodHitVfx(Vec3 pos, float damage, float radius);
    void PlayMaceHitVfx(Vec3 pos);
    void PlayPowerUpHitVfx(Vec3 pos);
    void PlayFlyingEnemySingleHitVfx(Vec3 pos);
    void PlayFlyingEnemyTripleHitVfx(Vec3 pos);
    void PlayWarlockBatHitVfx(Vec3 pos);
    /// `dir` points from the hero toward the hit's source; the blood sprays the other way.
    void PlayerBloodDropHitVfx(Vec3 pos, Vec3 dir);
    /// Scaled 3 × size, placed 1 unit above `pos`.
    void PlayEnemyDeathVfx(Vec3 pos, float size);
    void PlayStunHitVfx(Vec3 pos);
    void PlayWispExplosion(Vec3 pos);
    /// Fires the impulse source once, from five seconds into the round on.
    void Shake();
    /// Replaces the shake source (each character model hands over its own).
    void GetImpulseSource(CameraImpulseSource* source);

    // --- camera helpers ----------------------------------------------------------------------
    /// The main camera taken when created, or the scene's main camera now.
    Camera* GetMainCamera() const;
    /// Where a hit on `node` shows: 1.25 units above it, one unit toward the camera.
    Vec3 GetHitVfxPosition(const Node* node) const;
    /// `point` moved one unit toward the camera (unmoved when the camera is on it).
    Vec3 GetHitVfxPosition(Vec3 point) const;
    /// The main camera's forward without its vertical part, reversed (toward the camera), not
    /// normalised; zero without a camera. Enemy health bars face along it.
    Vec3 GetCameraPlannedForward() const;
    /// distanceFromScreen along the camera ray through the ingot counter, computed now.
    Vec3 GetUpScreenIngotPosition() const;
    /// The world point under the experience bar that its dots fly to, when the scene has the
    /// bar (XpProgress with its image); else the xp world point's current position.
    Vec3 GetUpScreenXpPosition() const;

    /// Moves `vfx` to `pos` and replays it; nothing for an effect the scene lacks.
    static void PlaceAndPlay(ParticleSystem* vfx, Vec3 pos);

    void OnFirstEnabled() override;

protected:
    void OnInstanceCreated() override;

private:
    Routine Begin();
    /// The world point `distanceFromScreen` along the camera ray through `uiPoint`'s screen
    /// position (the screen's middle for none); false without a camera or a laid-out widget.
    bool UpScreenPoint(const Node* uiPoint, Vec3& out) const;
    bool PlaceXpWorldPoint();

    bool xpPointPlaced_ = false;
};

}  // namespace gf
