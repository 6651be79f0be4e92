#include "brelvane/line_list.h"

#include <vector>

#include "test_text.h"

namespace brelvane {
namespace {

std::vector<std::u16string> LinesOf(const LineList &list) {
    std::vector<std::u16string> lines;
    for (std::size_t i = 0; i < list.Count(); ++i) lines.emplace_back(list[i]);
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
        EXPECT_EQ(c.lines, LinesOf(LineList(c.text)));
        EXPECT_EQ(c.lines.size(), CountLines(c.text));
    }
}

TEST(LineList, TextIsEveryLineFollowedByCrLf) {
    LineList list;
    EXPECT_EQ(u"", list.Text());
    list.Append(u"class X");
    list.Append({u"    ", u"X", u"();"});
    list.Append(u"");
    EXPECT_EQ(testing::Lines({u"class X", u"    X();", u""}), list.Text());
    EXPECT_EQ(3u, list.Count());
}

TEST(LineList, SetLineChangesOnlyThatLine) {
    LineList list(u"  a\r\nb\r\n   c\r\n");
    list.SetLine(0, u"a");
    list.SetLine(2, u"long line c");
    EXPECT_EQ(testing::Lines({u"a", u"b", u"long line c"}), list.Text());
    EXPECT_EQ(u"long line c", list[2]);
    EXPECT_EQ(u"b", list[1]);
}

TEST(LineList, AppendLinesLeavesTheOtherListAsItWas) {
    LineList head(u"head\r\n");
    const LineList body(u"one\r\ntwo\r\n");
    head.AppendLines(body);
    head.Append(u"tail");
    EXPECT_EQ((std::vector<std::u16string>{u"head", u"one", u"two", u"tail"}), LinesOf(head));
    EXPECT_EQ(testing::Lines({u"one", u"two"}), body.Text());
}

TEST(LineList, AppendCollapsingSpacesKeepsTheIndent) {
    LineList list;
    list.AppendCollapsingSpaces(u"    ", {u"a ", u" b", u"   c"});
    EXPECT_EQ(u"    a b  c", list[0]);
}

}  // namespace
}  // namespace brelvane
