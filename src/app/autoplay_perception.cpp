#include "app/autoplay_perception.h"

#include <string_view>

#include "enemies/enemy_brain_base.h"
#include "level_flow/ai_circle_area.h"
#include "level_flow/portal.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/joystick.h"
#include "platform/widgets/widget_system.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"
#include "player/player_data.h"
#include "player/player_guide.h"
#include "ui/ui_upgrade_element.h"

namespace gf::autoplay {
namespace {

Vec2 Ground(Vec3 p) {
    return {p.x, p.z};
}

/// The node or one of its ancestors is named `name`.
bool Under(const Node* node, std::string_view name) {
    for (; node; node = node->parent())
        if (node->name() == name) return true;
    return false;
}

}  // namespace

float ThreatWeight(EnemyAttackType kind) {
    switch (kind) {
        case EnemyAttackType::TankSimple:
        case EnemyAttackType::TankGrab:
            return 2.5f;
        case EnemyAttackType::SingleFlying:
        case EnemyAttackType::TripleFlying:
            return 0.6f;  // they shoot from afar: closing in on them is no danger of itself
        case EnemyAttackType::MiniDodge:
        case EnemyAttackType::MiniSimple:
            break;
    }
    return 1.0f;
}

const VisibleButton* FindButton(const Sight& sight, const std::string& label) {
    for (const VisibleButton& b : sight.buttons)
        if (b.label == label) return &b;
    return nullptr;
}

Sight Look(Engine& engine) {
    Sight sight;
    Scene& scene = engine.scene();

    if (const PlayerBrain* hero = PlayerBrain::Existing(); hero && hero->GetPlayerTransform()) {
        sight.hasHero = true;
        sight.hero = hero->GetPlayerPosition();
        sight.health = hero->currentHealth;
        sight.maxHealth = hero->playerData ? hero->playerData->defaultMaxHealth : 0.0f;
        sight.dead = hero->isDead;
        sight.trapped = hero->trappedInCircleArea;
        if (const PlayerAnimController* body = hero->AnimController.get())
            sight.holding = body->holdingObject;
    }
    if (sight.trapped) {
        // The circle he stands in: the fight that has started and not yet opened.
        std::vector<Ai_CircleArea*> areas;
        scene.FindComponents(areas);
        for (const Ai_CircleArea* area : areas)
            if (area->entered && !area->cleared)
                sight.arena = Arena{Ground(area->CenterPosition()), area->radius};
    }
    if (const PlayerGuide* guide = PlayerGuide::Existing())
        if (const Node* target = guide->guideTarget.get()) sight.guide = target->position();
    if (const Portal* portal = Portal::Existing(); portal && portal->opened) {
        sight.portalRisen = true;
        sight.portal = portal->node()->position();
    }

    std::vector<EnemyBrainBase*> enemies;
    scene.FindComponents(enemies);
    for (const EnemyBrainBase* enemy : enemies) {
        if (!enemy->IsAlive() || enemy->OutsideThePlayersFight() || enemy->removed()) continue;
        sight.enemies.push_back({Ground(enemy->node()->position()), enemy->attackType});
    }

    // The screen: what a tap would reach, as the widget system routes a touch.
    auto* widgets = engine.GetSystem<WidgetSystem>();
    std::vector<Button*> buttons;
    scene.FindComponents(buttons);
    for (Button* button : buttons) {
        if (!widgets || !button->isActiveAndEnabled() || !button->interactable) continue;
        const Rect& r = button->rect();
        if (r.size().x <= 0.0f || r.size().y <= 0.0f || button->state().alpha < 0.05f ||
            !button->state().touchable || !button->state().interactable)
            continue;
        if (widgets->RouteTouch(r.centre()) != button) continue;  // covered, or off the screen
        sight.buttons.push_back({button->node()->Path(), button->label, r.centre()});
    }
    std::vector<UI_UpgradeElement*> cards;
    scene.FindComponents(cards);
    for (const UI_UpgradeElement* card : cards) {
        if (!Under(card->node(), "UpgradePanel")) continue;
        const Button* select = card->selectBtn.get();
        for (const VisibleButton& b : sight.buttons)
            if (select && b.path == select->node()->Path())
                sight.cards.push_back({b, card->assignedUpgradeId});
    }
    std::vector<Joystick*> sticks;
    scene.FindComponents(sticks);
    for (const Joystick* stick : sticks) {
        if (sight.joystickRest || !stick->isActiveAndEnabled() || stick->rect().size().x <= 0)
            continue;
        sight.joystickRest = stick->restPixel();
        sight.joystickReach = stick->radiusPixels();
    }
    return sight;
}

}  // namespace gf::autoplay
