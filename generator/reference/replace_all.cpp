#include "replace_all.h"

#include <algorithm>

#include "text_operations.h"

namespace brelvane {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// The same over the `size` characters at `text`, rewritten in place, for a
// replacement no longer than the pattern; returns the new number of characters.
std::size_t ReplaceAllInPlace(char16_t *text, std::size_t size, std::u16string_view pattern,
                              std::u16string_view replacement) {
    const std::u16string_view view(text, size);
    std::size_t read = FindText(view, pattern);
    if (read == kNotFound) return size;
    // Occurrences that follow each other are handled without a new search.
    std::size_t write = read;
    while (read < size) {
        if (view.substr(read).starts_with(pattern)) {
            write = std::copy(replacement.begin(), replacement.end(), text + write) - text;
            read += pattern.size();
            continue;
        }
        std::size_t next = FindText(view, pattern, read + 1);
        if (next == kNotFound) next = size;
        write = std::copy(text + read, text + next, text + write) - text;
        read = next;
    }
    return write;
}

}  // namespace

void ReplaceAll(std::u16string &text, std::u16string_view pattern, std::u16string_view replacement,
                std::size_t start) {
    if (start >= text.size()) return;
    if (replacement.size() <= pattern.size()) {
        text.resize(start + ReplaceAllInPlace(text.data() + start, text.size() - start, pattern,
                                              replacement));
        return;
    }
    std::size_t found = FindText(text, pattern, start);
    if (found == kNotFound) return;
    std::u16string result(text, 0, found);
    std::size_t read = found;
    while (found != kNotFound) {
        result.append(text, read, found - read);
        result.append(replacement);
        read = found + pattern.size();
        found = FindText(text, pattern, read);
    }
    result.append(text, read);
    text = std::move(result);
}

}  // namespace brelvane
