// The experience bar: experience credited this level and the progress toward the next level-up.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class XpProgress final : public Singleton<XpProgress> {
    GF_TYPE(XpProgress)

public:
    static void Describe(TypeBuilder<XpProgress>& t);

    /// Experience credited during the whole level, rounded up.
    int32_t GetTotalXpGained() const { return static_cast<int32_t>(std::ceil(totalXpGained)); }

    /// `xpDotCount` dots worth `xpDotValue` each, released at `pos`. Until the dots fly to the
    /// bar their experience is credited at once.
    void PlayXpGainedDots(Vec3 pos, int32_t xpDotCount, float xpDotValue);

    /// After an upgrade choice: the bar starts again from empty; experience beyond the cost of
    /// the level-up is dropped.
    void ResetXpBar();

    float totalXpGained = 0.0f;
    /// Experience is being credited; false while an upgrade choice is pending (the HUD sets it).
    bool calculateXp = true;
    /// Experience credited since the last level-up.
    float currentXp = 0.0f;
};

}  // namespace gf
