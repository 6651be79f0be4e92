#include "member_split.h"

#include "text_rules.h"

namespace brelvane {
namespace {

// The first block is small, so that a fresh run of a few members asks for
// little memory; each next one doubles, up to 1 Mi characters: two megabytes,
// in huge pages.
constexpr std::size_t kFirstBlockSize = std::size_t{1} << 10;
constexpr std::size_t kLargestBlockSize = std::size_t{1} << 20;

// The text after the first space less its first character; a character made
// of a surrogate pair goes whole.
std::u16string_view PointerNamePart(std::u16string_view namePart) {
    std::size_t drop = namePart.empty() ? 0 : 1;
    if (namePart.size() >= 2 && IsSurrogatePair(namePart[0], namePart[1])) drop = 2;
    return namePart.substr(drop);
}

}  // namespace

void NameStore::Clear() noexcept {
    current_ = 0;
    used_ = 0;
}

char16_t *NameStore::Allocate(std::size_t count) {
    while (current_ < blocks_.size() && blocks_[current_].capacity - used_ < count) {
        ++current_;
        used_ = 0;
    }
    if (current_ == blocks_.size()) {
        const std::size_t growing =
            blocks_.size() < 10 ? kFirstBlockSize << blocks_.size() : kLargestBlockSize;
        const std::size_t capacity = count > growing ? count : growing;
        blocks_.push_back({WorkingBlock(capacity * sizeof(char16_t)), capacity});
        used_ = 0;
    }
    char16_t *const start = static_cast<char16_t *>(blocks_[current_].characters.data()) + used_;
    used_ += count;
    return start;
}

MemberSplit SplitMemberLine(std::u16string_view memberLine, SplitParts parts, NameStore &names) {
    MemberSplit split;
    constexpr std::size_t npos = std::u16string_view::npos;
    const auto find = [memberLine](std::size_t at) { return at == memberLine.size() ? npos : at; };
    const std::size_t space = find(FindAnyOf<u' '>(memberLine.data(), 0, memberLine.size()));
    const std::size_t star = find(FindAnyOf<u'*'>(memberLine.data(), 0, memberLine.size()));

    if (space != npos) {
        split.yieldsFields = true;
        split.pointerMember = star != npos;
        const std::u16string_view typePart = memberLine.substr(0, space + 1);
        const std::u16string_view namePart = memberLine.substr(space + 1);
        // The type part keeps its final space: its stars can only stand before it.
        split.fieldType = star < space ? names.Without<u'*'>(typePart) : typePart;
        split.fieldName = split.pointerMember ? PointerNamePart(namePart) : namePart;
        if (parts.propertyParts) {
            const std::u16string_view bareType =
                split.fieldType.substr(0, split.fieldType.size() - 1);
            split.propertyType =
                split.pointerMember ? names.Without<u'*'>(bareType, u"*") : bareType;
            split.propertyName = names.Without<u' ', u'*'>(namePart);
        }
    }

    if (star != npos) {
        // The character after the star is read; there is none when the star ends the line.
        if (star + 1 == memberLine.size()) {
            split.raisesRangeError = true;
            return split;
        }
        const std::size_t nameStart = memberLine[star + 1] == u' ' ? star + 2 : star + 1;
        // Everything before the star is the type: "int*p" keeps its "int".
        split.accessorType = names.Without<u' '>(memberLine.substr(0, star), u"*");
        split.accessorName = names.Without<u' '>(memberLine.substr(nameStart));
        split.yieldsAccessors = true;
    } else if (space != npos) {
        split.accessorType = memberLine.substr(0, space);
        split.accessorName = names.Without<u' '>(memberLine.substr(space + 1));
        split.yieldsAccessors = true;
    }
    if (split.yieldsAccessors && parts.passing)
        split.passedByValue = IsPassedByValue(split.accessorType);
    return split;
}

}  // namespace brelvane
