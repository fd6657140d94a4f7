// The inputs the fuzzers feed: each target reads one file of a kind the game reads, as the game
// reads it. libFuzzer calls a target through its entry point (libfuzzer_entry.cpp); the replay
// program (replay_main.cpp) calls it on saved inputs, so the same code runs in every test build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gf::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

int Scene(const uint8_t* data, size_t size);     // content/scenes/*.json
int Template(const uint8_t* data, size_t size);  // content/templates/*.json
int Anim(const uint8_t* data, size_t size);      // content/anim/*.json
int Data(const uint8_t* data, size_t size);      // content/data/*.json
int Script(const uint8_t* data, size_t size);    // test-driver scripts

/// The target named "scene", "template", "anim", "data" or "script"; nullptr for another name.
Target Find(std::string_view name);

}  // namespace gf::fuzz
