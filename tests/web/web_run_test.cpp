/*
 * Runs class generation through WebRun from UTF-8 input and compares the output, line index,
 * messages and failure positions with fixed texts or with the library called directly. Generate
 * joins the class name, declarations and style in the run's input buffer, then passes their three
 * byte lengths, which is how the run tells them apart. The run keeps its output as UTF-16 with CR
 * LF line breaks. OutputLines cuts that output into lines by the run's own index, so a wrong index
 * shows up as wrong lines. Many tests use one WebRun for several runs in a row, because a run must
 * leave nothing of the one before.
 */
#include "web_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_breaks.h"

namespace brelvane::web {
namespace {

// Puts the class name, the declarations and the style's name into the run's
// input and runs it.
bool Generate(WebRun &run, std::string_view className, std::string_view declarations,
              std::string_view style) {
    // The three texts follow one another with no separator. "TSample", "int A" and "qt" make 14
    // bytes, split again by the lengths 7, 5 and 2.
    const std::string input =
        std::string(className) + std::string(declarations) + std::string(style);
    // The buffer is asked for with the full size before the copy, since that size also bounds the
    // lengths given to Generate.
    std::memcpy(run.InputBuffer(input.size()), input.data(), input.size());
    return run.Generate(className.size(), declarations.size(), style.size());
}

// Cuts one part into its lines without their line breaks, using the index instead of searching the
// text. An empty part still gives one line, the empty one.
std::vector<std::u16string> OutputLines(const WebRun &run, OutputPart part = OutputPart::kHeader) {
    std::vector<std::u16string> lines;
    const std::vector<std::uint32_t> &starts = run.LineStarts(part);
    for (std::size_t line = 0; line < run.LineCount(part); ++line)
        lines.push_back(run.Output(part).substr(starts[line], starts[line + 1] - 2 - starts[line]));
    return lines;
}

TEST(AppendLineStarts, FindsEachCrLfWhereverItFallsInABlock) {
    struct Case {
        std::u16string_view text;
        std::vector<std::uint32_t> starts;
    };
    // An entry is the position just after a CR LF; the start at 0 is not added. In "\n\r\n\r" the
    // pair is at 1 and 2, which gives 3, and the outer LF and CR count for nothing.
    const Case cases[] = {
        {u"", {}},
        {u"\r\n", {2}},
        {u"a\rb\nc", {}},  // a lone CR or LF is no line break
        {u"\n\r\n\r", {3}},
        {u"1234567\r\n", {9}},  // the CR ends one block of eight, the LF starts the next
        {u"12345678\r\n90123456\r\n\r\n", {10, 20, 22}},
        {u"0123456789abcdef0123\r\nxyz", {22}},
    };
    for (const Case &c : cases) {
        // The texts hold control characters, so a failure is named by the text's length, which
        // differs in every case.
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text).size()));
        std::vector<std::uint32_t> starts;
        AppendLineStarts(c.text, starts);
        EXPECT_EQ(c.starts, starts);
    }
}

TEST(WebRun, IndexesTheOutputLinesAndTheLongest) {
    WebRun run;
    // The long member name makes a setter line of 88 characters, so the longest line comes from
    // the declarations and not from a fixed part of the output.
    ASSERT_TRUE(Generate(run, "TSample", "int Count;\nTStrings *ItemsOfTheSampleWithALongName;",
                         "standard"));
    const std::vector<std::u16string> lines = OutputLines(run);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(u"class TSample", lines[1]);
    // The output ends with CR LF: an empty line follows, as in a text box.
    EXPECT_EQ(u"", lines.back());
    // Joining the lines again with CR LF must give the whole output, which proves that the index
    // neither skips nor repeats a character. The last line is left out of the loop and adds
    // nothing, being empty.
    std::u16string joined;
    for (std::size_t line = 0; line + 1 < lines.size(); ++line) joined += lines[line] + u"\r\n";
    EXPECT_EQ(run.Output(), joined);
    // Longer than the separator line of 77 characters.
    EXPECT_EQ(
        u"void TSample::SetItemsOfTheSampleWithALongName(TStrings* PItemsOfTheSampleWithALongName)",
        lines[run.LongestLine()]);
}

TEST(WebRun, EncodesEachTextInTheChosenLineBreak) {
    WebRun run;
    // The input has a doubled space, a semicolon, a tab and a star next to the type, all of which
    // the cleaned text drops or moves. It also has characters of two and four bytes, to go through
    // UTF-16 and back.
    ASSERT_TRUE(Generate(run, "T\xc3\xa9", "int  \xf0\x9f\x98\x80;\r\n\tchar* N", "standard"));
    EXPECT_EQ("int \xf0\x9f\x98\x80\r\nchar *N",
              run.EncodeText(RunText::kCleanedDeclarations, LineBreak::kCrLf));
    EXPECT_EQ("int \xf0\x9f\x98\x80\nchar *N",
              run.EncodeText(RunText::kCleanedDeclarations, LineBreak::kLf));
    const std::string crlf = run.EncodeText(RunText::kOutput, LineBreak::kCrLf);
    EXPECT_EQ(EncodeUtf8(run.Output()), crlf);
    const std::string lf = run.EncodeText(RunText::kOutput, LineBreak::kLf);
    std::string expected = crlf;
    // Erasing the CR leaves its LF at the same position, so the search can go on from there
    // without missing a pair that follows at once, as in "\r\n\r\n".
    for (std::size_t at = expected.find("\r\n"); at != std::string::npos;
         at = expected.find("\r\n", at))
        expected.erase(at, 1);
    EXPECT_EQ(expected, lf);
    EXPECT_NE(std::string::npos, lf.find("class T\xc3\xa9\n"));
}

TEST(WebRun, GivesTheHeaderAndTheSourceOfAStyleWithItsDefinitionsInASourceFile) {
    struct Case {
        std::string_view style;
        std::u16string_view headerStart;
    };
    // One style is a preset's name and the other the text of a style file. In the second, the é of
    // the class name becomes an underscore in the guard: TéT gives T_T_H.
    const Case cases[] = {
        {"qt", u"#pragma once\r\n\r\n#include <QObject>\r\n"},
        {"BasedOnStyle: standard\nDefinitions: SourceFile\nHeaderGuard: Define\n",
         u"#ifndef T_T_H\r\n#define T_T_H\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.style));
        WebRun run;
        ASSERT_TRUE(Generate(run, "T\xc3\xa9T", "int Count;\nQString Nom", c.style));
        ASSERT_TRUE(run.HasSource());
        const std::u16string &header = run.Output(OutputPart::kHeader);
        const std::u16string &source = run.Output(OutputPart::kSource);
        EXPECT_EQ(c.headerStart, header.substr(0, c.headerStart.size()));
        EXPECT_TRUE(header.ends_with(u"\r\n"));
        EXPECT_TRUE(source.starts_with(u"#include \"T\u00e9T.h\"\r\n\r\n"));
        EXPECT_NE(std::u16string::npos, source.find(u"T\u00e9T::~T\u00e9T()"));
        // The destructor's definition must be in the source and absent from the header, so a run
        // that put the definitions in both would fail here.
        EXPECT_EQ(std::u16string::npos, header.find(u"T\u00e9T::~T\u00e9T()"));
        // The window's one text is the library's one text of the same run:
        // the header, then the source.
        const std::optional<StylePreset> preset = ParsePresetName(c.style);
        // The style is read in this order: a preset's name first, then the text of a style file.
        // The result of the parse can be dereferenced because the run above already took the same
        // text.
        const GenerationStyle style =
            preset ? GenerationStyle(*preset) : *ParseStyleFile(c.style, kStyleFileName).style;
        const std::u16string oneText =
            GenerateClassText(u"T\u00e9T", u"int Count;\nQString Nom", style).output;
        EXPECT_EQ(oneText, header + source);
        // The encoded parts must add up byte for byte in both line breaks. This works because the
        // header ends with a full CR LF, so no pair is split between the parts.
        for (const LineBreak lineBreak : {LineBreak::kCrLf, LineBreak::kLf}) {
            const std::string headerBytes = run.EncodeText(RunText::kHeader, lineBreak);
            const std::string sourceBytes = run.EncodeText(RunText::kSource, lineBreak);
            EXPECT_EQ(headerBytes + sourceBytes, run.EncodeText(RunText::kOutput, lineBreak));
        }
        EXPECT_EQ(EncodeUtf8(source), run.EncodeText(RunText::kSource, LineBreak::kCrLf));
        // Each part has the index of its own lines.
        const std::vector<std::u16string> sourceLines = OutputLines(run, OutputPart::kSource);
        EXPECT_EQ(u"#include \"T\u00e9T.h\"", sourceLines.front());
        EXPECT_EQ(u"", sourceLines.back());
        EXPECT_EQ(u"", OutputLines(run).back());
        // The longest line is looked up within its own part. Ties are allowed, as no line may be
        // longer than the one named.
        for (const OutputPart part : {OutputPart::kHeader, OutputPart::kSource}) {
            const std::vector<std::u16string> lines = OutputLines(run, part);
            for (const std::u16string &line : lines)
                EXPECT_LE(line.size(), lines[run.LongestLine(part)].size());
        }
    }
}

TEST(WebRun, GivesOneTextAndNoSourceInAnyOtherPlacementOrWhenARunFails) {
    struct Case {
        std::string_view declarations;
        std::string_view style;
    };
    // The first four cases place the definitions elsewhere than in a source file; the last two
    // have a declaration without a name and an unknown value for Definitions.
    const Case cases[] = {
        {"int Count", "standard"},
        {"int Count", "builder"},
        {"int Count", "BasedOnStyle: qt\nDefinitions: Inline\n"},
        {"int Count", "BasedOnStyle: qt\nDefinitions: AfterClass\n"},
        {"int Count\nint *", "qt"},
        {"int Count", "BasedOnStyle: qt\nDefinitions: Ailleurs\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.declarations) + " / " + std::string(c.style));
        WebRun run;
        // A run with a source before: nothing of it stays.
        ASSERT_TRUE(Generate(run, "TSample", "int A", "qt"));
        ASSERT_TRUE(run.HasSource());
        // The result is not checked, since the table mixes runs that should succeed with runs that
        // should fail; what follows must hold for both.
        Generate(run, "TSample", c.declarations, c.style);
        EXPECT_FALSE(run.HasSource());
        // Without a source the header text is empty as well, even when there is output: the whole
        // text is then found under kOutput alone.
        EXPECT_EQ("", run.EncodeText(RunText::kHeader, LineBreak::kCrLf));
        EXPECT_EQ("", run.EncodeText(RunText::kSource, LineBreak::kCrLf));
        EXPECT_EQ(EncodeUtf8(run.Output()), run.EncodeText(RunText::kOutput, LineBreak::kCrLf));
        EXPECT_EQ(std::vector<std::u16string>{u""}, OutputLines(run, OutputPart::kSource));
    }
}

TEST(WebRun, AFailedRunKeepsItsLineItsMessageAndWhatItWrote) {
    WebRun run;
    // The second declaration has no name. The builder style writes as it goes, so the start of the
    // class is already in the output when the run fails.
    EXPECT_FALSE(Generate(run, "TSample", "int Count\r\nint *\r\nchar C", "builder"));
    EXPECT_EQ(std::string("Erreur de v\xc3\xa9rification d'\xc3\xa9tendue"), run.Message());
    // Lines count from 0 here, so 1 is the second declaration; -1 stands for no failed line.
    EXPECT_EQ(1, run.FailedMemberLine());
    const std::vector<std::u16string> lines = OutputLines(run);
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(u"class TSample", lines[1]);
    // The next run starts afresh.
    EXPECT_TRUE(Generate(run, "TSample", "int Count", "builder"));
    EXPECT_EQ("", run.Message());
    EXPECT_EQ(-1, run.FailedMemberLine());
}

// The library's refusal of a declaration read as C++, in UTF-8.
struct Refusal {
    // The reason alone, without the place that the run's message adds after it.
    std::string reason;
    // Line and column count from 1; a line of 0 means that the refusal has no place, as for a
    // class name.
    std::size_t line = 0;
    std::size_t column = 0;
};

// Asks the library directly for the refusal, so the tests need not repeat its wording or
// positions. An exception of another type is not caught and fails the test.
Refusal RefusalOf(std::u16string_view className, std::u16string_view declarations,
                  StylePreset preset) {
    GenerationRun run;
    try {
        GenerateClassFiles(className, declarations, GenerationStyle{preset}, {}, run);
    } catch (const EDeclarationError &error) {
        return {EncodeUtf8(error.Message()), error.Line(), error.Column()};
    }
    ADD_FAILURE() << "the library took the declarations";
    return {};
}

TEST(WebRun, GivesARefusedDeclarationsMessageLineAndColumnAsBrelvaneCliSaysThem) {
    struct Case {
        std::string_view declarations;
        std::u16string_view declarations16;
    };
    // Each text as UTF-8 and as UTF-16: the columns count characters.
    const Case cases[] = {
        {"int a\nstatic int n\n", u"int a\nstatic int n\n"},
        {"int a;\r\n\r\nint &r;", u"int a;\r\n\r\nint &r;"},
        {"/* \xf0\x9f\x98\x80 */ static int n;", u"/* \U0001F600 */ static int n;"},
        {"int a;\rint f();", u"int a;\rint f();"},
        {"int t[4];", u"int t[4];"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.declarations));
        const Refusal refusal = RefusalOf(u"TSample", c.declarations16, StylePreset::Qt);
        ASSERT_GT(refusal.line, 0U);
        WebRun run;
        EXPECT_FALSE(Generate(run, "TSample", c.declarations, "qt"));
        // The message gives the place counted from 1, while the getters below count from 0. The
        // literal is split after \xa9 because a hex escape takes in every hex digit that follows,
        // and the c of "claration" is one.
        EXPECT_EQ(refusal.reason +
                      " (ligne de d\xc3\xa9"
                      "claration " +
                      std::to_string(refusal.line) + ", colonne " + std::to_string(refusal.column) +
                      ")",
                  run.Message());
        EXPECT_EQ(static_cast<std::int32_t>(refusal.line - 1), run.FailedMemberLine());
        EXPECT_EQ(static_cast<std::int32_t>(refusal.column - 1), run.FailedMemberColumn());
        EXPECT_FALSE(run.StyleRefused());
        // A refusal in this style leaves no output at all, unlike a failed builder run, which
        // keeps what it wrote.
        EXPECT_EQ(std::vector<std::u16string>{u""}, OutputLines(run));
        // The window's styles read the same text without a column.
        Generate(run, "TSample", c.declarations, "builder");
        EXPECT_EQ(-1, run.FailedMemberColumn());
    }
}

TEST(WebRun, GivesARefusedClassNamesMessageWithoutAPlace) {
    // An empty name, a character not allowed in a name, a C++ keyword and an emoji. The
    // declaration is a valid one, so the refusal can come from the name alone.
    for (const std::u16string_view className : {u"", u"T-1", u"class", u"T😀"}) {
        const Refusal refusal = RefusalOf(className, u"int a", StylePreset::Qt);
        EXPECT_EQ(0U, refusal.line);
        WebRun run;
        const std::string name = EncodeUtf8(className);
        EXPECT_FALSE(Generate(run, name, "int a", "qt"));
        EXPECT_EQ(refusal.reason, run.Message()) << name;
        EXPECT_EQ(-1, run.FailedMemberLine());
        EXPECT_EQ(-1, run.FailedMemberColumn());
        EXPECT_FALSE(run.StyleRefused());
        EXPECT_EQ(std::vector<std::u16string>{u""}, OutputLines(run));
    }
}

TEST(WebRun, TakesEveryPresetByItsName) {
    // One run takes the three presets in turn, told apart by their marks: Q_OBJECT for qt, and
    // __fastcall present for builder but absent for standard.
    WebRun run;
    ASSERT_TRUE(Generate(run, "TSample", "int Count", "qt"));
    EXPECT_NE(std::u16string::npos, run.Output().find(u"Q_OBJECT"));
    ASSERT_TRUE(Generate(run, "TSample", "int Count", "standard"));
    EXPECT_EQ(std::u16string::npos, run.Output().find(u"__fastcall"));
    ASSERT_TRUE(Generate(run, "TSample", "int Count", "builder"));
    EXPECT_NE(std::u16string::npos, run.Output().find(u"__fastcall"));
}

TEST(WebRun, TakesTheTextOfAStyleFile) {
    WebRun run;
    // FieldPrefix comes before BasedOnStyle and must still hold, so the base style may not
    // overwrite settings already read. The lines also mix LF and CR LF.
    ASSERT_TRUE(Generate(run, "TSample", "int Count",
                         "# comment\nFieldPrefix: m_\r\nBasedOnStyle: qt\nNameCase: AsTyped\n"));
    EXPECT_NE(std::u16string::npos, run.Output().find(u"Q_OBJECT"));
    EXPECT_NE(std::u16string::npos, run.Output().find(u"    int m_Count{};"));
    // An empty style file is the C++Builder preset, as brelvane-cli reads it.
    ASSERT_TRUE(Generate(run, "TSample", "int Count", ""));
    EXPECT_NE(std::u16string::npos, run.Output().find(u"__fastcall"));
    EXPECT_EQ(-1, run.FailedStyleLine());
}

TEST(WebRun, RefusesAStyleTextAtItsLineAndColumnAndGeneratesNothing) {
    struct Case {
        std::string_view style;
        std::int32_t line;
        std::int32_t column;
        std::string_view message;
    };
    // Line and column count from 0 and the message from 1: "ConstGetters: " has 14 characters, so
    // its value is at column 14, shown as 15. In the last case the open quote takes in the line
    // break as a space, hence the two spaces after the a in the message.
    const Case cases[] = {
        {"BasedOnStyle: qt\nFieldPrefx: m_\n", 1, 0,
         ".brelvane:2:1: cl\xc3\xa9 inconnue \xc2\xab FieldPrefx \xc2\xbb (voulez-vous dire "
         "\xc2\xab FieldPrefix \xc2\xbb ?)"},
        // The column counts characters, not bytes.
        {"FieldPrefix: \xc3\xa9\nConstGetters: peut-\xc3\xaatre\n", 1, 14,
         ".brelvane:2:15: \xc2\xab ConstGetters \xc2\xbb : valeur inconnue \xc2\xab "
         "peut-\xc3\xaatre \xc2\xbb (\xc2\xab false \xc2\xbb ou \xc2\xab true \xc2\xbb)"},
        {"FieldPrefix: [a, b]\n", 0, 13,
         ".brelvane:1:14: \xc2\xab FieldPrefix \xc2\xbb : la valeur doit \xc3\xaatre simple, pas "
         "une liste ni une table"},
        {"FieldPrefix: 'a\n", 0, 13,
         ".brelvane:1:14: \xc2\xab FieldPrefix \xc2\xbb : valeur \xc2\xab a  \xc2\xbb "
         "refus\xc3\xa9"
         "e : seuls des lettres, des chiffres et \xc2\xab _ \xc2\xbb sont admis"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.style));
        WebRun run;
        // A successful run comes first, so that there is output for the refused one to clear.
        ASSERT_TRUE(Generate(run, "TSample", "int Count", "standard"));
        EXPECT_FALSE(Generate(run, "TSample", "int Count", c.style));
        EXPECT_TRUE(run.StyleRefused());
        EXPECT_EQ(c.line, run.FailedStyleLine());
        EXPECT_EQ(c.column, run.FailedStyleColumn());
        EXPECT_EQ(c.message, run.Message());
        EXPECT_EQ(-1, run.FailedMemberLine());
        EXPECT_EQ(std::vector<std::u16string>{u""}, OutputLines(run));
        // The next run starts afresh.
        EXPECT_TRUE(Generate(run, "TSample", "int Count", "builder"));
        EXPECT_FALSE(run.StyleRefused());
        EXPECT_EQ(-1, run.FailedStyleLine());
        EXPECT_EQ(-1, run.FailedStyleColumn());
    }
}

TEST(WebRun, RefusesAStyleTextLargerThanAStyleFileAsAWhole) {
    WebRun run;
    // A single comment line, which would be accepted if it were shorter. With "# " and the line
    // break it is 3 bytes over the limit.
    const std::string style = "# " + std::string(kStyleFileMaxBytes, 'x') + "\n";
    EXPECT_FALSE(Generate(run, "TSample", "int Count", style));
    EXPECT_TRUE(run.StyleRefused());
    // StyleRefused is true while the line is -1, so a caller can't tell a refused style from its
    // line alone.
    EXPECT_EQ(-1, run.FailedStyleLine());
    EXPECT_EQ(-1, run.FailedStyleColumn());
    EXPECT_EQ(".brelvane: fichier de style trop grand (65536 octets au plus)", run.Message());
}

TEST(WebRun, RefusesInputThatIsNotUtf8AnUnknownStyleOrInputLongerThanItsBuffer) {
    WebRun run;
    // The byte is counted from 0 within the declarations, not within the joined input: "int A"
    // fills bytes 0 to 4 and \xff is byte 5, whatever the length of the class name.
    EXPECT_FALSE(Generate(run, "T", "int A\xff", "standard"));
    EXPECT_EQ("Texte UTF-8 non valide \xc3\xa0 l'octet 5", run.Message());
    // This failure leaves a failed line behind, which the next run must reset even though it stops
    // at the style.
    ASSERT_FALSE(Generate(run, "T", "int A\r\nint *", "standard"));
    // A name that is no preset's is read as the text of a style file.
    EXPECT_FALSE(Generate(run, "T", "int A", "qt5"));
    EXPECT_EQ(
        ".brelvane:1:1: le fichier doit \xc3\xaatre une suite de lignes \xc2\xab Cl\xc3\xa9: "
        "valeur \xc2\xbb",
        run.Message());
    EXPECT_EQ(-1, run.FailedMemberLine());
    EXPECT_EQ("", run.EncodeText(RunText::kCleanedDeclarations, LineBreak::kCrLf));
    EXPECT_EQ(std::vector<std::u16string>{u""}, OutputLines(run));
    // The buffer is sized for 3 bytes but the lengths add up to 4. The run must refuse this with a
    // message instead of reading past the end.
    run.InputBuffer(3);
    EXPECT_FALSE(run.Generate(2, 2, 0));
    EXPECT_EQ(std::string("Entr\xc3\xa9"
                          "e plus longue que sa m\xc3\xa9moire"),
              run.Message());
    EXPECT_EQ(1U, run.LineCount());
}

}  // namespace
}  // namespace brelvane::web
