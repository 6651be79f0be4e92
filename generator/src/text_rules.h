// The rules of UTF-16 surrogates, of line breaks and of UTF-8 sequences that
// the library's own files share.
#pragma once

#include <cstddef>
#include <string_view>

namespace brelvane {

constexpr bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsSurrogatePair(char16_t high, char16_t low) noexcept {
    return IsHighSurrogate(high) && IsLowSurrogate(low);
}
constexpr char32_t CodePointOfPair(char16_t high, char16_t low) noexcept {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}
// The halves of the pair of a code point past U+FFFF.
constexpr char16_t HighSurrogateOf(char32_t codePoint) noexcept {
    return static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
}
constexpr char16_t LowSurrogateOf(char32_t codePoint) noexcept {
    return static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
}

// The generator's line break, in every text it reads after the clean-up and
// in every text it writes.
inline constexpr std::u16string_view kLineBreak = u"\r\n";

// The length of the line break that starts at `at`: 2 for a CR LF, 1 for a
// lone CR or LF, 0 for any other character. The clean-up reads every break
// of the declarations by this rule before it writes each one as CR LF.
constexpr std::size_t LineBreakLengthAt(std::u16string_view text, std::size_t at) noexcept {
    if (text[at] == u'\n') return 1;
    if (text[at] != u'\r') return 0;
    return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

// Whether a piece of text that ends with `last` must wait for what follows:
// a CR may be the first half of a CR LF, a high surrogate that of a pair.
constexpr bool MayStartAPair(char16_t last) noexcept {
    return last == u'\r' || IsHighSurrogate(last);
}

// A well-formed UTF-8 sequence: its length, and the bounds of its second
// byte, which exclude the overlong forms, the encoded surrogates and what
// lies past U+10FFFF; every later byte is a continuation byte.
struct Utf8Lead {
    std::size_t length;  // 0 for a byte that starts no sequence
    unsigned char secondLow;
    unsigned char secondHigh;
};

constexpr Utf8Lead ReadUtf8Lead(unsigned char lead) noexcept {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

constexpr bool IsContinuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence at `bytes`, of which `available`
// bytes are there; 0 when the bytes there are not one.
constexpr std::size_t WellFormedSequenceLength(const unsigned char *bytes,
                                               std::size_t available) noexcept {
    const Utf8Lead lead = ReadUtf8Lead(bytes[0]);
    if (lead.length == 0 || available < lead.length) return 0;
    if (lead.length == 1) return 1;
    if (bytes[1] < lead.secondLow || bytes[1] > lead.secondHigh) return 0;
    for (std::size_t next = 2; next < lead.length; ++next)
        if (!IsContinuation(bytes[next])) return 0;
    return lead.length;
}

}  // namespace brelvane
