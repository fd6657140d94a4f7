// For the effects scene of the development build: plays every shared effect side by side on a
// grid, again and again, so each can be looked at (and photographed) in motion. It only calls
// the shared effects manager's operations, exactly as the game does.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class VfxShowcase final : public Component {
    GF_TYPE(VfxShowcase)

public:
    static void Describe(TypeBuilder<VfxShowcase>& t);

    /// World position of the grid's first cell; cells run along +x, rows along +z.
    Vec3 origin{-4.5f, 0.0f, -3.0f};
    /// World units between cells.
    float spacing = 3.0f;
    int columns = 4;
    /// Seconds of game time before the first round and between rounds.
    float delay = 0.9f;
    float interval = 1.5f;
    /// Also switch the hero's own effects through his brain, in turn: the damage booster with a
    /// stun in odd rounds, the attack-speed booster with a heal and a slam's speed-up in even
    /// ones, and a hit from the right in every round.
    bool heroEffects = false;
    /// Rounds played so far.
    int rounds = 0;

    /// Plays every effect once, each in its cell.
    void PlayAll();
    /// The centre of cell `index` on the ground.
    Vec3 Cell(int index) const;

    void OnFirstEnabled() override;

private:
    Routine Loop();
    void PlayHeroEffects();
};

}  // namespace gf
