/*
 * Drives GenerateClassText with a class name, member declarations and a style, and checks the
 * class text it returns, leaves in a GenerationRun or hands to a sink in chunks. Whole expected
 * texts pin the skeleton and two complete runs, and later tests build on their line counts. The
 * GenerationRun is the state carried between calls: a run replaces its output, cleaned
 * declarations and failed line, so a test reads them before the next call. With the builder and
 * standard styles the tests expect line-by-line cleaning and ERangeError for a member without a
 * name; with the Qt style, declarations read as C++ and EDeclarationError with a line and column.
 */
#include "brelvane/generate_class_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "brelvane/exception.h"
#include "class_skeleton.h"
#include "line_list.h"
#include "test_text.h"

namespace brelvane {
namespace {

using testing::Lines;

const std::u16string kSeparator(kSeparatorLine);

std::u16string Output(std::u16string_view className, std::u16string_view declarations,
                      const GenerationStyle &style) {
    return GenerateClassText(className, declarations, style).output;
}

// The output of a streamed run on a fresh run object, and the chunks it came in.
struct Streamed {
    std::u16string output;
    std::vector<std::u16string> chunks;
};

Streamed Stream(std::u16string_view className, std::u16string_view declarations,
                const GenerationStyle &style, GenerationRun &run) {
    // The run object belongs to the caller, who can still read its output and failed line when
    // GenerateClassText throws; this local is lost in that case, with the chunks gathered so far.
    Streamed streamed;
    GenerateClassText(className, declarations, style, run, [&streamed](std::u16string_view chunk) {
        streamed.output += chunk;
        // Stores an owning copy, so the chunk boundaries can be checked after the run without
        // relying on how long the view handed to the sink stays valid.
        streamed.chunks.emplace_back(chunk);
    });
    return streamed;
}

std::u16string Number(int i) {
    // The digits and a minus sign are ASCII, so copying each char into a char16_t keeps its value
    // and needs no conversion.
    const std::string digits = std::to_string(i);
    return std::u16string(digits.begin(), digits.end());
}

// Line i of a text, counted from 0.
std::u16string_view LineOf(std::u16string_view text, std::size_t i) {
    // Collects all the lines before picking one, so a call costs the length of the whole text. An
    // index past the end throws std::out_of_range, and the returned view is valid only as long as
    // the text behind it.
    std::vector<std::u16string_view> lines;
    ForEachLine(text, [&lines](std::u16string_view line) { lines.push_back(line); });
    return lines.at(i);
}

TEST(GenerateClassText, WithoutMembersWritesTheSkeleton) {
    // 20 lines for the builder style. The standard text below lacks the __published: line and so
    // has 19, the base number in the line counts of later tests.
    const std::u16string builder = Lines({kSeparator,
                                          u"class TSample",
                                          u"{",
                                          u"private:",
                                          u"protected:",
                                          u"    TSample();",
                                          u"    ~TSample();",
                                          u"__published:",
                                          u"};",
                                          u"",
                                          kSeparator,
                                          u"TSample::TSample()",
                                          u"{",
                                          u"",
                                          u"}",
                                          kSeparator,
                                          u"TSample::~TSample()",
                                          u"{",
                                          u"",
                                          u"}"});
    const std::u16string standard =
        Lines({kSeparator, u"class TSample", u"{", u"private:", u"protected:", u"    TSample();",
               u"    ~TSample();", u"};", u"", kSeparator, u"TSample::TSample()", u"{", u"", u"}",
               kSeparator, u"TSample::~TSample()", u"{", u"", u"}"});
    // Four ways to have no member: no text, a line of nothing but blanks and a semicolon, empty
    // lines, and words with neither a space nor a star to separate a type from a name.
    for (std::u16string_view declarations : {u"", u" ;\t", u"\r\n\r\n", u"Count\r\nFlag"}) {
        SCOPED_TRACE(testing::Utf8(declarations));
        EXPECT_EQ(builder, Output(u"TSample", declarations, kCppBuilderStyle));
        EXPECT_EQ(standard, Output(u"TSample", declarations, kStandardStyle));
    }
}

TEST(GenerateClassText, UsesTheClassNameExactlyAsTyped) {
    // An empty name is no error: the fixed text around it stays, which leaves "class " with its
    // trailing space and "::()" for the constructor.
    EXPECT_EQ(Lines({kSeparator, u"class ", u"{", u"private:", u"protected:", u"    ();",
                     u"    ~();", u"};", u"", kSeparator, u"::()", u"{", u"", u"}", kSeparator,
                     u"::~()", u"{", u"", u"}"}),
              Output(u"", u"", kStandardStyle));
    // Blanks around the name are not trimmed. "class " followed by " T " gives two spaces before
    // the T, and the four spaces of indent become five.
    const std::u16string spaced = Output(u" T ", u"", kStandardStyle);
    EXPECT_NE(std::u16string::npos, spaced.find(u"\r\nclass  T \r\n"));
    EXPECT_NE(std::u16string::npos, spaced.find(u"\r\n     T ();\r\n"));
    EXPECT_NE(std::u16string::npos, spaced.find(u"\r\n T :: T ()\r\n"));
}

const std::u16string kTwoMembers = u"int Count;\r\nTStrings *Items;\r\n";

TEST(GenerateClassText, CompleteBuilderRun) {
    // The sections fix the order: all plain fields, then one line of event fields per member, then
    // the accessors, then the properties. The star stays next to the field name in "TStrings
    // *FItems" but belongs to the type in "TStrings* __fastcall GetItems()". Each setter raises
    // the Before event ahead of the assignment, and the On and After events once the new value is
    // stored.
    EXPECT_EQ(Lines({kSeparator,
                     u"class TSample",
                     u"{",
                     u"private:",
                     u"    int FCount;",
                     u"    TStrings *FItems;",
                     u"    TNotifyEvent FBeforeCountChange, FOnCountChange, FAfterCountChange;",
                     u"    TNotifyEvent FBeforeItemsChange, FOnItemsChange, FAfterItemsChange;",
                     u"protected:",
                     u"    TSample();",
                     u"    ~TSample();",
                     u"    int __fastcall GetCount();",
                     u"    void __fastcall SetCount(int PCount);",
                     u"    TStrings* __fastcall GetItems();",
                     u"    void __fastcall SetItems(TStrings* PItems);",
                     u"__published:",
                     u"    __property int Count = {read=GetCount, write=SetCount};",
                     u"    __property TNotifyEvent BeforeCountChange = {read=FBeforeCountChange, "
                     u"write=FBeforeCountChange};",
                     u"    __property TNotifyEvent OnCountChange = {read=FOnCountChange, "
                     u"write=FOnCountChange};",
                     u"    __property TNotifyEvent AfterCountChange = {read=FAfterCountChange, "
                     u"write=FAfterCountChange};",
                     u"    __property TStrings* Items = {read=GetItems, write=SetItems};",
                     u"    __property TNotifyEvent BeforeItemsChange = {read=FBeforeItemsChange, "
                     u"write=FBeforeItemsChange};",
                     u"    __property TNotifyEvent OnItemsChange = {read=FOnItemsChange, "
                     u"write=FOnItemsChange};",
                     u"    __property TNotifyEvent AfterItemsChange = {read=FAfterItemsChange, "
                     u"write=FAfterItemsChange};",
                     u"};",
                     u"",
                     kSeparator,
                     u"TSample::TSample()",
                     u"{",
                     u"",
                     u"}",
                     kSeparator,
                     u"TSample::~TSample()",
                     u"{",
                     u"",
                     u"}",
                     kSeparator,
                     u"int __fastcall TSample::GetCount()",
                     u"{",
                     u"return FCount;",
                     u"}",
                     kSeparator,
                     u"void __fastcall TSample::SetCount(int PCount)",
                     u"{",
                     u"if (FBeforeCountChange) FBeforeCountChange(this);",
                     u"FCount=PCount;",
                     u"if (FOnCountChange) FOnCountChange(this);",
                     u"if (FAfterCountChange) FAfterCountChange(this);",
                     u"}",
                     kSeparator,
                     u"TStrings* __fastcall TSample::GetItems()",
                     u"{",
                     u"return FItems;",
                     u"}",
                     kSeparator,
                     u"void __fastcall TSample::SetItems(TStrings* PItems)",
                     u"{",
                     u"if (FBeforeItemsChange) FBeforeItemsChange(this);",
                     u"FItems=PItems;",
                     u"if (FOnItemsChange) FOnItemsChange(this);",
                     u"if (FAfterItemsChange) FAfterItemsChange(this);",
                     u"}"}),
              Output(u"TSample", kTwoMembers, kCppBuilderStyle));
}

TEST(GenerateClassText, CompleteStandardRun) {
    const std::u16string output = Output(u"TSample", kTwoMembers, kStandardStyle);
    // The same two members without events, properties or __fastcall, so a setter is the bare
    // assignment.
    EXPECT_EQ(Lines({kSeparator,
                     u"class TSample",
                     u"{",
                     u"private:",
                     u"    int FCount;",
                     u"    TStrings *FItems;",
                     u"protected:",
                     u"    TSample();",
                     u"    ~TSample();",
                     u"    int GetCount();",
                     u"    void SetCount(int PCount);",
                     u"    TStrings* GetItems();",
                     u"    void SetItems(TStrings* PItems);",
                     u"};",
                     u"",
                     kSeparator,
                     u"TSample::TSample()",
                     u"{",
                     u"",
                     u"}",
                     kSeparator,
                     u"TSample::~TSample()",
                     u"{",
                     u"",
                     u"}",
                     kSeparator,
                     u"int TSample::GetCount()",
                     u"{",
                     u"return FCount;",
                     u"}",
                     kSeparator,
                     u"void TSample::SetCount(int PCount)",
                     u"{",
                     u"FCount=PCount;",
                     u"}",
                     kSeparator,
                     u"TStrings* TSample::GetItems()",
                     u"{",
                     u"return FItems;",
                     u"}",
                     kSeparator,
                     u"void TSample::SetItems(TStrings* PItems)",
                     u"{",
                     u"FItems=PItems;",
                     u"}"}),
              output);
    // A member adds 13 lines here: one field, two accessor declarations, and two definitions of
    // five lines each (separator, signature, brace, body, brace). With the skeleton that is 19 + 2
    // * 13 = 45.
    EXPECT_EQ(45u, CountLines(output));
}

TEST(GenerateClassText, ReturnsTheCleanedDeclarations) {
    const GeneratedClassText result =
        GenerateClassText(u"T", u"  int   Count;\nchar** Buf\r", kCppBuilderStyle);
    // Cleaning makes one pass and does not repeat until nothing changes. Three spaces become two,
    // because the first pair shrinks to one and the third is left over, and in "char** Buf" the
    // star next to the space changes places with it, giving "char* *Buf". A lone LF and a lone CR
    // both end a line.
    EXPECT_EQ(Lines({u"int  Count", u"char* *Buf"}), result.cleanedDeclarations);
}

TEST(GenerateClassText, RemovesStarsFromEventFieldsOnly) {
    const std::u16string output = Output(u"T", u"char **Buf", kCppBuilderStyle);
    EXPECT_NE(
        std::u16string::npos,
        output.find(u"\r\n    TNotifyEvent FBeforeBufChange, FOnBufChange, FAfterBufChange;\r\n"));
    // The F goes in behind the first star and the rest of the name, "*Buf", follows it unchanged,
    // which gives "*F*Buf". The event names above are made from "Buf" without the star.
    EXPECT_NE(std::u16string::npos, output.find(u"\r\n    char *F*Buf;\r\n"));
    EXPECT_NE(std::u16string::npos, output.find(u"\r\nreturn F*Buf;\r\n"));
}

TEST(GenerateClassText, MembersWithoutSpaceGetNoFieldButMayGetAccessors) {
    // A field needs a space in the line, while accessors can also be split at a star. "int*p"
    // therefore gets a getter returning "int*" but no field, and "Alone", with neither, yields
    // nothing.
    const std::u16string output =
        Output(u"T", u"int Count\r\n\r\nbool Flag\r\nint*p\r\nAlone", kStandardStyle);
    EXPECT_NE(std::u16string::npos,
              output.find(u"\r\nprivate:\r\n    int FCount;\r\n    bool FFlag;\r\nprotected:\r\n"));
    EXPECT_NE(std::u16string::npos, output.find(u"\r\n    int* Getp();\r\n"));
    // 19 lines of skeleton, 2 fields and 3 * 12 accessor lines make 57; 12 is the usual 13 lines
    // of a member less its field.
    EXPECT_EQ(std::u16string::npos, output.find(u"Alone"));
    // Two field lines, and the accessors of Count, Flag and p.
    EXPECT_EQ(19u + 2u + 3u * 12u, CountLines(output));
}

// The failing line is counted among all the lines, those that yield nothing
// included.
TEST(GenerateClassText, RangeErrorNamesTheFailingLineAmongAllLines) {
    struct Case {
        std::u16string_view declarations;
        std::size_t failingLine;
    };
    const Case cases[] = {
        {u"int*", 0},
        {u"\r\n\r\nint*", 2},
        {u"x\n;\r\n\tint a\rint*\r\nint*", 3},
        {u"int a\r\nint *b\r\n*", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Utf8(c.declarations));
        GenerationRun run;
        EXPECT_THROW(GenerateClassText(u"T", c.declarations, kStandardStyle, run), ERangeError);
        EXPECT_EQ(std::optional<std::size_t>(c.failingLine), run.failedMemberLine);
    }
}

TEST(GenerateClassText, RangeErrorLeavesTheHeadAndFieldsWrittenSoFar) {
    GenerationRun run;
    // Text from before the run, which must not show up in front of the new output.
    run.output = u"previous output";
    try {
        GenerateClassText(u"TSample", u"int Count\r\nint* \r\nbool Flag", kCppBuilderStyle, run);
        FAIL() << "no range error";
    } catch (const ERangeError &error) {
        EXPECT_EQ(kRangeErrorMessage, error.Message());
    }
    ASSERT_TRUE(run.failedMemberLine);
    EXPECT_EQ(1u, *run.failedMemberLine);
    // Cleaning covers the whole input before the members are written, so the line after the
    // failing one is present here although it never reaches the output.
    EXPECT_EQ(u"int Count\r\nint *\r\nbool Flag", run.cleanedDeclarations);
    // "int *" holds a space, so its field is written, with an empty name, before the missing name
    // raises the error. Nothing of "bool Flag" follows, nor any event field or accessor of "int
    // Count".
    const std::u16string headAndFields = Lines(
        {kSeparator, u"class TSample", u"{", u"private:", u"    int FCount;", u"    int *F;"});
    EXPECT_EQ(headAndFields, run.output);

    // A streamed run fails the same way and hands nothing to its sink.
    GenerationRun streamedRun;
    streamedRun.output = u"previous output";
    try {
        const Streamed streamed =
            Stream(u"TSample", u"int Count\r\nint* \r\nbool Flag", kCppBuilderStyle, streamedRun);
        ADD_FAILURE() << "no range error; streamed " << streamed.chunks.size() << " chunks";
    } catch (const ERangeError &) {
    }
    EXPECT_EQ(std::optional<std::size_t>(1), streamedRun.failedMemberLine);
    EXPECT_EQ(headAndFields, streamedRun.output);

    // The same run object serves the next run, which starts afresh.
    GenerateClassText(u"TSample", u"bool Flag", kStandardStyle, run);
    // A failed line left over from the earlier run would make this successful one look like a
    // failure, so each run has to reset it.
    EXPECT_FALSE(run.failedMemberLine);
    EXPECT_EQ(Output(u"TSample", u"bool Flag", kStandardStyle), run.output);
}

TEST(GenerateClassText, SecondRunOnTheCleanedTextMayDiffer) {
    const GeneratedClassText first = GenerateClassText(u"T", u"int   a", kStandardStyle);
    const GeneratedClassText second =
        GenerateClassText(u"T", first.cleanedDeclarations, kStandardStyle);
    // The first cleaning leaves two spaces, and the split at the first of them puts the second
    // into the name: " a" becomes "F a". Cleaning that text again removes the extra space and
    // gives "Fa".
    EXPECT_NE(std::u16string::npos, first.output.find(u"    int F a;"));
    EXPECT_NE(std::u16string::npos, second.output.find(u"    int Fa;"));
}

TEST(GenerateClassText, RunObjectCanCleanItsOwnCleanedDeclarationsAgain) {
    GenerationRun run;
    GenerateClassText(u"T", u"int   a\r\nchar ** b", kStandardStyle, run);
    EXPECT_EQ(u"int  a\r\nchar * *b", run.cleanedDeclarations);
    // The declarations passed in are a view of the very string this run replaces, so the run has
    // to finish with the old text, or copy it, before it overwrites that string.
    GenerateClassText(u"T", run.cleanedDeclarations, kStandardStyle, run);
    EXPECT_EQ(u"int a\r\nchar  **b", run.cleanedDeclarations);
    // Skips the six characters of "class ". The name is copied here because the next call replaces
    // the output that the view points into, and the comparison after it needs the old value.
    const std::u16string className(LineOf(run.output, 1).substr(6));
    GenerateClassText(LineOf(run.output, 1).substr(6), u"", kStandardStyle, run);
    EXPECT_EQ(u"class " + className, LineOf(run.output, 1));
    // Declarations taken from the run's own output.
    GenerateClassText(u"T", u"int ab", kStandardStyle, run);
    GenerateClassText(u"T", LineOf(run.output, 4), kStandardStyle, run);
    EXPECT_EQ(u"int Fab", run.cleanedDeclarations);
}

TEST(GenerateClassText, OutputNeverHoldsALoneSurrogate) {
    // U+1D400 is the pair D835 DC00 in UTF-16. It stands right before a star and at the very end
    // of a name, where a split or cut that is off by one unit would part the two halves.
    const std::u16string output =
        Output(u"T", u"int \U0001D400*x\r\nint \U0001D400", kCppBuilderStyle);
    for (std::size_t i = 0; i < output.size(); ++i) {
        const char16_t c = output[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Stops the test before the next line would read past the end, should the output end
            // in a high surrogate.
            ASSERT_LT(i + 1, output.size());
            EXPECT_TRUE(output[i + 1] >= 0xDC00 && output[i + 1] <= 0xDFFF) << "at " << i;
            // Steps over the low half just checked; otherwise the next round would take it for a
            // lone one.
            ++i;
        } else {
            EXPECT_FALSE(c >= 0xDC00 && c <= 0xDFFF) << "lone low surrogate at " << i;
        }
    }
}

TEST(GenerateClassText, HugeBlankInputsCleanToNothingAndManyMembersKeepEveryLine) {
    // A line of ten million spaces and a million empty lines clean to nothing.
    EXPECT_EQ(Output(u"T", u"", kCppBuilderStyle),
              Output(u"T", std::u16string(10'000'000, u' '), kCppBuilderStyle));
    std::u16string emptyLines;
    for (int i = 0; i < 1'000'000; ++i) emptyLines += u"\r\n";
    EXPECT_EQ(Output(u"T", u"", kCppBuilderStyle), Output(u"T", emptyLines, kCppBuilderStyle));
    std::u16string many;
    for (int i = 0; i < 200'000; ++i) many += u"int a;\r\n";
    const GeneratedClassText result = GenerateClassText(u"T", many, kStandardStyle);
    // The input ends with a line break, which closes the last member and does not count as one
    // more, empty line.
    EXPECT_EQ(200'000u, CountLines(result.cleanedDeclarations));
    EXPECT_EQ(19u + 13u * 200'000u, CountLines(result.output));
}

// The split member lines are kept in blocks that grow from 64 splits to two
// megabytes, the largest mapped on their own: the fields of members that fill
// several blocks come out in their order, on a fresh run object and on one
// that a shorter run used before.
TEST(GenerateClassText, MembersKeepTheirOrderAcrossTheBlocksOfTheMemberList) {
    GenerationRun run;
    // A short run first, so that the larger ones below start on an object that has already held a
    // member list.
    GenerateClassText(u"T", u"int a\r\nint b", kStandardStyle, run);
    // 63, 64 and 65 lie around the end of the first block of 64. A second block of twice that size
    // would end at 64 + 128 = 192, hence 192 and 193; the two large counts go on to later blocks.
    for (const int memberCount : {63, 64, 65, 192, 193, 20'000, 40'000}) {
        SCOPED_TRACE(memberCount);
        std::u16string declarations;
        for (int i = 0; i < memberCount; ++i) declarations += u"int M" + Number(i) + u"\r\n";
        GenerateClassText(u"T", declarations, kStandardStyle, run);
        // The views point into run.output, which the next round replaces, so the list is made anew
        // in each round.
        std::vector<std::u16string_view> lines;
        ForEachLine(run.output, [&lines](std::u16string_view line) { lines.push_back(line); });
        ASSERT_EQ(19u + 13u * static_cast<std::size_t>(memberCount), lines.size());
        for (int i = 0; i < memberCount; ++i) {
            const std::u16string field = u"    int FM" + Number(i) + u";";
            ASSERT_EQ(field, lines[4 + static_cast<std::size_t>(i)]) << "member " << i;
        }
    }
}

// The names a style makes of the typed ones (the Qt style's, from a lower
// case first letter) are kept in blocks that grow to two megabytes: the names
// of members that fill several blocks come out whole and in their order.
TEST(GenerateClassText, NamesKeepTheirTextAcrossTheBlocksOfTheNameStore) {
    constexpr int kMembers = 60'000;
    std::u16string declarations;
    for (int i = 0; i < kMembers; ++i) declarations += u"int Member" + Number(i) + u"\r\n";
    const GeneratedClassText result = GenerateClassText(u"T", declarations, kQtStyle);
    std::vector<std::u16string_view> lines;
    ForEachLine(result.output, [&lines](std::u16string_view line) { lines.push_back(line); });
    ASSERT_LT(8u + kMembers, lines.size());
    const auto joined = [](std::initializer_list<std::u16string_view> pieces) {
        std::u16string text;
        for (const std::u16string_view piece : pieces) text += piece;
        return text;
    };
    // Member 7, typed as "Member7", must give "Q_PROPERTY(int member7 READ member7 WRITE
    // setMember7 NOTIFY member7Changed)": the typed capital becomes lower case in the property,
    // the getter and the signal, but stays after "set".
    for (int i = 0; i < kMembers; ++i) {
        const std::u16string number = Number(i);
        const std::u16string name = u"member" + number;
        ASSERT_EQ(joined({u"    Q_PROPERTY(int ", name, u" READ ", name, u" WRITE setMember",
                          number, u" NOTIFY ", name, u"Changed)"}),
                  lines[8 + static_cast<std::size_t>(i)])
            << "member " << i;
    }
}

TEST(GenerateClassText, StreamedRunHandsTheSameOutputInChunks) {
    std::u16string many;
    for (int i = 0; i < 3000; ++i) many += u"TStrings *Items\U0001D400;\r\n";
    // A name longer than a chunk, ending in a surrogate pair.
    const std::u16string longName = u"int " + std::u16string(20'000, u'x') + u"\U0001D400";
    // The cases cover an output of a few lines, one of many chunks, a single name too long for one
    // chunk, and no members at all.
    for (const std::u16string &declarations : {kTwoMembers, many, longName, std::u16string()}) {
        for (const GenerationStyle &style : {kCppBuilderStyle, kStandardStyle}) {
            // The first 40 units are enough to tell the cases apart. In the long list of members a
            // line is 20 units with its line break, so the cut falls between two lines and not
            // inside a surrogate pair.
            SCOPED_TRACE(testing::Utf8(declarations.substr(0, 40)));
            SCOPED_TRACE(std::string(PresetName(style.preset)));
            GenerationRun run;
            const Streamed streamed = Stream(u"TSample", declarations, style, run);
            EXPECT_EQ(Output(u"TSample", declarations, style), streamed.output);
            // A streamed run that succeeds leaves nothing behind in the run object; text stays
            // there only when a member fails, as the range error test shows.
            EXPECT_TRUE(run.output.empty());
            EXPECT_FALSE(run.failedMemberLine);
            for (const std::u16string &chunk : streamed.chunks) {
                // Must stop the test, because back() on an empty string is undefined. The two
                // checks after it make sure that no chunk ends between a CR and its LF or between
                // the halves of a surrogate pair, so a sink can convert each chunk by itself.
                ASSERT_FALSE(chunk.empty());
                EXPECT_NE(u'\r', chunk.back());
                EXPECT_FALSE(chunk.back() >= 0xD800 && chunk.back() <= 0xDBFF);
            }
        }
    }
}

TEST(GenerateClassText, RunObjectMovedFromServesAgain) {
    GenerationRun first;
    GenerateClassText(u"T", u"int a", kStandardStyle, first);
    GenerationRun second = std::move(first);
    EXPECT_EQ(Output(u"T", u"int a", kStandardStyle), second.output);
    // A moved-from run object holds unspecified contents but must still be a valid start for a new
    // run, which may not depend on anything the move took away.
    GenerateClassText(u"T", u"int b", kStandardStyle, first);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(Output(u"T", u"int b", kStandardStyle), first.output);
}

TEST(GenerateClassText, ErrorOfTheSinkEndsTheRun) {
    GenerationRun run;
    int calls = 0;
    std::u16string many;
    // Enough members for several chunks, so that a count of one call shows the run stopped at the
    // exception and did not merely have a single chunk to hand over.
    for (int i = 0; i < 3000; ++i) many += u"int a\r\n";
    EXPECT_THROW(GenerateClassText(u"T", many, kCppBuilderStyle, run,
                                   [&calls](std::u16string_view) {
                                       ++calls;
                                       throw std::runtime_error("disk full");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(1, calls);
    // The failed line is kept for errors in the declarations. An exception from the sink reaches
    // the caller unchanged and sets none, and no output is left in the run.
    EXPECT_FALSE(run.failedMemberLine);
    EXPECT_TRUE(run.output.empty());
}

// Every CR of the text begins a CR LF and every LF ends one.
bool LinesWhole(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The end is tested before the next character is read, so a CR that closes the text counts
        // as broken without a read past it. Empty text passes.
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) return false;
    }
    return true;
}

// Whether `output` holds `line` between two CR LFs.
bool HoldsLine(std::u16string_view output, std::u16string_view line) {
    // The breaks on both sides force a match of the whole line, so a longer line that merely
    // contains the text does not count. The first line of an output, and a last one without a
    // break, can never match.
    std::u16string whole = u"\r\n";
    whole += line;
    whole += u"\r\n";
    return output.find(whole) != std::u16string_view::npos;
}

TEST(GenerateClassText, ACommentOverSeveralLinesGoesOnTheFieldLine) {
    struct Case {
        std::u16string_view declarations;
        std::u16string_view fieldLine;
    };
    // Each line break inside the comment becomes one space, and CR LF counts as a single break:
    // "un\ncommentaire\r\nlong" turns into "un commentaire long", while two CRs leave two spaces.
    // The comment stays with the member before it, even when another declaration follows on its
    // last line.
    const Case cases[] = {
        {u"int a; /* un\ncommentaire\r\nlong */ int b;",
         u"    int m_a{}; /* un commentaire long */"},
        {u"int a; /*\r\r*/", u"    int m_a{}; /*  */"},
        {u"int a; // court", u"    int m_a{}; // court"},
    };
    for (const Case &c : cases) {
        const std::u16string output = Output(u"TSample", c.declarations, kQtStyle);
        EXPECT_TRUE(LinesWhole(output)) << ::testing::PrintToString(output);
        EXPECT_TRUE(HoldsLine(output, c.fieldLine)) << ::testing::PrintToString(output);
    }
}

TEST(GenerateClassText, RefusesARawStringOverSeveralLinesAtItsPlace) {
    struct Case {
        std::u16string_view declarations;
        std::size_t line, column;
    };
    const Case cases[] = {
        {u"QString s = R\"(a\nb)\";", 1, 13},
        {u"int a;\r\nQString s{u8R\"x(\r\n)x\"};", 2, 11},
        {u"QString s = R\"(a\rb)\", t;", 1, 13},
    };
    for (const Case &c : cases) {
        GenerationRun run;
        try {
            GenerateClassText(u"TSample", c.declarations, kQtStyle, run);
            ADD_FAILURE() << ::testing::PrintToString(std::u16string(c.declarations));
        } catch (const EDeclarationError &error) {
            EXPECT_EQ(c.line, error.Line());
            EXPECT_EQ(c.column, error.Column());
            // The declarations are refused before anything is written, unlike a range error, which
            // leaves the head and some fields in the output.
            EXPECT_TRUE(run.output.empty());
        }
    }
    // On one line, the raw string is the field's initialiser.
    EXPECT_TRUE(HoldsLine(Output(u"TSample", u"QString s = R\"(a b)\";", kQtStyle),
                          u"    QString m_s = R\"(a b)\";"));
}

TEST(GenerateClassText, ATypeEndingInASlashOpensNoCommentBeforeItsStar) {
    struct Case {
        std::u16string_view declarations;
        std::u16string_view getterLine;
    };
    const Case cases[] = {
        {u"std::unique_ptr<QWi*/> w;", u"    QWi*/ * w() const;"},
        {u"X<a / *p> x;", u"    X<a/ * p> x() const;"},
        {u"X<a / / b> y;", u"    X<a/ /b> y() const;"},
    };
    for (const Case &c : cases) {
        const std::u16string output = Output(u"TSample", c.declarations, kQtStyle);
        EXPECT_TRUE(HoldsLine(output, c.getterLine)) << ::testing::PrintToString(output);
    }
}

TEST(GenerateClassText, DeclarationsReadAsCppKeepTheirTextWithEachLineBreakACrLf) {
    struct Case {
        std::u16string_view declarations;
        std::u16string_view cleaned;
    };
    // Only the line breaks change; double spaces, tabs, semicolons and comments stay. In the
    // second case LF, CR and CR LF stand in a row and give three breaks, and the CR at the end
    // becomes a CR LF too.
    const Case cases[] = {
        {u"int a;\rint b;\nint c;\r\n", u"int a;\r\nint b;\r\nint c;\r\n"},
        {u"\n\r\r\nint  a ;\t// x\r", u"\r\n\r\n\r\nint  a ;\t// x\r\n"},
        {u"int a;", u"int a;"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.cleaned,
                  GenerateClassText(u"TSample", c.declarations, kQtStyle).cleanedDeclarations);
        // The place of a refusal is the same on either text.
        const std::u16string refused = std::u16string(c.declarations) + u"\rstatic int n;";
        GenerationRun run;
        try {
            GenerateClassText(u"TSample", refused, kQtStyle, run);
            ADD_FAILURE() << "a static member taken";
        } catch (const EDeclarationError &error) {
            // The cleaned text is there even though the run was refused, so the reported line can
            // be looked up in it.
            EXPECT_EQ(std::u16string(c.cleaned) + u"\r\nstatic int n;", run.cleanedDeclarations);
            EXPECT_EQ(std::count(c.cleaned.begin(), c.cleaned.end(), u'\n') + 2, error.Line());
            EXPECT_EQ(1U, error.Column());
        }
    }
}

}  // namespace
}  // namespace brelvane
