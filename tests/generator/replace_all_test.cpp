/*
 * Checks a replacement made in place in one pass from left to right, where text just written is
 * not searched again and an empty pattern changes nothing.
 */
#include "replace_all.h"

#include "test_text.h"

namespace brelvane {
namespace {

TEST(ReplaceAll, ScansOnceWithoutLookingAgainAtWhatItWrote) {
    struct Case {
        std::u16string_view text, pattern, replacement, expected;
    };
    // In "** x" the match starts at the second star and gives "* *x"; the "* " this forms is left
    // alone.
    const Case cases[] = {
        {u"a   b", u"  ", u" ", u"a  b"},  {u"a    b", u"  ", u" ", u"a  b"},
        {u"** x", u"* ", u" *", u"* *x"},  {u";;a;", u";", u"", u"a"},
        {u"abc", u"", u"x", u"abc"},       {u"", u"a", u"b", u""},
        {u"aXbX", u"X", u"XX", u"aXXbXX"}, {u"AaA", u"a", u"b", u"AbA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Utf8(c.text));
        std::u16string text(c.text);
        ReplaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(c.expected, text);
    }
}

TEST(ReplaceAll, LeavesTheTextBeforeTheStartAlone) {
    std::u16string text = u"    a  b";
    ReplaceAll(text, u"  ", u" ", 4);
    EXPECT_EQ(u"    a b", text);
}

}  // namespace
}  // namespace brelvane
