// The read and write accessors of one member.
#pragma once

#include <string_view>

#include "brelvane/exception.h"
#include "class_skeleton.h"
#include "member_split.h"
#include "output_sections.h"
#include "style_texts.h"

namespace brelvane {

// How a member's accessor type goes out of its getter and into its setter:
// the pieces around the type, and after it the separator before the name.
struct PassedType {
    std::u16string_view before;
    std::u16string_view type;
    std::u16string_view after;
};

// A bindable property gives its value as a temporary: its getter returns by value.
template <typename Texts>
PassedType ReturnedType(const MemberSplit &member, const Texts &texts) noexcept {
    if (texts.returnByReference && !member.passedByValue && !IsBindable(member, texts))
        return {u"const ", GetterTypeOf(member, texts), texts.referenceSeparator};
    return {u"", GetterTypeOf(member, texts), texts.valueSeparator};
}

template <typename Texts>
PassedType ParameterType(const MemberSplit &member, const Texts &texts) noexcept {
    if (texts.passByReference && !member.passedByValue)
        return {u"const ", member.accessorType, u" &"};
    return {u"", member.accessorType, u" "};
}

// The names of one member's accessors, parameter and field, each a view
// where the style writes it as typed.
template <typename Texts>
struct AccessorNames {
    decltype(Cased(std::u16string_view(), Texts::getterLetter)) getter;
    decltype(Cased(std::u16string_view(), Texts::setterLetter)) setter;
    decltype(Cased(std::u16string_view(), Texts::parameterLetter)) parameter;
    decltype(Cased(std::u16string_view(), Texts::fieldLetter)) field;
    decltype(Cased(std::u16string_view(), Texts::firstLetter)) signal;
    decltype(Cased(std::u16string_view(), Texts::afterWordLetter)) word;

    AccessorNames(const MemberSplit &member, const Texts &texts) noexcept
        : getter(Cased(member.accessorName, texts.getterLetter)),
          setter(Cased(member.accessorName, texts.setterLetter)),
          parameter(Cased(member.accessorName, texts.parameterLetter)),
          field(Cased(member.accessorName, texts.fieldLetter)),
          signal(Cased(member.accessorName, texts.firstLetter)),
          word(Cased(member.accessorName, texts.afterWordLetter)) {}
};

// The getter's and the setter's heads as the class declares them, each
// followed by `end`: ";" for a declaration, nothing before an inline body.
template <typename Texts, typename End, typename Lines>
void AppendGetterHead(const MemberSplit &member, const AccessorNames<Texts> &n, const Texts &texts,
                      const End &end, Lines &lines) {
    const PassedType out = ReturnedType(member, texts);
    lines.Append(u"    ", texts.getterAttributes, out.before, out.type, out.after,
                 texts.getterPrefix, n.getter, u"()", texts.getterQualifiers, end);
}

template <typename Texts, typename End, typename Lines>
void AppendSetterHead(const MemberSplit &member, const AccessorNames<Texts> &n, const Texts &texts,
                      const End &end, Lines &lines) {
    const PassedType in = ParameterType(member, texts);
    lines.Append(u"    void", texts.valueSeparator, texts.setterPrefix, n.setter, u"(", in.before,
                 in.type, in.after, texts.parameterPrefix, n.parameter, u")", end);
}

template <typename Texts, typename End, typename Lines>
void AppendBindableHead(const MemberSplit &member, const AccessorNames<Texts> &n, const End &end,
                        Lines &lines) {
    lines.Append(u"    QBindable<", member.accessorType, u"> bindable", n.word, u"()", end);
}

// The declarations, in `methodDeclarations`.
template <typename Texts, typename Lines>
void AppendAccessorDeclarations(const MemberSplit &member, const Texts &texts,
                                Lines &methodDeclarations) {
    const AccessorNames<Texts> n(member, texts);
    AppendGetterHead(member, n, texts, u";", methodDeclarations);
    if (PartsOf(member, texts).readOnly) return;
    AppendSetterHead(member, n, texts, u";", methodDeclarations);
    if (texts.bindable) AppendBindableHead(member, n, u";", methodDeclarations);
}

// The bodies, each line after `lead`: nothing after the class, the indent of
// a member inside it. A getter returns its field and a bindable accessor the
// field's address (`returnWord` "return " or "return &"). The setter returns
// early when the style guards it, fires the change events around the
// assignment, or emits the signal after it; a bindable property's setter only
// assigns, since the property compares and emits by itself.
template <typename Texts, typename Lead, typename Return, typename Read, typename Lines>
void AppendReturnBody(const AccessorNames<Texts> &n, const Texts &texts, const Lead &lead,
                      const Return &returnWord, const Read &fieldRead, Lines &lines) {
    lines.Append(lead, u"{");
    lines.Append(lead, texts.bodyIndent, returnWord, texts.fieldPrefix, n.field, fieldRead, u";");
    lines.Append(lead, u"}");
}

// The guard of a setter, by the member's comparison.
template <typename Texts, typename Lead, typename Lines>
void AppendSetterGuard(const MemberSplit &member, const AccessorNames<Texts> &n, const Texts &texts,
                       const Lead &lead, Lines &lines) {
    const auto &indent = texts.bodyIndent;
    const auto &f = texts.fieldPrefix;
    const auto &p = texts.parameterPrefix;
    switch (PartsOf(member, texts).comparison) {
        case MemberComparison::Equal:
            lines.Append(lead, indent, u"if (", f, n.field, u" == ", p, n.parameter, u") return;");
            return;
        case MemberComparison::Fuzzy:
            lines.Append(lead, indent, u"if (qFuzzyCompare(", f, n.field, u", ", p, n.parameter,
                         u")) return;");
            return;
        case MemberComparison::FuzzyAsDouble:
            lines.Append(lead, indent, u"if (qFuzzyCompare(static_cast<double>(", f, n.field,
                         u"), static_cast<double>(", p, n.parameter, u"))) return;");
            return;
        case MemberComparison::None:
            return;
    }
}

template <typename Texts, typename Lead, typename Lines>
void AppendSetterBody(const MemberSplit &member, const AccessorNames<Texts> &n, const Texts &texts,
                      const Lead &lead, Lines &lines) {
    const auto &indent = texts.bodyIndent;
    const auto &f = texts.fieldPrefix;
    const auto &p = texts.parameterPrefix;
    lines.Append(lead, u"{");
    if (texts.setterGuard) AppendSetterGuard(member, n, texts, lead, lines);
    if (texts.beforeOnAfter)
        lines.Append(lead, indent, u"if (", f, u"Before", n.word, u"Change) ", f, u"Before", n.word,
                     u"Change(this);");
    if (PartsOf(member, texts).movedIn)
        lines.Append(lead, indent, f, n.field, texts.assignment, u"std::move(", p, n.parameter,
                     u");");
    else
        lines.Append(lead, indent, f, n.field, texts.assignment, p, n.parameter, u";");
    if (texts.beforeOnAfter) {
        lines.Append(lead, indent, u"if (", f, u"On", n.word, u"Change) ", f, u"On", n.word,
                     u"Change(this);");
        lines.Append(lead, indent, u"if (", f, u"After", n.word, u"Change) ", f, u"After", n.word,
                     u"Change(this);");
    }
    if (texts.setterEmits) lines.Append(lead, indent, u"emit ", n.signal, u"Changed();");
    lines.Append(lead, u"}");
}

// The definitions after the class, in `implementation`, each headed by a
// separator line.
template <typename Texts, typename Lines>
void AppendAccessorDefinitions(const MemberSplit &member, std::u16string_view className,
                               const Texts &texts, Lines &implementation) {
    const AccessorNames<Texts> n(member, texts);
    const PassedType out = ReturnedType(member, texts), in = ParameterType(member, texts);
    implementation.Append(kSeparatorLine);
    implementation.Append(out.before, out.type, out.after, className, u"::", texts.getterPrefix,
                          n.getter, u"()", texts.getterQualifiers);
    AppendReturnBody(n, texts, u"", u"return ", PartsOf(member, texts).fieldRead, implementation);
    if (PartsOf(member, texts).readOnly) return;
    implementation.Append(kSeparatorLine);
    implementation.Append(u"void", texts.valueSeparator, className, u"::", texts.setterPrefix,
                          n.setter, u"(", in.before, in.type, in.after, texts.parameterPrefix,
                          n.parameter, u")");
    AppendSetterBody(member, n, texts, u"", implementation);
    if (texts.bindable) {
        implementation.Append(kSeparatorLine);
        implementation.Append(u"QBindable<", member.accessorType, u"> ", className, u"::bindable",
                              n.word, u"()");
        AppendReturnBody(n, texts, u"", u"return &", u"", implementation);
    }
}

// The definitions inside the class, in `methodDeclarations`: each head as
// the class declares it, its body below.
template <typename Texts, typename Lines>
void AppendInlineAccessorDefinitions(const MemberSplit &member, const Texts &texts,
                                     Lines &methodDeclarations) {
    const AccessorNames<Texts> n(member, texts);
    AppendGetterHead(member, n, texts, u"", methodDeclarations);
    AppendReturnBody(n, texts, u"    ", u"return ", PartsOf(member, texts).fieldRead,
                     methodDeclarations);
    if (PartsOf(member, texts).readOnly) return;
    AppendSetterHead(member, n, texts, u"", methodDeclarations);
    AppendSetterBody(member, n, texts, u"    ", methodDeclarations);
    if (texts.bindable) {
        AppendBindableHead(member, n, u"", methodDeclarations);
        AppendReturnBody(n, texts, u"    ", u"return &", u"", methodDeclarations);
    }
}

// Appends the declarations of the read and write accessors of one member line
// (and of a bindable property's accessor) to the method declarations and
// their definitions to the implementation, or, in Inline, the definitions to
// the method declarations. A member line without a star and
// without a space appends nothing; one whose first star is its last
// character raises ERangeError before appending anything.
template <typename Texts, typename Sections>
void AddMemberAccessors(const MemberSplit &member, std::u16string_view className,
                        const Texts &texts, Sections &sections) {
    if (member.raisesRangeError) throw ERangeError();
    if (!member.yieldsAccessors) return;
    if (texts.inlineDefinitions) {
        AppendInlineAccessorDefinitions(member, texts,
                                        sections.template Lines<kMethodDeclarations>());
        return;
    }
    AppendAccessorDeclarations(member, texts, sections.template Lines<kMethodDeclarations>());
    AppendAccessorDefinitions(member, className, texts, sections.template Lines<kImplementation>());
}

// The same in the "C++Builder" style, or in the "Standard" one.
template <typename MethodDeclarations, typename Implementation>
void AddMemberAccessors(const MemberSplit &member, std::u16string_view className, bool builderStyle,
                        MethodDeclarations &methodDeclarations, Implementation &implementation) {
    SelectedSections<std::array{kMethodDeclarations, kImplementation}, MethodDeclarations,
                     Implementation>
        sections{{methodDeclarations, implementation}, {}};
    AddMemberAccessors(member, className, PresetTexts(builderStyle), sections);
}

}  // namespace brelvane
