// The voices a device can sound at once, in a table made once: starting a sound claims a free
// slot instead of allocating, as a phone's mixer has a fixed number of voices. A handle names a
// slot and the play it was claimed for, so a handle kept after its sound ended reads as ended
// even once the slot sounds something else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gf {

template <class Voice>
class VoiceTable {
public:
    /// OpenAL Soft's own default number of sources: beyond it a new sound stays silent.
    static constexpr size_t kVoices = 256;
    /// What a start that found no free slot returns: never 0, and never found.
    static constexpr uint64_t kNone = uint64_t{1} << 32;

    /// A free slot for a new sound, its handle in `handle`; nullptr (handle kNone) when every
    /// slot sounds. The slot keeps what its last sound left in it (a device's source).
    Voice* Claim(uint64_t& handle) {
        for (size_t n = 0; n < kVoices; ++n) {
            const size_t i = (next_ + n) % kVoices;
            Slot& s = slots_[i];
            if (s.used) continue;
            s.used = true;
            ++s.generation;
            next_ = (i + 1) % kVoices;
            handle = (uint64_t{s.generation} << 32) | (i + 1);
            return &s.voice;
        }
        handle = kNone;
        return nullptr;
    }

    /// The sounding voice `handle` names, or nullptr once it ended (or was never given).
    Voice* Find(uint64_t handle) {
        const uint64_t slot = handle & 0xffffffffu;
        if (slot == 0 || slot > kVoices) return nullptr;
        Slot& s = slots_[slot - 1];
        if (!s.used || s.generation != static_cast<uint32_t>(handle >> 32)) return nullptr;
        return &s.voice;
    }

    void Release(uint64_t handle) {
        if (Find(handle)) slots_[(handle & 0xffffffffu) - 1].used = false;
    }

    /// Every slot's voice, sounding or not (a device frees what its slots hold).
    template <class F>
    void ForEachSlot(F&& f) {
        for (Slot& s : slots_) f(s.voice);
    }

private:
    struct Slot {
        Voice voice{};
        uint32_t generation = 0;
        bool used = false;
    };
    std::array<Slot, kVoices> slots_{};
    size_t next_ = 0;
};

}  // namespace gf
