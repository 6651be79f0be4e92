/*
 * Starts the three buffers with the lines that need only the class name, so it must run before
 * member lines are appended to them.
 */
#include "brelvane/class_skeleton.h"

#include "brelvane/generation_style.h"

namespace brelvane {

void AppendClassSkeleton(std::u16string_view className, LineList &output,
                         LineList &methodDeclarations, LineList &implementation) {
    output.Append(kSeparatorLine);
    output.Append({u"class ", className});
    output.Append(u"{");
    // The class stays open for the fields; AssembleOutput writes the closing "};".
    output.Append(u"private:");

    // No access label here, since AssembleOutput puts "protected:" ahead of these.
    methodDeclarations.Append({u"    ", className, u"();"});
    methodDeclarations.Append({u"    ~", className, u"();"});

    implementation.Append(kSeparatorLine);
    implementation.Append({className, u"::", className, u"()"});
    implementation.Append(u"{");
    implementation.Append(u"");
    implementation.Append(u"}");
    implementation.Append(kSeparatorLine);
    implementation.Append({className, u"::~", className, u"()"});
    implementation.Append(u"{");
    implementation.Append(u"");
    implementation.Append(u"}");
}

}  // namespace brelvane
