// The experience bar and its pool of dots. A dying enemy bursts into dots that scatter and fly
// up into the bar; each adds its share when it lands. The bar shows the experience gained since
// the last level-up over the cost of one, which is the level's total divided by nine, so that a
// level holds nine level-ups. A full bar raises the upgrade choice cue; the HUD then clears
// `calculateXp` until a card is taken and calls ResetXpBar after it.
//
// The dots are the XpDotObject components under this node, found when it is created: a fixed
// pool that launching draws from and landing gives back to, so no dot is ever made in play.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Image;
class XpDotObject;

class XpProgress final : public Singleton<XpProgress> {
    GF_TYPE(XpProgress)

public:
    static void Describe(TypeBuilder<XpProgress>& t);

    static constexpr float kLevelUpsPerLevel = 9.0f;
    /// Game seconds of each blink phase.
    static constexpr float kBlinkSeconds = 0.1f;

    /// Asked once, when the bar sets up (after the level start): the level's bookkeeping puts
    /// the level's total experience into the argument. Unanswered, the total stays 0 and the
    /// level offers no level-up.
    static Event<float&>& LevelXpAsked();

    // --- settings ----------------------------------------------------------------------------
    /// The bar: an image filled horizontally, 0..1.
    Handle<Image> xpBarImg;
    /// The bar's resting colour and one blink phase.
    Color darkGreen{0.1f, 0.78f, 0.62f, 1.0f};
    /// The other blink phase.
    Color lightGreen{0.55f, 1.0f, 0.92f, 1.0f};
    /// World units in front of the camera of the point under the bar that the dots fly to.
    float barPointDistance = 10.0f;

    // --- run-time ----------------------------------------------------------------------------
    /// Experience credited during the whole level.
    float totalXpGained = 0.0f;
    /// Experience is being credited; false while an upgrade choice is pending (the HUD sets it).
    bool calculateXp = true;
    /// Experience credited since the last level-up.
    float currentXp = 0.0f;
    /// What one level-up costs in this level; 0 in a level without experience (no level-ups).
    float perUpgradeNeededXp = 0.0f;
    /// Progress 0..1 of the running bar animation.
    float lerpValue = 0.0f;
    /// The dot launched last.
    Handle<XpDotObject> lastXpDot;
    /// The bar animation is running; the blink runs while it is set.
    bool blinking = false;
    /// Times the bar filled and raised the upgrade choice.
    int32_t levelUpsOffered = 0;

    /// `xpDotCount` dots worth `xpDotValue` each, released at `pos`. With the pool empty the
    /// rest are skipped and their experience is not credited.
    void PlayXpGainedDots(Vec3 pos, int32_t xpDotCount, float xpDotValue);
    /// A dot landed in the bar: it is idle again, and its experience is credited.
    void ReceiveXpDot(XpDotObject* dot, float lastXpValue);
    /// After an upgrade choice: the bar starts again from empty; experience beyond the cost of
    /// the level-up is dropped.
    void ResetXpBar();
    /// Experience credited during the whole level, rounded up.
    int32_t GetTotalXpGained() const { return static_cast<int32_t>(std::ceil(totalXpGained)); }
    /// The cost of one level-up: the level's total over nine.
    void FindPerUpgradeNeededXp();

    /// The world point under the bar, `barPointDistance` in front of the main camera as it
    /// stands now; false without a camera or a bar laid out on the screen.
    bool UpScreenXpPosition(Vec3& out) const;
    /// Dots in the pool waiting to be launched.
    int32_t IdleDotCount() const { return static_cast<int32_t>(idleCount_); }
    int32_t DotCount() const { return static_cast<int32_t>(idle_.size()); }
    /// What the dots' scatter is drawn from: seeded by the run's seed and the scene, and apart
    /// from the scene's generator, so the experience of a kill never changes how a fight goes.
    Random& DotRandom() { return dotRandom_; }

    void OnFirstEnabled() override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    void OnInstanceCreated() override;

private:
    void UpdateXp(float gainedXp);
    /// The fill the credited experience stands for.
    float TargetFill() const;
    void StartBarAnimation();
    Routine UpdateXpBarRoutine(float targetValue);
    Routine BlinkBar();
    /// At a full bar: the animation and blink stop and the upgrade choice is raised.
    bool CheckProgress();

    Random dotRandom_;
    // The idle dots, a ring as large as the pool: taking and giving back never allocate.
    std::vector<Handle<XpDotObject>> idle_;
    size_t idleHead_ = 0;
    size_t idleCount_ = 0;
    // The bar animation was cut off by the bar being switched off (the HUD hidden behind the
    // settings panel); it starts again when the bar is back.
    bool resumeBar_ = false;
};

}  // namespace gf
