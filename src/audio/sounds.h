// One named sound effect as the sound manager's content authors it: the clip, how loud and how
// fast it plays, and whether its source starts at once or loops. The source itself is made for
// the entry when the manager is created and is never authored.
#pragma once

#include <string>
#include <tuple>

#include "platform/reflect/struct_codec.h"
#include "platform/scene/object.h"

namespace gf {

class AudioSource;

struct Sounds {
    /// What callers ask for ("Slam", "HandOfGodHit", ...); matched exactly.
    std::string name;
    /// A sound name of the audio facility (a synthesised "NAME.wav").
    std::string Clip;
    /// 0..1.
    float Volume = 1.0f;
    /// Playback speed; 1 is as recorded.
    float Pitch = 1.0f;
    /// Made by the manager on its own node when it is created.
    Handle<AudioSource> Source;
    bool PlayOnAwake = false;
    bool loop = false;
};

template <>
struct StructFields<Sounds> {
    using S = Sounds;
    static constexpr auto fields =
        std::make_tuple(Member("name", &S::name), Member("Clip", &S::Clip),
                        Member("Volume", &S::Volume), Member("Pitch", &S::Pitch),
                        Member("PlayOnAwake", &S::PlayOnAwake), Member("loop", &S::loop));
};

}  // namespace gf
