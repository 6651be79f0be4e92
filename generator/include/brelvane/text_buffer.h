// A growable block of UTF-16 text that the line lists write into directly.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace brelvane {

// Unlike std::u16string it grows without writing its new characters first,
// so that each appended line is written once.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer &other);
    TextBuffer &operator=(const TextBuffer &other);
    TextBuffer(TextBuffer &&other) noexcept;
    TextBuffer &operator=(TextBuffer &&other) noexcept;

    std::u16string_view View() const noexcept { return {data_.get(), size_}; }
    char16_t *Data() noexcept { return data_.get(); }
    std::size_t Size() const noexcept { return size_; }
    std::size_t Capacity() const noexcept { return capacity_; }

    // Makes `count` more characters part of the text and returns the first of
    // them, for the caller to write.
    char16_t *Extend(std::size_t count) {
        if (capacity_ - size_ < count) Grow(count);
        char16_t *added = data_.get() + size_;
        size_ += count;
        return added;
    }
    void Append(std::u16string_view text);
    void Truncate(std::size_t size) noexcept { size_ = size < size_ ? size : size_; }
    void Clear() noexcept { size_ = 0; }
    void Reserve(std::size_t capacity);

private:
    void Grow(std::size_t count);

    struct Release {
        void operator()(char16_t *block) const noexcept;
    };
    std::unique_ptr<char16_t[], Release> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Copies a piece of text. Pieces are mostly short: two fixed-size moves that
// may overlap copy any length up to twice their size without a library call.
inline char16_t *CopyText(std::u16string_view piece, char16_t *out) noexcept {
    const std::size_t n = piece.size();
    const char16_t *in = piece.data();
    if (n >= 16) {
        if (n <= 32) {
            __builtin_memcpy(out, in, 32);
            __builtin_memcpy(out + n - 16, in + n - 16, 32);
        } else {
            __builtin_memcpy(out, in, n * sizeof(char16_t));
        }
    } else if (n >= 8) {
        __builtin_memcpy(out, in, 16);
        __builtin_memcpy(out + n - 8, in + n - 8, 16);
    } else if (n >= 4) {
        __builtin_memcpy(out, in, 8);
        __builtin_memcpy(out + n - 4, in + n - 4, 8);
    } else if (n >= 2) {
        __builtin_memcpy(out, in, 4);
        __builtin_memcpy(out + n - 2, in + n - 2, 4);
    } else if (n == 1) {
        out[0] = in[0];
    }
    return out + n;
}

}  // namespace brelvane
