/*
 * Runs the input phase: the frame hook feeds its events, the state is latched, and a change of
 * focus is passed to the engine. Focus from the window and from a replay meet in ApplyFocus, which
 * only stores it; the engine hears of it in the next Input.
 */
#include "platform/input/input_system.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"

namespace gf {

void InputSystem::Input(Engine& engine) {
    if (hook_) hook_->FrameStarts(engine, *this);
    state_.Latch();
    // Compares with what was last reported, so focus lost and regained between two input phases
    // causes no pause at all.
    if (focused_ != reportedFocused_) {
        reportedFocused_ = focused_;
        engine.SetAppPaused(!focused_);
    }
}

void InputSystem::SetFocused(bool focused) {
    // The same gate as for other device pushes: dropped while muted, otherwise shown to the
    // observer before it is applied.
    if (state_.devicesMuted()) return;
    const InputEvent event{.kind = InputEvent::Kind::Focus, .focused = focused};
    if (InputObserver* observer = state_.observer()) observer->Pushed(event);
    ApplyFocus(focused);
}

void InputSystem::Feed(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::Focus)
        ApplyFocus(event.focused);
    else
        state_.Feed(event);
}

void InputSystem::ApplyFocus(bool focused) {
    // The releases become pending and reach the game at the next latch, in the same input phase
    // that reports the pause.
    if (!focused) state_.ReleaseAll();
    focused_ = focused;
}

InputState* InputSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    auto* system = engine->GetSystem<InputSystem>();
    return system ? &system->state() : nullptr;
}

GF_REGISTER_SYSTEM(InputSystem, system_order::kInput, [](Engine& engine) {
    auto system = std::make_unique<InputSystem>();
    // Only a run with a window reaches the system's devices.
    system->rumble().AllowDevices(!engine.settings().headless);
    return system;
})

}  // namespace gf
