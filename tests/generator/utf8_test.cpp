#include "brelvane/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "test_text.h"

namespace brelvane {
namespace {

TEST(DecodeUtf8, RoundTripsEveryKindOfCharacter) {
    using namespace std::string_literals;
    const std::u16string text = u"int Été; \U0001F600 \u4E2D \u0000 end"s;
    const Utf8DecodeResult decoded = DecodeUtf8(EncodeUtf8(text));
    EXPECT_FALSE(decoded.invalidByteOffset);
    EXPECT_EQ(text, decoded.text);
}

TEST(DecodeUtf8, NamesTheOffsetOfTheFirstBadSequence) {
    struct Case {
        std::string_view bytes;
        std::size_t offset;
    };
    const Case cases[] = {
        {"\x80 start", 0},       {"ab\xC3", 2},                // truncated at the end
        {"ab\xC3x", 2},                                        // missing continuation
        {"a\xC0\xAF", 1},                                      // overlong
        {"a\xE0\x80\xAF", 1},                                  // overlong, three bytes
        {"ok\xED\xA0\x80", 2},                                 // encoded surrogate
        {"\xF4\x90\x80\x80", 0},                               // above U+10FFFF
        {"abc\xFF", 3},          {"\xE2\x82\xAC\xE2\x82", 3},  // a good euro sign, then a cut one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        const Utf8DecodeResult decoded = DecodeUtf8(c.bytes);
        ASSERT_TRUE(decoded.invalidByteOffset);
        EXPECT_EQ(c.offset, *decoded.invalidByteOffset);
        EXPECT_EQ(c.offset, FindInvalidUtf8(c.bytes));
    }
}

// The conversions take runs of ASCII a block of 8 or 16 code units at a time:
// the tables below put a character at every place inside and across two
// blocks and in the shorter tail, in ASCII texts of every length up to 40.
constexpr std::size_t kLongestFiller = 40;

// ASCII that holds both ends of its range, 0x00 and 0x7F.
char FillerByte(std::size_t at) {
    static constexpr char kFiller[] = {'x', '\x7F', 'a', '\0', ' ', '~', 'Z'};
    return kFiller[at % sizeof kFiller];
}

// `length` bytes of filler with `inserted` at `at`.
std::string FilledBytes(std::size_t length, std::size_t at, std::string_view inserted) {
    std::string bytes;
    for (std::size_t k = 0; k < at; ++k) bytes += FillerByte(k);
    bytes += inserted;
    for (std::size_t k = at; k < length; ++k) bytes += FillerByte(k);
    return bytes;
}

// The same filler as UTF-16.
std::u16string FilledText(std::size_t length, std::size_t at, std::u16string_view inserted) {
    std::u16string text;
    for (std::size_t k = 0; k < at; ++k) text += static_cast<char16_t>(FillerByte(k));
    text += inserted;
    for (std::size_t k = at; k < length; ++k) text += static_cast<char16_t>(FillerByte(k));
    return text;
}

TEST(DecodeUtf8, DecodesASequenceAtEveryPlaceOfABlock) {
    struct Case {
        std::string_view bytes;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"", u""},                              // ASCII alone
        {"\xC2\x80", u"\u0080"},                // the first byte past ASCII leads
        {"\xDF\xBF", u"\u07FF"},                // the last of two bytes
        {"\xE0\xA0\x80", u"\u0800"},            // the first of three
        {"\xEF\xBF\xBF", u"\uFFFF"},            // the last of three
        {"\xF0\x9F\x98\x80", u"\U0001F600"},    // a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},    // the last code point
        {"\xC3\xA9\xC3\xA9", u"\u00E9\u00E9"},  // two in a row
    };
    for (const Case &c : cases) {
        for (std::size_t length = 0; length <= kLongestFiller; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                const std::string bytes = FilledBytes(length, at, c.bytes);
                const Utf8DecodeResult decoded = DecodeUtf8(bytes);
                EXPECT_FALSE(decoded.invalidByteOffset) << length << " bytes, at " << at;
                EXPECT_FALSE(FindInvalidUtf8(bytes)) << length << " bytes, at " << at;
                EXPECT_EQ(FilledText(length, at, c.text), decoded.text)
                    << length << " bytes, at " << at;
            }
        }
    }
}

TEST(DecodeUtf8, NamesTheOffsetOfABadSequenceAtEveryPlaceOfABlock) {
    const std::string_view badSequences[] = {
        "\x80",              // a continuation byte that nothing leads
        "\xBF",              // the last continuation byte
        "\xFF",              // never in UTF-8
        "\xC0\xAF",          // overlong
        "\xC1\xBF",          // overlong, the largest
        "\xE0\x9F\xBF",      // overlong, three bytes
        "\xED\xA0\x80",      // an encoded high surrogate
        "\xED\xBF\xBF",      // an encoded low surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // a lead byte past U+10FFFF
        "\xC3",              // cut by the filler that follows, or by the end
        "\xE2\x82",          // the same, three bytes
        "\xF0\x9F\x98",      // the same, four bytes
    };
    for (std::string_view bad : badSequences) {
        for (std::size_t length = 0; length <= kLongestFiller; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                // A good sequence before the bad one, where there is room for
                // one, so that the offset counts bytes, not code units.
                const std::string before =
                    at >= 2 ? FilledBytes(at - 2, 0, "\xC3\xA9") : FilledBytes(at, at, "");
                const std::string bytes =
                    before + std::string(bad) + FilledBytes(length, length, "").substr(at);
                const Utf8DecodeResult decoded = DecodeUtf8(bytes);
                ASSERT_TRUE(decoded.invalidByteOffset) << length << " bytes, at " << at;
                EXPECT_EQ(at, *decoded.invalidByteOffset) << length << " bytes, at " << at;
                EXPECT_EQ(at, FindInvalidUtf8(bytes)) << length << " bytes, at " << at;
            }
        }
    }
}

TEST(EncodeUtf8, IntoABufferWritesTheSameBytes) {
    using namespace std::string_literals;
    const std::u16string texts[] = {u""s, u"plain ASCII, longer than a block of eight"s,
                                    u"int Été; \U0001F600 \u4E2D \u0000 end"s,
                                    u"abcdefg\U0001F600abcdefgh\u00E9"s};
    for (const std::u16string &text : texts) {
        SCOPED_TRACE(EncodeUtf8(text));
        std::string bytes(3 * text.size(), '\0');
        bytes.resize(EncodeUtf8(text, bytes.data()));
        EXPECT_EQ(EncodeUtf8(text), bytes);
        EXPECT_EQ(text, DecodeUtf8(bytes).text);
    }
}

TEST(EncodeUtf8, WritesALoneSurrogateAsReplacementCharacter) {
    const std::u16string lone = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    EXPECT_EQ(
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD",
        EncodeUtf8(lone));
}

TEST(EncodeUtf8, EncodesACodePointAtEveryPlaceOfABlock) {
    static constexpr char16_t kHighSurrogate[] = {0xD800};
    static constexpr char16_t kLowSurrogate[] = {0xDFFF};
    static constexpr char16_t kHighBeforeAPair[] = {0xDBFF, 0xD83D, 0xDE00};
    static constexpr char16_t kReversedPair[] = {0xDC00, 0xD800};
    struct Case {
        std::u16string_view text;
        std::string_view bytes;
        // What the bytes decode to, when that is not `text`.
        std::u16string_view decoded;
    };
    const Case cases[] = {
        {u"", "", {}},                              // ASCII alone
        {u"\u0080", "\xC2\x80", {}},                // the first unit past ASCII
        {u"\u00FF", "\xC3\xBF", {}},                // still fits in one byte
        {u"\u0100", "\xC4\x80", {}},                // packs to 0xFF when saturated
        {u"\u4E2D", "\xE4\xB8\xAD", {}},            // three bytes
        {u"\u8000", "\xE8\x80\x80", {}},            // negative as a signed unit
        {u"\uFFFF", "\xEF\xBF\xBF", {}},            // the last unit
        {u"\U0001F600", "\xF0\x9F\x98\x80", {}},    // a pair, which may straddle blocks
        {u"\u00E9\u00E9", "\xC3\xA9\xC3\xA9", {}},  // two in a row
        {std::u16string_view(kHighSurrogate, 1), "\xEF\xBF\xBD", u"\uFFFD"},
        {std::u16string_view(kLowSurrogate, 1), "\xEF\xBF\xBD", u"\uFFFD"},
        {std::u16string_view(kHighBeforeAPair, 3), "\xEF\xBF\xBD\xF0\x9F\x98\x80",
         u"\uFFFD\U0001F600"},
        {std::u16string_view(kReversedPair, 2), "\xEF\xBF\xBD\xEF\xBF\xBD", u"\uFFFD\uFFFD"},
    };
    for (const Case &c : cases) {
        for (std::size_t length = 0; length <= kLongestFiller; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                const std::u16string text = FilledText(length, at, c.text);
                const std::string expected = FilledBytes(length, at, c.bytes);
                EXPECT_EQ(expected, EncodeUtf8(text)) << length << " units, at " << at;
                // Into a buffer, nothing past the bytes written changes.
                std::string buffer(3 * text.size() + 1, '\xAA');
                const std::size_t written = EncodeUtf8(text, buffer.data());
                EXPECT_EQ(expected, buffer.substr(0, written)) << length << " units, at " << at;
                EXPECT_EQ(std::string(buffer.size() - written, '\xAA'), buffer.substr(written))
                    << length << " units, at " << at;
                const std::u16string decoded =
                    FilledText(length, at, c.decoded.empty() ? c.text : c.decoded);
                EXPECT_EQ(decoded, DecodeUtf8(expected).text) << length << " units, at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace brelvane
