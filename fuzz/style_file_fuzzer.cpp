// Fuzz target of the style file: any bytes give either a style or an error
// with a place inside the file, a style read back from its dump is the same
// style, and a run in that style writes the same class into memory and in
// chunks.
#include <cstdint>
#include <string_view>

#include "brelvane/generate_class_text.h"
#include "brelvane/style_file.h"
#include "fuzz_text.h"

namespace {

using namespace brelvane;
using fuzz::Check;

std::size_t CountLines(std::string_view bytes) {
    std::size_t lines = 1;
    for (const char c : bytes) lines += c == '\n';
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

    // One member of each kind, and the two lines that the steps treat apart.
    constexpr std::u16string_view kDeclarations =
        u"int Count;\r\nAnsiString Name;\r\nTStrings *Items;\r\nQList<int> Values;\r\n"
        u"int*p\r\nCount\r\n";
    GenerationRun run;
    GenerateClassText(u"TSample", kDeclarations, *result.style, run);
    Check(run.output.ends_with(u"}\r\n"), "the output ends with a definition");
    std::u16string streamed;
    GenerationRun streamedRun;
    GenerateClassText(u"TSample", kDeclarations, *result.style, streamedRun,
                      [&streamed](std::u16string_view chunk) { streamed += chunk; });
    Check(streamed == run.output, "the streamed output is the output in memory");
    return 0;
}
