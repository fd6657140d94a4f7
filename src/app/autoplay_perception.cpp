#include "app/autoplay_perception.h"

#include <algorithm>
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

const std::string& PathOf(const VisibleButton& b) {
    return b.path;
}
const std::string& PathOf(const VisibleCard& c) {
    return c.button.path;
}

template <class T>
void SortByPath(std::vector<T*>& components) {
    std::vector<std::pair<std::string, T*>> keyed;
    keyed.reserve(components.size());
    for (T* c : components) keyed.emplace_back(c->node()->Path(), c);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) components[i] = keyed[i].second;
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

void Eyes::Survey(Engine& engine) {
    Scene& scene = engine.scene();
    // Parked enemies too: a wave is switched on, not created, so they are known before they come.
    std::vector<EnemyBrainBase*> enemies;
    scene.FindComponents(enemies, /*includeInactive=*/true);
    SortByPath(enemies);
    enemies_.assign(enemies.begin(), enemies.end());
    lastAt_.assign(enemies_.size(), Vec2(0.0f));
    lastSeen_.assign(enemies_.size(), -1.0);
    std::vector<Ai_CircleArea*> areas;
    scene.FindComponents(areas, /*includeInactive=*/true);
    SortByPath(areas);
    areas_.assign(areas.begin(), areas.end());
}

Sight Eyes::Look(Engine& engine, double now) {
    Sight sight;
    // Another scene is surveyed at once, and again a moment later: its level start (the waves
    // cloned and parked) runs in its first frame.
    if (engine.sceneLoadCount() != sceneLoads_) {
        sceneLoads_ = engine.sceneLoadCount();
        loadedAt_ = now;
        surveyedAt_ = -1e9;
    }
    const bool settling =
        now - loadedAt_ < kSettleSeconds && now - surveyedAt_ >= kSettleSeconds / 4;
    if (settling || now - surveyedAt_ >= kSurveySeconds || now < surveyedAt_) {
        surveyedAt_ = now;
        Survey(engine);
    }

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
        for (const Handle<Ai_CircleArea>& handle : areas_)
            if (const Ai_CircleArea* area = handle.get(); area && area->entered && !area->cleared)
                sight.arena = Arena{Ground(area->CenterPosition()), area->radius};
    }
    if (const PlayerGuide* guide = PlayerGuide::Existing())
        if (const Node* target = guide->guideTarget.get()) sight.guide = target->position();
    if (const Portal* portal = Portal::Existing(); portal && portal->opened) {
        sight.portalRisen = true;
        sight.portal = portal->node()->position();
    }

    const double gameNow = engine.time().time;
    for (size_t i = 0; i < enemies_.size(); ++i) {
        const EnemyBrainBase* enemy = enemies_[i].get();
        if (!enemy || enemy->isDestroyed() || !enemy->isActiveAndEnabled() || !enemy->IsAlive() ||
            enemy->OutsideThePlayersFight() || enemy->removed()) {
            lastSeen_[i] = -1.0;
            continue;
        }
        const Vec2 at = Ground(enemy->node()->position());
        // Seen a moment ago: how fast it comes. A jump (a placement, a push) is no speed.
        Vec2 velocity(0.0f);
        const double dt = gameNow - lastSeen_[i];
        if (lastSeen_[i] >= 0.0 && dt > 1e-4 && dt < 0.5) {
            velocity = (at - lastAt_[i]) / static_cast<float>(dt);
            if (glm::length(velocity) > kFastestEnemy) velocity = Vec2(0.0f);
        }
        if (dt > 1e-4 || lastSeen_[i] < 0.0) lastAt_[i] = at, lastSeen_[i] = gameNow;
        sight.enemies.push_back({at, velocity, enemy->attackType});
    }

    // By where they stand, so that no sum over them follows the order the scene made them in.
    std::sort(sight.enemies.begin(), sight.enemies.end(),
              [](const SeenEnemy& a, const SeenEnemy& b) {
                  if (a.at.x != b.at.x) return a.at.x < b.at.x;
                  if (a.at.y != b.at.y) return a.at.y < b.at.y;
                  return a.kind < b.kind;
              });

    // The screen: what a tap would reach, as the widget system routes a touch.
    auto* widgets = engine.GetSystem<WidgetSystem>();
    if (!widgets) return sight;
    const Vec2 screen = engine.screenSize();
    for (Widget* widget : widgets->widgetList().items()) {
        if (!widget) continue;
        if (const Joystick* stick = Node::As<Joystick>(widget)) {
            if (stick->rect().size().x <= 0.0f) continue;
            // The first by node path, should a scene hold two.
            const std::string path = stick->node()->Path();
            if (!sight.joystickRest || path < joystickPath_) {
                joystickPath_ = path;
                sight.joystickRest = stick->restPixel();
                sight.joystickReach = stick->radiusPixels();
            }
            continue;
        }
        Button* button = Node::As<Button>(widget);
        if (!button || !button->interactable) continue;
        const Rect& r = button->rect();
        const Vec2 c = r.centre();
        if (r.size().x <= 0.0f || r.size().y <= 0.0f || c.x < 0.0f || c.y < 0.0f ||
            c.x > screen.x || c.y > screen.y || button->state().alpha < 0.05f ||
            !button->state().touchable || !button->state().interactable)
            continue;
        if (widgets->RouteTouch(c) != button) continue;  // covered by another
        sight.buttons.push_back({button->node()->Path(), button->label, c});
        // A card: the upgrade element above whose select button this is, in the choice panel.
        if (!Under(button->node(), "UpgradePanel")) continue;
        for (const Node* n = button->node(); n; n = n->parent())
            if (const UI_UpgradeElement* card = n->GetComponent<UI_UpgradeElement>()) {
                if (card->selectBtn.get() == button)
                    sight.cards.push_back({sight.buttons.back(), card->assignedUpgradeId});
                break;
            }
    }
    // In the order of their node paths, not of their joining the widget list.
    auto byPath = [](const auto& a, const auto& b) { return PathOf(a) < PathOf(b); };
    std::sort(sight.buttons.begin(), sight.buttons.end(), byPath);
    std::sort(sight.cards.begin(), sight.cards.end(), byPath);
    return sight;
}

}  // namespace gf::autoplay
