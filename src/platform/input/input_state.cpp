/*
 * Turns raw device pushes into a snapshot that holds still for a frame. A device push goes through
 * FromDevice, which may drop it or show it to the observer, and then Feed, where a replay's events
 * enter directly. Feed gathers pointer, key and text changes as pending state, and Latch turns
 * that into what the game polls. The stick has no pending copy: Feed writes the value that readers
 * see.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gf {
namespace {

constexpr const char* kKeyNames[] = {
    "Unknown", "Left",   "Right", "Up",  "Down",  "A",     "B",     "C",      "D",
    "E",       "F",      "G",     "H",   "I",     "J",     "K",     "L",      "M",
    "N",       "O",      "P",     "Q",   "R",     "S",     "T",     "U",      "V",
    "W",       "X",      "Y",     "Z",   "0",     "1",     "2",     "3",      "4",
    "5",       "6",      "7",     "8",   "9",     "Space", "Enter", "Escape", "Backspace",
    "Tab",     "Delete", "Home",  "End", "Shift", "Ctrl",  "F1",    "F2",     "F3",
    "F4",      "F5",     "F6",    "F7",  "F8",    "F9",    "F10",   "F11",    "F12",
};
// KeyName and KeyFromName index this table by the enum's value, so a new key needs its name at the
// same place in both lists; the assertion catches a differing count, not a differing order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

// A worn stick rests a little off centre; below this it reads as released.
constexpr float kStickDeadZone = 0.15f;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Through unsigned char, because std::tolower is undefined for the negative values
               // a plain char can hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsIgnoringCase(name, kKeyNames[i])) return static_cast<Key>(i);
    return Key::Unknown;
}

const char* KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "Unknown";
}

void InputState::FromDevice(const InputEvent& event) {
    if (devicesMuted_) return;
    if (observer_) observer_->Pushed(event);
    Feed(event);
}

void InputState::PushPointerDown(Vec2 position) {
    FromDevice({.kind = InputEvent::Kind::PointerDown, .at = position});
}

void InputState::PushPointerUp(Vec2 position) {
    FromDevice({.kind = InputEvent::Kind::PointerUp, .at = position});
}

void InputState::PushPointerMove(Vec2 position) {
    FromDevice({.kind = InputEvent::Kind::PointerMove, .at = position});
}

void InputState::PushKeyDown(Key key) {
    // Turned away before FromDevice, so the observer is not shown a key that Feed would ignore.
    if (key == Key::Unknown || key == Key::Count) return;
    FromDevice({.kind = InputEvent::Kind::KeyDown, .key = key});
}

void InputState::PushKeyUp(Key key) {
    if (key == Key::Unknown || key == Key::Count) return;
    FromDevice({.kind = InputEvent::Kind::KeyUp, .key = key});
}

void InputState::PushText(std::string_view utf8) {
    FromDevice({.kind = InputEvent::Kind::Text, .text = utf8});
}

void InputState::SetStick(Vec2 stick) {
    FromDevice({.kind = InputEvent::Kind::Stick, .at = stick});
}

void InputState::Feed(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    const bool validKey = e.key != Key::Unknown && e.key < Key::Count;
    switch (e.kind) {
        case Kind::PointerDown:
            pendingPointerDown_ = true;
            pendingHeld_ = true;
            pendingPosition_ = pendingDownPosition_ = e.at;
            break;
        case Kind::PointerUp:
            pendingPointerUp_ = true;
            pendingHeld_ = false;
            pendingPosition_ = pendingUpPosition_ = e.at;
            break;
        case Kind::PointerMove:
            pendingPosition_ = e.at;
            break;
        case Kind::KeyDown:
            // A pending release is left in place: up then down within a frame must reach Latch as
            // both edges, with the key held.
            if (validKey) keys_[Index(e.key)] |= kPendingDown | kPendingHeld;
            break;
        case Kind::KeyUp:
            if (validKey) {
                uint8_t& k = keys_[Index(e.key)];
                // Only the held bit is cleared. The pending press stays, which is how a tap
                // shorter than a frame survives until Latch.
                k = static_cast<uint8_t>((k | kPendingUp) & ~kPendingHeld);
            }
            break;
        case Kind::Text:
            // Copied, since the event's view is valid only while it is being handled; several
            // pushes in one frame join up in order.
            pendingText_.append(e.text);
            break;
        case Kind::Stick: {
            const float length = glm::length(e.at);
            // A NaN or infinite axis reads as centred. Past the dead zone the length is capped at
            // 1 and the direction kept: (1, 1) has length 1.41 and becomes about (0.71, 0.71),
            // while (0.5, 0) passes unchanged.
            if (!std::isfinite(length) || length < kStickDeadZone)
                stick_ = Vec2(0.0f);
            else
                stick_ = length > 1.0f ? e.at / length : e.at;
            break;
        }
        case Kind::Focus:
        case Kind::Count:
            break;
    }
}

// Writes releases as pending state, so the game sees ordinary up edges at the next Latch. Keys
// that are already up get none, and a tap still waiting keeps both its edges. The stick centres at
// once.
void InputState::ReleaseAll() {
    for (uint8_t& k : keys_)
        if (k & (kHeld | kPendingHeld)) k = static_cast<uint8_t>((k | kPendingUp) & ~kPendingHeld);
    if (pendingHeld_ || pointerHeld_) {
        pendingPointerUp_ = true;
        pendingHeld_ = false;
        // No up event brings a position, so the last known one stands in.
        pendingUpPosition_ = pendingPosition_;
    }
    stick_ = Vec2(0.0f);
}

void InputState::Latch() {
    // A press and release inside one frame still counts as both, so a quick tap is never lost.
    pointerDown_ = pendingPointerDown_;
    // The edges are cleared below once copied, but pendingHeld_ is kept: it carries a held pointer
    // across frames without new events.
    pointerUp_ = pendingPointerUp_;
    pointerHeld_ = pendingHeld_;
    pointerPosition_ = pendingPosition_;
    if (pendingPointerDown_) pointerDownPosition_ = pendingDownPosition_;
    if (pendingPointerUp_) pointerUpPosition_ = pendingUpPosition_;
    pendingPointerDown_ = pendingPointerUp_ = false;
    // Each byte is rebuilt from the old held bit and the pending bits, which drops the pending
    // ones. A press (8 + 32) gives held and down (3), the next quiet frame gives held alone (1),
    // and a release then (1 + 16) gives up (4). A tap inside one frame (8 + 16) gives down and up
    // (6).
    for (uint8_t& k : keys_) {
        const bool wasHeld = k & kHeld, down = k & kPendingDown, up = k & kPendingUp;
        const bool held = down || up ? (k & kPendingHeld) != 0 : wasHeld;
        uint8_t next = held ? kHeld : 0;
        // A repeated down for a key already held is no new press, unless a release came between
        // and the key ended held: then both edges show.
        if (down && (!wasHeld || (up && held))) next |= kDownThisFrame;
        if (up && (wasHeld || down)) next |= kUpThisFrame;
        k = next;
    }
    text_.swap(pendingText_);
    pendingText_.clear();
}

// Opposite keys cancel to 0, and an arrow with its matching letter counts once. Diagonals are not
// normalised: Up and D together give (1, 1).
Vec2 InputState::KeyboardAxes() const {
    Vec2 axes(0.0f);
    if (keyHeld(Key::Left) || keyHeld(Key::A)) axes.x -= 1.0f;
    if (keyHeld(Key::Right) || keyHeld(Key::D)) axes.x += 1.0f;
    if (keyHeld(Key::Up) || keyHeld(Key::W)) axes.y += 1.0f;
    if (keyHeld(Key::Down) || keyHeld(Key::S)) axes.y -= 1.0f;
    return axes;
}

}  // namespace gf
