#include "brelvane/assemble_output.h"

#include <string>

#include "brelvane/generation_style.h"
#include "brelvane/text_operations.h"

namespace brelvane {

void AssembleOutput(GenerationRun &run, int style) {
    std::u16string eventText = run.eventFields.Text();
    RemoveAll(eventText, u'*');
    run.eventFields.SetText(eventText);

    const bool builder = IsCppBuilderStyle(style);
    if (builder) run.output.AppendLines(run.eventFields);
    run.output.Append(u"protected:");
    run.output.AppendLines(run.methodDeclarations);
    if (builder) run.output.AppendLines(run.publishedBlock);
    run.output.Append(u"};");
    run.output.Append(u"");
    run.output.AppendLines(run.implementation);
}

}  // namespace brelvane
