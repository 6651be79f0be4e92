#include "kept_mappings.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace brelvane {
namespace {

// A few mappings are enough for the blocks of one run: its text, its output
// and the JSON of that output.
constexpr std::size_t kMaxKept = 8;

struct Kept {
    void *start = nullptr;
    std::size_t length = 0;
};

struct Store {
    std::mutex lock;
    std::size_t maxBytes = 0;
    std::size_t keptBytes = 0;
    std::array<Kept, kMaxKept> mappings{};
};

Store &TheStore() noexcept {
    // Never destroyed, so that a block freed at the program's end still finds it.
    alignas(Store) static unsigned char storage[sizeof(Store)];
    static Store *const store = ::new (static_cast<void *>(storage)) Store;
    return *store;
}

void GiveBack(const Kept &mapping) noexcept {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    munmap(mapping.start, mapping.length);
#else
    // Where the program maps nothing of its own, nothing is ever kept.
    static_cast<void>(mapping);
#endif
}

}  // namespace

void KeepGivenBackMappings(std::size_t maxBytes) noexcept {
    Store &store = TheStore();
    const std::lock_guard<std::mutex> held(store.lock);
    store.maxBytes = maxBytes;
    for (Kept &mapping : store.mappings) {
        if (!mapping.start || store.keptBytes <= maxBytes) continue;
        GiveBack(mapping);
        store.keptBytes -= mapping.length;
        mapping = {};
    }
}

HugePageMapping TakeKeptMapping(std::size_t length) noexcept {
    Store &store = TheStore();
    const std::lock_guard<std::mutex> held(store.lock);
    Kept *best = nullptr;
    for (Kept &mapping : store.mappings) {
        if (!mapping.start || mapping.length < length || mapping.length / 2 > length) continue;
        if (!best || mapping.length < best->length) best = &mapping;
    }
    if (!best) return {};
    const Kept taken = *best;
    *best = {};
    store.keptBytes -= taken.length;
    return {taken.start, taken.length, HugePageBlockOf(taken.start)};
}

bool KeepMapping(void *start, std::size_t length) noexcept {
    Store &store = TheStore();
    const std::lock_guard<std::mutex> held(store.lock);
    if (length > store.maxBytes - store.keptBytes || store.keptBytes > store.maxBytes) return false;
    for (Kept &mapping : store.mappings) {
        if (mapping.start) continue;
        mapping = {start, length};
        store.keptBytes += length;
        return true;
    }
    return false;
}

}  // namespace brelvane
