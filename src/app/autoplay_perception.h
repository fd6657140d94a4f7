// What the bot sees of the game each frame: what a player sees on the screen (the buttons and
// cards that can be tapped, the joystick's place) and in the world (the hero and his health bar,
// the enemies and their kind, the fight circle he is shut in, the guide's goal, the portal), and
// nothing of the game's inner state. The walkable mesh it plans on is read by the route.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_steering.h"
#include "framework/enemy_attack_type.h"
#include "framework/upgrade_id.h"
#include "platform/math/math.h"
#include "platform/scene/object.h"

namespace gf {
class Ai_CircleArea;
class EnemyBrainBase;
class Engine;
}  // namespace gf

namespace gf::autoplay {

/// A button that a tap at `centre` (screen pixels) would press now: shown, interactable and on
/// top there.
struct VisibleButton {
    std::string path;   // node path, for the bot's log
    std::string label;  // its caption, as the player reads it
    Vec2 centre{0.0f};
};

/// An upgrade card on show, with the upgrade its face names.
struct VisibleCard {
    VisibleButton button;
    UpgradeID upgrade = UpgradeID::GunPowder;
};

struct SeenEnemy {
    Vec2 at{0.0f};  // ground (x, z)
    /// Metres per second on the ground, from where it stood when last seen (zero when new).
    Vec2 velocity{0.0f};
    EnemyAttackType kind = EnemyAttackType::MiniSimple;
};

struct Sight {
    bool hasHero = false;
    Vec3 hero{0.0f};
    float health = 0.0f;
    float maxHealth = 0.0f;
    bool dead = false;
    /// Carries something picked up (a crate, a rock): the next lift of the finger throws it.
    bool holding = false;
    /// Shut in a fight circle: `arena` is that circle.
    bool trapped = false;
    std::optional<Arena> arena;
    /// Where the guide arrow points: the next gate, or the risen portal.
    std::optional<Vec3> guide;
    bool portalRisen = false;
    Vec3 portal{0.0f};
    /// Enemies in the hero's fight (alive, in play, not parked off screen).
    std::vector<SeenEnemy> enemies;
    std::vector<VisibleButton> buttons;
    std::vector<VisibleCard> cards;
    /// Where a thumb goes down to steer, and how far it drags for a full push (pixels); empty
    /// when no joystick is on the screen.
    std::optional<Vec2> joystickRest;
    float joystickReach = 0.0f;
};

/// The bot's eyes. What moves is looked at every frame; which things exist at all (the level's
/// enemies, parked or in play, and its fight circles) is taken in again only now and then, as
/// a player knows the level he is in without searching it each frame.
class Eyes {
public:
    /// Looks at the current frame (after the widgets were laid out, that is after a frame ran).
    /// `now`: unscaled seconds.
    Sight Look(Engine& engine, double now);

    /// Seconds between two surveys of what the level holds.
    static constexpr double kSurveySeconds = 5.0;
    /// Metres per second no enemy runs: a faster move was a jump.
    static constexpr float kFastestEnemy = 12.0f;
    /// After a scene load, surveyed four times over this long.
    static constexpr double kSettleSeconds = 1.0;

private:
    void Survey(Engine& engine);

    std::vector<Handle<EnemyBrainBase>> enemies_;
    /// Where each surveyed enemy stood at the last look, and when (unscaled seconds).
    std::vector<Vec2> lastAt_;
    std::vector<double> lastSeen_;
    std::vector<Handle<Ai_CircleArea>> areas_;
    double surveyedAt_ = -1e9;
    double loadedAt_ = -1e9;
    uint64_t sceneLoads_ = 0;
    std::string joystickPath_;
};

/// The button on show whose caption is `label` (case as written), or nullptr.
const VisibleButton* FindButton(const Sight& sight, const std::string& label);

/// How much room the bot gives an enemy of `kind` (see Threat::weight).
float ThreatWeight(EnemyAttackType kind);

}  // namespace gf::autoplay
