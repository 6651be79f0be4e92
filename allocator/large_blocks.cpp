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
#include <cstdint>
#include <cstdlib>
#include <new>

#include "working_block.h"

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

void *FromMalloc(std::size_t size) noexcept {
    if (size > SIZE_MAX - sizeof(Prefix)) return nullptr;
    auto *prefix = static_cast<Prefix *>(std::malloc(size + sizeof(Prefix)));
    if (!prefix) return nullptr;
    *prefix = {0, 0};
    return prefix + 1;
}

// A mapping of its own, the prefix on its first huge page boundary.
void *FromMapping(std::size_t size) noexcept {
    if (size > SIZE_MAX - sizeof(Prefix)) return nullptr;
    const brelvane::HugePageMapping mapping = brelvane::MapHugePages(size + sizeof(Prefix));
    if (!mapping.block) return nullptr;
    auto *prefix = reinterpret_cast<Prefix *>(mapping.block);
    *prefix = {mapping.length,
               static_cast<std::size_t>(mapping.block - static_cast<char *>(mapping.start))};
    return prefix + 1;
}

void *Allocate(std::size_t size) noexcept {
    return size >= brelvane::kLargeBlockBytes ? FromMapping(size) : FromMalloc(size);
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
    brelvane::UnmapHugePages(reinterpret_cast<char *>(prefix) - prefix->offset,
                             prefix->mappedLength);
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
