// A run in a preset writes with the preset's texts as constants; any other
// style goes through the texts prepared from its options. The same options
// must give the same bytes either way: a style equal to a preset in every
// option but the name of the preset it started from takes the second way.
#include <gtest/gtest.h>

#include <string>

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"

namespace brelvane {
namespace {

// Member lines of every kind a split tells apart: fundamental, class,
// pointer, template, a pointer without a space, stars and spaces inside the
// name, a lone type word, a line without a space or a star, an empty line.
constexpr std::u16string_view kDeclarations =
    u"int Count\r\nAnsiString Nom\r\nTStrings *Items\r\nstd::vector<int> Values\r\n"
    u"char*p\r\nunsigned  long * Big Name \r\nQString\r\nx\r\n\r\nbool Visible\r\n";

// Member declarations of every kind the C++ reader tells apart, and one it refuses.
constexpr std::u16string_view kCppDeclarations =
    u"int count = 0;\r\nconst char *label // shown\r\nstd::unique_ptr<Foo> foo\r\n"
    u"const int max = 3;\r\ndouble ratio\r\nstd::function<void()> cb\r\nint a, *b;\r\n";
constexpr std::u16string_view kRefusedCpp = u"int count\r\nstatic int shared;\r\n";

// The run of `style` and the error it ends on, if any.
struct RunResult {
    std::u16string cleaned, output, source;
    bool rangeError = false;
    std::u16string refusal;
};

RunResult RunOf(std::u16string_view declarations, const GenerationStyle &style) {
    GenerationRun run;
    RunResult result;
    try {
        GenerateClassFiles(u"TSample", declarations, style, u"", run);
    } catch (const ERangeError &) {
        result.rangeError = true;
    } catch (const EDeclarationError &error) {
        result.refusal = error.Message();
    }
    result.cleaned = run.cleanedDeclarations;
    result.output = run.output;
    result.source = run.source;
    return result;
}

TEST(PresetTexts, EachPresetWritesWhatItsOptionsWriteThroughAnyOtherStyle) {
    for (const StylePreset preset :
         {StylePreset::Builder, StylePreset::Standard, StylePreset::Qt}) {
        GenerationStyle sameOptions(preset);
        sameOptions.preset =
            preset == StylePreset::Builder ? StylePreset::Qt : StylePreset::Builder;
        for (const std::u16string_view declarations :
             {kDeclarations, std::u16string_view(u"int Count\r\nint *\r\nchar C"), kCppDeclarations,
              kRefusedCpp}) {
            const RunResult constants = RunOf(declarations, GenerationStyle(preset));
            const RunResult prepared = RunOf(declarations, sameOptions);
            SCOPED_TRACE(static_cast<int>(preset));
            EXPECT_EQ(constants.output.empty(), !constants.refusal.empty());
            EXPECT_EQ(constants.refusal, prepared.refusal);
            EXPECT_EQ(constants.rangeError, prepared.rangeError);
            EXPECT_EQ(constants.cleaned, prepared.cleaned);
            EXPECT_EQ(constants.output, prepared.output);
            EXPECT_EQ(constants.source, prepared.source);
        }
    }
}

}  // namespace
}  // namespace brelvane
