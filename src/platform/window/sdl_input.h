// Turning SDL's events into the engine's input: the mouse acts as the primary touch, the first
// finger of a touch screen is the primary pointer, keys map to Key, and the first game
// controller's left stick feeds the stick.
#pragma once

#include <SDL2/SDL.h>

#include "platform/input/input_system.h"
#include "platform/math/math.h"

namespace gf {

class SdlInput {
public:
    ~SdlInput();
    /// `toPixels` converts window units to drawable pixels (high-DPI screens); `drawable` is
    /// the drawable size, for touch events that arrive normalised.
    void Handle(const SDL_Event& event, InputSystem& input, Vec2 toPixels, Vec2 drawable);

private:
    void UpdateStick(InputState& state);

    SDL_GameController* controller_ = nullptr;
    SDL_FingerID finger_ = -1;
    bool fingerDown_ = false;
};

Key KeyFromSdl(SDL_Keycode key);

}  // namespace gf
