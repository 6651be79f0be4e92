#include "brelvane/generate_class_text.h"

#include <functional>

#include "brelvane/add_member_accessors.h"
#include "brelvane/add_member_fields_and_properties.h"
#include "brelvane/assemble_output.h"
#include "brelvane/class_skeleton.h"
#include "brelvane/clean_declarations.h"

namespace brelvane {
namespace {

bool PointsInto(std::u16string_view text, const char16_t *storage, std::size_t capacity) {
    std::less_equal<const char16_t *> notAfter;
    return !text.empty() && storage && notAfter(storage, text.data()) &&
           notAfter(text.data(), storage + capacity);
}

bool PointsInto(std::u16string_view text, const LineList &list) {
    return PointsInto(text, list.Text().data(), list.Capacity());
}

bool PointsIntoRun(std::u16string_view text, const GenerationRun &run) {
    return PointsInto(text, run.cleanedDeclarations.data(), run.cleanedDeclarations.capacity()) ||
           PointsInto(text, run.output) || PointsInto(text, run.methodDeclarations) ||
           PointsInto(text, run.implementation) || PointsInto(text, run.eventFields) ||
           PointsInto(text, run.publishedBlock);
}

// How much of the cleaned declarations the member steps turn into lines:
// only a line with a space yields fields, only one with a space or a star
// yields accessors.
struct MemberTextSizes {
    std::size_t fieldLines = 0, fieldCharacters = 0;
    std::size_t accessorLines = 0, accessorCharacters = 0;
};

MemberTextSizes MeasureMemberText(std::u16string_view cleaned) {
    MemberTextSizes sizes;
    ForEachLine(cleaned, [&sizes](std::u16string_view line) {
        const bool space = FindCharacter(line, u' ') != std::u16string_view::npos;
        if (space) {
            ++sizes.fieldLines;
            sizes.fieldCharacters += line.size();
        }
        if (space || FindCharacter(line, u'*') != std::u16string_view::npos) {
            ++sizes.accessorLines;
            sizes.accessorCharacters += line.size();
        }
    });
    return sizes;
}

// Reserves room for the lines the member steps will append, from bounds on
// their length per character and per line of the member lines that yield
// them. Room that stays unused is never touched, so it costs address space
// only; the buffers then grow without copying themselves again and again.
void ReserveMemberBuffers(GenerationRun &run, std::size_t classNameSize) {
    const MemberTextSizes sizes = MeasureMemberText(run.cleanedDeclarations);
    run.output.Reserve(run.output.Text().size() + sizes.fieldCharacters + 8 * sizes.fieldLines);
    run.eventFields.Reserve(3 * sizes.fieldCharacters + 64 * sizes.fieldLines);
    run.publishedBlock.Reserve(16 + 13 * sizes.fieldCharacters + 320 * sizes.fieldLines);
    run.methodDeclarations.Reserve(run.methodDeclarations.Text().size() +
                                   4 * sizes.accessorCharacters + 64 * sizes.accessorLines);
    run.implementation.Reserve(run.implementation.Text().size() + 12 * sizes.accessorCharacters +
                               (2 * classNameSize + 440) * sizes.accessorLines);
}

}  // namespace

void GenerateClassText(std::u16string_view className, std::u16string_view declarations, int style,
                       GenerationRun &run) {
    // Inputs taken from the run's own texts, such as the cleaned declarations
    // of its previous run, are copied before the run rewrites them.
    if (PointsIntoRun(className, run) || PointsIntoRun(declarations, run)) {
        const std::u16string ownClassName(className), ownDeclarations(declarations);
        GenerateClassText(ownClassName, ownDeclarations, style, run);
        return;
    }

    run.failedMemberLine.reset();
    run.declarationsCleaned = false;
    CleanDeclarations(declarations, run.cleanedDeclarations);
    run.declarationsCleaned = true;

    run.output.Clear();
    run.methodDeclarations.Clear();
    run.implementation.Clear();
    run.eventFields.Clear();
    run.publishedBlock.Clear();
    run.publishedBlock.Append(u"__published:");

    AppendClassSkeleton(className, run.output, run.methodDeclarations, run.implementation);
    ReserveMemberBuffers(run, className.size());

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
    return {std::move(run.cleanedDeclarations), std::u16string(run.output.Text())};
}

}  // namespace brelvane
