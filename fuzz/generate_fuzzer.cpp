// Fuzz target of a whole generation run, in both styles. The first byte is
// reserved, the bytes up to the first LF are the class name, the rest the
// declarations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "brelvane/brelvane.h"
#include "clean_declarations.h"
#include "clean_declarations_pass_by_pass.h"
#include "fuzz_text.h"

namespace {

using namespace brelvane;
using fuzz::Check;
using fuzz::SameText;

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

// Whether `standard` is `builder` without its first " __fastcall".
bool IsWithoutFastcall(std::u16string_view builder, std::u16string_view standard) {
    constexpr std::u16string_view fastcall = u" __fastcall";
    const std::size_t at = builder.find(fastcall);
    if (at == std::u16string_view::npos) return SameText(builder, standard);
    return standard.size() + fastcall.size() == builder.size() &&
           SameText(builder.substr(0, at), standard.substr(0, at)) &&
           SameText(builder.substr(at + fastcall.size()), standard.substr(at));
}

// One pass over the cleaned text: no semicolon or tab, every break a CR LF,
// as many breaks as the declarations had, no line that starts with a space.
void CheckCleaned(std::u16string_view declarations, std::u16string_view cleaned) {
    std::size_t breaks = 0;
    bool lineStart = true;
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        const char16_t c = cleaned[i];
        Check(c != u';', "no semicolon in the cleaned text");
        Check(c != u'\t', "no tab in the cleaned text");
        Check(!lineStart || c != u' ', "no line starts with a space");
        lineStart = false;
        Check(c != u'\n', "every LF after a CR");
        if (c == u'\r') {
            Check(i + 1 < cleaned.size() && cleaned[i + 1] == u'\n', "every CR before an LF");
            ++i;
            ++breaks;
            lineStart = true;
        }
    }
    Check(breaks == CountBreaks(declarations), "as many line breaks as the input");
}

// The first member line whose first star is its last character, if any.
std::optional<std::size_t> FirstFailingLine(const std::vector<std::u16string_view> &memberLines) {
    for (std::size_t i = 0; i < memberLines.size(); ++i) {
        const std::size_t star = memberLines[i].find(u'*');
        if (star != std::u16string_view::npos && star + 1 == memberLines[i].size()) return i;
    }
    return std::nullopt;
}

// The "Standard" output is the "C++Builder" one without the event lines, the
// published block and the event-firing lines, and without " __fastcall".
// The lines are compared where they stand, without a copy of either output.
void CheckStylesAgree(const std::vector<std::u16string_view> &memberLines,
                      std::u16string_view builderText, std::u16string_view standardText) {
    std::size_t fields = 0, accessors = 0;
    for (const std::u16string_view line : memberLines) {
        fields += line.find(u' ') != std::u16string_view::npos;
        accessors += line.find_first_of(u" *") != std::u16string_view::npos;
    }
    static std::vector<std::u16string_view> builder, standard;
    fuzz::SplitLines(builderText, builder);
    fuzz::SplitLines(standardText, standard);
    Check(builder.size() == 20 + 6 * fields + 15 * accessors, "builder line count");
    Check(standard.size() == 19 + fields + 12 * accessors, "standard line count");

    std::size_t next = 0;
    bool agree = true;
    const auto expect = [&](std::size_t builderLine, bool withoutFastcall) {
        const std::u16string_view line = builder[builderLine], wanted = standard[next++];
        agree =
            agree && (withoutFastcall ? IsWithoutFastcall(line, wanted) : SameText(line, wanted));
    };
    for (std::size_t i = 0; i < 4 + fields; ++i) expect(i, false);
    const std::size_t protectedAt = 4 + 2 * fields;
    for (std::size_t i = protectedAt; i < protectedAt + 3; ++i) expect(i, false);
    for (std::size_t i = protectedAt + 3; i < protectedAt + 3 + 2 * accessors; ++i) expect(i, true);
    const std::size_t endAt = protectedAt + 3 + 2 * accessors + 1 + 4 * fields;
    for (std::size_t i = endAt; i < endAt + 12; ++i) expect(i, false);
    for (std::size_t a = 0; a < accessors; ++a) {
        const std::size_t block = endAt + 12 + 13 * a;
        for (std::size_t k = 0; k < 13; ++k) {
            if (k == 8 || k == 10 || k == 11) continue;
            expect(block + k, k == 1 || k == 6);
        }
    }
    Check(agree && next == standard.size(),
          "the standard output is the builder output less its builder lines");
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
    Check(SameText(cleaned, passByPass), "the one-pass clean-up gives what its passes give");
    static std::vector<std::u16string_view> memberLines;
    fuzz::SplitLines(cleaned, memberLines);
    const std::optional<std::size_t> failing = FirstFailingLine(memberLines);

    // The runs are kept from input to input, as the window keeps its own: a
    // run that leaves something of the input before to the next shows, and no
    // input pays for fresh working memory.
    static struct { GenerationRun builder, standard, streamed; } runs;

    // The streamed run of each style against the run into memory: each chunk
    // is compared with the output in memory where it falls.
    const auto checkStreamed = [&](const GenerationStyle &runStyle, const GenerationRun &inMemory,
                                   bool failed) {
        GenerationRun &streamedRun = runs.streamed;
        const std::u16string_view expected = inMemory.output;
        std::size_t handed = 0;
        bool chunksWhole = true, chunksMatch = true;
        try {
            GenerateClassText(
                className, declarations, runStyle, streamedRun, [&](std::u16string_view chunk) {
                    // A chunk may end with a CR or a high surrogate that stands
                    // alone, but never between the two halves of a CR LF or of
                    // a surrogate pair.
                    if (chunk.empty()) {
                        chunksWhole = false;
                    } else if (handed > 0 && handed <= expected.size()) {
                        // What was handed so far matched the output in memory,
                        // or the run fails already.
                        const char16_t last = expected[handed - 1], next = chunk.front();
                        const bool splitsBreak = last == u'\r' && next == u'\n';
                        const bool splitsPair =
                            last >= 0xD800 && last <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF;
                        chunksWhole = chunksWhole && !splitsBreak && !splitsPair;
                    }
                    chunksMatch = chunksMatch && handed + chunk.size() <= expected.size() &&
                                  SameText(chunk, expected.substr(handed, chunk.size()));
                    handed += chunk.size();
                });
            Check(!failed, "a run fails the same way streamed and in memory");
            Check(chunksMatch && handed == expected.size(),
                  "the streamed output is the output in memory");
            Check(streamedRun.output.empty(), "a streamed run keeps no output");
        } catch (const ERangeError &) {
            Check(failed, "a run fails the same way streamed and in memory");
            Check(handed == 0, "a failing streamed run hands nothing to its sink");
            Check(SameText(streamedRun.output, inMemory.output),
                  "a failed run leaves the same output");
            Check(streamedRun.failedMemberLine == inMemory.failedMemberLine,
                  "a failed run names the same member line");
        }
        Check(chunksWhole, "no chunk ends inside a line break or a surrogate pair");
        Check(SameText(streamedRun.cleanedDeclarations, inMemory.cleanedDeclarations),
              "a streamed run cleans the same way");
    };

    GenerationRun &builder = runs.builder, &standard = runs.standard;
    try {
        GenerateClassText(className, declarations, kCppBuilderStyle, builder);
    } catch (const ERangeError &) {
        Check(failing.has_value(), "a range error only for a line whose first star ends it");
        Check(builder.failedMemberLine == failing, "the range error names the first such line");
        Check(SameText(builder.cleanedDeclarations, cleaned),
              "a failed run keeps its cleaned declarations");
        checkStreamed(kCppBuilderStyle, builder, true);
        return 0;
    }
    checkStreamed(kCppBuilderStyle, builder, false);
    GenerateClassText(className, declarations, kStandardStyle, standard);
    checkStreamed(kStandardStyle, standard, false);
    Check(!failing.has_value(), "a line whose first star ends it raises the range error");
    Check(SameText(builder.cleanedDeclarations, cleaned),
          "the run returns the cleaned declarations");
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
