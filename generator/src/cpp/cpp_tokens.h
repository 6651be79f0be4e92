// The tokens of C++ source text, as the declaration reader needs them: words,
// numbers, literals, comments, punctuation and line breaks, each with its
// place in the text. Nothing is preprocessed and no name is looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brelvane {

enum class TokenKind : std::uint8_t {
    // An identifier or a keyword.
    Word,
    // A number, digit separators and suffixes included.
    Number,
    // A string or character literal, raw strings included.
    Literal,
    // A "//" comment up to its line's end, or a "/* */" comment.
    Comment,
    // One character of punctuation, or "::", "->", "..." or "&&".
    Punctuation,
    // A line break: LF, CR LF or a lone CR.
    LineBreak,
    // A "#" that starts a line, and the rest of that line.
    Directive,
};

struct Token {
    TokenKind kind;
    // Where the token starts in the text, in UTF-16 code units, and its length.
    std::size_t offset;
    std::size_t length;

    std::u16string_view TextIn(std::u16string_view text) const noexcept {
        return text.substr(offset, length);
    }
};

// Why the text could not be cut into tokens, and where.
struct TokenError {
    std::size_t offset;
    // In French: "commentaire non fermé".
    std::u16string_view reason;
};

// Cuts `text` into tokens, appended to `tokens` (cleared first). Spaces and
// tabs only separate tokens. Returns the first place that cannot start a
// token (an unclosed comment or literal, a stray backslash), or nothing.
bool CutTokens(std::u16string_view text, std::vector<Token> &tokens, TokenError &error);

// ASCII letters and "_", and the accented Latin letters (U+00C0 to U+024F
// but "×" and "÷"), which every compiler of the C++ the class is written for
// takes in a name; other characters are refused rather than guessed.
constexpr bool IsWordStart(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
constexpr bool IsWordCharacter(char16_t c) noexcept {
    return IsWordStart(c) || (c >= u'0' && c <= u'9');
}

}  // namespace brelvane
