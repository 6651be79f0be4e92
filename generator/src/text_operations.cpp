#include "text_operations.h"

#include <algorithm>

namespace brelvane {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// Blocks whose characters are compared all at once, so that the compiler can
// test a whole block in a few vector instructions.
constexpr std::size_t kScanBlock = 32;

// `matches` looks at `width` characters from a position; positions are
// tested a block at a time, which the compiler turns into vector instructions.
template <std::size_t width, typename Matches>
std::size_t FindFirst(std::u16string_view text, std::size_t from, Matches matches) {
    const char16_t *data = text.data();
    const std::size_t size = text.size();
    if (size < width) return kNotFound;
    const std::size_t last = size - width;  // the last position a match can start at
    std::size_t i = from;
    while (i + kScanBlock <= last + 1) {
        unsigned hits = 0;
        for (std::size_t k = 0; k < kScanBlock; ++k) hits += matches(data + i + k);
        if (hits) break;
        i += kScanBlock;
    }
    for (; i <= last; ++i)
        if (matches(data + i)) return i;
    return kNotFound;
}

// The patterns are a few characters long: compared inline rather than by memcmp.
bool MatchesAt(const char16_t *data, std::size_t size, std::size_t at,
               std::u16string_view pattern) {
    if (at + pattern.size() > size) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (data[at + i] != pattern[i]) return false;
    return true;
}

}  // namespace

std::size_t FindCharacter(std::u16string_view text, char16_t character, std::size_t from) {
    return FindFirst<1>(text, from, [character](const char16_t *at) { return *at == character; });
}

// The first two characters of the pattern are looked for together, so that
// a pattern such as two spaces is not tried at every single space.
std::size_t FindText(std::u16string_view text, std::u16string_view pattern, std::size_t from) {
    if (pattern.empty()) return kNotFound;
    if (pattern.size() == 1) return FindCharacter(text, pattern[0], from);
    const char16_t first = pattern[0], second = pattern[1];
    const auto pair = [first, second](const char16_t *at) {
        return (at[0] == first) & (at[1] == second);
    };
    for (std::size_t at = FindFirst<2>(text, from, pair); at != kNotFound;
         at = FindFirst<2>(text, at + 1, pair)) {
        if (pattern.size() == 2 || MatchesAt(text.data(), text.size(), at, pattern)) return at;
    }
    return kNotFound;
}

}  // namespace brelvane
