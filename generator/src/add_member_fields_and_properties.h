// The declarations of one member inside the class body: its data field, its
// three change-event fields and its four published properties.
#pragma once

#include <string_view>

#include "member_split.h"

namespace brelvane {

inline constexpr char16_t kIndent[] = u"    ";

// The data field: the type part, "F" (or "*F" for a pointer member) and the
// name part; spaces inside and at the end of the name part stay.
template <typename Lines>
void AppendFieldLine(const MemberSplit &member, Lines &output) {
    if (member.pointerMember)
        output.Append(kIndent, member.fieldType, u"*F", member.fieldName, u";");
    else
        output.Append(kIndent, member.fieldType, u"F", member.fieldName, u";");
}

// The three change events, named without the stars of the member.
template <typename Lines>
void AppendEventLine(const MemberSplit &member, Lines &eventFields) {
    const std::u16string_view n = member.propertyName;
    eventFields.Append(kIndent, u"TNotifyEvent FBefore", n, u"Change, FOn", n, u"Change, FAfter", n,
                       u"Change;");
}

// The value property and the three event properties. The property type and
// name hold no space, so the only pair of spaces that the lines could hold is
// the one around an empty name (or type), and it is written as one.
template <typename Lines>
void AppendPropertyLines(const MemberSplit &member, Lines &publishedBlock) {
    const std::u16string_view n = member.propertyName;
    const std::u16string_view type = member.propertyType;
    if (type.empty() && n.empty())
        publishedBlock.Append(kIndent, u"__property  = {read=Get, write=Set};");
    else if (type.empty() || n.empty())
        publishedBlock.Append(kIndent, u"__property ", type, n, u" = {read=Get", n, u", write=Set",
                              n, u"};");
    else
        publishedBlock.Append(kIndent, u"__property ", type, u" ", n, u" = {read=Get", n,
                              u", write=Set", n, u"};");
    publishedBlock.Append(kIndent, u"__property TNotifyEvent Before", n, u"Change = {read=FBefore",
                          n, u"Change, write=FBefore", n, u"Change};");
    publishedBlock.Append(kIndent, u"__property TNotifyEvent On", n, u"Change = {read=FOn", n,
                          u"Change, write=FOn", n, u"Change};");
    publishedBlock.Append(kIndent, u"__property TNotifyEvent After", n, u"Change = {read=FAfter", n,
                          u"Change, write=FAfter", n, u"Change};");
}

// Appends the data field of one member line to `output` and, in the
// "C++Builder" style, its change events to `eventFields` and its properties to
// `publishedBlock`. A member line without a space appends nothing.
template <typename Output, typename EventFields, typename PublishedBlock>
void AddMemberFieldsAndProperties(const MemberSplit &member, bool builderStyle, Output &output,
                                  EventFields &eventFields, PublishedBlock &publishedBlock) {
    if (!member.yieldsFields) return;
    AppendFieldLine(member, output);
    if (!builderStyle) return;
    AppendEventLine(member, eventFields);
    AppendPropertyLines(member, publishedBlock);
}

}  // namespace brelvane
