// Where the definitions go: after the class, inside it, or in a source text of
// their own with the header's guard and includes; whole texts, one member.
#include <string>
#include <vector>

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "brelvane/style_file.h"
#include "test_text.h"

namespace brelvane {
namespace {

using testing::Lines;
using testing::Printable;

// Written out as a literal, so a change to the generator's own separator shows up as a failure in
// these whole-text comparisons.
constexpr std::u16string_view kSeparator =
    u"//---------------------------------------------------------------------------";

// Parses a style file given as text. The error is only dereferenced in the failure message, which
// is built when an error exists. A failed parse then falls back to a default style, so the test
// goes on and reports rather than reading an empty optional.
GenerationStyle StyleOf(std::string_view styleFile) {
    const StyleFileResult result = ParseStyleFile(styleFile, ".brelvane");
    EXPECT_FALSE(result.error) << result.error->Message();
    return result.style.value_or(GenerationStyle{});
}

// The two texts of GenerateClassFiles, then the same streamed to two sinks,
// which must hand over the same bytes.
void VerifyFiles(std::string_view styleFile, std::u16string_view headerName,
                 std::u16string_view declarations, const std::u16string &header,
                 const std::u16string &source) {
    SCOPED_TRACE(std::string(styleFile));
    const GenerationStyle style = StyleOf(styleFile);
    // The same run serves all three calls below, so each of them also shows that nothing from the
    // call before is left in the result.
    GenerationRun run;
    GenerateClassFiles(u"TSample", declarations, style, headerName, run);
    EXPECT_EQ(Printable(header), Printable(run.output));
    EXPECT_EQ(Printable(source), Printable(run.source));

    // The sinks only append, so the comparison holds however the generator cuts the texts into
    // chunks.
    std::u16string streamedHeader, streamedSource;
    GenerateClassFiles(
        u"TSample", declarations, style, headerName, run,
        [&](std::u16string_view chunk) { streamedHeader += chunk; },
        [&](std::u16string_view chunk) { streamedSource += chunk; });
    EXPECT_EQ(Printable(header), Printable(streamedHeader));
    EXPECT_EQ(Printable(source), Printable(streamedSource));
    // The first call filled both texts, so finding them empty shows that the streaming form clears
    // them and keeps no second copy of what it handed over.
    EXPECT_TRUE(run.output.empty());
    EXPECT_TRUE(run.source.empty());

    // One text: the header, then the source.
    GenerateClassText(u"TSample", declarations, style, run);
    // GenerateClassText takes no header name, so its source part can only match when the other
    // form used the default name as well.
    if (headerName.empty()) {
        EXPECT_EQ(Printable(header + source), Printable(run.output));
    }
}

// The "Standard" class of the one member `int Count`, then its definitions.
std::u16string StandardClass() {
    return Lines({kSeparator, u"class TSample", u"{", u"private:", u"    int FCount;",
                  u"protected:", u"    TSample();", u"    ~TSample();", u"    int GetCount();",
                  u"    void SetCount(int PCount);", u"};"});
}

// Constructor, destructor, getter and setter, each behind a separator. The bodies of the first two
// hold one empty line. Both AfterClass and SourceFile use this same block, so the tests share it.
std::u16string StandardDefinitions() {
    return Lines({kSeparator,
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
                  u"}"});
}

// Definitions after the class are the default of the standard style, so naming AfterClass changes
// nothing. A header guard has no effect either while there is no separate header. The source text
// stays empty in all three forms.
TEST(Definitions, AfterClassIsOneTextInEveryForm) {
    // One empty line parts the class from its definitions.
    const std::u16string text = StandardClass() + u"\r\n" + StandardDefinitions();
    for (const std::string_view styleFile :
         {"BasedOnStyle: standard", "BasedOnStyle: standard\nDefinitions: AfterClass",
          "BasedOnStyle: standard\nHeaderGuard: Define"})
        VerifyFiles(styleFile, u"", u"int Count", text, u"");
}

// Inside the class the signatures lose their class scope and the separators between definitions
// go. Braces stand at the member indent of four and the statements at eight, since IndentWidth
// adds another four. Two members show the order: all fields come first, then getter and setter of
// one member after the other, in the order of the member lines.
TEST(Definitions, InlineDefinesEachAccessorInsideTheClass) {
    VerifyFiles("BasedOnStyle: standard\nDefinitions: Inline\nIndentWidth: 4", u"",
                u"int Count\r\nTStrings *Items",
                Lines({kSeparator,
                       u"class TSample",
                       u"{",
                       u"private:",
                       u"    int FCount;",
                       u"    TStrings *FItems;",
                       u"protected:",
                       u"    TSample()",
                       u"    {",
                       u"",
                       u"    }",
                       u"    ~TSample()",
                       u"    {",
                       u"",
                       u"    }",
                       u"    int GetCount()",
                       u"    {",
                       u"        return FCount;",
                       u"    }",
                       u"    void SetCount(int PCount)",
                       u"    {",
                       u"        FCount=PCount;",
                       u"    }",
                       u"    TStrings* GetItems()",
                       u"    {",
                       u"        return FItems;",
                       u"    }",
                       u"    void SetItems(TStrings* PItems)",
                       u"    {",
                       u"        FItems=PItems;",
                       u"    }",
                       u"};"}),
                u"");
}

// With QPropertyBindable the setter only assigns. The comparison and the emit of the plain Qt
// setter are absent, because the bindable property compares the values and emits countChanged
// itself, through the signal named in its macro. The extra accessor builds its QBindable from the
// address of that property. The attribute and noexcept go to the getter alone.
TEST(Definitions, InlineKeepsWhatOnlyADeclarationSays) {
    // The attributes, "explicit", the default argument and "override" stand
    // where the class declares its members; the events fire inside the body.
    VerifyFiles(
        "BasedOnStyle: qt\nDefinitions: Inline\nGetterAttributes: '[[nodiscard]]'\nNoexcept: "
        "true\nProperties: QPropertyBindable",
        u"", u"int Count",
        Lines({kSeparator,
               u"class TSample : public QObject",
               u"{",
               u"    Q_OBJECT",
               u"    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged "
               u"BINDABLE bindableCount)",
               u"public:",
               u"    explicit TSample(QObject *parent = nullptr)",
               u"        : QObject(parent)",
               u"    {",
               u"",
               u"    }",
               u"    ~TSample() override",
               u"    {",
               u"",
               u"    }",
               u"    [[nodiscard]] int count() const noexcept",
               u"    {",
               u"        return m_count;",
               u"    }",
               u"    void setCount(int count)",
               u"    {",
               u"        m_count = count;",
               u"    }",
               u"    QBindable<int> bindableCount()",
               u"    {",
               u"        return &m_count;",
               u"    }",
               u"signals:",
               u"    void countChanged();",
               u"private:",
               u"    Q_OBJECT_BINDABLE_PROPERTY(TSample, int, m_count, &TSample::countChanged)",
               u"};"}),
        u"");
    // The builder style sets no extra indent, so the statements stand at the same column as the
    // braces. The setter keeps its order of Before, assignment, On and After. The published
    // properties still name the accessors, which are now defined above them.
    VerifyFiles("BasedOnStyle: builder\nDefinitions: Inline", u"", u"int Count",
                Lines({kSeparator,
                       u"class TSample",
                       u"{",
                       u"private:",
                       u"    int FCount;",
                       u"    TNotifyEvent FBeforeCountChange, FOnCountChange, FAfterCountChange;",
                       u"protected:",
                       u"    TSample()",
                       u"    {",
                       u"",
                       u"    }",
                       u"    ~TSample()",
                       u"    {",
                       u"",
                       u"    }",
                       u"    int __fastcall GetCount()",
                       u"    {",
                       u"    return FCount;",
                       u"    }",
                       u"    void __fastcall SetCount(int PCount)",
                       u"    {",
                       u"    if (FBeforeCountChange) FBeforeCountChange(this);",
                       u"    FCount=PCount;",
                       u"    if (FOnCountChange) FOnCountChange(this);",
                       u"    if (FAfterCountChange) FAfterCountChange(this);",
                       u"    }",
                       u"__published:",
                       u"    __property int Count = {read=GetCount, write=SetCount};",
                       u"    __property TNotifyEvent BeforeCountChange = {read=FBeforeCountChange, "
                       u"write=FBeforeCountChange};",
                       u"    __property TNotifyEvent OnCountChange = {read=FOnCountChange, "
                       u"write=FOnCountChange};",
                       u"    __property TNotifyEvent AfterCountChange = {read=FAfterCountChange, "
                       u"write=FAfterCountChange};",
                       u"};"}),
                u"");
}

// The source of one int member in the "Standard" style, after its #include.
std::u16string StandardSourceAfter(std::u16string_view include) {
    // The include comes first and an empty line follows it, before the separator of the first
    // definition.
    return Lines({include, u""}) + StandardDefinitions();
}

// SourceFile gives two texts. The header holds the guard and the class; the source holds the
// include and the definitions, which keep their class scope because they stand outside the class.
TEST(Definitions, SourceFileGivesAGuardedHeaderAndASourceThatIncludesIt) {
    const std::u16string classText = StandardClass();
    // Without a header name, the include uses the class name with ".h" added. The default guard is
    // a single line at the top and needs nothing at the end.
    VerifyFiles("BasedOnStyle: standard\nDefinitions: SourceFile", u"", u"int Count",
                Lines({u"#pragma once", u""}) + classText,
                StandardSourceAfter(u"#include \"TSample.h\""));
    // A given header name changes only the include. The macro is still made from the class name,
    // so "sample.hpp" goes with TSAMPLE_H. This guard also needs its closing #endif, set off by an
    // empty line.
    VerifyFiles("BasedOnStyle: standard\nDefinitions: SourceFile\nHeaderGuard: Define",
                u"sample.hpp", u"int Count",
                Lines({u"#ifndef TSAMPLE_H", u"#define TSAMPLE_H", u""}) + classText +
                    Lines({u"", u"#endif"}),
                StandardSourceAfter(u"#include \"sample.hpp\""));
}

// The Qt style writes a separate source without being told to. The header includes QObject because
// a base class must be a complete type. The words explicit and override and the default argument
// stand only in the header, as C++ does not accept them again on a definition outside the class.
// The setter returns early on an equal value, so the signal reports real changes only, and two
// objects that update each other come to rest.
TEST(Definitions, QtHeaderIncludesQObjectAndItsSourceHoldsTheDefinitions) {
    VerifyFiles("BasedOnStyle: qt", u"", u"int Count",
                Lines({u"#pragma once", u"", u"#include <QObject>", u"", kSeparator,
                       u"class TSample : public QObject", u"{", u"    Q_OBJECT",
                       u"    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)",
                       u"public:", u"    explicit TSample(QObject *parent = nullptr);",
                       u"    ~TSample() override;", u"    int count() const;",
                       u"    void setCount(int count);", u"signals:", u"    void countChanged();",
                       u"private:", u"    int m_count{};", u"};"}),
                Lines({u"#include \"TSample.h\"",
                       u"",
                       kSeparator,
                       u"TSample::TSample(QObject *parent)",
                       u"    : QObject(parent)",
                       u"{",
                       u"",
                       u"}",
                       kSeparator,
                       u"TSample::~TSample()",
                       u"{",
                       u"",
                       u"}",
                       kSeparator,
                       u"int TSample::count() const",
                       u"{",
                       u"    return m_count;",
                       u"}",
                       kSeparator,
                       u"void TSample::setCount(int count)",
                       u"{",
                       u"    if (m_count == count) return;",
                       u"    m_count = count;",
                       u"    emit countChanged();",
                       u"}"}));
}

// ASCII letters are put in upper case, digits stay, and any other character becomes one
// underscore, with "_H" added at the end. The two colons of "ns::Sample2" therefore give two
// underscores. The last name has a character of two code units, which still gives a single
// underscore.
TEST(Definitions, HeaderGuardMakesEveryOtherCharacterAnUnderscore) {
    const struct {
        std::u16string_view className, guard;
    } cases[] = {
        {u"TSample", u"TSAMPLE_H"},
        {u"TÉchantillon", u"T_CHANTILLON_H"},
        {u"ns::Sample2", u"NS__SAMPLE2_H"},
        {u"T\U0001F600x", u"T_X_H"},
    };
    const GenerationStyle style =
        StyleOf("BasedOnStyle: standard\nDefinitions: SourceFile\nHeaderGuard: Define");
    for (const auto &c : cases) {
        GenerationRun run;
        // No members are needed, since the guard depends on the class name alone.
        GenerateClassFiles(c.className, u"", style, u"", run);
        // Compares only the start of the header. The line break belongs to the comparison, so a
        // longer macro name would fail.
        EXPECT_TRUE(run.output.starts_with(u"#ifndef " + std::u16string(c.guard) + u"\r\n"))
            << Printable(run.output);
    }
}

// A member line that ends in a star raises the range error while the texts are still being built,
// before a sink has received anything. A caller that writes to files is thus not left with a
// partial one.
TEST(Definitions, RangeErrorInSourceFileLeavesTheHeadAndNoSource) {
    const GenerationStyle style = StyleOf("BasedOnStyle: qt\nDeclarations: Split");
    GenerationRun run;
    // A good run comes first to fill the source, so the check for an empty source after the error
    // shows that the old text was cleared.
    GenerateClassFiles(u"TSample", u"int Count", style, u"", run);
    EXPECT_FALSE(run.source.empty());
    // Both sinks count into the same variable, so zero means that neither was called.
    int handed = 0;
    EXPECT_THROW(
        GenerateClassFiles(
            u"TSample", u"int Count\r\nint *", style, u"", run,
            [&](std::u16string_view) { ++handed; }, [&](std::u16string_view) { ++handed; }),
        ERangeError);
    EXPECT_EQ(handed, 0);
    EXPECT_TRUE(run.source.empty());
    // Member lines are counted from 0, so 1 is the second line, "int *".
    EXPECT_EQ(run.failedMemberLine, 1u);
    // What remains is the beginning of the class itself. It starts with the separator, not with
    // the guard line that opens a finished header.
    EXPECT_TRUE(run.output.starts_with(kSeparator)) << Printable(run.output);
}

// An exception thrown by a sink passes through to the caller with its type unchanged. The header
// is handed over first, so a failure there means the source sink is never reached and no source
// appears without its header.
TEST(Definitions, AnErrorOfTheHeaderSinkStopsTheRunBeforeTheSource) {
    GenerationRun run;
    bool sourceCalled = false;
    EXPECT_THROW(GenerateClassFiles(
                     u"TSample", u"int Count", StyleOf("BasedOnStyle: qt"), u"", run,
                     [](std::u16string_view) { throw std::runtime_error("full"); },
                     [&](std::u16string_view) { sourceCalled = true; }),
                 std::runtime_error);
    EXPECT_FALSE(sourceCalled);
}

}  // namespace
}  // namespace brelvane
