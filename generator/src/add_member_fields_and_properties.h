// The declarations of one member inside the class body: its data field, its
// change events (three event fields, or a signal) and its properties (four
// published properties, or a Q_PROPERTY).
#pragma once

#include <string_view>

#include "member_split.h"
#include "output_sections.h"
#include "style_texts.h"

namespace brelvane {

inline constexpr char16_t kIndent[] = u"    ";

// The data field: the type part, the field prefix (after a "*" for a pointer
// member) and the name part; spaces inside and at the end of the name part
// stay. A guarded setter compares with the field, which therefore starts
// value-initialized. A bindable property is a field that Qt's macro declares, of the
// accessor type.
template <typename Texts, typename Lines>
void AppendFieldLine(const MemberSplit &member, std::u16string_view className, const Texts &texts,
                     Lines &output) {
    if (IsBindable(member, texts)) {
        if (!member.yieldsAccessors) return;
        const std::u16string_view name = member.accessorName;
        const auto field = Cased(name, texts.fieldLetter);
        // Qt's macro splits its arguments at every comma: such a type goes through an alias.
        std::u16string_view type = member.accessorType;
        if (!PartsOf(member, texts).typeAlias.empty()) {
            output.Append(kIndent, u"using ", PartsOf(member, texts).typeAlias, u" = ",
                          member.accessorType, u";");
            type = PartsOf(member, texts).typeAlias;
        }
        // The literal pieces stay arrays: GCC 14 takes a view of a literal in
        // a chosen branch for a read past its end.
        const CppMemberParts &parts = PartsOf(member, texts);
        const std::u16string_view comment = parts.fieldComment;
        const auto signal = Cased(name, texts.firstLetter);
        if (parts.initialValue.empty()) {
            if (texts.signal)
                output.Append(kIndent, u"Q_OBJECT_BINDABLE_PROPERTY(", className, u", ", type,
                              u", ", texts.fieldPrefix, field, u", &", className, u"::", signal,
                              u"Changed)", comment);
            else
                output.Append(kIndent, u"Q_OBJECT_BINDABLE_PROPERTY(", className, u", ", type,
                              u", ", texts.fieldPrefix, field, u")", comment);
        } else if (texts.signal) {
            output.Append(kIndent, u"Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(", className, u", ", type,
                          u", ", texts.fieldPrefix, field, u", ", parts.initialValue, u", &",
                          className, u"::", signal, u"Changed)", comment);
        } else {
            output.Append(kIndent, u"Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(", className, u", ", type,
                          u", ", texts.fieldPrefix, field, u", ", parts.initialValue, u")",
                          comment);
        }
        return;
    }
    if (ReadAsCpp(member, texts)) {
        const CppMemberParts &parts = PartsOf(member, texts);
        const auto field = Cased(member.accessorName, texts.fieldLetter);
        // An initialiser of its own ends with ";", else the field ends as the style ends it.
        if (parts.initialised)
            output.Append(kIndent, parts.fieldHead, texts.fieldPrefix, field, parts.fieldTail, u";",
                          parts.fieldComment);
        else
            output.Append(kIndent, parts.fieldHead, texts.fieldPrefix, field, parts.fieldTail,
                          texts.fieldEnd, parts.fieldComment);
        return;
    }
    if (!member.yieldsFields) return;
    const auto field = Cased(member.fieldName, texts.fieldLetter);
    if (member.pointerMember)
        output.Append(kIndent, member.fieldType, u"*", texts.fieldPrefix, field, texts.fieldEnd);
    else
        output.Append(kIndent, member.fieldType, texts.fieldPrefix, field, texts.fieldEnd);
}

// The three change events, named without the stars of the member. The
// setter calls each one that is set, so each starts value-initialized ("{}"),
// but in a class of published properties: a C++Builder component, which the
// VCL creates zero-filled.
template <typename Texts, typename Lines>
void AppendEventLine(const MemberSplit &member, const Texts &texts, Lines &eventFields) {
    const auto &prefix = texts.fieldPrefix;
    const auto n = Cased(member.propertyName, texts.afterWordLetter);
    const std::u16string_view start = texts.published ? u"" : u"{}";
    eventFields.Append(kIndent, u"TNotifyEvent ", prefix, u"Before", n, u"Change", start, u", ",
                       prefix, u"On", n, u"Change", start, u", ", prefix, u"After", n, u"Change",
                       start, u";");
}

// The value property and, with the change events, the three event
// properties. The property type and name hold no space, so the only pair of
// spaces that the lines could hold is the one around an empty name (or
// type), and it is written as one.
template <typename Texts, typename Lines>
void AppendPropertyLines(const MemberSplit &member, const Texts &texts, Lines &publishedBlock) {
    const std::u16string_view n = member.propertyName;
    const std::u16string_view type = member.propertyType;
    const auto &read = texts.getterPrefix;
    const auto &write = texts.setterPrefix;
    const auto property = Cased(n, texts.firstLetter);
    const auto getter = Cased(n, texts.getterLetter);
    const auto setter = Cased(n, texts.setterLetter);
    if (PartsOf(member, texts).readOnly) {
        publishedBlock.Append(kIndent, u"__property ", type, u" ", property, u" = {read=", read,
                              getter, u"};");
        return;
    }
    if (type.empty() && n.empty())
        publishedBlock.Append(kIndent, u"__property  = {read=", read, u", write=", write, u"};");
    else if (type.empty() || n.empty())
        publishedBlock.Append(kIndent, u"__property ", type, property, u" = {read=", read, getter,
                              u", write=", write, setter, u"};");
    else
        publishedBlock.Append(kIndent, u"__property ", type, u" ", property, u" = {read=", read,
                              getter, u", write=", write, setter, u"};");
    if (!texts.beforeOnAfter) return;
    const auto &f = texts.fieldPrefix;
    const auto e = Cased(n, texts.afterWordLetter);
    publishedBlock.Append(kIndent, u"__property TNotifyEvent Before", e, u"Change = {read=", f,
                          u"Before", e, u"Change, write=", f, u"Before", e, u"Change};");
    publishedBlock.Append(kIndent, u"__property TNotifyEvent On", e, u"Change = {read=", f, u"On",
                          e, u"Change, write=", f, u"On", e, u"Change};");
    publishedBlock.Append(kIndent, u"__property TNotifyEvent After", e, u"Change = {read=", f,
                          u"After", e, u"Change, write=", f, u"After", e, u"Change};");
}

// The Q_PROPERTY of a member with accessors, named as its getter would be
// without a prefix.
template <typename Texts, typename Lines>
void AppendQPropertyLine(const MemberSplit &member, const Texts &texts, Lines &qProperties) {
    const std::u16string_view name = member.accessorName;
    const auto property = Cased(name, texts.firstLetter);
    if (PartsOf(member, texts).readOnly) {
        qProperties.Append(kIndent, u"Q_PROPERTY(", GetterTypeOf(member, texts), u" ", property,
                           u" READ ", texts.getterPrefix, Cased(name, texts.getterLetter),
                           u" CONSTANT)");
        return;
    }
    if (PartsOf(member, texts).movedIn) {
        const std::u16string_view notify = texts.signal ? u" NOTIFY " : u"";
        const auto signal = texts.signal ? property : decltype(property){};
        const std::u16string_view changed = texts.signal ? u"Changed" : u"";
        qProperties.Append(kIndent, u"Q_PROPERTY(", GetterTypeOf(member, texts), u" ", property,
                           u" READ ", texts.getterPrefix, Cased(name, texts.getterLetter), notify,
                           signal, changed, u")");
        return;
    }
    const std::u16string_view notify = texts.signal ? u" NOTIFY " : u"";
    const auto signal = texts.signal ? property : decltype(property){};
    const std::u16string_view changed = texts.signal ? u"Changed" : u"";
    const std::u16string_view bindable = texts.bindable ? u" BINDABLE bindable" : u"";
    const auto word = Cased(name, texts.afterWordLetter);
    const auto bindableName = texts.bindable ? word : decltype(word){};
    qProperties.Append(kIndent, u"Q_PROPERTY(", member.accessorType, u" ", property, u" READ ",
                       texts.getterPrefix, Cased(name, texts.getterLetter), u" WRITE ",
                       texts.setterPrefix, Cased(name, texts.setterLetter), notify, signal, changed,
                       bindable, bindableName, u")");
}

// Appends, for one member line, its data field, its change events and its
// properties to their sections, as the style has them. A member line without
// a space has no field, events or published properties; one without
// accessors has no Q_PROPERTY and no signal.
template <typename Texts, typename Sections>
void AddMemberFieldsAndProperties(const MemberSplit &member, std::u16string_view className,
                                  const Texts &texts, Sections &sections) {
    AppendFieldLine(member, className, texts, sections.template Lines<kFields>());
    if (member.yieldsFields) {
        if (texts.beforeOnAfter && !PartsOf(member, texts).readOnly)
            AppendEventLine(member, texts, sections.template Lines<kEventFields>());
        if (texts.published)
            AppendPropertyLines(member, texts, sections.template Lines<kPublishedBlock>());
    }
    if (member.yieldsAccessors) {
        if (texts.qProperty)
            AppendQPropertyLine(member, texts, sections.template Lines<kQProperties>());
        if (texts.signal && !PartsOf(member, texts).readOnly)
            sections.template Lines<kSignals>().Append(
                kIndent, u"void ", Cased(member.accessorName, texts.firstLetter), u"Changed();");
    }
}

// The same in the "C++Builder" style, or in the "Standard" one, into the
// field, event-field and published-block buffers.
template <typename Output, typename EventFields, typename PublishedBlock>
void AddMemberFieldsAndProperties(const MemberSplit &member, bool builderStyle, Output &output,
                                  EventFields &eventFields, PublishedBlock &publishedBlock) {
    SelectedSections<std::array{kFields, kEventFields, kPublishedBlock}, Output, EventFields,
                     PublishedBlock>
        sections{{output, eventFields, publishedBlock}, {}};
    AddMemberFieldsAndProperties(member, u"", PresetTexts(builderStyle), sections);
}

}  // namespace brelvane
