/*
 * Replaces the program's global operator new and delete with malloc and free that keep a running
 * total of the bytes held and its highest value. Both directions count malloc_usable_size, so a
 * block subtracts what it added, whatever size was asked for. A reset lowers the peak to the
 * current total, and a later reading is the difference between the two.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};
std::atomic<std::size_t> bytesAtReset{0};

void *Allocate(std::size_t size) {
    // malloc(0) may return null, which the next line would take for lack of memory.
    void *block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    const std::size_t held =
        heldBytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
        malloc_usable_size(block);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop also ends when another thread has stored a total
    // at least as high.
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
    return block;
}

void Release(void *block) noexcept {
    if (!block) return;
    heldBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void *block) noexcept { Release(block); }
void operator delete[](void *block) noexcept { Release(block); }
void operator delete(void *block, std::size_t) noexcept { Release(block); }
void operator delete[](void *block, std::size_t) noexcept { Release(block); }

namespace brelvane::bench {

void ResetPeakHeapBytes() {
    const std::size_t held = heldBytes.load();
    bytesAtReset = held;
    peakBytes = held;
}

std::size_t PeakHeapBytesSinceReset() { return peakBytes.load() - bytesAtReset.load(); }

}  // namespace brelvane::bench
