// The working memory of a run: the split member lines and the names made
// from them, kept in blocks.
#pragma once

#include <cstddef>
#include <memory>

namespace brelvane {

// A mapping of its own whose block starts on a huge page boundary and is
// marked for the system's huge pages. A run of many members touches its
// working memory once; in pages of 4 KiB each first touch is a page fault,
// which on a virtual machine can cost more than the writing itself.
struct HugePageMapping {
    // The mapping, as it is given back.
    void *start = nullptr;
    std::size_t length = 0;
    // The first huge page boundary in it; null when nothing was mapped.
    char *block = nullptr;
};

// Blocks of this size or more are worth a mapping of their own.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 20;

// Maps at least `bytes` bytes, or gives an empty mapping where the system
// maps none for the program (or the address sanitizer must see each block).
HugePageMapping MapHugePages(std::size_t bytes) noexcept;
// The first huge page boundary in the mapping that starts at `start`, where
// its block begins.
char *HugePageBlockOf(void *start) noexcept;
void UnmapHugePages(void *start, std::size_t length) noexcept;

// A block of working memory, uninitialised: mapped on its own when it is
// large, else from operator new.
class WorkingBlock {
public:
    explicit WorkingBlock(std::size_t bytes);
    WorkingBlock(WorkingBlock &&other) noexcept;
    WorkingBlock &operator=(WorkingBlock &&other) noexcept;
    WorkingBlock(const WorkingBlock &) = delete;
    WorkingBlock &operator=(const WorkingBlock &) = delete;
    ~WorkingBlock();

    void *data() const noexcept { return data_; }

private:
    HugePageMapping mapping_;
    std::unique_ptr<std::byte[]> small_;
    void *data_ = nullptr;
};

}  // namespace brelvane
