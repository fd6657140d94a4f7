/*
 * Keeps rocks moving by chaining tweens. EnvCosmetics works out the shared distance and duration
 * and calls Init on each rock once; after that GoUp and GoDown start each other when their tween
 * completes, with no per-frame code here.
 */
#include "weapons/env_cosmetics.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/tween/tween_system.h"

namespace gf {

void EnvRock::Describe(TypeBuilder<EnvRock>& t) {
    t.State("ease", &EnvRock::type)
        .State("upperHeight", &EnvRock::upperHeight)
        .State("lowerHeight", &EnvRock::lowerHeight)
        .State("duration", &EnvRock::duration);
}
GF_REGISTER(EnvRock)

void EnvCosmetics::Describe(TypeBuilder<EnvCosmetics>& t) {
    t.Field("rocks", &EnvCosmetics::rocks)
        .Field("distance", &EnvCosmetics::distance)
        .Field("duration", &EnvCosmetics::duration, {0, 3600})
        .Field("ease", &EnvCosmetics::type);
}
GF_REGISTER(EnvCosmetics)

void EnvCosmetics::OnFirstEnabled() {
    // Added to the fields themselves, so an authored 2 reads 12 from here on. This must precede
    // the loop, which passes the sums by value.
    distance += kExtraDistance;
    duration += kExtraDuration;
    // Odd indices start upward. An empty entry is skipped but still counts, so the other rocks
    // keep their phase.
    for (size_t i = 0; i < rocks.size(); ++i)
        if (EnvRock* rock = rocks[i].get()) rock->Init(distance, duration, type, i % 2 == 1);
}

void EnvRock::Init(float distance, float moveDuration, Ease ease, bool goUp) {
    // The starting height is the middle of the path: from 3 with distance 10 the limits are 13 and
    // -7.
    const float y = node()->position().y;
    upperHeight = y + distance;
    lowerHeight = y - distance;
    duration = moveDuration;
    type = ease;
    if (goUp)
        GoUp();
    else
        GoDown();
}

void EnvRock::GoUp() {
    // The callback holds a handle because the rock may be gone when the tween completes; the chain
    // then ends.
    Handle<EnvRock> self(this);
    TweenSystem::Of(engine())
        .MoveAxis(*node(), 1, upperHeight, duration)
        .SetEase(type)
        .OnComplete([self] {
            if (EnvRock* r = self.get()) r->GoDown();
        });
}

void EnvRock::GoDown() {
    Handle<EnvRock> self(this);
    TweenSystem::Of(engine())
        .MoveAxis(*node(), 1, lowerHeight, duration)
        .SetEase(type)
        .OnComplete([self] {
            if (EnvRock* r = self.get()) r->GoUp();
        });
}

}  // namespace gf
