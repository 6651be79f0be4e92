/*
 * Checks the streaming conversions between UTF-8 bytes and UTF-16 text by giving them one input
 * cut at many places and expecting one result. Tables pair an input with its output, and two
 * helpers drive a fresh reader or writer through a set of cuts, finish it and return what came
 * out. Finishing belongs to those runs because a cut sequence, half a pair or a lone CR can still
 * be pending when the input ends. Further tests look at a reader after a failure, output in
 * several blocks, a throwing sink and line breaks copied into a caller's buffer.
 */
#include "brelvane/text_edges.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "test_text.h"

namespace brelvane {
namespace {

struct ReadResult {
    std::u16string text;
    std::optional<std::size_t> invalidByteOffset;
};

// Reads `bytes` cut into blocks at `cuts`.
ReadResult ReadInBlocks(std::string_view bytes, const std::vector<std::size_t> &cuts) {
    Utf8Reader reader;
    ReadResult result;
    std::size_t from = 0;
    bool good = true;
    // The cuts must ascend and stay within `bytes`, since `cut - from` is unsigned and substr
    // throws once `from` is past the end. Equal cuts give an empty block: {2, 2} on five bytes
    // reads 2, 0 and 3.
    for (std::size_t cut : cuts) {
        good = good && reader.Read(bytes.substr(from, cut - from), result.text);
        from = cut;
    }
    good = good && reader.Read(bytes.substr(from), result.text);
    // Finish stands left of `&&` so that it runs after a failed read too. It is what can tell that
    // the input ended inside a sequence, as in "ab\xE2\x82" with offset 2.
    good = reader.Finish() && good;
    EXPECT_EQ(good, !reader.InvalidByteOffset());
    result.invalidByteOffset = reader.InvalidByteOffset();
    return result;
}

struct ReadCase {
    std::string_view bytes;
    std::u16string_view text;  // what comes before the invalid byte, or all of it
    std::optional<std::size_t> invalidByteOffset;
};

const ReadCase kReadCases[] = {
    {"int Count;\r\n", u"int Count;\r\n", std::nullopt},
    {"\xEF\xBB\xBFint \xC3\xA9t\xC3\xA9", u"int \u00E9t\u00E9", std::nullopt},  // a mark, dropped
    {"a\xEF\xBB\xBF", u"a\uFEFF", std::nullopt},            // past the start it is a character
    {"\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF", std::nullopt},  // the second mark stays
    {"\xEF\xBB", u"", 0},                                   // a mark cut short
    {"\xEF\xBBx", u"", 0},
    {"\xF0\x9F\x98\x80\xE2\x82\xAC", u"\U0001F600\u20AC", std::nullopt},
    {"ab\xE2\x82", u"ab", 2},  // the input ends inside a sequence
    {"\xEF\xBB\xBF"
     "ab\xFF",
     u"ab", 5},                               // the offset counts the mark
    {"\xC3\xA9\xED\xA0\x80z", u"\u00E9", 2},  // an encoded surrogate
    {"", u"", std::nullopt},
};

TEST(Utf8Reader, ReadsTheSameTextWhereverTheBlocksAreCut) {
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(std::string(c.bytes));
        for (std::size_t first = 0; first <= c.bytes.size(); ++first) {
            for (std::size_t second = first; second <= c.bytes.size(); ++second) {
                SCOPED_TRACE(std::to_string(first) + ", " + std::to_string(second));
                const ReadResult result = ReadInBlocks(c.bytes, {first, second});
                EXPECT_EQ(c.invalidByteOffset, result.invalidByteOffset);
                EXPECT_EQ(c.text, result.text);
            }
        }
        // Two cuts make three blocks at most, too few to split a four-byte sequence into single
        // bytes, so this run gives each byte a block of its own.
        std::vector<std::size_t> everyByte;
        for (std::size_t at = 1; at < c.bytes.size(); ++at) everyByte.push_back(at);
        const ReadResult result = ReadInBlocks(c.bytes, everyByte);
        EXPECT_EQ(c.invalidByteOffset, result.invalidByteOffset);
        EXPECT_EQ(c.text, result.text);
    }
}

TEST(Utf8Reader, StopsAtTheFirstInvalidByte) {
    Utf8Reader reader;
    std::u16string text;
    EXPECT_FALSE(reader.Read("ab\x80", text));
    EXPECT_FALSE(reader.Read("cd", text));
    EXPECT_FALSE(reader.Finish());
    EXPECT_EQ(2U, reader.InvalidByteOffset());
    EXPECT_EQ(u"ab", text);
}

// Writes `chunks` through a writer with `lineBreak`.
std::string WriteChunks(const std::vector<std::u16string_view> &chunks,
                        std::string_view lineBreak) {
    std::string bytes;
    Utf8Writer writer(lineBreak, [&bytes](std::string_view block) { bytes += block; });
    for (std::u16string_view chunk : chunks) writer.Write(chunk);
    writer.Finish();
    return bytes;
}

struct WriteCase {
    std::u16string_view text;
    std::string_view lineBreak;
    std::string_view bytes;
};

const WriteCase kWriteCases[] = {
    {u"a\r\nb\r\n", "\r\n", "a\r\nb\r\n"},
    {u"a\r\nb\r\n", "\n", "a\nb\n"},
    {u"a\r\nb\r\n", "\r", "a\rb\r"},
    {u"\r\r\n\n\r", "\n", "\r\n\n\r"},  // only a CR LF is a break
    {u"\u00E9\U0001F600\r\n", "\n", "\xC3\xA9\xF0\x9F\x98\x80\n"},
    {u"x\xD800y\xDC00", "\n", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},  // lone surrogates
    {u"end\xD83D", "\r\n", "end\xEF\xBF\xBD"},
    {u"", "\n", ""},
};

TEST(Utf8Writer, WritesTheSameBytesWhereverTheChunksAreCut) {
    for (const WriteCase &c : kWriteCases) {
        SCOPED_TRACE(testing::Printable(c.text) + " with " + std::to_string(c.lineBreak.size()));
        EXPECT_EQ(c.bytes, WriteChunks({c.text}, c.lineBreak));
        // The cuts fall between CR and LF and inside pairs too: "a\r\nb\r\n" cut at 2 leaves a CR
        // that the writer cannot judge until the next chunk comes.
        for (std::size_t first = 0; first <= c.text.size(); ++first) {
            for (std::size_t second = first; second <= c.text.size(); ++second) {
                EXPECT_EQ(c.bytes,
                          WriteChunks({c.text.substr(0, first),
                                       c.text.substr(first, second - first), c.text.substr(second)},
                                      c.lineBreak))
                    << first << ", " << second;
            }
        }
    }
}

TEST(Utf8Writer, HandsALargeTextOverInBlocks) {
    std::u16string text;
    std::string lf;
    // A line is 20 units, so 8191-unit chunks cut it at a place that moves on by 11 each time: the
    // ninth cut parts a CR from its LF, the sixteenth a pair.
    for (int i = 0; i < 40000; ++i) {
        text += u"TStrings *Items\U0001D400;\r\n";
        lf += "TStrings *Items\xF0\x9D\x90\x80;\n";
    }
    std::size_t blocks = 0;
    std::string bytes;
    Utf8Writer writer("\n", [&](std::string_view block) {
        ++blocks;
        bytes += block;
    });
    // Chunks of an odd size cut pairs and breaks again and again.
    for (std::size_t at = 0; at < text.size(); at += 8191)
        writer.Write(std::u16string_view(text).substr(at, 8191));
    writer.Finish();
    EXPECT_EQ(lf, bytes);
    EXPECT_GT(blocks, 1U);
}

TEST(Utf8Writer, AnErrorOfTheSinkPropagates) {
    Utf8Writer writer("\n", [](std::string_view) { throw std::runtime_error("disk full"); });
    // Write stands outside EXPECT_THROW, so these eleven units must stay buffered until Finish
    // calls the sink.
    writer.Write(u"int Count\r\n");
    EXPECT_THROW(writer.Finish(), std::runtime_error);
}

TEST(CopyWithLineBreak, WritesEachCrLfAsTheLineBreak) {
    struct Case {
        std::u16string_view text, lineBreak, copied;
    };
    const Case cases[] = {
        {u"a\r\nb\r\n", u"\n", u"a\nb\n"},
        {u"a\r\nb", u"\r\n", u"a\r\nb"},
        {u"\r\r\n\n", u"\n", u"\r\n\n"},
        {u"\U0001D400\r\n", u"\r", u"\U0001D400\r"},
        {u"", u"\n", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Printable(c.text));
        // A buffer as long as the text is enough, as a CR LF gives way to at most two units; the
        // returned length then trims it.
        std::u16string out(c.text.size(), u'?');
        out.resize(CopyWithLineBreak(c.text, c.lineBreak, out.data()));
        EXPECT_EQ(c.copied, out);
    }
    char16_t out[4];
    // A break longer than CR LF could outgrow such a buffer, so it is refused: here 'a' and four
    // units would make five.
    EXPECT_THROW(CopyWithLineBreak(u"a\r\n", u"\r\n\r\n", out), std::invalid_argument);
}

}  // namespace
}  // namespace brelvane
