#include "allies/player_team_target_finder.h"

#include "framework/layers_mask_handler.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"
#include "player/player_brain.h"

namespace gf {

void PlayerTeamTargetFinder::Describe(TypeBuilder<PlayerTeamTargetFinder>& t) {
    t.Field("detectionRadius", &PlayerTeamTargetFinder::detectionRadius)
        .Field("eagleDetectionRadius", &PlayerTeamTargetFinder::eagleDetectionRadius)
        .State("noEnemiesClose", &PlayerTeamTargetFinder::noEnemiesClose)
        .Op("EnemiesAreNearby", &PlayerTeamTargetFinder::EnemiesAreNearby);
}
GF_REGISTER(PlayerTeamTargetFinder)

void PlayerTeamTargetFinder::OnFrame() {
    PlayerBrain* brain = PlayerBrain::Existing();
    if (!brain) {
        noEnemiesClose = noAllyEnemiesClose = true;
        return;
    }
    const Vec3 center = brain->GetPlayerPosition();
    const LayerMask mask = LayersMaskHandler::Instance()->EnemyLayer;
    PhysicsWorld& physics = PhysicsOf(engine());
    noEnemiesClose = physics.OverlapSphere(center, detectionRadius, overlappedColliders, mask) == 0;
    noAllyEnemiesClose =
        physics.OverlapSphere(center, eagleDetectionRadius, overlappedColliders, mask) == 0;
}

}  // namespace gf
