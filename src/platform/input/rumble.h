// The device's vibrator: a short rumble of a given strength and length. On a phone SDL shows the
// vibrator as a haptic device; on a desktop a game controller that can rumble stands in. With no
// such device a rumble does nothing and reports no error. Devices are only looked for in a run
// with a window, so headless runs and tests never reach the system's devices; every request is
// counted all the same, so a test can read what the game asked for.
#pragma once

#include <cstdint>
#include <memory>

namespace gf {

class Rumble {
public:
    Rumble();
    ~Rumble();
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;

    /// Whether devices may be opened (the first rumble then looks for one).
    void AllowDevices(bool allow) { allowed_ = allow; }
    /// `strength` 0..1 (clamped) for `milliseconds`; true when a device took it.
    bool Play(float strength, uint32_t milliseconds);
    /// A device that can rumble is open (looking for one first, where allowed).
    bool HasDevice();

    uint64_t requests() const { return requests_; }
    float lastStrength() const { return lastStrength_; }
    uint32_t lastMilliseconds() const { return lastMilliseconds_; }

    /// The running engine's rumble; nullptr outside one.
    static Rumble* Current();

private:
    struct Device;
    void Open();

    std::unique_ptr<Device> device_;
    bool allowed_ = false;
    bool looked_ = false;
    uint64_t requests_ = 0;
    float lastStrength_ = 0.0f;
    uint32_t lastMilliseconds_ = 0;
};

}  // namespace gf
