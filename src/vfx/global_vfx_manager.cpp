#include "vfx/global_vfx_manager.h"

#include "platform/camera/camera.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void GlobalVfxManager::Describe(TypeBuilder<GlobalVfxManager>& t) {
    t.Field("enemiesDeathVfx", &GlobalVfxManager::enemiesDeathVfx)
        .Field("singleFlyingEnemyHitVfx", &GlobalVfxManager::singleFlyingEnemyHitVfx)
        .Field("tripleEnemySingleHitVfx", &GlobalVfxManager::tripleEnemySingleHitVfx)
        .Field("warlockBatHitVfx", &GlobalVfxManager::warlockBatHitVfx)
        .Field("stunHitVfx", &GlobalVfxManager::stunHitVfx)
        .Op("PlayEnemyDeathVfx", &GlobalVfxManager::PlayEnemyDeathVfx)
        .Op("PlayStunHitVfx", &GlobalVfxManager::PlayStunHitVfx)
        .Op("PlayFlyingEnemySingleHitVfx", &GlobalVfxManager::PlayFlyingEnemySingleHitVfx)
        .Op("PlayFlyingEnemyTripleHitVfx", &GlobalVfxManager::PlayFlyingEnemyTripleHitVfx)
        .Op("PlayWarlockBatHitVfx", &GlobalVfxManager::PlayWarlockBatHitVfx)
        .Op("GetCameraPlannedForward", &GlobalVfxManager::GetCameraPlannedForward);
}
GF_REGISTER(GlobalVfxManager)

void GlobalVfxManager::PlaceAndPlay(ParticleSystem* vfx, Vec3 pos) {
    if (!vfx) return;
    vfx->node()->SetPosition(pos);
    vfx->Play();
}

void GlobalVfxManager::PlayEnemyDeathVfx(Vec3 pos, float size) {
    ParticleSystem* vfx = enemiesDeathVfx.get();
    if (!vfx) return;
    vfx->node()->SetLocalScale(Vec3(3.0f * size));
    PlaceAndPlay(vfx, pos + Vec3(0.0f, 1.0f, 0.0f));
}

void GlobalVfxManager::PlayStunHitVfx(Vec3 pos) {
    PlaceAndPlay(stunHitVfx.get(), pos);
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

Vec3 GlobalVfxManager::GetCameraPlannedForward() const {
    const Camera* cam = Camera::main();
    if (!cam) return Vec3(0.0f);
    Vec3 f = cam->node()->forward();
    f.y = 0.0f;
    return -f;
}

}  // namespace gf
