// The read and write accessors of one member.
#pragma once

#include <string_view>

#include "brelvane/exception.h"
#include "class_skeleton.h"
#include "member_split.h"

namespace brelvane {

// The two declarations, in `methodDeclarations`.
template <bool builderStyle, typename Lines>
void AppendAccessorDeclarations(const MemberSplit &member, Lines &methodDeclarations) {
    const std::u16string_view type = member.accessorType, name = member.accessorName;
    if constexpr (builderStyle) {
        methodDeclarations.Append(u"    ", type, u" __fastcall Get", name, u"();");
        methodDeclarations.Append(u"    void __fastcall Set", name, u"(", type, u" P", name, u");");
    } else {
        methodDeclarations.Append(u"    ", type, u" Get", name, u"();");
        methodDeclarations.Append(u"    void Set", name, u"(", type, u" P", name, u");");
    }
}

// The two definitions, in `implementation`; the "C++Builder" write accessor
// fires the three change events around the assignment.
template <bool builderStyle, typename Lines>
void AppendAccessorDefinitions(const MemberSplit &member, std::u16string_view className,
                               Lines &implementation) {
    const std::u16string_view type = member.accessorType, name = member.accessorName;
    implementation.Append(kSeparatorLine);
    if constexpr (builderStyle)
        implementation.Append(type, u" __fastcall ", className, u"::Get", name, u"()");
    else
        implementation.Append(type, u" ", className, u"::Get", name, u"()");
    implementation.Append(u"{");
    implementation.Append(u"return F", name, u";");
    implementation.Append(u"}");
    implementation.Append(kSeparatorLine);
    if constexpr (builderStyle)
        implementation.Append(u"void __fastcall ", className, u"::Set", name, u"(", type, u" P",
                              name, u")");
    else
        implementation.Append(u"void ", className, u"::Set", name, u"(", type, u" P", name, u")");
    implementation.Append(u"{");
    if constexpr (builderStyle)
        implementation.Append(u"if (FBefore", name, u"Change) FBefore", name, u"Change(this);");
    implementation.Append(u"F", name, u"=P", name, u";");
    if constexpr (builderStyle) {
        implementation.Append(u"if (FOn", name, u"Change) FOn", name, u"Change(this);");
        implementation.Append(u"if (FAfter", name, u"Change) FAfter", name, u"Change(this);");
    }
    implementation.Append(u"}");
}

// Appends the declarations of the read and write accessors of one member line
// to `methodDeclarations` and their definitions to `implementation`. A member
// line without a star and without a space appends nothing; one whose first
// star is its last character raises ERangeError before appending anything.
template <typename MethodDeclarations, typename Implementation>
void AddMemberAccessors(const MemberSplit &member, std::u16string_view className, bool builderStyle,
                        MethodDeclarations &methodDeclarations, Implementation &implementation) {
    if (member.raisesRangeError) throw ERangeError();
    if (!member.yieldsAccessors) return;
    if (builderStyle) {
        AppendAccessorDeclarations<true>(member, methodDeclarations);
        AppendAccessorDefinitions<true>(member, className, implementation);
    } else {
        AppendAccessorDeclarations<false>(member, methodDeclarations);
        AppendAccessorDefinitions<false>(member, className, implementation);
    }
}

}  // namespace brelvane
