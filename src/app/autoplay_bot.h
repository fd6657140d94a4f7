// The bot that plays a level as a player would: it looks at the frame (perception), decides, and
// acts only through its thumb on the screen (taps and the joystick). It taps PLAY, walks the way
// the guide shows, keeps moving in fights, takes upgrade cards by a preference, steps into the
// portal, and taps the result panel's button; its figures are in the tally.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_perception.h"
#include "app/autoplay_route.h"
#include "app/autoplay_steering.h"
#include "app/autoplay_tally.h"
#include "app/autoplay_taps.h"
#include "framework/upgrade_id.h"

namespace gf {
class Engine;
class InputState;
}  // namespace gf

namespace gf::autoplay {

struct BotSettings {
    /// REVIVE taps allowed in a run; after them a death ends it on RETRY.
    int revives = 1;
    /// Cards by preference, first on show wins; none on show: the leftmost card.
    std::vector<UpgradeID> cardPreference = DefaultCardPreference();

    static std::vector<UpgradeID> DefaultCardPreference();
};

/// The captions of the buttons the bot taps, as the screens show them.
inline constexpr const char* kPlayLabel = "PLAY";
inline constexpr const char* kNextLabel = "NEXT";
inline constexpr const char* kRetryLabel = "RETRY";
inline constexpr const char* kReviveLabel = "REVIVE";

class Bot {
public:
    explicit Bot(BotSettings settings) : settings_(std::move(settings)) {}

    /// Looks at the last frame and pushes this frame's input; call before each frame.
    void Act(Engine& engine);
    /// Counts the frame that ran; call after each frame.
    void Observe(Engine& engine);
    /// The result is in and the panel's button was tapped.
    bool finished() const { return !tally_.result.empty() && !thumb_.busy(); }

    Tally& tally() { return tally_; }
    /// What the bot did last, for a log line on a stuck run.
    const std::string& doing() const { return doing_; }

private:
    void Fight(Engine& engine, const Sight& sight);
    void Throw(Engine& engine, InputState& input, const Sight& sight);
    /// Pushing and not moving (a post, a gate's leaf the mesh does not know): a side step.
    void Unstick(const Sight& sight, float now);
    std::optional<Vec2> Destination(const Sight& sight);
    const VisibleCard* PickCard(const Sight& sight) const;

    BotSettings settings_;
    Eyes eyes_;
    Thumb thumb_;
    Route route_;
    Tally tally_;
    Vec2 heading_{0.0f};
    /// The guide's goal last walked to, the way the hero came at it, and whether he got there:
    /// a gate's trigger lies a step beyond the gate, so the bot walks on through.
    std::optional<Vec2> guideGoal_;
    Vec2 approach_{0.0f, 1.0f};
    bool atGuide_ = false;
    int revivesLeft_ = 0;
    bool revivesSet_ = false;
    bool cardsShown_ = false;
    std::string cardTapped_;  // the card tapped on the panel still on show
    int settle_ = 0;
    /// Where the hero stood when the last check for being stuck began (game seconds), and the
    /// side step under way when he was: until `unstickUntil_`, along `unstickHeading_`.
    Vec2 checkAt_{0.0f};
    float checkSince_ = -1.0f;
    float unstickUntil_ = -1.0f;
    Vec2 unstickHeading_{0.0f};
    int unstickTry_ = 0;
    /// Metres to the nearest enemy that strikes up close, and when the hero last dashed.
    float nearestThreat_ = INFINITY;
    float dashedAt_ = -1e9f;
    /// Game seconds when the hero began turning toward an enemy with something in hand.
    float aimSince_ = -1.0f;
    std::string doing_;
};

struct PlayLimits {
    /// A run that has not ended after this much unscaled game time has lost its way.
    double seconds = 1800.0;
    std::optional<long long> frames;
};

/// Plays the loaded game to the level's result: before each frame the bot acts, `frame(real)`
/// runs it (real: wall seconds since the last; false ends the run, a window closed), after it
/// the bot counts. The tally's result is "timeout" when the limits or the frame ended it first;
/// its realSeconds is the wall time the whole run took.
void PlayToResult(Engine& engine, Bot& bot, const std::function<bool(float)>& frame,
                  const PlayLimits& limits);

}  // namespace gf::autoplay
