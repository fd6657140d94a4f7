// The effects every part of the game shares. Each kind exists once in the scene, placed by the
// designers; playing one moves that instance to the spot and replays it, so a second request of
// the same kind in one frame shows one effect, at the second place. Also answers the camera
// questions other parts ask (the camera's ground-plane facing).
//
// For now it holds the enemy-side effects; the hero's, the power-ups' and the camera shake join
// it with the effects work.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class ParticleSystem;

class GlobalVfxManager final : public Singleton<GlobalVfxManager> {
    GF_TYPE(GlobalVfxManager)

public:
    static void Describe(TypeBuilder<GlobalVfxManager>& t);

    Handle<ParticleSystem> enemiesDeathVfx;
    Handle<ParticleSystem> singleFlyingEnemyHitVfx;
    Handle<ParticleSystem> tripleEnemySingleHitVfx;
    Handle<ParticleSystem> warlockBatHitVfx;
    Handle<ParticleSystem> stunHitVfx;

    /// Scaled 3 × size, placed 1 unit above `pos`.
    void PlayEnemyDeathVfx(Vec3 pos, float size);
    void PlayStunHitVfx(Vec3 pos);
    void PlayFlyingEnemySingleHitVfx(Vec3 pos);
    void PlayFlyingEnemyTripleHitVfx(Vec3 pos);
    void PlayWarlockBatHitVfx(Vec3 pos);
    /// The main camera's forward without its vertical part, reversed (toward the camera), not
    /// normalised; zero without a camera. Enemy health bars face along it.
    Vec3 GetCameraPlannedForward() const;

    /// Moves `vfx` to `pos` and replays it; nothing for an effect the scene lacks.
    static void PlaceAndPlay(ParticleSystem* vfx, Vec3 pos);
};

}  // namespace gf
