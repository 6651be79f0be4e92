#include "brelvane/text_operations.h"

#include <algorithm>

namespace brelvane {

void ReplaceAll(std::u16string &text, std::u16string_view pattern,
                std::u16string_view replacement, std::size_t start) {
    if (pattern.empty() || start >= text.size()) return;
    std::size_t found = text.find(pattern, start);
    if (found == std::u16string::npos) return;

    if (replacement.size() <= pattern.size()) {
        // The text can only shrink: rewrite it in place behind a read cursor.
        std::size_t write = found;
        std::size_t read = found;
        while (found != std::u16string::npos) {
            std::copy(text.begin() + read, text.begin() + found, text.begin() + write);
            write += found - read;
            std::copy(replacement.begin(), replacement.end(), text.begin() + write);
            write += replacement.size();
            read = found + pattern.size();
            found = text.find(pattern, read);
        }
        std::copy(text.begin() + read, text.end(), text.begin() + write);
        text.resize(write + (text.size() - read));
        return;
    }

    std::u16string result(text, 0, found);
    result.reserve(text.size() + text.size() / pattern.size() * (replacement.size() - pattern.size()));
    std::size_t read = found;
    while (found != std::u16string::npos) {
        result.append(text, read, found - read);
        result.append(replacement);
        read = found + pattern.size();
        found = text.find(pattern, read);
    }
    result.append(text, read);
    text = std::move(result);
}

void RemoveAll(std::u16string &text, char16_t character) {
    text.erase(std::remove(text.begin(), text.end(), character), text.end());
}

std::u16string WithoutAll(std::u16string_view text, char16_t character) {
    std::u16string result;
    result.reserve(text.size());
    for (char16_t c : text)
        if (c != character) result.push_back(c);
    return result;
}

}  // namespace brelvane
