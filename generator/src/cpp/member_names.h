// The names a style gives the members read as C++, checked before anything
// is written: each a name C++ and Qt take, none written twice.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cpp/member_declarations.h"
#include "style_texts.h"

namespace brelvane {

// How a style names a member's field, accessors, signal and events.
struct MemberNaming {
    std::u16string_view fieldPrefix, getterPrefix, setterPrefix, parameterPrefix;
    FirstLetter fieldLetter, getterLetter, setterLetter, parameterLetter, firstLetter,
        afterWordLetter;
    bool qtObject, signal, bindable, beforeOnAfter, published, qProperty;
};

constexpr FirstLetter LetterOf(FirstLetter letter) noexcept { return letter; }
constexpr FirstLetter LetterOf(AsTypedLetter) noexcept { return FirstLetter::AsTyped; }

template <typename Texts>
MemberNaming NamingOf(const Texts &texts) {
    return {texts.fieldPrefix,
            texts.getterPrefix,
            texts.setterPrefix,
            texts.parameterPrefix,
            LetterOf(texts.fieldLetter),
            LetterOf(texts.getterLetter),
            LetterOf(texts.setterLetter),
            LetterOf(texts.parameterLetter),
            LetterOf(texts.firstLetter),
            LetterOf(texts.afterWordLetter),
            texts.qtObject,
            texts.signal,
            texts.bindable,
            texts.beforeOnAfter,
            texts.published,
            texts.qProperty};
}

// Raises EDeclarationError at the first member one of whose names is a
// keyword, hides a member of QObject in a QObject, is the class's name, is
// already another member's, or is its setter parameter's and its field's both.
void CheckMemberNames(std::u16string_view text, std::u16string_view className,
                      std::span<const ReadMember> members, const MemberNaming &naming);

// Why a class name cannot name the class of a style reading C++, or nothing.
std::optional<std::u16string> ClassNameProblem(std::u16string_view className);

}  // namespace brelvane
