// Scans of UTF-16 text eight characters at a time: a block of characters is
// compared with a few chosen ones at once and the answer is a bit per
// character, lowest bit first.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brelvane {

inline constexpr std::size_t kBlockCharacters = 8;

#if defined(__SSE2__)

struct CharacterBlock {
    __m128i characters;
};

inline CharacterBlock LoadBlock(const char16_t *at) noexcept {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i *>(at))};
}

inline void StoreBlock(CharacterBlock block, char16_t *at) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), block.characters);
}

// A bit for each character of the block that is one of `set`.
template <char16_t... set>
unsigned MatchAny(CharacterBlock block) noexcept {
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(
          hits, _mm_cmpeq_epi16(block.characters, _mm_set1_epi16(static_cast<short>(set))))),
     ...);
    // Each 16-bit answer narrowed to a byte, so that the mask has one bit per character.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(hits, _mm_setzero_si128())));
}

// The block with `c` in place of each character whose bit `mask` sets.
inline CharacterBlock ReplaceWhere(CharacterBlock block, unsigned mask, char16_t c) noexcept {
    const __m128i bits = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    const __m128i lanes =
        _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(static_cast<short>(mask)), bits), bits);
    return {_mm_or_si128(_mm_andnot_si128(lanes, block.characters),
                         _mm_and_si128(lanes, _mm_set1_epi16(static_cast<short>(c))))};
}

#else

struct CharacterBlock {
    char16_t characters[kBlockCharacters];
};

inline CharacterBlock LoadBlock(const char16_t *at) noexcept {
    CharacterBlock block;
    std::memcpy(block.characters, at, sizeof block.characters);
    return block;
}

inline void StoreBlock(const CharacterBlock &block, char16_t *at) noexcept {
    std::memcpy(at, block.characters, sizeof block.characters);
}

template <char16_t... set>
unsigned MatchAny(const CharacterBlock &block) noexcept {
    unsigned mask = 0;
    for (std::size_t k = 0; k < kBlockCharacters; ++k)
        mask |= static_cast<unsigned>(((block.characters[k] == set) || ...)) << k;
    return mask;
}

inline CharacterBlock ReplaceWhere(CharacterBlock block, unsigned mask, char16_t c) noexcept {
    for (std::size_t k = 0; k < kBlockCharacters; ++k)
        if ((mask >> k) & 1u) block.characters[k] = c;
    return block;
}

#endif

template <char16_t... set>
constexpr bool IsAnyOf(char16_t c) noexcept {
    return ((c == set) || ...);
}

// The position of the first character at or after `from` that is one of
// `set`, or `size` when there is none.
template <char16_t... set>
std::size_t FindAnyOf(const char16_t *text, std::size_t from, std::size_t size) noexcept {
    for (; from + kBlockCharacters <= size; from += kBlockCharacters)
        if (const unsigned mask = MatchAny<set...>(LoadBlock(text + from)))
            return from + static_cast<std::size_t>(std::countr_zero(mask));
    for (; from < size; ++from)
        if (IsAnyOf<set...>(text[from])) return from;
    return size;
}

// The position of the first character at or after `from` that is not one of
// `set`, or `size` when there is none.
template <char16_t... set>
std::size_t SkipAnyOf(const char16_t *text, std::size_t from, std::size_t size) noexcept {
    constexpr unsigned kAll = (1u << kBlockCharacters) - 1;
    for (; from + kBlockCharacters <= size; from += kBlockCharacters)
        if (const unsigned others = ~MatchAny<set...>(LoadBlock(text + from)) & kAll)
            return from + static_cast<std::size_t>(std::countr_zero(others));
    for (; from < size; ++from)
        if (!IsAnyOf<set...>(text[from])) return from;
    return size;
}

}  // namespace brelvane
