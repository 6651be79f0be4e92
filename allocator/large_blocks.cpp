// The memory of brelvane-cli, brelvane-lsp and the window: blocks of a
// megabyte or more (the decoded input, the cleaned declarations, the split
// member lines, the output that the window shows) are mapped on their own
// and marked for the system's huge pages. A run on a large file touches tens
// of megabytes once; in 4 KiB pages each first touch is a page fault, which
// on a virtual machine can cost more than the generation itself. Smaller
// blocks come from malloc as usual.
//
// Every block starts with a prefix that tells how it was obtained, so that
// operator delete can give it back the same way. The address sanitizer keeps
// its own operator new, which these would hide from it.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELVANE_KEEP_OPERATOR_NEW
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRELVANE_KEEP_OPERATOR_NEW
#endif

#ifndef BRELVANE_KEEP_OPERATOR_NEW

namespace {

// Precedes every block; a multiple of the alignment operator new promises.
struct Prefix {
    // The length of the block's own mapping, or 0 for a block from malloc.
    std::size_t mappedLength;
    // From the start of the mapping to this prefix.
    std::size_t offset;
};
static_assert(sizeof(Prefix) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0);

constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void *FromMalloc(std::size_t size) noexcept {
    if (size > SIZE_MAX - sizeof(Prefix)) return nullptr;
    auto *prefix = static_cast<Prefix *>(std::malloc(size + sizeof(Prefix)));
    if (!prefix) return nullptr;
    *prefix = {0, 0};
    return prefix + 1;
}

// A mapping a huge page longer than the block, so that the block can start
// on a huge page boundary.
void *FromMapping(std::size_t size) noexcept {
    if (size > SIZE_MAX - sizeof(Prefix) - 2 * kHugePage) return nullptr;
    const std::size_t length = (size + sizeof(Prefix) + 2 * kHugePage - 1) & ~(kHugePage - 1);
    void *mapping =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(mapping) % kHugePage;
    const std::size_t offset = misalignment == 0 ? 0 : kHugePage - misalignment;
    char *const aligned = static_cast<char *>(mapping) + offset;
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the block works the same.
    madvise(aligned, length - offset, MADV_HUGEPAGE);
#endif
    auto *prefix = reinterpret_cast<Prefix *>(aligned);
    *prefix = {length, offset};
    return prefix + 1;
}

void *Allocate(std::size_t size) noexcept {
    return size >= kLargeBlock ? FromMapping(size) : FromMalloc(size);
}

void *AllocateOrThrow(std::size_t size) {
    for (;;) {
        if (void *block = Allocate(size)) return block;
        // The standard loop: a new-handler may free memory and let the allocation retry.
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void Release(void *block) noexcept {
    if (!block) return;
    Prefix *prefix = static_cast<Prefix *>(block) - 1;
    if (prefix->mappedLength == 0) {
        std::free(prefix);
        return;
    }
    munmap(reinterpret_cast<char *>(prefix) - prefix->offset, prefix->mappedLength);
}

}  // namespace

void *operator new(std::size_t size) { return AllocateOrThrow(size); }
void *operator new[](std::size_t size) { return AllocateOrThrow(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size); }
void operator delete(void *block) noexcept { Release(block); }
void operator delete[](void *block) noexcept { Release(block); }
void operator delete(void *block, std::size_t) noexcept { Release(block); }
void operator delete[](void *block, std::size_t) noexcept { Release(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { Release(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { Release(block); }

#endif
