// Huge page mappings that a long-running program keeps when they are given
// back, for the blocks of its next runs: a server that answers the same large
// request again would otherwise map its tens of megabytes anew each time, and
// the system clears every page of a new mapping at its first touch. None is
// kept unless the program asks for it.
#pragma once

#include <cstddef>

#include "working_block.h"

namespace brelvane {

// Keeps mappings given back, up to `maxBytes` of them in all (and a few at
// most), and gives back to the system those kept beyond it; 0, the start,
// keeps none.
void KeepGivenBackMappings(std::size_t maxBytes) noexcept;

// A kept mapping of at least `length` bytes and at most twice as long, taken
// out of those kept: the smallest that fits. Empty when none fits.
HugePageMapping TakeKeptMapping(std::size_t length) noexcept;

// Keeps the mapping of `start` and `length` (its block on its first huge page
// boundary) when it fits in what may be kept; false when the caller must
// give it back to the system.
bool KeepMapping(void *start, std::size_t length) noexcept;

}  // namespace brelvane
