// The texts a style puts around the parts of each member, prepared once per
// run so that writing a line only joins pieces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "brelvane/generation_style.h"
#include "line_list.h"

namespace brelvane {

// What becomes of the first letter of a name where it is written.
enum class FirstLetter : std::uint8_t { AsTyped, Lower, Upper };

inline CasedName Cased(std::u16string_view name, FirstLetter letter) noexcept {
    if (name.empty()) return {name, 0};
    char16_t first = name[0];
    if (letter == FirstLetter::Lower && first >= u'A' && first <= u'Z') first += u'a' - u'A';
    if (letter == FirstLetter::Upper && first >= u'a' && first <= u'z') first -= u'a' - u'A';
    return {name, first};
}

// Every name as typed, known when the program is built: the names are then
// written as the views they are.
struct AsTypedLetter {};

constexpr std::u16string_view Cased(std::u16string_view name, AsTypedLetter) noexcept {
    return name;
}

// The first letter of a name written after `prefix`: a name that starts a
// word is in lower case under LowerFirst, one that follows a letter or a
// digit gets a capital ("count", "m_count", "setCount").
FirstLetter FirstLetterAfter(std::u16string_view prefix, NameCaseStyle nameCase) noexcept;

// The accessor type is passed as it is: a fundamental type or a pointer.
bool IsPassedByValue(std::u16string_view accessorType) noexcept;

// Holds its own copies: the style may go once they are made.
struct StyleTexts {
    explicit StyleTexts(const GenerationStyle &style);

    // The style writes a QObject: with a signal or Qt properties.
    static bool IsQtObject(const GenerationStyle &style) noexcept {
        return style.Events == EventsStyle::Signal ||
               style.Properties == PropertiesStyle::QProperty ||
               style.Properties == PropertiesStyle::QPropertyBindable;
    }

    // What the class holds besides its fields and accessors.
    bool qtObject;
    bool beforeOnAfter;
    bool signal;
    bool published;
    bool qProperty;
    bool bindable;
    // The setter's own guard and emit: a bindable property compares and emits by itself.
    bool setterGuard;
    bool setterEmits;
    bool passByReference;
    bool returnByReference;
    // Where the definitions go, and the header's guard in a source file.
    bool inlineDefinitions;
    bool sourceFile;
    bool defineGuard;

    std::u16string_view accessLabel;
    std::u16string fieldPrefix, getterPrefix, setterPrefix, parameterPrefix;
    FirstLetter fieldLetter, getterLetter, setterLetter, parameterLetter;
    // A name that stands first (a property, a signal) and one after a word
    // ("Before", "bindable").
    FirstLetter firstLetter, afterWordLetter;

    // The attributes and a space, or nothing.
    std::u16string getterAttributes;
    // Between a return type and the name: " __fastcall " or " ".
    std::u16string valueSeparator;
    // After a type returned by reference: " &__fastcall " or " &".
    std::u16string referenceSeparator;
    // " const noexcept", " const" or nothing.
    std::u16string getterQualifiers;
    // The indent of a definition's body.
    std::u16string bodyIndent;
    std::u16string_view assignment;
    // After a field's name: "{};" when a guard reads it before any assignment.
    std::u16string_view fieldEnd;
};

// The texts of the "C++Builder" style, or of the "Standard" one.
inline const StyleTexts &PresetTexts(bool builderStyle) {
    static const StyleTexts builder(kCppBuilderStyle);
    static const StyleTexts standard(kStandardStyle);
    return builderStyle ? builder : standard;
}

}  // namespace brelvane
