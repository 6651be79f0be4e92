#include "brelvane/generate_class_text.h"

#include "brelvane/add_member_accessors.h"
#include "brelvane/add_member_fields_and_properties.h"
#include "brelvane/assemble_output.h"
#include "brelvane/class_skeleton.h"
#include "brelvane/clean_declarations.h"

namespace brelvane {

void GenerateClassText(std::u16string_view className, std::u16string_view declarations, int style,
                       GenerationRun &run) {
    run.failedMemberLine.reset();
    run.declarationsCleaned = false;
    run.cleanedDeclarations = CleanDeclarations(declarations);
    run.declarationsCleaned = true;

    run.output.Clear();
    run.methodDeclarations.Clear();
    run.implementation.Clear();
    run.eventFields.Clear();
    run.publishedBlock.Clear();
    run.publishedBlock.Append(u"__published:");

    AppendClassSkeleton(className, run.output, run.methodDeclarations, run.implementation);

    std::size_t memberIndex = 0;
    try {
        ForEachLine(run.cleanedDeclarations, [&](std::u16string_view memberLine) {
            AddMemberFieldsAndProperties(memberLine, run.output, run.eventFields,
                                         run.publishedBlock);
            AddMemberAccessors(memberLine, className, style, run.methodDeclarations,
                               run.implementation);
            ++memberIndex;
        });
    } catch (...) {
        run.failedMemberLine = memberIndex;
        throw;
    }

    AssembleOutput(run, style);
}

GeneratedClassText GenerateClassText(std::u16string_view className,
                                     std::u16string_view declarations, int style) {
    GenerationRun run;
    GenerateClassText(className, declarations, style, run);
    return {std::move(run.cleanedDeclarations), run.output.Text()};
}

}  // namespace brelvane
