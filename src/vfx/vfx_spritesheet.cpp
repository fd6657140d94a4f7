/*
 * Fades an image between its authored colour and the same colour at zero alpha. ControlSpriteSheet
 * stops a running fade, notes the wanted direction and either starts the new fade at once or, on
 * an inactive node, leaves a flag that makes OnEnabled start it. lerpRoutine_ identifies the
 * running fade and is emptied when it ends or the node goes inactive.
 */
#include "vfx/vfx_spritesheet.h"

#include <algorithm>

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/widgets/image.h"

namespace gf {

void VfxSpritesheet::Describe(TypeBuilder<VfxSpritesheet>& t) {
    t.State("img", &VfxSpritesheet::img)
        .State("defaultColor", &VfxSpritesheet::defaultColor)
        .State("lerpValue", &VfxSpritesheet::lerpValue)
        .State("changeColorOnEnable", &VfxSpritesheet::changeColorOnEnable)
        .State("fading", &VfxSpritesheet::fading)
        .Op("ControlSpriteSheet", &VfxSpritesheet::ControlSpriteSheet);
}
GF_REGISTER(VfxSpritesheet)

void VfxSpritesheet::OnCreated() {
    Image* image = node()->GetComponent<Image>();
    img = image;
    if (!image) return;
    defaultColor = image->color;
    // Only alpha differs between the two colours, so the mix changes opacity and never the tint.
    clearColor = Color(Vec3(defaultColor), 0.0f);
    image->color = clearColor;
}

void VfxSpritesheet::ControlSpriteSheet(bool active) {
    if (lerpRoutine_) StopRoutine(lerpRoutine_);
    lerpRoutine_ = {};
    // Overwritten by each request, so of several made while the node is inactive only the last one
    // plays.
    pendingFadeIn_ = active;
    if (node()->activeInHierarchy()) {
        changeColorOnEnable = false;
        StartFade();
    } else {
        changeColorOnEnable = true;
    }
}

void VfxSpritesheet::OnEnabled() {
    if (!changeColorOnEnable) return;
    // Cleared here so that a later enable without a new request does not replay the fade.
    changeColorOnEnable = false;
    StartFade();
}

void VfxSpritesheet::StartFade() {
    // The colours are read now, not at the request: a node never active yet has only just
    // taken its image's colour.
    lerpRoutine_ = StartRoutine(pendingFadeIn_ ? Fade(clearColor, defaultColor)
                                               : Fade(defaultColor, clearColor));
}

void VfxSpritesheet::OnDisabled() {
    // A node switched off ends its routines: the fade is gone, not running.
    if (!node()->activeInHierarchy()) lerpRoutine_ = {};
}

Routine VfxSpritesheet::Fade(Color from, Color to) {
    lerpValue = 0.0f;
    while (lerpValue <= 1.0f) {
        // A frame of 0.1 s adds 0.4, so the value runs 0.4, 0.8, 1.2; the clamp below turns the
        // last into exactly the end colour.
        lerpValue += time().unscaledDeltaTime / kFadeSeconds;
        if (Image* image = img.get())
            image->color = glm::mix(from, to, std::clamp(lerpValue, 0.0f, 1.0f));
        co_await NextFrame{};
    }
    lerpRoutine_ = {};
}

}  // namespace gf
