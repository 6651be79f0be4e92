// Counts the bytes the program holds on the heap, to measure a run's peak.
#pragma once

#include <cstddef>

namespace brelvane::bench {

// Starts a new peak from the bytes held now.
void ResetPeakHeapBytes();
// The most bytes held since the last reset, less those held at the reset.
std::size_t PeakHeapBytesSinceReset();

}  // namespace brelvane::bench
