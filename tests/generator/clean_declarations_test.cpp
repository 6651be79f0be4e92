/*
 * Checks the clean-up that turns typed declarations into member lines: line breaks become CR LF,
 * semicolons go, tabs become spaces, pairs of spaces shrink, stars move behind a following space
 * and leading spaces are stripped. Fixed cases pin the result for single lines and for whole
 * texts. Random texts then compare CleanDeclarations with CleanDeclarationsPassByPass, which
 * serves as the reference. The order of the passes shows in the result, so the cases guard that
 * order too.
 */
#include "clean_declarations.h"

#include <random>

#include "clean_declarations_pass_by_pass.h"
#include "line_list.h"
#include "test_text.h"

namespace brelvane {
namespace {

using testing::Lines;

struct CleanCase {
    std::u16string_view typed;
    std::u16string_view cleaned;
};

// Each typed line stands on a line of its own, so a CR LF follows it.
void verifyCleanLine(std::u16string_view expected, std::u16string_view typed) {
    SCOPED_TRACE(testing::Utf8(typed));
    std::u16string text(typed);
    text += u"\r\n";
    EXPECT_EQ(Lines({expected}), CleanDeclarations(text));
}

// Whole texts, whatever their line breaks.
template <std::size_t N>
void verifyCleanTexts(const CleanCase (&cases)[N]) {
    for (const CleanCase &c : cases) {
        SCOPED_TRACE(testing::Utf8(c.typed));
        EXPECT_EQ(std::u16string(c.cleaned), CleanDeclarations(c.typed));
    }
}

// Pairs of spaces are replaced once, from the left: five spaces are two pairs and one more, so
// three remain. Tabs turn into spaces only after that, which is why two tabs still give two
// spaces. Semicolons go before it: "int a ; " first becomes "int a" with two spaces, then with
// one. A star followed by a space swaps with it, and leading spaces go last, so "* " ends as "*".
TEST(CleanDeclarations, NormalisesEachTypedLine) {
    const CleanCase cases[] = {
        {u"int Count;", u"int Count"},
        {u"int  Count;", u"int Count"},
        {u"int   Count", u"int  Count"},
        {u"int    Count", u"int  Count"},
        {u"int     Count", u"int   Count"},
        {u"int\tCount", u"int Count"},
        {u"int \tCount", u"int  Count"},
        {u"int\t\tCount", u"int  Count"},
        {u"TStrings* Items;", u"TStrings *Items"},
        {u"TStrings *Items;", u"TStrings *Items"},
        {u"TStrings * Items", u"TStrings  *Items"},
        {u"char** Buf", u"char* *Buf"},
        {u"char ** Buf", u"char * *Buf"},
        {u"char* *Buf", u"char **Buf"},
        {u"int*p", u"int*p"},
        {u"  int Count", u"int Count"},
        {u"\tint Count", u"int Count"},
        {u"int Count  ", u"int Count "},
        {u";", u""},
        {u" *", u"*"},
        {u"* ", u"*"},
        {u"int a ; ", u"int a "},
        {u"int a, b;", u"int a, b"},
        {u"Int  X;", u"Int X"},
        {u"Élément été;", u"Élément été"},
    };
    for (const CleanCase &c : cases) verifyCleanLine(c.cleaned, c.typed);
}

// The clean-up is not idempotent, so running it a second time may change the text. In "char *
// *Buf" the first run swaps the first star with its space and creates a new pair of spaces, which
// only the next run shrinks.
TEST(CleanDeclarations, CleaningAgainChangesRunsOfSpacesAndStarSpacePairs) {
    struct Rerun {
        std::u16string_view first, second, third;
    };
    const Rerun cases[] = {
        {u"int  Count", u"int Count", u"int Count"},
        {u"char * *Buf", u"char  **Buf", u"char **Buf"},
        {u"TStrings  *Items", u"TStrings *Items", u"TStrings *Items"},
    };
    for (const Rerun &c : cases) {
        SCOPED_TRACE(testing::Utf8(c.first));
        const std::u16string second = CleanDeclarations(Lines({c.first}));
        EXPECT_EQ(Lines({c.second}), second);
        EXPECT_EQ(Lines({c.third}), CleanDeclarations(second));
    }
}

// A blank line in the middle stays as an empty line, so later lines keep their numbers. Only a
// last line without a line break disappears when nothing is left of it.
TEST(CleanDeclarations, KeepsEveryLineButATrailingBlankOne) {
    const CleanCase cases[] = {
        {u"", u""},
        {u" ;\t ; ", u""},
        {u"int a\r\n  ", u"int a\r\n"},
        {u"int a\r\n  \r\n", u"int a\r\n\r\n"},
        {u"   \r\nint a\r\nint b", u"\r\nint a\r\nint b"},
        {u";\r\nint a", u"\r\nint a"},
        {u"int a\r\n;", u"int a\r\n"},
        {u"int a", u"int a"},
        {u"\r\n", u"\r\n"},
    };
    verifyCleanTexts(cases);
    EXPECT_EQ(0u, CountLines(CleanDeclarations(u" ;\t ; ")));
    EXPECT_EQ(1u, CountLines(CleanDeclarations(u"int a\r\n  ")));
    // The second line is blank but has a line break of its own, so it still counts.
    EXPECT_EQ(2u, CountLines(CleanDeclarations(u"int a\r\n  \r\n")));
}

// Line breaks are read before semicolons are removed. In the case of a CR, a semicolon and an LF,
// the other order would join the two breaks into one CR LF and lose a line.
TEST(CleanDeclarations, ReadsEveryKindOfLineBreakBeforeThePasses) {
    const CleanCase cases[] = {
        {u"int a\nint b\rint c\r\nint d", u"int a\r\nint b\r\nint c\r\nint d"},
        {u"\r;\n", u"\r\n\r\n"},
        {u"\n\r", u"\r\n\r\n"},
        {u"int a;\r", u"int a\r\n"},
        {u"\r  int a", u"\r\nint a"},
        {u"* \n x", u"*\r\nx"},
    };
    verifyCleanTexts(cases);
}

// Shrinking pairs would only halve such a run, so the strip at the line start has to take whatever
// is left of it. The second run ends the text without a line break and vanishes entirely.
TEST(CleanDeclarations, StripsLongRunsOfLeadingSpaces) {
    std::u16string typed(100000, u' ');
    typed += u"int a\r\n";
    typed += std::u16string(100001, u' ');
    EXPECT_EQ(Lines({u"int a"}), CleanDeclarations(typed));
}

// The one-pass clean-up against its passes run one after the other, on texts
// made of the characters the passes change and a few they do not, at every
// length that puts them on both sides of an eight-character block.
TEST(StripLeadingSpaces, ChangesOnlyTheStartOfEachLine) {
    // The text is changed in place. The space inside "c d" has to survive, because it does not
    // stand at a line start.
    std::u16string text = u"  a\r\nb\r\n   c d\r\n";
    StripLeadingSpaces(text);
    EXPECT_EQ(testing::Lines({u"a", u"b", u"c d"}), text);
}

TEST(CleanDeclarations, OnePassAgreesWithThePassesOneAfterTheOther) {
    // The last character is a surrogate pair and the draw is by code unit, so the texts also
    // contain lone halves of it.
    const std::u16string_view alphabet = u" \t;*\r\nab\u00e9\U0001D400";
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::u16string reference;
    // 71 lengths with 300 texts each make 21300 comparisons, starting with the empty text.
    for (std::size_t length = 0; length <= 70; ++length) {
        for (int trial = 0; trial < 300; ++trial) {
            std::u16string typed;
            for (std::size_t k = 0; k < length; ++k) typed += alphabet[pick(random)];
            CleanDeclarationsPassByPass(typed, reference);
            const std::u16string cleaned = CleanDeclarations(typed);
            // Stops at the first difference, so that one broken rule does not print thousands of
            // failures.
            if (cleaned != reference) {
                ADD_FAILURE() << "typed: " << testing::Printable(typed)
                              << "\none pass: " << testing::Printable(cleaned)
                              << "\npasses:   " << testing::Printable(reference);
                return;
            }
        }
    }
}

// Lone line breaks each add a character: a text of nothing else outgrows
// the room the clean-up first makes.
TEST(CleanDeclarations, MakesRoomForEveryLoneLineBreak) {
    // A thousand lone LF or CR grow from 1000 to 2000 characters. In the repeated LF CR, each CR
    // pairs with the LF of the next repeat, which leaves 1001 breaks, so 2000 characters become
    // 2002.
    for (std::u16string_view lone : {u"\n", u"\r", u"\n\r"}) {
        std::u16string typed;
        for (int k = 0; k < 1000; ++k) typed += lone;
        std::u16string reference;
        CleanDeclarationsPassByPass(typed, reference);
        EXPECT_EQ(reference, CleanDeclarations(typed));
    }
}

}  // namespace
}  // namespace brelvane
