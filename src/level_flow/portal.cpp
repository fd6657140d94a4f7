/*
 * Runs the exit from hidden to round end. Creation shrinks the node to nothing and places it by
 * level, OpenPortal starts the rise, and a hero entering the trigger goes through Reach, which
 * ends the round. The flags `opened` and `reached` guard that last step, so it happens once and
 * not before the rise has begun.
 */
#include "level_flow/portal.h"

#include "framework/game_events.h"
#include "framework/save_data.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/tween/tween_system.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"

namespace gf {

void Portal::Describe(TypeBuilder<Portal>& t) {
    t.Field("type", &Portal::type)
        .Field("appearUpperHeight", &Portal::appearUpperHeight, {-100.0f, 100.0f})
        .Field("appearGroundedHeight", &Portal::appearGroundedHeight, {-100.0f, 100.0f})
        .Field("appearDuration", &Portal::appearDuration, {0.0f, 60.0f})
        .Field("appearScale", &Portal::appearScale, {0.0f, 100.0f})
        .Field("portalMiddlePoint", &Portal::portalMiddlePoint)
        .State("active", &Portal::active)
        .State("opened", &Portal::opened)
        .State("reached", &Portal::reached)
        .Op("OpenPortal", &Portal::OpenPortal);
}
GF_REGISTER(Portal)

void Portal::OnInstanceCreated() {
    node()->SetLocalScale(Vec3(0.0f));
    const SaveData* save = SaveData::Existing();
    const int level = save ? save->GetLevel() : 1;
    // Levels count from 1 and the table from 0, so level 3 takes entry 2. Without a save the level
    // is 1.
    if (level >= 1 && level <= static_cast<int>(portalPositions.size()))
        node()->SetLocalPosition(portalPositions[static_cast<size_t>(level - 1)]);
}

void Portal::OpenPortal() {
    TweenSystem& tweens = TweenSystem::Of(engine());
    tweens.Kill(node());
    opened = true;
    node()->SetLocalScale(Vec3(0.0f));
    // With the defaults the portal climbs to 1.5 in 0.6 seconds and sinks to 0 in the next 0.6,
    // while the scale grows over the whole 1.2.
    const float half = appearDuration * 0.5f;
    tweens.Scale(*node(), Vec3(appearScale), appearDuration).SetEase(type);
    tweens.MoveAxis(*node(), 1, appearUpperHeight, half).SetEase(type).OnComplete([this, half] {
        active = true;
        TweenSystem::Of(engine()).MoveAxis(*node(), 1, appearGroundedHeight, half).SetEase(type);
    });
}

void Portal::OnTriggerEntered(Collider& other) {
    if (!other.node()->GetComponent<PlayerAnimController>()) return;
    Reach();
}

void Portal::Reach() {
    PlayerBrain* hero = PlayerBrain::Existing();
    // A dead hero drawn in would stay shrunk after a revive.
    if (!opened || reached || !hero || hero->isDead) return;
    // Set before the tweens start, so a second trigger entry during them cannot end the round
    // twice.
    reached = true;
    Node* body = hero->GetPlayerTransform();
    const Node* middle = portalMiddlePoint.get();
    TweenSystem& tweens = TweenSystem::Of(engine());
    tweens.Move(*body, middle ? middle->position() : node()->position(), kDrawInSeconds)
        .SetTarget(this);
    // The round's end hangs on the shrink, which takes 0.2 seconds against 0.5 for the move.
    tweens.Scale(*body, Vec3(0.0f), kShrinkSeconds).SetTarget(this).OnComplete([] {
        if (GameEvents* events = GameEvents::Existing()) events->EndRound(true);
    });
}

}  // namespace gf
