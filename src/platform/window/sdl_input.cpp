/*
 * Translates SDL events into the engine's input state. Mouse and touch feed one primary pointer in
 * drawable pixels, with the first finger down holding it until that finger lifts. Keys are mapped
 * to the engine's own codes, and one game controller at a time is kept open to supply the stick.
 * Losing the window's focus and going to the background both switch the input's focus off.
 */
#include "platform/window/sdl_input.h"

namespace gf {

// The three ranges map by offset, so the enumerators from Key::A, Key::Num0 and Key::F1 must stay
// consecutive and in SDL's order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. Keys without a
// mapping come back as Unknown.
Key KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        // Left and right share one key, so the state cannot tell which side is held.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        default:
            return Key::Unknown;
    }
}

SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void SdlInput::UpdateStick(InputState& state) {
    // With no controller the stick is centred, so a push does not outlast the device.
    if (!controller_) return state.SetStick(Vec2(0.0f));
    // Axes are signed 16-bit: 32767 becomes 1, and the far negative end, -32768, lands just past
    // -1.
    const float x = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    const float y = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
    state.SetStick(Vec2(x, -y));  // SDL's y runs down the stick; ours runs up
}

// Mouse positions come in window units and are scaled by toPixels; finger positions come as
// fractions of the window and are scaled by drawable. With toPixels 2 a mouse at (100, 50) gives
// (200, 100), and a finger at (0.5, 0.25) on a 1000 by 800 drawable gives (500, 200).
void SdlInput::Handle(const SDL_Event& e, InputSystem& input, Vec2 toPixels, Vec2 drawable) {
    InputState& s = input.state();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event; the finger cases handle it, and taking
            // both would push the pointer down twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            s.PushPointerDown(Vec2(e.button.x, e.button.y) * toPixels);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            s.PushPointerUp(Vec2(e.button.x, e.button.y) * toPixels);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            s.PushPointerMove(Vec2(e.motion.x, e.motion.y) * toPixels);
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_) break;  // only the first finger is the primary pointer
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            s.PushPointerDown(Vec2(e.tfinger.x, e.tfinger.y) * drawable);
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                s.PushPointerMove(Vec2(e.tfinger.x, e.tfinger.y) * drawable);
            break;
        case SDL_FINGERUP:
            // Another finger's lift must not end the touch of the one being followed.
            if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            s.PushPointerUp(Vec2(e.tfinger.x, e.tfinger.y) * drawable);
            break;
        case SDL_KEYDOWN:
            // Repeats are dropped so that a held key counts as one press; repeated characters
            // still arrive as text input.
            if (!e.key.repeat) s.PushKeyDown(KeyFromSdl(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            s.PushKeyUp(KeyFromSdl(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            s.PushText(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, but on removal it is an instance id, hence the lookup
            // there.
            if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == controller_) {
                SDL_GameControllerClose(controller_);
                // Cleared so that the destructor does not close it again and the next controller
                // added can be opened.
                controller_ = nullptr;
            }
            UpdateStick(s);
            break;
        case SDL_CONTROLLERAXISMOTION:
            UpdateStick(s);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.SetFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.SetFocused(true);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input.SetFocused(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.SetFocused(true);
            break;
        default:
            break;
    }
}

}  // namespace gf
