/*
 * Plays rumbles on the first capable device, found lazily by the first Play or HasDevice call once
 * devices are allowed. Open prefers a haptic device and tries game controllers only when there is
 * none, so at most one handle is kept. Play records the request before looking for a device, which
 * keeps the counters right without one.
 */
#include "platform/input/rumble.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/log/log.h"

namespace gf {

// Owns the SDL handles. They are closed before the subsystems quit, and the flag limits the quit
// to an initialisation that succeeded.
struct Rumble::Device {
    bool subsystems = false;
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;

    ~Device() {
        if (haptic) SDL_HapticClose(haptic);
        if (controller) SDL_GameControllerClose(controller);
        if (subsystems) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Device, which
// the header only declares.
Rumble::Rumble() = default;
Rumble::~Rumble() = default;

void Rumble::Open() {
    // Set before anything can fail, so a failed search is not repeated on every rumble.
    looked_ = true;
    auto device = std::make_unique<Device>();
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) {
        log::Info("rumble: no haptic support here ({})", SDL_GetError());
        return;
    }
    device->subsystems = true;
    // The first haptic device that can rumble: a phone's vibrator is one.
    for (int i = 0; i < SDL_NumHaptics() && !device->haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        // The handle is kept only if rumble is supported and initialised, as SDL requires before a
        // rumble is played; otherwise it is closed and the search goes on.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device->haptic = h;
            log::Info("rumble: {}", SDL_HapticName(i) ? SDL_HapticName(i) : "haptic device");
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    for (int i = 0; i < SDL_NumJoysticks() && !device->haptic && !device->controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
            device->controller = c;
            log::Info("rumble: controller {}",
                      SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "");
        } else if (c) {
            SDL_GameControllerClose(c);
        }
    }
    device_ = std::move(device);
}

bool Rumble::HasDevice() {
    if (allowed_ && !looked_) Open();
    // A Device may exist with neither handle, when the subsystems started but nothing could
    // rumble.
    return device_ && (device_->haptic || device_->controller);
}

bool Rumble::Play(float strength, uint32_t milliseconds) {
    ++requests_;
    lastStrength_ = std::clamp(strength, 0.0f, 1.0f);
    lastMilliseconds_ = milliseconds;
    if (!HasDevice()) return false;
    if (device_->haptic)
        return SDL_HapticRumblePlay(device_->haptic, lastStrength_, milliseconds) == 0;
    // Scales to SDL's 16-bit range, truncating: 0.5 gives 32767. Both motors get the same level.
    const auto level = static_cast<Uint16>(lastStrength_ * 0xFFFF);
    return SDL_GameControllerRumble(device_->controller, level, level, milliseconds) == 0;
}

Rumble* Rumble::Current() {
    Engine* engine = Engine::CurrentOrNull();
    InputSystem* input = engine ? engine->GetSystem<InputSystem>() : nullptr;
    return input ? &input->rumble() : nullptr;
}

}  // namespace gf
