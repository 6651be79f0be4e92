/*
 * Turns a GenerationStyle into flags and ready-made pieces of text, so that code writing members
 * need not look at the options again. The constructor first derives the flags, then the letter
 * case to use after each prefix, and last joins the pieces that depend on optional texts. Two free
 * functions hold the rules for the case of a first letter and for types passed by value.
 */
#include "style_texts.h"

#include <array>

namespace brelvane {
namespace {

// ASCII only: a prefix that ends in an accented letter counts as one that ends in a sign, and a
// lower-case letter follows it.
bool IsLetterOrDigit(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The fundamental types that a member line can name in one word: the
// accessor split keeps the first word of a type of several.
constexpr std::array<std::u16string_view, 14> kFundamentalTypes = {
    u"bool", u"char", u"char8_t", u"char16_t", u"char32_t", u"wchar_t", u"short",
    u"int",  u"long", u"signed",  u"unsigned", u"float",    u"double",  u"void",
};

}  // namespace

FirstLetter FirstLetterAfter(std::u16string_view prefix, NameCaseStyle nameCase) noexcept {
    // AsTyped wins over any prefix. Otherwise only the last character of the prefix counts, and
    // the empty test must come before back(), which needs a character.
    if (nameCase == NameCaseStyle::AsTyped) return FirstLetter::AsTyped;
    return !prefix.empty() && IsLetterOrDigit(prefix.back()) ? FirstLetter::Upper
                                                             : FirstLetter::Lower;
}

// The comparison is exact: "int" matches, but "const int" does not. Only a final star marks a
// pointer, and an empty type gives false.
bool IsPassedByValue(std::u16string_view accessorType) noexcept {
    if (!accessorType.empty() && accessorType.back() == u'*') return true;
    for (const std::u16string_view type : kFundamentalTypes)
        if (accessorType == type) return true;
    return false;
}

// Members are initialised in the order the header declares them, so `signal` and `bindable` must
// stay declared before setterGuard and setterEmits, and setterGuard before fieldEnd. With
// EqualityGuard and QPropertyBindable, for instance, setterGuard is false and fieldEnd is ";".
// IndentWidth must not be negative, as its cast to an unsigned size would be huge.
StyleTexts::StyleTexts(const GenerationStyle &style)
    : qtObject(style.Events == EventsStyle::Signal ||
               style.Properties == PropertiesStyle::QProperty ||
               style.Properties == PropertiesStyle::QPropertyBindable),
      beforeOnAfter(style.Events == EventsStyle::BeforeOnAfter),
      signal(style.Events == EventsStyle::Signal),
      published(style.Properties == PropertiesStyle::Published),
      qProperty(style.Properties == PropertiesStyle::QProperty ||
                style.Properties == PropertiesStyle::QPropertyBindable),
      bindable(style.Properties == PropertiesStyle::QPropertyBindable),
      setterGuard(style.EqualityGuard && !bindable),
      setterEmits(signal && !bindable),
      passByReference(style.ParameterPassing == PassingStyle::ConstReference),
      returnByReference(style.GetterReturn == PassingStyle::ConstReference),
      inlineDefinitions(style.Definitions == DefinitionsStyle::Inline),
      sourceFile(style.Definitions == DefinitionsStyle::SourceFile),
      defineGuard(style.HeaderGuard == HeaderGuardStyle::Define),
      accessLabel(style.AccessorAccess == AccessLevel::Public ? u"public:" : u"protected:"),
      fieldPrefix(style.FieldPrefix),
      getterPrefix(style.GetterPrefix),
      setterPrefix(style.SetterPrefix),
      parameterPrefix(style.ParameterPrefix),
      fieldLetter(FirstLetterAfter(style.FieldPrefix, style.NameCase)),
      getterLetter(FirstLetterAfter(style.GetterPrefix, style.NameCase)),
      setterLetter(FirstLetterAfter(style.SetterPrefix, style.NameCase)),
      parameterLetter(FirstLetterAfter(style.ParameterPrefix, style.NameCase)),
      firstLetter(FirstLetterAfter(u"", style.NameCase)),
      afterWordLetter(FirstLetterAfter(u"Before", style.NameCase)),
      bodyIndent(static_cast<std::size_t>(style.IndentWidth), u' '),
      assignment(style.SpacesAroundAssignment ? u" = " : u"="),
      fieldEnd(setterGuard ? u"{};" : u";") {
    if (!style.GetterAttributes.empty()) getterAttributes = style.GetterAttributes + u" ";
    // Appended piece by piece: GCC 12 at -O3 takes the assignment of a literal
    // to an empty string for an overlapping copy (a false -Wrestrict).
    valueSeparator.append(u" ");
    referenceSeparator.append(u" &");
    // The convention goes after the "&" of a reference, and its closing space keeps it apart from
    // the name.
    if (!style.CallingConvention.empty()) {
        valueSeparator.append(style.CallingConvention).append(u" ");
        referenceSeparator.append(style.CallingConvention).append(u" ");
    }
    // The order is that of C++: const must come before noexcept in a declaration.
    if (style.ConstGetters) getterQualifiers += u" const";
    if (style.Noexcept) getterQualifiers += u" noexcept";
}

}  // namespace brelvane
