/*
 * Gives out uninitialised blocks of memory, taking large ones from anonymous mappings aligned for
 * huge pages and the others from operator new. A request whose mapping fails falls back to
 * operator new as well. Whether `mapping_.block` is null records which source was used, and
 * release and moves depend on it.
 */
#include "working_block.h"

#include <cstdint>
#include <utility>

#include "kept_mappings.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define BRELVANE_MAPS_HUGE_PAGES
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef BRELVANE_MAPS_HUGE_PAGES
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#undef BRELVANE_MAPS_HUGE_PAGES
#endif

namespace brelvane {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

char *HugePageBlockOf(void *start) noexcept {
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(start) % kHugePage;
    // A start at 3 MiB is 1 MiB past a boundary, so the block begins at 4 MiB; an aligned start
    // stays put.
    return static_cast<char *>(start) + (misalignment == 0 ? 0 : kHugePage - misalignment);
}

#ifdef BRELVANE_MAPS_HUGE_PAGES

HugePageMapping MapHugePages(std::size_t bytes) noexcept {
    // Keeps the sum below from wrapping round to a small length.
    if (bytes > SIZE_MAX - 2 * kHugePage) return {};
    // A huge page longer than the block, so that the block can start on a
    // huge page boundary.
    const std::size_t length = (bytes + 2 * kHugePage - 1) & ~(kHugePage - 1);
    // A mapping kept from an earlier block has its pages already.
    if (const HugePageMapping kept = TakeKeptMapping(length); kept.block) return kept;
    // For 1 MiB asked, `length` is 4 MiB: alignment skips less than 2 MiB, so the block still
    // fits.
    void *start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return {};
    char *const block = HugePageBlockOf(start);
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the block works the same.
    madvise(block, length - static_cast<std::size_t>(block - static_cast<char *>(start)),
            MADV_HUGEPAGE);
#endif
    return {start, length, block};
}

void UnmapHugePages(void *start, std::size_t length) noexcept {
    // Unmapped only when it is not kept for a later MapHugePages.
    if (!KeepMapping(start, length)) munmap(start, length);
}

#else

HugePageMapping MapHugePages(std::size_t) noexcept { return {}; }
void UnmapHugePages(void *, std::size_t) noexcept {}

#endif

WorkingBlock::WorkingBlock(std::size_t bytes) {
    if (bytes >= kLargeBlockBytes) mapping_ = MapHugePages(bytes);
    if (mapping_.block) {
        data_ = mapping_.block;
        return;
    }
    small_.reset(new std::byte[bytes]);
    data_ = small_.get();
}

// The source's mapping is emptied, or both destructors would give it back.
WorkingBlock::WorkingBlock(WorkingBlock &&other) noexcept
    : mapping_(std::exchange(other.mapping_, {})),
      small_(std::move(other.small_)),
      data_(std::exchange(other.data_, nullptr)) {}

WorkingBlock &WorkingBlock::operator=(WorkingBlock &&other) noexcept {
    if (this != &other) {
        // The old mapping has no owner but this object, so it goes back before being overwritten;
        // `small_` frees its own.
        if (mapping_.block) UnmapHugePages(mapping_.start, mapping_.length);
        mapping_ = std::exchange(other.mapping_, {});
        small_ = std::move(other.small_);
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

WorkingBlock::~WorkingBlock() {
    if (mapping_.block) UnmapHugePages(mapping_.start, mapping_.length);
}

}  // namespace brelvane
