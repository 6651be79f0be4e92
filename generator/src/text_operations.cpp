#include "brelvane/text_operations.h"

#include <algorithm>

namespace brelvane {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// Blocks whose characters are compared all at once, so that the compiler can
// test a whole block in a few vector instructions.
constexpr std::size_t kScanBlock = 32;

template <typename Matches>
std::size_t FindFirst(std::u16string_view text, std::size_t from, Matches matches) {
    const char16_t *data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
    while (i + kScanBlock <= size) {
        unsigned hits = 0;
        for (std::size_t k = 0; k < kScanBlock; ++k) hits += matches(data[i + k]);
        if (hits) break;
        i += kScanBlock;
    }
    for (; i < size; ++i)
        if (matches(data[i])) return i;
    return kNotFound;
}

// The patterns are a few characters long: compared inline rather than by memcmp.
bool MatchesAt(const char16_t *data, std::size_t size, std::size_t at, std::u16string_view pattern) {
    if (at + pattern.size() > size) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (data[at + i] != pattern[i]) return false;
    return true;
}

}  // namespace

std::size_t FindCharacter(std::u16string_view text, char16_t character, std::size_t from) {
    return FindFirst(text, from, [character](char16_t c) { return c == character; });
}

std::size_t FindLineBreakCharacter(std::u16string_view text, std::size_t from) {
    return FindFirst(text, from, [](char16_t c) { return (c == u'\r') | (c == u'\n'); });
}

std::size_t FindText(std::u16string_view text, std::u16string_view pattern, std::size_t from) {
    if (pattern.empty()) return kNotFound;
    for (std::size_t at = FindCharacter(text, pattern[0], from); at != kNotFound;
         at = FindCharacter(text, pattern[0], at + 1)) {
        if (MatchesAt(text.data(), text.size(), at, pattern)) return at;
    }
    return kNotFound;
}

void ReplaceAll(std::u16string &text, std::u16string_view pattern,
                std::u16string_view replacement, std::size_t start) {
    std::size_t found = FindText(text, pattern, start);
    if (found == kNotFound) return;

    if (replacement.size() > pattern.size()) {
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
        return;
    }

    // The text can only shrink: rewrite it in place behind the read position.
    // Occurrences that follow each other are handled without a new search.
    char16_t *data = text.data();
    const std::size_t size = text.size();
    std::size_t read = found;
    std::size_t write = found;
    while (read < size) {
        if (MatchesAt(data, size, read, pattern)) {
            write = std::copy(replacement.begin(), replacement.end(), data + write) - data;
            read += pattern.size();
            continue;
        }
        std::size_t next = FindText(text, pattern, read + 1);
        if (next == kNotFound) next = size;
        write = std::copy(data + read, data + next, data + write) - data;
        read = next;
    }
    text.resize(write);
}

void RemoveAll(std::u16string &text, char16_t character) {
    const std::size_t first = FindCharacter(text, character);
    if (first == kNotFound) return;
    text.erase(std::remove(text.begin() + first, text.end(), character), text.end());
}

std::u16string WithoutAll(std::u16string_view text, char16_t character) {
    std::u16string result(text);
    RemoveAll(result, character);
    return result;
}

}  // namespace brelvane
