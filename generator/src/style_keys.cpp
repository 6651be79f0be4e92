/*
 * Ties each key of a style file to one option of GenerationStyle through a pair of plain
 * functions: one checks a text and sets the option, the other writes the option back as text.
 * Templates make most pairs from a pointer to member, and the table holding them is built at the
 * first call and then stays unchanged. The parser finds a key by name, uses its position in the
 * table to spot duplicates, then calls its reader; a dump walks the table in order and calls the
 * writers. A reader that refuses a value returns the reason and leaves the style as it was.
 */
#include "style_keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "brelvane/utf8.h"

namespace brelvane {
namespace {

// The spellings of each kind of choice, in the order of its enumeration.
constexpr std::string_view kNameCases[] = {"AsTyped", "LowerFirst"};
constexpr std::string_view kAccessLevels[] = {"protected", "public"};
constexpr std::string_view kPassingStyles[] = {"Value", "ConstReference"};
constexpr std::string_view kEventsStyles[] = {"None", "BeforeOnAfter", "Signal"};
constexpr std::string_view kPropertiesStyles[] = {"None", "Published", "QProperty",
                                                  "QPropertyBindable"};
constexpr std::string_view kDefinitionsStyles[] = {"AfterClass", "Inline", "SourceFile"};
constexpr std::string_view kHeaderGuardStyles[] = {"PragmaOnce", "Define"};
// False must stand at 0 and true at 1: the position is cast to bool when read, and the bool is
// cast back to a position when written.
constexpr std::string_view kBooleans[] = {"false", "true"};
constexpr std::string_view kDeclarationsStyles[] = {"Split", "Cpp"};
constexpr std::string_view kFloatComparisons[] = {"Exact", "Fuzzy"};

// Texts are short: a prefix, a calling convention, an attribute or two.
constexpr std::size_t kMaxTextBytes = 64;
// Every line of every definition gets the indent: a wide one multiplies the output.
constexpr int kMaxIndentWidth = 16;

std::string Quoted(std::string_view text) {
    std::string quoted = "« ";
    quoted += text;
    quoted += " »";
    return quoted;
}

// The member's own type without its reference, such as bool for ConstGetters, so that a position
// can be cast to it.
template <auto member>
using OptionType = std::remove_cvref_t<decltype(std::declval<GenerationStyle &>().*member)>;

// The spellings are a template argument, not a parameter: the lambdas then capture nothing and
// convert to the plain function pointers of StyleKey.
template <auto member, const auto &spellings>
StyleKey ChoiceKey(std::string_view name) {
    return {name, spellings,
            [](GenerationStyle &style, std::string_view value) -> std::optional<std::string> {
                // The match is exact, case included: "signal" is refused where "Signal" is
                // expected.
                const auto found = std::find(std::begin(spellings), std::end(spellings), value);
                if (found == std::end(spellings))
                    return "valeur inconnue " + Quoted(value) + " (" + ListOfValues(spellings) +
                           ")";
                // The position is the value: "Signal" is found at 2 in kEventsStyles, and 2 is
                // cast to the option's type. Reordering a list without its enumeration would
                // silently change what files mean.
                style.*member = static_cast<OptionType<member>>(found - std::begin(spellings));
                return std::nullopt;
            },
            [](const GenerationStyle &style) {
                // The opposite cast, with no bounds check: an enumerator added without its
                // spelling would read past the end of the list.
                return std::string(spellings[static_cast<std::size_t>(style.*member)]);
            }};
}

// A prefix or a calling convention is glued to a name: it holds only what a
// name may hold.
bool IsNameCharacter(char c) {
    // Each byte of a multi-byte UTF-8 character is 0x80 or more, so accented letters pass here and
    // DecodeUtf8 judges the sequence later. The cast matters where char is signed, as those bytes
    // would be negative.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// An empty value passes every check, so a key given without a value sets an empty text. With
// nameCharactersOnly false, as for GetterAttributes, spaces and brackets are admitted too.
template <auto member, bool nameCharactersOnly>
StyleKey TextKey(std::string_view name) {
    return {name,
            {},
            [](GenerationStyle &style, std::string_view value) -> std::optional<std::string> {
                // The limit counts UTF-8 bytes, not characters: 64 bytes hold only 32 letters "é".
                if (value.size() > kMaxTextBytes)
                    return "texte trop long (" + std::to_string(kMaxTextBytes) + " octets au plus)";
                if (nameCharactersOnly && !std::all_of(value.begin(), value.end(), IsNameCharacter))
                    return "valeur " + Quoted(value) +
                           " refusée : seuls des lettres, des chiffres et « _ » sont admis";
                // The parser checks the raw file, but an escape in a double-quoted YAML text can
                // still produce a control character. Name-only keys have already refused it above.
                if (std::any_of(value.begin(), value.end(), IsControlCharacter))
                    return "valeur refusée : elle contient un caractère de contrôle";
                Utf8DecodeResult decoded = DecodeUtf8(value);
                if (decoded.invalidByteOffset) return "valeur refusée : UTF-8 non valide";
                style.*member = std::move(decoded.text);
                return std::nullopt;
            },
            [](const GenerationStyle &style) {
                // Quoted, so that a text such as "true" or "null" reads back as itself.
                std::string text = "'";
                // Inside single quotes, YAML writes a quote as two: a'b is dumped as 'a''b'.
                for (const char c : EncodeUtf8(style.*member)) {
                    text += c;
                    if (c == '\'') text += c;
                }
                return text + "'";
            }};
}

// A list of type names is longer than a prefix: a project's enumerations.
constexpr std::size_t kMaxTypeListBytes = 1024;

// A type name of a list: words, "::" and template arguments; no character
// that could end the name where the accessors write it.
bool IsTypeListCharacter(char c) {
    return IsNameCharacter(c) || c == ':' || c == '<' || c == '>' || c == ',' || c == ' ' ||
           c == '*';
}

// Works like TextKey with a longer limit and its own set of characters. That set has no quote, so
// the writer can put the list between single quotes without doubling anything; admitting one would
// require the doubling that TextKey does.
template <auto member>
StyleKey TypeListKey(std::string_view name) {
    return {name,
            {},
            [](GenerationStyle &style, std::string_view value) -> std::optional<std::string> {
                if (value.size() > kMaxTypeListBytes)
                    return "texte trop long (" + std::to_string(kMaxTypeListBytes) +
                           " octets au plus)";
                if (!std::all_of(value.begin(), value.end(), IsTypeListCharacter))
                    return "valeur " + Quoted(value) +
                           " refusée : une liste de noms de types séparés par des virgules est "
                           "attendue";
                Utf8DecodeResult decoded = DecodeUtf8(value);
                if (decoded.invalidByteOffset) return "valeur refusée : UTF-8 non valide";
                style.*member = std::move(decoded.text);
                return std::nullopt;
            },
            [](const GenerationStyle &style) { return "'" + EncodeUtf8(style.*member) + "'"; }};
}

// An empty value, a sign or a space fails the digit test, so "-1" and a key without a value are
// both refused.
std::optional<std::string> ReadIndentWidth(GenerationStyle &style, std::string_view value) {
    // Two digits at most: the number is read without any overflow.
    const bool digits =
        !value.empty() && value.size() <= 2 &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    int width = 0;
    // "16" goes from 0 to 1, then to 1 * 10 + 6 = 16, the widest accepted; "17" is refused below,
    // and "07" reads as 7.
    if (digits)
        for (const char c : value) width = width * 10 + (c - '0');
    if (!digits || width > kMaxIndentWidth)
        return "valeur " + Quoted(value) + " refusée : un nombre de 0 à " +
               std::to_string(kMaxIndentWidth) + " est attendu";
    style.IndentWidth = width;
    return std::nullopt;
}

std::string WriteIndentWidth(const GenerationStyle &style) {
    return std::to_string(style.IndentWidth);
}

const std::vector<StyleKey> &AllKeys() {
    // BasedOnStyle must stay first, since the parser takes the first slot as the preset to apply
    // before the other keys. The table is never modified after it is built, so pointers to its
    // entries stay valid and subtracting its start from one gives the key's position. Building it
    // at the first call also means that kPresetNames need not be ready when this source's static
    // objects are initialised.
    static const std::vector<StyleKey> keys = {
        ChoiceKey<&GenerationStyle::preset, kPresetNames>("BasedOnStyle"),
        TextKey<&GenerationStyle::FieldPrefix, true>("FieldPrefix"),
        TextKey<&GenerationStyle::GetterPrefix, true>("GetterPrefix"),
        TextKey<&GenerationStyle::SetterPrefix, true>("SetterPrefix"),
        TextKey<&GenerationStyle::ParameterPrefix, true>("ParameterPrefix"),
        ChoiceKey<&GenerationStyle::NameCase, kNameCases>("NameCase"),
        ChoiceKey<&GenerationStyle::AccessorAccess, kAccessLevels>("AccessorAccess"),
        ChoiceKey<&GenerationStyle::ConstGetters, kBooleans>("ConstGetters"),
        ChoiceKey<&GenerationStyle::ParameterPassing, kPassingStyles>("ParameterPassing"),
        ChoiceKey<&GenerationStyle::GetterReturn, kPassingStyles>("GetterReturn"),
        ChoiceKey<&GenerationStyle::EqualityGuard, kBooleans>("EqualityGuard"),
        TextKey<&GenerationStyle::GetterAttributes, false>("GetterAttributes"),
        ChoiceKey<&GenerationStyle::Noexcept, kBooleans>("Noexcept"),
        TextKey<&GenerationStyle::CallingConvention, true>("CallingConvention"),
        {"IndentWidth", {}, ReadIndentWidth, WriteIndentWidth},
        ChoiceKey<&GenerationStyle::SpacesAroundAssignment, kBooleans>("SpacesAroundAssignment"),
        ChoiceKey<&GenerationStyle::Events, kEventsStyles>("Events"),
        ChoiceKey<&GenerationStyle::Properties, kPropertiesStyles>("Properties"),
        ChoiceKey<&GenerationStyle::Definitions, kDefinitionsStyles>("Definitions"),
        ChoiceKey<&GenerationStyle::HeaderGuard, kHeaderGuardStyles>("HeaderGuard"),
        ChoiceKey<&GenerationStyle::Declarations, kDeclarationsStyles>("Declarations"),
        ChoiceKey<&GenerationStyle::FloatComparison, kFloatComparisons>("FloatComparison"),
        TypeListKey<&GenerationStyle::ValueTypes>("ValueTypes"),
        TypeListKey<&GenerationStyle::NoEqualityTypes>("NoEqualityTypes"),
    };
    return keys;
}

// Only ASCII letters are folded; the bytes of an accented letter are compared as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Levenshtein's distance, letters compared without their case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row stands for the whole table: after round i, row[j] is the distance from the first i
    // bytes of `a` to the first j bytes of `b`. It starts as 0, 1, 2 and so on, the cost of
    // inserting j bytes into nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value at j - 1, which the row has already overwritten when it
        // is needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]);
            // The cheapest of a removal, an insertion and a replacement, the last one free when
            // the letters agree. From "ab" to "b" the row goes from 0, 1 to 1, 1 and then 2, 1:
            // the distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::span<const StyleKey> StyleKeys() { return AllKeys(); }

// Compares names exactly and returns null for an unknown one. "indentwidth" is thus not found,
// while NearestStyleKey suggests IndentWidth for it at distance 0.
const StyleKey *FindStyleKey(std::string_view name) {
    for (const StyleKey &key : AllKeys())
        if (key.name == name) return &key;
    return nullptr;
}

std::string_view NearestStyleKey(std::string_view name) {
    // An unknown key is at most a line of the file: the distance stays cheap.
    std::string_view nearest;
    std::size_t best = 0;
    for (const StyleKey &key : AllKeys()) {
        const std::size_t distance = EditDistance(name, key.name);
        // The empty name marks the first round, when `best` means nothing yet. The strict
        // comparison keeps the earlier key of the table on a tie. The view returned points to a
        // literal, so it outlives the call.
        if (nearest.empty() || distance < best) {
            nearest = key.name;
            best = distance;
        }
    }
    return nearest;
}

std::string ListOfValues(std::span<const std::string_view> values) {
    std::string list;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // With three values, the second follows ", " and the third " ou "; with two, the second
        // follows " ou " at once. No values give an empty text.
        if (i > 0) list += i + 1 < values.size() ? ", " : " ou ";
        list += Quoted(values[i]);
    }
    return list;
}

}  // namespace brelvane
