#include "brelvane/utf8.h"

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

}  // namespace
}  // namespace brelvane
