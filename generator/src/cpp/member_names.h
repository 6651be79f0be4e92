// The names a style gives the members read as C++, checked before anything
// is written: each a name C++ and Qt take, none written twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The names given so far, each with the member and the role it was given for;
// its memory is kept from run to run.
class NameTable {
public:
    struct Entry {
        // The whole hash, whose high half the slots keep, whatever the width of size_t.
        std::uint64_t hash;
        std::size_t offset, length, member;
        std::u16string_view role;
    };
    // Forgets every name, with room for `expected` of them.
    void Clear(std::size_t expected);
    // Adds `name` and returns nothing, or returns the entry that already has it.
    const Entry *Add(std::u16string_view name, std::size_t member, std::u16string_view role);
    std::u16string_view NameOf(const Entry &entry) const noexcept {
        return std::u16string_view(texts_).substr(entry.offset, entry.length);
    }

private:
    void Grow();

    std::u16string texts_;
    std::vector<Entry> entries_;
    // Each the high half of an entry's hash and its index plus one, or 0 when
    // free; a power of two long.
    std::vector<std::uint64_t> slots_;
};

// The check's working memory.
struct NameCheck {
    NameTable taken, properties;
    std::u16string field, name;
    // The hashes of the names, and the buckets they are looked through in.
    std::vector<std::uint64_t> hashes, propertyHashes, bucketed, bucketTable;
    std::vector<std::size_t> bucketStarts, bucketEnds;
};

// Raises EDeclarationError at the first member one of whose names is a
// keyword, hides a member of QObject in a QObject, is the class's name, is
// already another member's, or is its setter parameter's and its field's both.
void CheckMemberNames(std::u16string_view text, std::u16string_view className,
                      std::span<const ReadMember> members, const MemberNaming &naming,
                      NameCheck &check);

// Why a class name cannot name the class of a style reading C++, or nothing.
std::optional<std::u16string> ClassNameProblem(std::u16string_view className);

}  // namespace brelvane
