// The reader of member declarations written as C++: each data member of the
// text becomes the split that the member steps write from, and anything else
// is refused with its place.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cpp/cpp_tokens.h"
#include "member_split.h"

namespace brelvane {

// What the reader needs of the style.
struct CppReadingRules {
    // A name that already carries this prefix is read without it.
    std::u16string_view fieldPrefix;
    // Names are written with a leading run of capitals in lower case.
    bool lowerFirst = false;
    // Floating-point members are compared with qFuzzyCompare.
    bool fuzzyFloats = false;
    // The fields are Q_OBJECT_BINDABLE_PROPERTY: a type that Qt's property
    // cannot hold is refused.
    bool bindable = false;
    // The types are written in Q_PROPERTY lines, which moc reads.
    bool qtProperties = false;
    // Types passed and returned by value besides the fundamental ones and
    // pointers, and types without "==", as the style lists them.
    std::span<const std::u16string> valueTypes;
    std::span<const std::u16string> noEqualityTypes;
};

// One data member read, and where its name stands in the text; its split
// points at its parts.
struct ReadMember {
    MemberSplit split;
    CppMemberParts parts;
    std::size_t nameOffset = 0;
};

// The reader's working memory, kept from run to run.
struct CppReading {
    std::vector<Token> tokens;
    std::vector<ReadMember> members;
};

// Reads every data member of `text` into `reading.members`, in order; the
// texts that are not pieces of `text` are kept in `names`. Blank lines,
// comments, access labels and Q_OBJECT or Q_GADGET lines are passed over.
// Raises EDeclarationError at the first declaration that is refused.
void ReadMemberDeclarations(std::u16string_view text, const CppReadingRules &rules,
                            NameStore &names, CppReading &reading);

// "« text »", as the refusals quote a piece of a declaration or a name.
std::u16string QuotedName(std::u16string_view text);

// Raises EDeclarationError with `reason` at the place of `offset` in `text`.
[[noreturn]] void RefuseAt(std::u16string_view text, std::size_t offset, std::u16string reason);

// A name as the accessors are named from it: without the marks of a field
// (the style's prefix, "m_", "m" before a capital, "_" at either end) and,
// with `lowerFirst`, its leading run of capitals in lower case as Qt names
// are ("URL" gives "url", "URLScheme" "urlScheme"). A name that would be
// left empty keeps its marks.
std::u16string BaseNameOf(std::u16string_view name, std::u16string_view fieldPrefix,
                          bool lowerFirst);

}  // namespace brelvane
