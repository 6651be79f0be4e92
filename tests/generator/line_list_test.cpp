/*
 * Checks the cutting of a UTF-16 text into lines at CR LF, and the building of such a text from
 * appended pieces, either into a block or through a sink. The same lines are also counted and
 * measured, so that those figures stay equal to what is really cut or written.
 */
#include "line_list.h"

#include <vector>

#include "test_text.h"

namespace brelvane {
namespace {

// Each view is copied into a string of its own, so the result does not depend on how long the
// views given to the callback stay valid.
std::vector<std::u16string> LinesOf(std::u16string_view text) {
    std::vector<std::u16string> lines;
    ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(LineList, CutsItsTextAtEveryCrLfWithNoLineAfterAFinalBreak) {
    struct Case {
        std::u16string_view text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"", {}},
        {u"int a", {u"int a"}},
        {u"int a\r\n", {u"int a"}},
        {u"int a\r\n\r\n", {u"int a", u""}},
        {u"\r\n", {u""}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\rb\nc", {u"a\rb\nc"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Utf8(c.text));
        EXPECT_EQ(c.lines, LinesOf(c.text));
        // The count has to follow the same rule as the cutting: 0 for the empty text, 2 for "int
        // a\r\n\r\n".
        EXPECT_EQ(c.lines.size(), CountLines(c.text));
    }
}

TEST(LineList, TextIsEveryLineFollowedByCrLf) {
    char16_t block[64];
    LineList list(block, block + 64);
    EXPECT_EQ(u"", list.Text());
    list.Append(u"class X");
    list.Append(u"    ", u"X", u"();");
    list.Append(u"");
    // The three lines take 9, 10 and 2 characters with their CR LF, 21 in all, so the block of 64
    // holds them without a sink.
    EXPECT_EQ(testing::Lines({u"class X", u"    X();", u""}), list.Text());
    LineMeasure measure;
    measure.Append(u"class X");
    measure.Append(u"    ", u"X", u"();");
    measure.Append(u"");
    EXPECT_EQ(list.Text().size(), measure.Characters());
}

// A block far smaller than the lines: the sink gets every line in order, and
// no chunk ends between CR and LF or inside a surrogate pair.
TEST(LineList, SinkReceivesTheLinesInOrderThroughAFullBlock) {
    // Two units is the least that holds a CR LF or a surrogate pair whole. The text sent takes 56
    // units, so the block of 64 has room for all of it.
    for (std::size_t blockSize : {2u, 3u, 7u, 64u}) {
        SCOPED_TRACE(blockSize);
        std::u16string received;
        std::vector<std::u16string> chunks;
        const OutputSink sink = [&](std::u16string_view chunk) {
            received += chunk;
            chunks.emplace_back(chunk);
        };
        std::vector<char16_t> block(blockSize);
        LineList list(block.data(), block.data() + blockSize, &sink);
        list.Append(u"head");
        list.Append(u"a\U0001D400b", u"\U0001D400", u"long line, longer than the block");
        list.Append(u"");
        list.Append(u"tail\U0001D400");
        list.Flush();
        EXPECT_EQ(
            testing::Lines({u"head", u"a\U0001D400b\U0001D400long line, longer than the block", u"",
                            u"tail\U0001D400"}),
            received);
        for (const std::u16string &chunk : chunks) {
            ASSERT_FALSE(chunk.empty());
            EXPECT_NE(u'\r', chunk.back());
            EXPECT_FALSE(chunk.back() >= 0xD800 && chunk.back() <= 0xDBFF);
        }
    }
}

}  // namespace
}  // namespace brelvane
