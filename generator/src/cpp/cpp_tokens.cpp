/*
 * Cuts C++ text into tokens in one forward pass. CutTokens looks at the character at the current
 * position and the one after it, picks the kind of token, finds its end and moves there, so tokens
 * come out in text order and do not overlap. The helpers above it find the ends of literals, whose
 * content must not be read as code. A literal or block comment that does not close, or a character
 * that can start no token, stops the pass with its offset and a French reason.
 */
#include "cpp/cpp_tokens.h"

#include <string>

namespace brelvane {
namespace {

constexpr bool IsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// The length of a literal's prefix before its quote ("u8", "L", "R", "u8R", ...),
// or 0 when the word at `at` is not one.
std::size_t LiteralPrefixLength(std::u16string_view text, std::size_t at, bool &raw) {
    const char16_t first = text[at];
    if (first != u'u' && first != u'U' && first != u'L' && first != u'R') return 0;
    // The quote must follow the prefix at once, so at most one entry can match and their order
    // does not matter: in u8R"(x)", "u8" fails because an R follows it.
    static constexpr std::u16string_view kPrefixes[] = {u"u8R", u"uR", u"UR", u"LR", u"R",
                                                        u"u8",  u"u",  u"U",  u"L"};
    for (const std::u16string_view prefix : kPrefixes) {
        const std::size_t end = at + prefix.size();
        if (text.substr(at, prefix.size()) != prefix || end >= text.size()) continue;
        // A raw prefix takes only a double quote. R'x' therefore gives 0 here, and is cut as the
        // word R and then the literal 'x'.
        if (text[end] != u'"' && (text[end] != u'\'' || prefix.back() == u'R')) continue;
        raw = prefix.back() == u'R';
        return prefix.size();
    }
    return 0;
}

// The end of a quoted literal that opens at `at`, or npos when the line ends first.
std::size_t EndOfQuoted(std::u16string_view text, std::size_t at) {
    const char16_t quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
            if (i < text.size() && (text[i] == u'\n' || text[i] == u'\r')) break;
            continue;
        }
        if (text[i] == quote) return i + 1;
        if (text[i] == u'\n' || text[i] == u'\r') break;
    }
    return std::u16string_view::npos;
}

// The end of a raw string R"delim( ... )delim" whose quote is at `at`.
std::size_t EndOfRaw(std::u16string_view text, std::size_t at) {
    const std::size_t open = text.find(u'(', at + 1);
    // The standard allows a delimiter of at most 16 characters. In R"x(a)b)x" the quote is at 1
    // and the parenthesis at 3, so the delimiter has 3 - 1 - 1 = 1 character; the closing is )x"
    // and the ) before b does not end the string.
    if (open == std::u16string_view::npos || open - at - 1 > 16) return std::u16string_view::npos;
    std::u16string closing = u")";
    closing.append(text.substr(at + 1, open - at - 1));
    closing += u'"';
    const std::size_t close = text.find(closing, open + 1);
    return close == std::u16string_view::npos ? close : close + closing.size();
}

}  // namespace

// On failure `tokens` keeps what was cut before the error; on success `error` is left as it was.
bool CutTokens(std::u16string_view text, std::vector<Token> &tokens, TokenError &error) {
    tokens.clear();
    constexpr std::size_t npos = std::u16string_view::npos;
    bool lineStart = true;
    std::size_t i = 0;
    // Takes the token's start from `i` and then moves `i` to its end, so a branch must leave `i`
    // on the first character until it calls this. Spaces add no token, which is why an indented
    // "#" still counts as starting its line.
    const auto add = [&](TokenKind kind, std::size_t end) {
        tokens.push_back({kind, i, end - i});
        lineStart = kind == TokenKind::LineBreak;
        i = end;
    };
    const auto fail = [&](std::size_t at, std::u16string_view reason) {
        error = {at, reason};
        return false;
    };
    while (i < text.size()) {
        const char16_t c = text[i];
        // A NUL stands in past the end, so the two-character tests below fail there without a
        // bounds check of their own.
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        if (c == u' ' || c == u'\t' || c == u'\f' || c == u'\v') {
            ++i;
        } else if (c == u'\n') {
            add(TokenKind::LineBreak, i + 1);
        } else if (c == u'\r') {
            add(TokenKind::LineBreak, next == u'\n' ? i + 2 : i + 1);
        } else if (c == u'/' && next == u'/') {
            std::size_t end = i + 2;
            while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
            add(TokenKind::Comment, end);
        } else if (c == u'/' && next == u'*') {
            const std::size_t close = text.find(u"*/", i + 2);
            if (close == npos) return fail(i, u"commentaire « /* » non fermé");
            add(TokenKind::Comment, close + 2);
        } else if (c == u'#' && lineStart) {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
            add(TokenKind::Directive, end);
        } else if (IsWordStart(c)) {
            bool raw = false;
            // Prefixes are tried before words, or u8"a" would be cut into the word u8 and a
            // separate literal.
            const std::size_t prefix = LiteralPrefixLength(text, i, raw);
            if (prefix > 0) {
                const std::size_t quote = i + prefix;
                const std::size_t end = raw ? EndOfRaw(text, quote) : EndOfQuoted(text, quote);
                if (end == npos) return fail(i, u"chaîne ou caractère non fermé");
                add(TokenKind::Literal, end);
                continue;
            }
            std::size_t end = i + 1;
            while (end < text.size() && IsWordCharacter(text[end])) ++end;
            add(TokenKind::Word, end);
        } else if (IsDigit(c) || (c == u'.' && IsDigit(next))) {
            // Digits, letters of bases and suffixes, "." and exponents' signs,
            // and the digit separator between two of them.
            std::size_t end = i + 1;
            while (end < text.size()) {
                const char16_t d = text[end];
                // In "1e-5" the "-" follows an e and stays in the number, while "1-5" gives three
                // tokens. `end` is at least i + 1, so reading text[end - 1] is within the text.
                const bool sign =
                    (d == u'+' || d == u'-') && (text[end - 1] == u'e' || text[end - 1] == u'E' ||
                                                 text[end - 1] == u'p' || text[end - 1] == u'P');
                const bool separator =
                    d == u'\'' && end + 1 < text.size() && IsWordCharacter(text[end + 1]);
                if (!IsWordCharacter(d) && d != u'.' && !sign && !separator) break;
                ++end;
            }
            add(TokenKind::Number, end);
        } else if (c == u'"' || c == u'\'') {
            const std::size_t end = EndOfQuoted(text, i);
            if (end == npos) return fail(i, u"chaîne ou caractère non fermé");
            add(TokenKind::Literal, end);
        } else if ((c == u':' && next == u':') || (c == u'-' && next == u'>') ||
                   (c == u'&' && next == u'&')) {
            // ">>" is not among the pairs kept whole, so the end of "A<B<int>>" comes out as two
            // ">" tokens, one for each list it closes.
            add(TokenKind::Punctuation, i + 2);
        } else if (c == u'.' && next == u'.' && i + 2 < text.size() && text[i + 2] == u'.') {
            add(TokenKind::Punctuation, i + 3);
        } else if (c < 0x80 && c > u' ' && c != u'\\' && c != u'`' && c != u'@' && c != u'$' &&
                   c != 0x7F) {
            // Letters, digits and quotes were taken by the branches above, so what reaches this
            // test is ASCII punctuation, including a "#" that does not start its line.
            add(TokenKind::Punctuation, i + 1);
        } else {
            return fail(i,
                        u"caractère non admis dans une déclaration hors des commentaires et "
                        u"des chaînes");
        }
    }
    return true;
}

}  // namespace brelvane
