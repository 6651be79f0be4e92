#include "brelvane/add_member_fields_and_properties.h"

#include "brelvane/text_operations.h"

namespace brelvane {
namespace {

constexpr std::u16string_view kIndent = u"    ";

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The text after the first space less its first character; a character made
// of a surrogate pair goes whole.
std::u16string_view PointerNamePart(std::u16string_view namePart) {
    std::size_t drop = namePart.empty() ? 0 : 1;
    if (namePart.size() >= 2 && IsHighSurrogate(namePart[0]) && IsLowSurrogate(namePart[1]))
        drop = 2;
    return namePart.substr(drop);
}

}  // namespace

void AddMemberFieldsAndProperties(std::u16string_view memberLine, LineList &output,
                                  LineList &eventFields, LineList &publishedBlock) {
    const std::size_t firstSpace = memberLine.find(u' ');
    if (firstSpace == std::u16string_view::npos) return;

    const std::u16string_view typePart = memberLine.substr(0, firstSpace + 1);
    const std::u16string_view namePart = memberLine.substr(firstSpace + 1);
    const bool pointerMember = memberLine.find(u'*') != std::u16string_view::npos;
    const std::u16string propertyName = WithoutAll(namePart, u' ');

    // The field line keeps every space of the name part, a trailing one included.
    if (pointerMember)
        output.Append(
            {kIndent, WithoutAll(typePart, u'*'), u"*F", PointerNamePart(namePart), u";"});
    else
        output.Append({kIndent, typePart, u"F", namePart, u";"});

    std::u16string propertyType = WithoutAll(typePart, u'*');
    if (pointerMember) propertyType.push_back(u'*');
    RemoveAll(propertyType, u' ');

    // The stars of the event fields stay until the assembly removes them.
    const std::u16string_view name = propertyName;
    eventFields.AppendCollapsingSpaces(kIndent, {u"TNotifyEvent FBefore", name, u"Change, FOn",
                                                 name, u"Change, FAfter", name, u"Change;"});

    // The property type keeps its star; the names after it lose theirs.
    const std::u16string tailName = WithoutAll(propertyName, u'*');
    const std::u16string_view n = tailName;
    publishedBlock.AppendCollapsingSpaces(kIndent, {u"__property ", propertyType, u" ", n,
                                                    u" = {read=Get", n, u", write=Set", n, u"};"});
    publishedBlock.AppendCollapsingSpaces(
        kIndent, {u"__property TNotifyEvent Before", n, u"Change = {read=FBefore", n,
                  u"Change, write=FBefore", n, u"Change};"});
    publishedBlock.AppendCollapsingSpaces(
        kIndent, {u"__property TNotifyEvent On", n, u"Change = {read=FOn", n, u"Change, write=FOn",
                  n, u"Change};"});
    publishedBlock.AppendCollapsingSpaces(
        kIndent, {u"__property TNotifyEvent After", n, u"Change = {read=FAfter", n,
                  u"Change, write=FAfter", n, u"Change};"});
}

}  // namespace brelvane
