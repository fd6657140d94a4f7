// A screen image with an authored sprite-sheet look that fades in and out on request, on real
// time so that it also runs while the game is paused (the power-up cast and the strip). It
// starts invisible. A request on an inactive node waits for the node to become active.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Image;

class VfxSpritesheet final : public Component {
    GF_TYPE(VfxSpritesheet)

public:
    static void Describe(TypeBuilder<VfxSpritesheet>& t);

    /// The image on this node, taken when created.
    Handle<Image> img;
    /// The image's authored colour, and the same with alpha 0.
    Color defaultColor{1.0f};
    Color clearColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Progress of the current fade, 0..1 (a little past 1 at its end).
    float lerpValue = 0.0f;
    /// A fade waits for the node to become active.
    bool changeColorOnEnable = false;

    /// Fades the image in (true) or out (false) over kFadeSeconds of real time; stops any
    /// fade already running.
    void ControlSpriteSheet(bool active);
    bool fading() const { return static_cast<bool>(lerpRoutine_); }

    static constexpr float kFadeSeconds = 0.25f;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void StartFade();
    Routine Fade(Color from, Color to);

    RoutineId lerpRoutine_{};
    bool pendingFadeIn_ = false;
};

}  // namespace gf
