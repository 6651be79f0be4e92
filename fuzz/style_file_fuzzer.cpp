// Fuzz target of the style file: any bytes give either a style or an error
// with a place inside the file, a style read back from its dump is the same
// style, and a run in that style writes the same class into memory and in
// chunks, or refuses a declaration the same way in both.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "brelvane/style_file.h"
#include "fuzz_text.h"

namespace {

using namespace brelvane;
using fuzz::Check;

template <typename Char>
std::size_t CountLines(std::basic_string_view<Char> text) {
    std::size_t lines = 1;
    for (const Char c : text) lines += c == Char('\n');
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const StyleFileResult result = ParseStyleFile(bytes, "fuzz/.brelvane");
    Check(result.style.has_value() != result.error.has_value(), "either a style or an error");
    if (result.error) {
        const StyleFileError &error = *result.error;
        Check(!error.reason.empty(), "an error has a reason");
        Check(error.line <= CountLines(bytes), "an error's line is a line of the file");
        Check((error.line == 0) == (error.column == 0), "a line comes with its column");
        Check(error.Message().starts_with("fuzz/.brelvane"), "the message names the file");
        return 0;
    }
    const std::string dump = DumpStyle(*result.style);
    const StyleFileResult again = ParseStyleFile(dump, "dump");
    Check(again.style.has_value(), "a dump is a valid style file");
    Check(again.style && *again.style == *result.style, "a dump reads back to the same style");
    Check(DumpStyle(*again.style) == dump, "a dump of a dump is the same text");

    // One member of each kind, and the two lines that the steps treat apart;
    // a style reading C++ reads them as C++ declarations.
    constexpr std::u16string_view kDeclarations =
        u"int Count;\r\nAnsiString Name;\r\nTStrings *Items;\r\nQList<int> Values;\r\n"
        u"int*p\r\nCount\r\n";
    constexpr std::u16string_view kCppDeclarations =
        u"int Count;\r\nAnsiString Name = \"x\";\r\nTStrings *Items{}; // les "
        u"\u00e9l\u00e9ments\r\n"
        u"QList<int> Values;\r\ndouble Ratio = 0.5, Rate;\r\n";
    const bool cpp = result.style->Declarations == DeclarationsStyle::Cpp;
    const std::u16string_view declarations = cpp ? kCppDeclarations : kDeclarations;
    GenerationRun run;
    std::optional<EDeclarationError> refusal;
    try {
        GenerateClassText(u"TSample", declarations, *result.style, run);
        Check(run.output.ends_with(u"}\r\n"), "the output ends with a definition");
    } catch (const EDeclarationError &error) {
        // The style's names may clash with each other or with a keyword.
        Check(cpp, "only a style reading C++ refuses a declaration");
        Check(error.Line() >= 1 && error.Line() <= CountLines(kCppDeclarations),
              "a refused declaration is one of the declarations");
        Check(run.output.empty(), "a refused run writes nothing");
        refusal = error;
    }
    std::u16string streamed;
    GenerationRun streamedRun;
    try {
        GenerateClassText(u"TSample", declarations, *result.style, streamedRun,
                          [&streamed](std::u16string_view chunk) { streamed += chunk; });
        Check(!refusal, "a run is refused the same way streamed and in memory");
    } catch (const EDeclarationError &error) {
        Check(refusal && error.Line() == refusal->Line() && error.Column() == refusal->Column(),
              "a run is refused the same way streamed and in memory");
    }
    Check(streamed == run.output, "the streamed output is the output in memory");
    return 0;
}
