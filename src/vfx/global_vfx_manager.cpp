/*
 * Moves shared effect instances to where something happened and replays them, and works out
 * camera-related points for other code. OnInstanceCreated finds the damage colliders and the
 * camera and makes the XP point; one frame after the first enable, Begin retries what was not
 * ready and finds the whirl's trail. Most play methods go through PlaceAndPlay or its turning
 * twin, while the slam and the hand of god also activate a collider. The camera helpers share
 * GetMainCamera and have a fallback for a scene without a camera.
 */
#include "vfx/global_vfx_manager.h"

#include "audio/sound_manager.h"
#include "framework/game_events.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_impulse.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/screen_point.h"
#include "progression/xp_progress.h"
#include "vfx/vfx_animated_collider.h"

namespace gf {

// GetHitVfxPosition is overloaded, so the cast through HitAtPoint picks the version that takes a
// point; the one taking a node is not registered as an operation.
void GlobalVfxManager::Describe(TypeBuilder<GlobalVfxManager>& t) {
    using HitAtPoint = Vec3 (GlobalVfxManager::*)(Vec3) const;
    t.Field("enemiesDeathVfx", &GlobalVfxManager::enemiesDeathVfx)
        .Field("distanceFromScreen", &GlobalVfxManager::distanceFromScreen)
        .Field("ingotUiPoint", &GlobalVfxManager::ingotUiPoint)
        .Field("xpUiPoint", &GlobalVfxManager::xpUiPoint)
        .Field("crackVfx", &GlobalVfxManager::crackVfx)
        .Field("wispExplosionVfx", &GlobalVfxManager::wispExplosionVfx)
        .Field("gunPowderHitVfx", &GlobalVfxManager::gunPowderHitVfx)
        .Field("slamHitVfx", &GlobalVfxManager::slamHitVfx)
        .Field("handOfGodHitVfx", &GlobalVfxManager::handOfGodHitVfx)
        .Field("maceHitVfx", &GlobalVfxManager::maceHitVfx)
        .Field("globalPowerUpHitVfx", &GlobalVfxManager::globalPowerUpHitVfx)
        .Field("playerBloodDropVfx", &GlobalVfxManager::playerBloodDropVfx)
        .Field("singleFlyingEnemyHitVfx", &GlobalVfxManager::singleFlyingEnemyHitVfx)
        .Field("stunHitVfx", &GlobalVfxManager::stunHitVfx)
        .Field("tripleEnemySingleHitVfx", &GlobalVfxManager::tripleEnemySingleHitVfx)
        .Field("warlockBatHitVfx", &GlobalVfxManager::warlockBatHitVfx)
        .Field("bulletHitVfx01", &GlobalVfxManager::bulletHitVfx01)
        .Field("bulletHitVfx02", &GlobalVfxManager::bulletHitVfx02)
        .Field("bulletHitVfx03", &GlobalVfxManager::bulletHitVfx03)
        .Field("impulseSource", &GlobalVfxManager::impulseSource)
        .State("slamAnimatedCollider", &GlobalVfxManager::slamAnimatedCollider)
        .State("handOfGodAnimatedCollider", &GlobalVfxManager::handOfGodAnimatedCollider)
        .State("xpWorldPoint", &GlobalVfxManager::xpWorldPoint)
        .State("whirlVfx", &GlobalVfxManager::whirlVfx)
        .State("whirlTrail", &GlobalVfxManager::whirlTrail)
        .State("cameraTransform", &GlobalVfxManager::cameraTransform)
        .State("canGenerateImpulse", &GlobalVfxManager::canGenerateImpulse)
        .Op("PlayGunPowderHit", &GlobalVfxManager::PlayGunPowderHit)
        .Op("PlaySlamHitVfx", &GlobalVfxManager::PlaySlamHitVfx)
        .Op("ControlWhirlVfx", &GlobalVfxManager::ControlWhirlVfx)
        .Op("GetHitVfxPosition", static_cast<HitAtPoint>(&GlobalVfxManager::GetHitVfxPosition))
        .Op("PlayDefaultBulletHitVfx", &GlobalVfxManager::PlayDefaultBulletHitVfx)
        .Op("PlayHandOfGodHitVfx", &GlobalVfxManager::PlayHandOfGodHitVfx)
        .Op("PlayMaceHitVfx", &GlobalVfxManager::PlayMaceHitVfx)
        .Op("PlayPowerUpHitVfx", &GlobalVfxManager::PlayPowerUpHitVfx)
        .Op("PlayFlyingEnemySingleHitVfx", &GlobalVfxManager::PlayFlyingEnemySingleHitVfx)
        .Op("PlayFlyingEnemyTripleHitVfx", &GlobalVfxManager::PlayFlyingEnemyTripleHitVfx)
        .Op("PlayWarlockBatHitVfx", &GlobalVfxManager::PlayWarlockBatHitVfx)
        .Op("PlayerBloodDropHitVfx", &GlobalVfxManager::PlayerBloodDropHitVfx)
        .Op("PlayEnemyDeathVfx", &GlobalVfxManager::PlayEnemyDeathVfx)
        .Op("PlayStunHitVfx", &GlobalVfxManager::PlayStunHitVfx)
        .Op("PlayWispExplosion", &GlobalVfxManager::PlayWispExplosion)
        .Op("Shake", &GlobalVfxManager::Shake)
        .Op("GetCameraPlannedForward", &GlobalVfxManager::GetCameraPlannedForward)
        .Op("GetUpScreenIngotPosition", &GlobalVfxManager::GetUpScreenIngotPosition)
        .Op("GetUpScreenXpPosition", &GlobalVfxManager::GetUpScreenXpPosition);
}
GF_REGISTER(GlobalVfxManager)

void GlobalVfxManager::OnInstanceCreated() {
    // The colliders are looked up once, here. Giving slamHitVfx or handOfGodHitVfx another effect
    // later would leave the collider of the old one in use.
    if (ParticleSystem* slam = slamHitVfx.get())
        slamAnimatedCollider = slam->node()->GetComponent<VfxAnimatedCollider>();
    if (ParticleSystem* hand = handOfGodHitVfx.get())
        handOfGodAnimatedCollider = hand->node()->GetComponent<VfxAnimatedCollider>();
    Camera* cam = Camera::main();
    mainCamera = cam;
    cameraTransform = cam ? cam->node() : nullptr;
    // The node is made even when it cannot be placed yet, so Begin has something to place on its
    // second try.
    xpWorldPoint = scene().CreateNode(kXpWorldPointName);
    xpPointPlaced_ = PlaceXpWorldPoint();
}

bool GlobalVfxManager::PlaceXpWorldPoint() {
    Node* point = xpWorldPoint.get();
    Camera* cam = GetMainCamera();
    if (!point || !cam) return false;
    Vec3 world;
    // Leaves before the node is touched, so a failed try changes nothing and can be repeated.
    if (!UpScreenPoint(xpUiPoint.get(), world)) return false;
    // The order matters: the node is freed from any parent, put at the world position, and only
    // then hung on the camera with that position kept.
    point->SetParent(nullptr, false);
    point->SetPosition(world);
    // A child of the camera keeps its place on screen as the camera follows the hero.
    point->SetParent(cam->node(), true);
    return true;
}

void GlobalVfxManager::OnFirstEnabled() {
    StartRoutine(Begin());
}

Routine GlobalVfxManager::Begin() {
    // Subscribed before the wait below, so the event cannot slip by during the skipped frame.
    if (GameEvents* events = GameEvents::Existing())
        events->OnFiveSecondsPassed.AddListener(this, [this] { canGenerateImpulse = true; });
    // The character setup hands over the whirl effect in its own first step.
    co_await NextFrame{};
    // A camera or an XP bar that was not ready while the level was built is now.
    if (!mainCamera) {
        Camera* cam = Camera::main();
        mainCamera = cam;
        cameraTransform = cam ? cam->node() : nullptr;
    }
    // This is the last try. If it fails too, the point stays where it was created, and
    // GetUpScreenXpPosition returns that spot whenever the XP bar gives no answer.
    if (!xpPointPlaced_) xpPointPlaced_ = PlaceXpWorldPoint();
    ParticleSystem* whirl = whirlVfx.get();
    // The trail is searched from the whirl's parent because it may sit beside the whirl rather
    // than under it; switched off nodes count too.
    Node* parent = whirl ? whirl->node()->parent() : nullptr;
    if (parent) whirlTrail = parent->GetComponentInChildren<TrailRenderer>(true);
}

// --- effects -------------------------------------------------------------------------------

void GlobalVfxManager::PlaceAndPlay(ParticleSystem* vfx, Vec3 pos) {
    if (!vfx) return;
    // Moved before Play, so that the replay starts at the new place and not at the last one.
    vfx->node()->SetPosition(pos);
    vfx->Play();
}

namespace {
// For effects whose look depends on direction. Position and rotation are both overwritten, so
// nothing of the last play's facing remains.
void PlaceTurnedAndPlay(ParticleSystem* vfx, Vec3 pos, Quat rotation) {
    if (!vfx) return;
    vfx->node()->SetPositionAndRotation(pos, rotation);
    vfx->Play();
}
}  // namespace

void GlobalVfxManager::PlayGunPowderHit(Vec3 pos, Quat rotation) {
    PlaceTurnedAndPlay(gunPowderHitVfx.get(), pos, rotation);
}

void GlobalVfxManager::PlaySlamHitVfx(Vec3 pos, Vec3 scale, float damage, bool pushEnemies) {
    // The sound does not depend on the effect and plays even when the effect is missing. The
    // damage does depend on it, since the method returns before the collider is activated.
    if (SoundManager* sounds = SoundManager::Existing()) sounds->Play("Slam", kSlamSoundSeconds);
    ParticleSystem* vfx = slamHitVfx.get();
    if (!vfx) return;
    vfx->node()->SetLocalScale(scale);
    PlaceAndPlay(vfx, pos);
    // The length is taken over all three axes: a scale of (2, 2, 2) has length about 3.46, and
    // 3.46 / 2.85 gives a size of about 1.22.
    if (VfxAnimatedCollider* col = slamAnimatedCollider.get())
        col->Activate(glm::length(scale) / kSlamSizeDivisor, kSlamLifeTime, damage, pushEnemies);
}

void GlobalVfxManager::ControlWhirlVfx(bool active) {
    // Trail and particles are handled separately, so until Begin has found the trail only the
    // particles respond.
    if (TrailRenderer* trail = whirlTrail.get()) trail->emitting = active;
    if (ParticleSystem* whirl = whirlVfx.get()) {
        if (active)
            whirl->Play();
        else
            whirl->Stop();
    }
}

void GlobalVfxManager::PlayDefaultBulletHitVfx(int32_t bulletCode, Vec3 pos, Quat rotation) {
    ParticleSystem* vfx = nullptr;
    // Codes count from 0 but the field names from 01, so code 1 plays bulletHitVfx02.
    switch (bulletCode) {
        case 0:
            vfx = bulletHitVfx01.get();
            break;
        case 1:
            vfx = bulletHitVfx02.get();
            break;
        case 2:
            vfx = bulletHitVfx03.get();
            break;
        default:
            return;
    }
    PlaceTurnedAndPlay(vfx, pos, rotation);
}

void GlobalVfxManager::PlayHandOfGodHitVfx(Vec3 pos, float damage, float radius) {
    ParticleSystem* hand = handOfGodHitVfx.get();
    // The hand is only placed and scaled here and is played after the crack and the shake. Those
    // two need no hand, so they still happen when it is missing, but then no damage sphere starts.
    if (hand) {
        hand->node()->SetPosition(pos);
        hand->node()->SetLocalScale(Vec3(radius));
    }
    if (ParticleSystem* crack = crackVfx.get()) {
        crack->node()->SetPosition(pos);
        // With a radius of 3 the hand is scaled to 3 and the crack to 0.2 * 3 = 0.6.
        crack->node()->SetLocalScale(Vec3(kCrackScale * radius));
        crack->Play();
    }
    Shake();
    if (!hand) return;
    hand->Play();
    // The size passed is the same for every radius; `radius` reaches the collider only through the
    // scale of the node it shares with the hand. The final true makes it push enemies.
    if (VfxAnimatedCollider* col = handOfGodAnimatedCollider.get())
        col->Activate(kHandOfGodSize, kHandOfGodLifeTime, damage, true);
}

void GlobalVfxManager::PlayMaceHitVfx(Vec3 pos) {
    PlaceAndPlay(maceHitVfx.get(), pos);
}
void GlobalVfxManager::PlayPowerUpHitVfx(Vec3 pos) {
    PlaceAndPlay(globalPowerUpHitVfx.get(), pos);
}
void GlobalVfxManager::PlayFlyingEnemySingleHitVfx(Vec3 pos) {
    PlaceAndPlay(singleFlyingEnemyHitVfx.get(), pos);
}
void GlobalVfxManager::PlayFlyingEnemyTripleHitVfx(Vec3 pos) {
    PlaceAndPlay(tripleEnemySingleHitVfx.get(), pos);
}
void GlobalVfxManager::PlayWarlockBatHitVfx(Vec3 pos) {
    PlaceAndPlay(warlockBatHitVfx.get(), pos);
}
void GlobalVfxManager::PlayStunHitVfx(Vec3 pos) {
    PlaceAndPlay(stunHitVfx.get(), pos);
}
void GlobalVfxManager::PlayWispExplosion(Vec3 pos) {
    PlaceAndPlay(wispExplosionVfx.get(), pos);
}

void GlobalVfxManager::PlayerBloodDropHitVfx(Vec3 pos, Vec3 dir) {
    // A zero direction keeps the effect's last facing rather than turning it at random.
    ParticleSystem* vfx = playerBloodDropVfx.get();
    if (!vfx) return;
    // Turned before the replay so the spray starts out in the new direction. The limit also
    // catches tiny lengths, from which no reliable facing can be computed.
    if (glm::length(dir) > 1e-6f) vfx->node()->SetRotation(LookRotation(-dir));
    PlaceAndPlay(vfx, pos);
}

void GlobalVfxManager::PlayEnemyDeathVfx(Vec3 pos, float size) {
    ParticleSystem* vfx = enemiesDeathVfx.get();
    if (!vfx) return;
    // A size of 0.5 gives a scale of 1.5. The lift below is a fixed 1 unit and does not grow with
    // the size, so a death at (4, 0, 2) plays at (4, 1, 2).
    vfx->node()->SetLocalScale(Vec3(3.0f * size));
    PlaceAndPlay(vfx, pos + Vec3(0.0f, 1.0f, 0.0f));
}

void GlobalVfxManager::Shake() {
    // The flag is checked here and not by the callers, so it holds back every shake asked for
    // through this method. Begin's listener sets it, and nothing in this class clears it again.
    if (!canGenerateImpulse) return;
    if (CameraImpulseSource* source = impulseSource.get()) source->GenerateImpulse();
}

// Stores the source rather than returning one. The last one offered wins, and a null one leaves
// Shake with nothing to fire.
void GlobalVfxManager::GetImpulseSource(CameraImpulseSource* source) {
    impulseSource = source;
}

// --- camera helpers ------------------------------------------------------------------------

Camera* GlobalVfxManager::GetMainCamera() const {
    // An empty handle leads to a fresh lookup on each call; the result is not stored, since the
    // method is const.
    if (Camera* cam = mainCamera.get()) return cam;
    return Camera::main();
}

Vec3 GlobalVfxManager::GetHitVfxPosition(const Node* node) const {
    if (!node) return Vec3(0.0f);
    const Vec3 pos = node->position();
    const Camera* cam = GetMainCamera();
    // The direction is measured from the node's origin, not from the raised point. For a node at
    // (0, 0, 0) and a camera at (0, 6, -8) it is (0, 0.6, -0.8), and the hit shows at (0, 1.85,
    // -0.8). Without a camera only the lift remains.
    const Vec3 towardCamera = cam ? NormalizedOrZero(cam->node()->position() - pos) : Vec3(0.0f);
    return pos + Vec3(0.0f, kHitHeight, 0.0f) + towardCamera;
}

// Unlike the version for a node, this adds no height, so the caller passes the point already at
// hit level.
Vec3 GlobalVfxManager::GetHitVfxPosition(Vec3 point) const {
    const Camera* cam = GetMainCamera();
    return cam ? TowardCamera(*cam, point) : point;
}

Vec3 GlobalVfxManager::GetCameraPlannedForward() const {
    const Camera* cam = GetMainCamera();
    if (!cam) return Vec3(0.0f);
    Vec3 f = cam->node()->forward();
    // A camera facing (0, -0.6, 0.8) gives (0, 0, -0.8), which is shorter than 1; one looking
    // straight down gives a zero vector, so callers must not rely on the length.
    f.y = 0.0f;
    return -f;
}

Vec3 GlobalVfxManager::GetUpScreenIngotPosition() const {
    Vec3 out(0.0f);
    // This fails without a camera or when the counter has no layout yet. With a camera the answer
    // is then the point straight ahead: from (0, 5, 0) facing (0, 0, 1) at distance 10 it is (0,
    // 5, 10). Without one it stays the world origin.
    if (!UpScreenPoint(ingotUiPoint.get(), out)) {
        const Camera* cam = GetMainCamera();
        if (cam) out = cam->node()->position() + cam->node()->forward() * distanceFromScreen;
    }
    return out;
}

// `out` may be used only when this returns true.
bool GlobalVfxManager::UpScreenPoint(const Node* uiPoint, Vec3& out) const {
    const Camera* cam = GetMainCamera();
    if (!cam) return false;
    // Without a HUD element the point sits in the middle of the screen.
    return WorldPointUnder(uiPoint, *cam, distanceFromScreen, engine(), out);
}

Vec3 GlobalVfxManager::GetUpScreenXpPosition() const {
    // The experience bar knows where its dots land; this answers the same point.
    if (const XpProgress* bar = XpProgress::Existing(); bar && bar->xpBarImg) {
        Vec3 out;
        // A bar that cannot answer yet is not an error; the search goes on to the stored point.
        if (bar->UpScreenXpPosition(out)) return out;
    }
    // This point follows the camera but is not placed again after the first success, so it keeps
    // the screen spot xpUiPoint had at that time.
    const Node* point = xpWorldPoint.get();
    return point ? point->position() : Vec3(0.0f);
}

}  // namespace gf
