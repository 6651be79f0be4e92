// Fuzz target of the reader of member declarations written as C++. The first
// byte chooses the style (a preset read as C++ and a few of its options), the
// bytes up to the first LF after it are the class name, the rest the
// declarations. A run either refuses them with a place inside the text, or
// writes a class whose every member read has its field line, whose brackets
// balance, whose lines hold no line break of their own, and which is the
// same streamed and in memory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brelvane/brelvane.h"
#include "cpp/cpp_tokens.h"
#include "cpp/member_declarations.h"
#include "cpp/member_names.h"
#include "fuzz_text.h"
#include "member_split.h"

namespace {

using namespace brelvane;
using fuzz::Check;
using fuzz::SameText;

// Maps one byte to a style. The two low bits pick the preset and the higher bits change single
// options, relative to that preset where the option is toggled. Bits 64 and 128 serve twice: with
// bit 32 set they also index kDefinitions. For example 0x60 gives the Qt preset with definitions
// after the class and fuzzy float comparison.
GenerationStyle StyleOf(std::uint8_t bits) {
    constexpr StylePreset kPresets[] = {StylePreset::Qt, StylePreset::Qt, StylePreset::Builder,
                                        StylePreset::Standard};
    GenerationStyle style(kPresets[bits & 3]);
    style.Declarations = DeclarationsStyle::Cpp;
    // Flips the preset's choice rather than setting a fixed one, so both a prefixed and an
    // unprefixed field name can be reached from each preset.
    if (bits & 4) style.FieldPrefix = style.FieldPrefix.empty() ? u"m_" : u"";
    if (bits & 8)
        style.NameCase = style.NameCase == NameCaseStyle::AsTyped ? NameCaseStyle::LowerFirst
                                                                  : NameCaseStyle::AsTyped;
    if (bits & 16)
        style.Properties = style.Properties == PropertiesStyle::QPropertyBindable
                               ? PropertiesStyle::QProperty
                               : PropertiesStyle::QPropertyBindable;
    constexpr DefinitionsStyle kDefinitions[] = {
        DefinitionsStyle::SourceFile, DefinitionsStyle::AfterClass, DefinitionsStyle::Inline,
        DefinitionsStyle::SourceFile};
    // Without bit 32 the preset's own placement stays. Indexes 0 and 3 both give SourceFile, so
    // all four values of the two bits are valid.
    if (bits & 32) style.Definitions = kDefinitions[(bits >> 6) & 3];
    if (bits & 64) style.FloatComparison = FloatComparisonStyle::Fuzzy;
    if (bits & 128) {
        style.ValueTypes = u"QColor, Mode";
        style.NoEqualityTypes = u"QVariantMap";
    }
    return style;
}

// The lines of `text` cut at each LF, CR LF or lone CR, as the reader counts them.
std::vector<std::u16string_view> DeclarationLines(std::u16string_view text) {
    // The views point into `text`, which must outlive them. The result is never empty: an empty
    // text gives one empty line, and "a\n" gives "a" and an empty line, so a place after the final
    // break still has a line.
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF, which would otherwise count as a second break and shift
        // the following line numbers.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// `text` with each LF, CR LF or lone CR written CR LF.
std::u16string WithCrLf(std::u16string_view text) {
    std::u16string written;
    const std::vector<std::u16string_view> lines = DeclarationLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before each line but the first, so a final break survives and none is
        // added: "a\n" gives "a\r\n", and "a" stays "a".
        if (i > 0) written += u"\r\n";
        written += lines[i];
    }
    return written;
}

// Counts a surrogate pair as one character by skipping a low surrogate that directly follows a
// high one. A lone surrogate counts as one, so the units D83D DE00 give 1 and DE00 alone gives 1.
std::size_t CountCharacters(std::u16string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        characters += !(text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 &&
                        text[i - 1] <= 0xDBFF);
    return characters;
}

void CheckRefusal(const EDeclarationError &error, std::u16string_view className,
                  std::u16string_view declarations) {
    Check(!error.Message().empty(), "a refusal says why");
    if (error.Line() == 0) {
        Check(error.Column() == 0, "a refused class name has no column");
        Check(ClassNameProblem(className).has_value(),
              "only a class name with a problem is refused");
        return;
    }
    // A refusal inside the declarations implies that the class name had already passed, so a bad
    // name may not be hidden behind a bad declaration.
    Check(!ClassNameProblem(className).has_value(), "the class name is refused first");
    const std::vector<std::u16string_view> lines = DeclarationLines(declarations);
    Check(error.Line() <= lines.size(), "a refusal's line is a line of the declarations");
    if (error.Line() > lines.size()) return;
    // One past the last character is allowed, for a declaration that stops too early: on the line
    // "int" the columns 1 to 4 are valid. Characters are counted, not UTF-16 units, so a pair
    // moves the column by one.
    Check(error.Column() >= 1 && error.Column() <= CountCharacters(lines[error.Line() - 1]) + 1,
          "a refusal's column is inside its line or at its end");
}

// Every CR of the text begins a CR LF and every LF ends one.
bool LinesWhole(std::u16string_view text) {
    // Looks at both halves of each break, because a lone CR and a lone LF are separate failures.
    // The tests on the first and last index keep the neighbour reads inside the text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) return false;
    }
    return true;
}

// The text cuts into tokens, and its brackets outside literals and comments
// close in order.
bool BracketsBalance(std::u16string_view text) {
    static std::vector<Token> tokens;
    TokenError error{};
    // Text that cannot be cut into tokens, such as an unfinished literal, fails as well.
    if (!CutTokens(text, tokens, error)) return false;
    std::vector<char16_t> open;
    for (const Token &token : tokens) {
        // Works on tokens, not characters, so a bracket within a string or comment does not count.
        if (token.kind != TokenKind::Punctuation || token.length != 1) continue;
        const char16_t c = text[token.offset];
        if (c == u'(' || c == u'[' || c == u'{') {
            // Stores the closing bracket that is expected next, which makes the match a single
            // comparison. For "([)]" the stack holds ")" and "]" when ")" arrives, so the order is
            // wrong and the text is rejected.
            open.push_back(c == u'(' ? u')' : c == u'[' ? u']' : u'}');
        } else if (c == u')' || c == u']' || c == u'}') {
            if (open.empty() || open.back() != c) return false;
            open.pop_back();
        }
    }
    // Anything left was opened and never closed.
    return open.empty();
}

// Folds ASCII letters only; other letters must be identical.
bool SameLetter(char16_t a, char16_t b) {
    const auto lower = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
    return lower(a) == lower(b);
}

// Whether `line` holds the field `prefix` + `name`, the name's first letter
// in either case, as a whole word.
bool HoldsField(std::u16string_view line, std::u16string_view prefix, std::u16string_view name) {
    // Tries each position where a piece of exactly this size fits. With prefix "m_" and name
    // "Count", "int m_count = 0;" matches at 4, while "m_counter" does not, since a word character
    // follows the piece.
    const std::size_t size = prefix.size() + name.size();
    for (std::size_t at = 0; at + size <= line.size(); ++at) {
        if (at > 0 && IsWordCharacter(line[at - 1])) continue;
        if (at + size < line.size() && IsWordCharacter(line[at + size])) continue;
        const std::u16string_view piece = line.substr(at, size);
        if (!piece.starts_with(prefix)) continue;
        const std::u16string_view rest = piece.substr(prefix.size());
        // `rest` is as long as `name`, so a non-empty `rest` also makes name[0] valid. Only the
        // first letter may differ in case, which covers the LowerFirst style; the remaining
        // letters must match exactly.
        if (!rest.empty() && SameLetter(rest[0], name[0]) && rest.substr(1) == name.substr(1))
            return true;
    }
    return false;
}

// Every member read has a line of the header that declares its field: one
// that ends with ";" (and the comment that followed the declaration), or a
// bindable property's macro.
void CheckFieldLines(std::u16string_view declarations, const GenerationStyle &style,
                     std::u16string_view header) {
    // Both objects live on from input to input, so the names of the previous one are cleared
    // before reading.
    static NameStore names;
    static CppReading reading;
    names.Clear();
    // The values are given by position, several of them plain booleans, so their order must follow
    // the declaration of CppReadingRules. They have to agree with what a run derives from the same
    // style, or the field names looked for below would differ from those written.
    const CppReadingRules rules{style.FieldPrefix,
                                style.NameCase == NameCaseStyle::LowerFirst,
                                false,
                                style.Properties == PropertiesStyle::QPropertyBindable,
                                style.Properties == PropertiesStyle::QProperty ||
                                    style.Properties == PropertiesStyle::QPropertyBindable,
                                {},
                                {}};
    try {
        // Reads the declarations a second time, apart from the run, to learn which members the
        // header must contain. The run has already accepted them, so a refusal here is itself a
        // broken property.
        ReadMemberDeclarations(declarations, rules, names, reading);
    } catch (const EDeclarationError &) {
        Check(false, "declarations that a run takes are read");
    }
    static std::vector<std::u16string_view> lines;
    fuzz::SplitLines(header, lines);
    for (const ReadMember &member : reading.members) {
        const MemberSplit &split = member.split;
        bool found = false;
        for (const std::u16string_view line : lines) {
            // The comment that followed the declaration is taken off first, since otherwise a
            // field line would end with the comment and fail the test for ";".
            std::u16string_view code = line;
            if (!split.Cpp().fieldComment.empty() && code.ends_with(split.Cpp().fieldComment))
                code.remove_suffix(split.Cpp().fieldComment.size());
            // A bindable property's field is its macro.
            const bool declares =
                code.ends_with(u";") ||
                (code.starts_with(u"    Q_OBJECT_BINDABLE_PROPERTY") && code.ends_with(u")"));
            // The ending alone would also accept other statements, and the name alone would accept
            // a line that only uses the field, so both are required.
            if (declares && HoldsField(code, style.FieldPrefix, split.fieldName)) {
                found = true;
                break;
            }
        }
        Check(found, "every member read has its field line");
    }
}

}  // namespace

// Generates the same class twice, in memory and through sinks, and compares the two outcomes
// before checking the text itself. A refusal must be identical in both runs and ends the input
// there; the checks of the generated text apply only to a successful run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const GenerationStyle style = StyleOf(data[0]);
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    // Without an LF the position is npos, so the whole rest becomes the class name and the
    // declarations are empty.
    const std::size_t newline = rest.find('\n');
    const std::u16string className = fuzz::DecodeLenientUtf8(rest.substr(0, newline));
    const std::u16string declarations = newline == std::string_view::npos
                                            ? std::u16string()
                                            : fuzz::DecodeLenientUtf8(rest.substr(newline + 1));

    // Reused for later inputs, so output or a failed line left over from an earlier run shows up
    // in the checks below.
    static GenerationRun run, streamedRun;
    std::optional<EDeclarationError> refusal;
    try {
        GenerateClassFiles(className, declarations, style, {}, run);
    } catch (const EDeclarationError &error) {
        CheckRefusal(error, className, declarations);
        Check(run.output.empty() && run.source.empty(), "a refused run writes nothing");
        Check(error.Line() == 0 ? !run.failedMemberLine : run.failedMemberLine == error.Line() - 1,
              "a refused run names the refused line");
        // Kept so that the streamed run can be held against it.
        refusal = error;
    }

    std::u16string streamedHeader, streamedSource;
    bool sourceAfterHeader = true;
    try {
        GenerateClassFiles(
            className, declarations, style, {}, streamedRun,
            [&](std::u16string_view chunk) {
                // Turns false for good when a header chunk arrives after any source text.
                sourceAfterHeader = sourceAfterHeader && streamedSource.empty();
                streamedHeader += chunk;
            },
            [&](std::u16string_view chunk) { streamedSource += chunk; });
        // Reached only when the streamed run was accepted, so the run in memory must have been
        // accepted too.
        Check(!refusal, "a run is refused the same way streamed and in memory");
    } catch (const EDeclarationError &error) {
        // `refusal` is tested first because the comparisons after it dereference it.
        Check(refusal && error.Line() == refusal->Line() && error.Column() == refusal->Column() &&
                  SameText(error.Message(), refusal->Message()),
              "a run is refused the same way streamed and in memory");
        Check(streamedHeader.empty() && streamedSource.empty(),
              "a refused streamed run hands nothing to its sinks");
    }
    if (refusal) return 0;

    Check(sourceAfterHeader, "the source is streamed after the whole header");
    Check(SameText(streamedHeader, run.output) && SameText(streamedSource, run.source),
          "the streamed texts are the texts in memory");
    // Nothing but the line breaks may change in this style of declarations: "int a;\nint b;" must
    // come back with its semicolons and a CR LF between the lines.
    Check(SameText(run.cleanedDeclarations, WithCrLf(declarations)),
          "the declarations are read as typed, each line break a CR LF");
    Check(run.output.ends_with(u"\r\n"), "the header ends with CR LF");
    Check(run.source.empty() || run.source.ends_with(u"\r\n"), "the source ends with CR LF");
    // A break copied from the class name or a declaration as a lone CR or LF would show here.
    Check(LinesWhole(run.output) && LinesWhole(run.source),
          "no line break inside a generated line");
    Check(BracketsBalance(run.output), "the header's brackets balance");
    Check(BracketsBalance(run.source), "the source's brackets balance");
    // Lenient decoding can produce lone surrogates, and those may pass through to the output, so
    // the property is asked only when both inputs are valid.
    if (fuzz::IsValidUtf16(className) && fuzz::IsValidUtf16(declarations))
        Check(fuzz::IsValidUtf16(run.output) && fuzz::IsValidUtf16(run.source),
              "valid UTF-16 in gives valid UTF-16 out");
    CheckFieldLines(declarations, style, run.output);
    return 0;
}
