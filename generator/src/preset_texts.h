// The texts of the three presets as constants: a run in a preset writes with
// these instead of a StyleTexts, so that the compiler knows every piece's
// length and every option's value, drops what the preset never writes and
// copies fixed texts without measuring them. They hold what StyleTexts
// prepares from the preset's options, member for member.
#pragma once

#include <string_view>

#include "style_texts.h"

namespace brelvane {

// The "C++Builder" style.
struct BuilderTexts {
    // Its runs split their lines: they never read C++.
    static constexpr bool splitLinesOnly = true;
    static constexpr bool qtObject = false;
    static constexpr bool beforeOnAfter = true;
    static constexpr bool signal = false;
    static constexpr bool published = true;
    static constexpr bool qProperty = false;
    static constexpr bool bindable = false;
    static constexpr bool setterGuard = false;
    static constexpr bool setterEmits = false;
    static constexpr bool passByReference = false;
    static constexpr bool returnByReference = false;
    static constexpr bool inlineDefinitions = false;
    static constexpr bool sourceFile = false;
    static constexpr bool defineGuard = false;

    static constexpr char16_t accessLabel[] = u"protected:";
    static constexpr char16_t fieldPrefix[] = u"F";
    static constexpr char16_t getterPrefix[] = u"Get";
    static constexpr char16_t setterPrefix[] = u"Set";
    static constexpr char16_t parameterPrefix[] = u"P";
    static constexpr AsTypedLetter fieldLetter{};
    static constexpr AsTypedLetter getterLetter{};
    static constexpr AsTypedLetter setterLetter{};
    static constexpr AsTypedLetter parameterLetter{};
    static constexpr AsTypedLetter firstLetter{};
    static constexpr AsTypedLetter afterWordLetter{};

    static constexpr char16_t getterAttributes[] = u"";
    static constexpr char16_t valueSeparator[] = u" __fastcall ";
    static constexpr char16_t referenceSeparator[] = u" &__fastcall ";
    static constexpr char16_t getterQualifiers[] = u"";
    static constexpr char16_t bodyIndent[] = u"";
    static constexpr char16_t assignment[] = u"=";
    static constexpr char16_t fieldEnd[] = u";";
};

// The "Standard" style: the same names, no calling convention, no events and
// no properties.
struct StandardTexts : BuilderTexts {
    static constexpr bool beforeOnAfter = false;
    static constexpr bool published = false;
    static constexpr char16_t valueSeparator[] = u" ";
    static constexpr char16_t referenceSeparator[] = u" &";
};

// The Qt style.
struct QtTexts {
    static constexpr bool qtObject = true;
    static constexpr bool beforeOnAfter = false;
    static constexpr bool signal = true;
    static constexpr bool published = false;
    static constexpr bool qProperty = true;
    static constexpr bool bindable = false;
    static constexpr bool setterGuard = true;
    static constexpr bool setterEmits = true;
    static constexpr bool passByReference = true;
    static constexpr bool returnByReference = false;
    static constexpr bool inlineDefinitions = false;
    static constexpr bool sourceFile = true;
    static constexpr bool defineGuard = false;

    static constexpr char16_t accessLabel[] = u"public:";
    static constexpr char16_t fieldPrefix[] = u"m_";
    static constexpr char16_t getterPrefix[] = u"";
    static constexpr char16_t setterPrefix[] = u"set";
    static constexpr char16_t parameterPrefix[] = u"";
    static constexpr FirstLetter fieldLetter = FirstLetter::Lower;
    static constexpr FirstLetter getterLetter = FirstLetter::Lower;
    static constexpr FirstLetter setterLetter = FirstLetter::Upper;
    static constexpr FirstLetter parameterLetter = FirstLetter::Lower;
    static constexpr FirstLetter firstLetter = FirstLetter::Lower;
    static constexpr FirstLetter afterWordLetter = FirstLetter::Upper;

    static constexpr char16_t getterAttributes[] = u"";
    static constexpr char16_t valueSeparator[] = u" ";
    static constexpr char16_t referenceSeparator[] = u" &";
    static constexpr char16_t getterQualifiers[] = u" const";
    static constexpr char16_t bodyIndent[] = u"    ";
    static constexpr char16_t assignment[] = u" = ";
    static constexpr char16_t fieldEnd[] = u"{};";
};

}  // namespace brelvane
