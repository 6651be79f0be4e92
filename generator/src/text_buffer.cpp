#include "brelvane/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace brelvane {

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
    std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
    std::copy(data_.get(), data_.get() + size_, grown.get());
    data_ = std::move(grown);
    capacity_ = capacity;
}

void TextBuffer::Grow(std::size_t count) {
    if (count > SIZE_MAX / sizeof(char16_t) - size_) throw std::bad_alloc();
    const std::size_t needed = size_ + count;
    const std::size_t doubled = capacity_ > SIZE_MAX / 4 ? needed : capacity_ * 2;
    Reserve(std::max({needed, doubled, std::size_t{64}}));
}

}  // namespace brelvane
