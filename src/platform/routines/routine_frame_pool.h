// Storage for routine frames. Every started routine needs a frame for its locals; a game starts
// routines all the time (a hit flash, a turn to strike, a health bar easing), so frames come
// from free lists by size class and go back to them. A size that runs out is given a chunk of
// as many frames as it has (eight at first), so a steady frame allocates nothing, and a fight
// that sets a new high of routines at once reaches the heap ever more rarely. Frames larger
// than the biggest class use the heap directly.
//
// One pool per thread: routines run on the main thread, and tests that build engines on other
// threads keep to their own.
#pragma once

#include <cstddef>

namespace gf::routine_frames {

/// At least `size` bytes, aligned for any routine frame.
void* Allocate(std::size_t size);
/// Returns a frame from Allocate, given the same size.
void Free(void* frame, std::size_t size) noexcept;

/// Frames handed out and not yet returned, and frames waiting on the free lists.
std::size_t LiveCount();
std::size_t FreeCount();

}  // namespace gf::routine_frames
