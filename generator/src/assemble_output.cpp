/*
 * Joins the separately filled buffers of a run into one text: the class body first, then the
 * definitions of its methods.
 */
#include "brelvane/assemble_output.h"

#include "brelvane/generation_style.h"

namespace brelvane {

void AssembleOutput(GenerationRun &run, int style) {
    // A pointer member such as "int *Next" leaves "FBefore*NextChange" here, so the stars go
    // before the lines are copied.
    run.eventFields.RemoveAll(u'*');

    const bool builder = IsCppBuilderStyle(style);
    std::size_t outputSize = run.output.Text().size() + run.methodDeclarations.Text().size() +
                             run.implementation.Text().size() + 32;
    if (builder) outputSize += run.eventFields.Text().size() + run.publishedBlock.Text().size();
    run.output.Reserve(outputSize);
    if (builder) run.output.AppendLines(run.eventFields);
    run.output.Append(u"protected:");
    run.output.AppendLines(run.methodDeclarations);
    if (builder) run.output.AppendLines(run.publishedBlock);
    run.output.Append(u"};");
    run.output.Append(u"");
    run.output.AppendLines(run.implementation);
}

}  // namespace brelvane
