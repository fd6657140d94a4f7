#include "app/autoplay_bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/navigation/navigation_world.h"

namespace gf::autoplay {
namespace {

Vec2 Ground(Vec3 p) {
    return {p.x, p.z};
}

std::string UpgradeName(UpgradeID id) {
    for (const auto& [name, value] : EnumMembers<UpgradeID>::members)
        if (value == static_cast<int>(id)) return std::string(name);
    return std::to_string(static_cast<int>(id));
}

/// An enemy farther than this is out of the guns' reach: in a fight the bot closes in on it.
constexpr float kCloseInDistance = 9.0f;
/// Metres the bot walks on past the gate the guide points at, through its trigger.
constexpr float kGatePassDistance = 4.0f;
/// Frames the bot leaves a screen to answer its tap before it looks again.
constexpr int kSettleFrames = 8;
/// Pushing for this long without getting this far, the hero is stuck.
constexpr float kStuckSeconds = 0.8f;
constexpr float kStuckMetres = 0.4f;
constexpr float kUnstickSeconds = 0.6f;
/// Seconds of turning toward the target before a throw.
constexpr float kAimSeconds = 0.2f;
/// A biter this near, the bot dashes out (at most every kDashCooldown seconds): it strikes from
/// a little under two metres.
constexpr float kDashDistance = 1.6f;
constexpr float kDashCooldown = 2.0f;
/// Metres from the walkable mesh a look-ahead point may be and still count as open ground.
constexpr float kWalkableSlack = 0.3f;
/// Seconds ahead at which a moving enemy is weighed too.
constexpr float kLeadSeconds = 0.5f;

}  // namespace

std::vector<UpgradeID> BotSettings::DefaultCardPreference() {
    // Shooting harder and faster first, then the bar, then what fights for the hero.
    return {UpgradeID::Damage,    UpgradeID::AttackSpeed,  UpgradeID::Health,
            UpgradeID::WhirlWind, UpgradeID::DamageWisp,   UpgradeID::Wolf,
            UpgradeID::Ghost,     UpgradeID::DamageReturn, UpgradeID::GunPowder,
            UpgradeID::Slam,      UpgradeID::Blackhole,    UpgradeID::HandOfGod};
}

const VisibleCard* Bot::PickCard(const Sight& sight) const {
    if (sight.cards.empty()) return nullptr;
    for (UpgradeID wanted : settings_.cardPreference)
        for (const VisibleCard& card : sight.cards)
            if (card.upgrade == wanted) return &card;
    return &*std::min_element(sight.cards.begin(), sight.cards.end(),
                              [](const VisibleCard& a, const VisibleCard& b) {
                                  return a.button.centre.x < b.button.centre.x;
                              });
}

void Bot::Act(Engine& engine) {
    InputState* input = InputSystem::Current();
    if (!input) return;
    if (!revivesSet_) revivesLeft_ = settings_.revives, revivesSet_ = true;
    if (thumb_.busy()) return thumb_.Advance(*input);
    if (!tally_.result.empty()) return;  // the result's tap is done: nothing more to play
    // A screen takes a frame or two to answer a tap: a second look too soon would tap again.
    if (settle_ > 0) return void(--settle_);
    const Sight sight = eyes_.Look(engine, engine.time().unscaledTime);

    // The screen first: a button or a card on show stands between the player and the game.
    auto tap = [&](const VisibleButton& b, std::string what) {
        doing_ = std::move(what);
        thumb_.Tap(b.centre);
        thumb_.Advance(*input);
        settle_ = kSettleFrames;
    };
    if (!sight.cards.empty()) {
        if (!cardsShown_) ++tally_.levelUps;
        cardsShown_ = true;
        // Counted once the choice closes: a tap the panel did not take is tapped again.
        const VisibleCard* card = PickCard(sight);
        cardTapped_ = UpgradeName(card->upgrade);
        return tap(card->button, "taking the card " + cardTapped_);
    }
    cardsShown_ = false;
    if (!cardTapped_.empty()) tally_.cards.push_back(std::exchange(cardTapped_, {}));
    if (const VisibleButton* next = FindButton(sight, kNextLabel)) {
        tally_.result = "win";
        return tap(*next, "tapping NEXT");
    }
    if (const VisibleButton* revive = FindButton(sight, kReviveLabel); revive && revivesLeft_ > 0) {
        --revivesLeft_;
        return tap(*revive, "tapping REVIVE");
    }
    if (const VisibleButton* retry = FindButton(sight, kRetryLabel)) {
        tally_.result = "loss";
        return tap(*retry, "tapping RETRY");
    }
    if (const VisibleButton* play = FindButton(sight, kPlayLabel))
        return tap(*play, "tapping PLAY");

    if (!sight.hasHero || sight.dead || !sight.joystickRest) {
        doing_ = "waiting";
        return thumb_.Lift();
    }
    if (sight.holding) return Throw(engine, *input, sight);
    aimSince_ = -1.0f;
    Fight(engine, sight);
    // An enemy within its reach and a way out: the dash, as a player flicks the stick and lets go.
    const float now = static_cast<float>(engine.time().time);
    if (nearestThreat_ < kDashDistance && heading_ != Vec2(0.0f) &&
        (now - dashedAt_ > kDashCooldown || now < dashedAt_) &&
        thumb_.Dash(heading_, sight.joystickReach)) {
        dashedAt_ = now;
        doing_ = "dashing away";
    }
    if (thumb_.busy())
        thumb_.Advance(*input);
    else
        thumb_.Steer(*input, *sight.joystickRest, sight.joystickReach,
                     heading_ == Vec2(0.0f) ? std::nullopt : std::optional<Vec2>(heading_));
}

void Bot::Throw(Engine& engine, InputState& input, const Sight& sight) {
    // The hero faces the way he runs while his hands are full: run at the nearest enemy a
    // moment, then lift the finger, which throws.
    doing_ = "throwing what the hero picked up";
    const Vec2 hero = Ground(sight.hero);
    const SeenEnemy* nearest = nullptr;
    for (const SeenEnemy& e : sight.enemies)
        if (!nearest || glm::distance(e.at, hero) < glm::distance(nearest->at, hero)) nearest = &e;
    const float now = static_cast<float>(engine.time().time);
    if (aimSince_ < 0.0f || now < aimSince_) aimSince_ = now;
    if (nearest && now - aimSince_ < kAimSeconds && glm::distance(nearest->at, hero) > 0.5f) {
        heading_ = glm::normalize(nearest->at - hero);
        return thumb_.Steer(input, *sight.joystickRest, sight.joystickReach, heading_);
    }
    aimSince_ = -1.0f;
    thumb_.Lift();
    thumb_.Advance(input);
}

std::optional<Vec2> Bot::Destination(const Sight& sight) {
    if (sight.portalRisen) return Ground(sight.portal);
    if (sight.trapped || !sight.guide) return std::nullopt;
    const Vec2 goal = Ground(*sight.guide);
    const Vec2 hero = Ground(sight.hero);
    if (!guideGoal_ || glm::distance(*guideGoal_, goal) > Route::kReplanMove) {
        guideGoal_ = goal;
        atGuide_ = false;
    }
    const Vec2 to = goal - hero;
    if (!atGuide_ && glm::length(to) > kGatePassDistance * 0.5f) {
        approach_ = to / glm::length(to);
    } else {
        atGuide_ = true;
    }
    return atGuide_ ? goal + approach_ * kGatePassDistance : goal;
}

void Bot::Fight(Engine& engine, const Sight& sight) {
    SteeringInput in;
    in.hero = Ground(sight.hero);
    in.arena = sight.arena;
    in.previous = heading_;
    const SeenEnemy* nearest = nullptr;
    float nearestDistance = INFINITY;
    nearestThreat_ = INFINITY;
    for (const SeenEnemy& e : sight.enemies) {
        if (e.kind != EnemyAttackType::SingleFlying && e.kind != EnemyAttackType::TripleFlying)
            nearestThreat_ = std::min(nearestThreat_, glm::distance(e.at, in.hero));
        in.threats.push_back({e.at, ThreatWeight(e.kind)});
        // Where it will be in a moment: a chaser cuts across the circle the hero runs.
        if (glm::length(e.velocity) > 0.5f)
            in.threats.push_back({e.at + e.velocity * kLeadSeconds, 0.6f * ThreatWeight(e.kind)});
        const float d = glm::distance(e.at, in.hero);
        if (d < nearestDistance) nearestDistance = d, nearest = &e;
    }
    const NavigationWorld& nav = NavigationOf(engine);
    const float now = static_cast<float>(engine.time().time);
    if (const std::optional<Vec2> goal = Destination(sight)) {
        const Vec3 goal3(goal->x, sight.hero.y, goal->y);
        in.toward = route_.Toward(nav, sight.hero, goal3, now, sight.portalRisen ? 0.0f : 0.6f);
        doing_ = sight.portalRisen ? "walking to the portal" : "walking to the next gate";
        if (!in.toward && in.threats.empty()) {
            heading_ = Vec2(0.0f);
            return;
        }
    } else if (sight.trapped && nearest && nearestDistance > kCloseInDistance) {
        // The fight's enemies keep off: close in until the guns reach them.
        in.toward = route_.Toward(nav, sight.hero, Vec3(nearest->at.x, sight.hero.y, nearest->at.y),
                                  now, kCloseInDistance);
        doing_ = "closing in";
    } else {
        route_.Clear();
        doing_ = sight.trapped ? "kiting" : "waiting for the way";
        if (!sight.trapped && in.threats.empty()) {
            heading_ = Vec2(0.0f);
            return;
        }
    }
    // Outside a fight circle the walls are the mesh's: asked only with enemies close, where
    // the way to run matters.
    if (!in.arena && nearestDistance < kThreatReach) {
        const float y = sight.hero.y;
        in.walkable = [&nav, y](Vec2 p) {
            NavMeshHit hit;
            return nav.SamplePosition(Vec3(p.x, y, p.y), hit, kWalkableSlack);
        };
    }
    heading_ = ChooseHeading(in);
    Unstick(sight, now);
}

void Bot::Unstick(const Sight& sight, float now) {
    const Vec2 hero = Ground(sight.hero);
    if (now < unstickUntil_) {
        heading_ = unstickHeading_;
        return;
    }
    if (checkSince_ < 0.0f || now < checkSince_) checkSince_ = now, checkAt_ = hero;
    if (glm::distance(hero, checkAt_) > kStuckMetres) {
        if (now - checkSince_ > 2.0f * kStuckSeconds) unstickTry_ = 0;
        checkSince_ = now;
        checkAt_ = hero;
        return;
    }
    if (now - checkSince_ < kStuckSeconds) return;
    // Off to one side, then the other, then more and more back the way he came: round whatever
    // stands in the way, or out of the pocket he ran into.
    constexpr float kTurns[] = {1.2f, -1.2f, 2.2f, -2.2f, 3.14159f};
    const float turn = kTurns[unstickTry_++ % std::size(kTurns)];
    const float c = std::cos(turn), s = std::sin(turn);
    unstickHeading_ = Vec2(c * heading_.x - s * heading_.y, s * heading_.x + c * heading_.y);
    unstickUntil_ = now + kUnstickSeconds;
    heading_ = unstickHeading_;
    checkSince_ = now + kUnstickSeconds;
    checkAt_ = hero;
    route_.Clear();
}

void Bot::Observe(Engine& engine) {
    if (tally_.result.empty()) tally_.Observe(engine);
}

}  // namespace gf::autoplay

namespace gf::autoplay {

void PlayToResult(Engine& engine, Bot& bot, const std::function<bool(float)>& frame,
                  const PlayLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    long long frames = 0;
    while (!engine.quitRequested() && !bot.finished()) {
        if (limits.frames && frames >= *limits.frames) break;
        if (engine.time().unscaledTime >= limits.seconds) break;
        if (bot.tally().level == 0 && engine.activeSceneIndex() > 0)
            bot.tally().level = engine.activeSceneIndex();
        const bool counted = bot.tally().roundRunning();
        const double gameBefore = engine.time().time;
        const auto actFrom = Clock::now();
        bot.Act(engine);
        const auto now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!frame(real)) break;
        const auto frameEnd = Clock::now();
        bot.Observe(engine);
        if (counted)
            bot.tally().CountFrame(std::chrono::duration<double>(Clock::now() - actFrom).count(),
                                   std::chrono::duration<double>(frameEnd - now).count(),
                                   engine.time().time - gameBefore);
        ++frames;
    }
    Tally& tally = bot.tally();
    tally.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (tally.result.empty()) tally.result = "timeout";
}

}  // namespace gf::autoplay
