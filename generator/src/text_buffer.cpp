/*
 * Manages the memory of a growing buffer of UTF-16 characters: Grow picks a new capacity, and
 * Reserve allocates the block, copies the text and frees the old one. Sizes and capacities count
 * characters, not bytes.
 */
#include "brelvane/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace brelvane {
namespace {

// Large buffers are asked for in huge pages where the system has them: the
// kernel then maps a large output with a few hundred faults, not thousands.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The product is not checked here: Reserve has already refused counts that would overflow it.
char16_t *AllocateCharacters(std::size_t count) {
    const std::size_t bytes = count * sizeof(char16_t);
#ifdef __linux__
    if (bytes >= kHugePage) {
        // The size is rounded up to whole huge pages, as aligned_alloc expects a multiple of the
        // alignment: 3 MiB becomes 4 MiB.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (void *block = std::aligned_alloc(kHugePage, rounded)) {
            // Only a hint: if the kernel declines it, the block works with ordinary pages, so the
            // result is ignored.
            madvise(block, rounded, MADV_HUGEPAGE);
            return static_cast<char16_t *>(block);
        }
        throw std::bad_alloc();
    }
#endif
    if (void *block = std::malloc(bytes)) return static_cast<char16_t *>(block);
    throw std::bad_alloc();
}

}  // namespace

// free() suits both malloc and aligned_alloc blocks.
void TextBuffer::Release::operator()(char16_t *block) const noexcept { std::free(block); }

TextBuffer::TextBuffer(const TextBuffer &other) { Append(other.View()); }

TextBuffer &TextBuffer::operator=(const TextBuffer &other) {
    if (this != &other) {
        Clear();
        Append(other.View());
    }
    return *this;
}

TextBuffer::TextBuffer(TextBuffer &&other) noexcept
    : data_(std::move(other.data_)), size_(other.size_), capacity_(other.capacity_) {
    // Moving the pointer leaves null behind, so a capacity kept here would promise room that is
    // gone.
    other.size_ = other.capacity_ = 0;
}

TextBuffer &TextBuffer::operator=(TextBuffer &&other) noexcept {
    data_ = std::move(other.data_);
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.size_ = other.capacity_ = 0;
    return *this;
}

void TextBuffer::Append(std::u16string_view text) {
    if (text.empty()) return;
    std::copy(text.begin(), text.end(), Extend(text.size()));
}

void TextBuffer::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    if (capacity > SIZE_MAX / sizeof(char16_t)) throw std::bad_alloc();
    // Nothing of the buffer changes until the allocation has succeeded, which lets Grow try again
    // after a failure.
    std::unique_ptr<char16_t[], Release> grown(AllocateCharacters(capacity));
    std::copy(data_.get(), data_.get() + size_, grown.get());
    data_ = std::move(grown);
    capacity_ = capacity;
}

void TextBuffer::Grow(std::size_t count) {
    // Subtracting on the right keeps the test itself from overflowing.
    if (count > SIZE_MAX / sizeof(char16_t) - size_) throw std::bad_alloc();
    const std::size_t needed = size_ + count;
    const std::size_t doubled = capacity_ > SIZE_MAX / 4 ? needed : capacity_ * 2;
    try {
        // With 90 characters of 100 used and 20 more wanted, 200 is chosen over 110; an empty
        // buffer starts at 64 or more.
        Reserve(std::max({needed, doubled, std::size_t{64}}));
    } catch (const std::bad_alloc &) {
        // Doubling a large buffer can ask for more than is left; an eighth more may still fit.
        Reserve(needed + needed / 8);
    }
}

}  // namespace brelvane
