// Fuzz target of a whole generation run, in both styles. The first byte is
// reserved, the bytes up to the first LF are the class name, the rest the
// declarations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "brelvane/brelvane.h"
#include "clean_declarations.h"
#include "clean_declarations_pass_by_pass.h"
#include "fuzz_text.h"
#include "line_list.h"

namespace {

using namespace brelvane;
using fuzz::Check;

std::size_t CountBreaks(std::u16string_view text) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            ++breaks;
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (text[i] == u'\n') {
            ++breaks;
        }
    }
    return breaks;
}

std::vector<std::u16string> LinesOf(std::u16string_view text) {
    std::vector<std::u16string> lines;
    ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

// The line without its first " __fastcall".
std::u16string WithoutFastcall(std::u16string line) {
    const std::size_t at = line.find(u" __fastcall");
    if (at != std::u16string::npos) line.erase(at, 11);
    return line;
}

void CheckCleaned(std::u16string_view declarations, std::u16string_view cleaned) {
    Check(cleaned.find(u';') == std::u16string_view::npos, "no semicolon in the cleaned text");
    Check(cleaned.find(u'\t') == std::u16string_view::npos, "no tab in the cleaned text");
    Check(CountBreaks(cleaned) == CountBreaks(declarations), "as many line breaks as the input");
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        if (cleaned[i] == u'\r')
            Check(i + 1 < cleaned.size() && cleaned[i + 1] == u'\n', "every CR before an LF");
        if (cleaned[i] == u'\n') Check(i > 0 && cleaned[i - 1] == u'\r', "every LF after a CR");
    }
    ForEachLine(cleaned, [](std::u16string_view line) {
        Check(line.empty() || line[0] != u' ', "no line starts with a space");
    });
}

// The first member line whose first star is its last character, if any.
std::optional<std::size_t> FirstFailingLine(const std::vector<std::u16string> &memberLines) {
    for (std::size_t i = 0; i < memberLines.size(); ++i) {
        const std::size_t star = memberLines[i].find(u'*');
        if (star != std::u16string::npos && star + 1 == memberLines[i].size()) return i;
    }
    return std::nullopt;
}

// The "Standard" output is the "C++Builder" one without the event lines, the
// published block and the event-firing lines, and without " __fastcall".
void CheckStylesAgree(const std::vector<std::u16string> &memberLines,
                      std::u16string_view builderText, std::u16string_view standardText) {
    std::size_t fields = 0, accessors = 0;
    for (const std::u16string &line : memberLines) {
        fields += line.find(u' ') != std::u16string::npos;
        accessors += line.find_first_of(u" *") != std::u16string::npos;
    }
    const std::vector<std::u16string> builder = LinesOf(builderText);
    const std::vector<std::u16string> standard = LinesOf(standardText);
    Check(builder.size() == 20 + 6 * fields + 15 * accessors, "builder line count");
    Check(standard.size() == 19 + fields + 12 * accessors, "standard line count");

    std::vector<std::u16string> expected(builder.begin(),
                                         builder.begin() + static_cast<std::ptrdiff_t>(4 + fields));
    const std::size_t protectedAt = 4 + 2 * fields;
    for (std::size_t i = protectedAt; i < protectedAt + 3; ++i) expected.push_back(builder[i]);
    for (std::size_t i = protectedAt + 3; i < protectedAt + 3 + 2 * accessors; ++i)
        expected.push_back(WithoutFastcall(builder[i]));
    const std::size_t endAt = protectedAt + 3 + 2 * accessors + 1 + 4 * fields;
    for (std::size_t i = endAt; i < endAt + 12; ++i) expected.push_back(builder[i]);
    for (std::size_t a = 0; a < accessors; ++a) {
        const std::size_t block = endAt + 12 + 13 * a;
        for (std::size_t k = 0; k < 13; ++k) {
            if (k == 8 || k == 10 || k == 11) continue;
            expected.push_back(k == 1 || k == 6 ? WithoutFastcall(builder[block + k])
                                                : builder[block + k]);
        }
    }
    Check(expected == standard, "the standard output is the builder output less its builder lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t newline = rest.find('\n');
    const std::u16string className = fuzz::DecodeLenientUtf8(rest.substr(0, newline));
    const std::u16string declarations = newline == std::string_view::npos
                                            ? std::u16string()
                                            : fuzz::DecodeLenientUtf8(rest.substr(newline + 1));

    const std::u16string cleaned = CleanDeclarations(declarations);
    CheckCleaned(declarations, cleaned);
    std::u16string passByPass;
    CleanDeclarationsPassByPass(declarations, passByPass);
    Check(cleaned == passByPass, "the one-pass clean-up gives what its passes give");
    const std::vector<std::u16string> memberLines = LinesOf(cleaned);
    const std::optional<std::size_t> failing = FirstFailingLine(memberLines);

    // The streamed run of each style against the run into memory.
    const auto checkStreamed = [&](GenerationStyle runStyle, const GenerationRun &inMemory,
                                   bool failed) {
        GenerationRun streamedRun;
        std::u16string streamed;
        bool chunksWhole = true;
        try {
            GenerateClassText(
                className, declarations, runStyle, streamedRun, [&](std::u16string_view chunk) {
                    // A chunk may end with a CR or a high surrogate that stands
                    // alone, but never between the two halves of a CR LF or of
                    // a surrogate pair.
                    if (chunk.empty()) {
                        chunksWhole = false;
                    } else if (!streamed.empty()) {
                        const char16_t last = streamed.back(), next = chunk.front();
                        const bool splitsBreak = last == u'\r' && next == u'\n';
                        const bool splitsPair =
                            last >= 0xD800 && last <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF;
                        chunksWhole = chunksWhole && !splitsBreak && !splitsPair;
                    }
                    streamed += chunk;
                });
            Check(!failed, "a run fails the same way streamed and in memory");
            Check(streamed == inMemory.output, "the streamed output is the output in memory");
            Check(streamedRun.output.empty(), "a streamed run keeps no output");
        } catch (const ERangeError &) {
            Check(failed, "a run fails the same way streamed and in memory");
            Check(streamed.empty(), "a failing streamed run hands nothing to its sink");
            Check(streamedRun.output == inMemory.output, "a failed run leaves the same output");
            Check(streamedRun.failedMemberLine == inMemory.failedMemberLine,
                  "a failed run names the same member line");
        }
        Check(chunksWhole, "no chunk ends inside a line break or a surrogate pair");
        Check(streamedRun.cleanedDeclarations == inMemory.cleanedDeclarations,
              "a streamed run cleans the same way");
    };

    GenerationRun builder, standard;
    try {
        GenerateClassText(className, declarations, kCppBuilderStyle, builder);
    } catch (const ERangeError &) {
        Check(failing.has_value(), "a range error only for a line whose first star ends it");
        Check(builder.failedMemberLine == failing, "the range error names the first such line");
        Check(builder.cleanedDeclarations == cleaned,
              "a failed run keeps its cleaned declarations");
        checkStreamed(kCppBuilderStyle, builder, true);
        return 0;
    }
    checkStreamed(kCppBuilderStyle, builder, false);
    GenerateClassText(className, declarations, kStandardStyle, standard);
    checkStreamed(kStandardStyle, standard, false);
    Check(!failing.has_value(), "a line whose first star ends it raises the range error");
    Check(builder.cleanedDeclarations == cleaned, "the run returns the cleaned declarations");
    const std::u16string_view output = builder.output;
    Check(output.size() >= 2 && output.substr(output.size() - 2) == u"\r\n",
          "the output ends with CR LF");
    if (fuzz::IsValidUtf16(className) && fuzz::IsValidUtf16(declarations)) {
        Check(fuzz::IsValidUtf16(output), "valid UTF-16 in gives valid UTF-16 out");
        Check(fuzz::IsValidUtf16(standard.output), "valid UTF-16 in gives valid UTF-16 out");
    }
    // Lines of a class name that holds a line break cannot be told apart.
    if (className.find_first_of(u"\r\n") == std::u16string::npos)
        CheckStylesAgree(memberLines, output, standard.output);
    return 0;
}
