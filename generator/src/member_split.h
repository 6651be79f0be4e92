// The one split of a member line that both member steps write from.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "character_scan.h"
#include "style_texts.h"
#include "working_block.h"

namespace brelvane {

// Holds the parts of member lines that are not a piece of the line itself,
// such as a type whose stars are removed from its middle, at addresses that
// stay put for the whole run. Its memory is kept for the next run.
class NameStore {
public:
    // `text` without the characters of `drop`, followed by `suffix`: a view
    // into `text` when those characters only stand at its ends and there is
    // no suffix, else a copy kept here.
    template <char16_t... drop>
    std::u16string_view Without(std::u16string_view text, std::u16string_view suffix = {}) {
        std::size_t last = text.size();
        while (last > 0 && IsAnyOf<drop...>(text[last - 1])) --last;
        const std::size_t first = SkipAnyOf<drop...>(text.data(), 0, last);
        text = text.substr(first, last - first);
        std::size_t kept = FindAnyOf<drop...>(text.data(), 0, text.size());
        if (kept == text.size() && suffix.empty()) return text;
        char16_t *const start = Allocate(text.size() + suffix.size());
        std::memcpy(start, text.data(), kept * sizeof(char16_t));
        for (std::size_t i = kept; i < text.size(); ++i)
            if (!IsAnyOf<drop...>(text[i])) start[kept++] = text[i];
        if (!suffix.empty())
            std::memcpy(start + kept, suffix.data(), suffix.size() * sizeof(char16_t));
        return {start, kept + suffix.size()};
    }
    // A copy of `text` kept here.
    std::u16string_view Copy(std::u16string_view text) {
        char16_t *const start = Allocate(text.size());
        if (!text.empty()) std::memcpy(start, text.data(), text.size() * sizeof(char16_t));
        return {start, text.size()};
    }
    // Forgets every text; the blocks stay for the next run.
    void Clear() noexcept;

private:
    char16_t *Allocate(std::size_t count);

    struct Block {
        WorkingBlock characters;
        std::size_t capacity;
    };
    std::vector<Block> blocks_;
    std::size_t current_ = 0;
    std::size_t used_ = 0;
};

// How a guarded setter tells an equal value: with "==", with qFuzzyCompare
// (of doubles, for a long double, which Qt has no overload for), or not at all.
enum class MemberComparison : unsigned char { Equal, Fuzzy, FuzzyAsDouble, None };

// What a member read as C++ holds besides the parts of a split line: its
// field's declaration around its name, and what its accessors do otherwise
// than a plain member's.
struct CppMemberParts {
    // A const member with its initialiser: a getter, and nothing that writes.
    bool readOnly = false;
    // The setter takes its value by value and moves it in.
    bool movedIn = false;
    // The field has an initialiser of its own, in `fieldTail`.
    bool initialised = false;
    MemberComparison comparison = MemberComparison::Equal;
    // Before the field's name: attributes, "mutable", the type as declared
    // and the pointer marks ("const char *").
    std::u16string_view fieldHead;
    // After it: the bit-field width, the annotations and the initialiser.
    std::u16string_view fieldTail;
    // The comment that followed the declaration, after a space, or nothing.
    std::u16string_view fieldComment;
    // The getter's type and what its return reads of the field: "Foo*" and
    // ".get()" for a std::unique_ptr<Foo>.
    std::u16string_view getterType;
    std::u16string_view fieldRead;
    // The initialiser as the value of a bindable property's macro, in
    // parentheses, or nothing for none or "{}".
    std::u16string_view initialValue;
    // A bindable property whose type holds a comma outside brackets names
    // it in Qt's macro through this member alias.
    std::u16string_view typeAlias;
};

// A member line as the member steps read it. Positions follow the rules of
// the two steps: the field step splits at the first space, the accessor step
// at the first star, else at the first space.
struct MemberSplit {
    // The line holds a space: it yields a field, events and properties.
    bool yieldsFields = false;
    // The line holds a star or a space and can be split: it yields accessors.
    bool yieldsAccessors = false;
    // The first star is the last character: reading the character after it
    // fails with the range error.
    bool raisesRangeError = false;
    // The field is a pointer: its name follows "*F".
    bool pointerMember = false;
    // Only for a style that passes or returns by reference: the accessor
    // type is a fundamental type or a pointer, which go by value. The flags
    // stand together, so that a split takes no more room than its views.
    bool passedByValue = true;

    // The type part (up to and including the first space), without its
    // stars when the line holds one anywhere.
    std::u16string_view fieldType;
    // The text between the field type and ";", after "F" or "*F".
    std::u16string_view fieldName;
    // Only for a style with change events or published properties: the
    // type part without stars and spaces, with one star for a pointer
    // member, and the name part without spaces and stars, the name of the
    // events and properties.
    std::u16string_view propertyType;
    std::u16string_view propertyName;

    // The accessor type and name, without spaces.
    std::u16string_view accessorType;
    std::u16string_view accessorName;

    // Only for a member read as C++: what its field and accessors hold
    // besides a split line's parts; null for a split line.
    const CppMemberParts *cpp = nullptr;

    const CppMemberParts &Cpp() const noexcept;
};

// The parts of a split line: nothing beyond its split.
inline constexpr CppMemberParts kSplitLineParts{};

inline const CppMemberParts &MemberSplit::Cpp() const noexcept {
    return cpp ? *cpp : kSplitLineParts;
}

// Whether a style's texts only ever write split lines: the window's two
// presets, whose runs never read C++, so that the writers of those runs
// drop every step of a member read as C++ when they are built.
template <typename Texts>
constexpr bool WritesSplitLinesOnly() noexcept {
    if constexpr (requires { Texts::splitLinesOnly; })
        return Texts::splitLinesOnly;
    else
        return false;
}

// The member's parts as C++ in a run of `texts`.
template <typename Texts>
constexpr const CppMemberParts &PartsOf(const MemberSplit &member, const Texts &) noexcept {
    if constexpr (WritesSplitLinesOnly<Texts>())
        return kSplitLineParts;
    else
        return member.Cpp();
}

// Whether the member was read as C++, in a run of `texts`.
template <typename Texts>
constexpr bool ReadAsCpp(const MemberSplit &member, const Texts &) noexcept {
    if constexpr (WritesSplitLinesOnly<Texts>())
        return false;
    else
        return member.cpp != nullptr;
}

// The getter's type: the accessor type, but for a member read as C++ whose
// getter returns something else (the pointer of a std::unique_ptr).
template <typename Texts>
constexpr std::u16string_view GetterTypeOf(const MemberSplit &member, const Texts &texts) noexcept {
    return ReadAsCpp(member, texts) ? member.cpp->getterType : member.accessorType;
}

// The member is a Q_OBJECT_BINDABLE_PROPERTY: in a bindable style, but a
// read-only member, which is a plain const field.
template <typename Texts>
constexpr bool IsBindable(const MemberSplit &member, const Texts &texts) noexcept {
    return texts.bindable && !PartsOf(member, texts).readOnly;
}

// Calls `visit(line, offset)` with each line of a cleaned text, whose breaks
// are all CR LF, that holds a space or a star, and the offset of its first
// character. The other lines yield nothing and raise nothing: they are
// passed over eight characters at a time.
template <typename Visit>
void ForEachMemberLine(std::u16string_view text, Visit &&visit) {
    const char16_t *const data = text.data();
    const std::size_t size = text.size();
    std::size_t from = 0;
    while (from < size) {
        const std::size_t mark = FindAnyOf<u' ', u'*'>(data, from, size);
        if (mark == size) return;
        std::size_t start = mark;
        while (start > from && data[start - 1] != u'\n') --start;
        const std::size_t end = FindAnyOf<u'\r'>(data, mark, size);
        visit(text.substr(start, end - start), start);
        from = end + 2;
    }
}

// The parts of a member line that a style shows besides the field and the
// accessors.
struct SplitParts {
    // The property type and name, of the published properties and events.
    bool propertyParts = false;
    // Whether the accessor type is passed by value, for a style that passes
    // class types by const reference.
    bool passing = false;
};

template <typename Texts>
constexpr SplitParts SplitPartsOf(const Texts &texts) noexcept {
    return {texts.published || texts.beforeOnAfter,
            texts.passByReference || texts.returnByReference};
}

// Splits one member line once for both steps. The parts that the style
// does not show are left empty.
MemberSplit SplitMemberLine(std::u16string_view memberLine, SplitParts parts, NameStore &names);

// The same in the "C++Builder" style, or in the "Standard" one.
inline MemberSplit SplitMemberLine(std::u16string_view memberLine, bool builderStyle,
                                   NameStore &names) {
    return SplitMemberLine(memberLine, SplitPartsOf(PresetTexts(builderStyle)), names);
}

}  // namespace brelvane
