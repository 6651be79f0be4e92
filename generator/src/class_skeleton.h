// The parts of a class that do not depend on its members.
#pragma once

#include <string_view>

namespace brelvane {

// Heads the output and every definition of the implementation part.
inline constexpr char16_t kSeparatorLine[] =
    u"//---------------------------------------------------------------------------";

// The class head up to "private:".
template <typename Lines>
void AppendClassHead(std::u16string_view className, Lines &output) {
    output.Append(kSeparatorLine);
    output.Append(u"class ", className);
    output.Append(u"{");
    output.Append(u"private:");
}

// The constructor and destructor declarations.
template <typename Lines>
void AppendConstructorDeclarations(std::u16string_view className, Lines &methodDeclarations) {
    methodDeclarations.Append(u"    ", className, u"();");
    methodDeclarations.Append(u"    ~", className, u"();");
}

// The constructor and destructor definitions.
template <typename Lines>
void AppendConstructorDefinitions(std::u16string_view className, Lines &implementation) {
    implementation.Append(kSeparatorLine);
    implementation.Append(className, u"::", className, u"()");
    implementation.Append(u"{");
    implementation.Append(u"");
    implementation.Append(u"}");
    implementation.Append(kSeparatorLine);
    implementation.Append(className, u"::~", className, u"()");
    implementation.Append(u"{");
    implementation.Append(u"");
    implementation.Append(u"}");
}

}  // namespace brelvane
