// One generation run: class name, declarations and style in, class text out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "brelvane/line_list.h"

namespace brelvane {

// Everything a run writes, kept by the caller so that a failed run still
// shows what it had produced when it stopped.
struct GenerationRun {
    std::u16string cleanedDeclarations;
    // False until the clean-up has ended: before, the run has changed nothing.
    bool declarationsCleaned = false;
    LineList output;
    LineList methodDeclarations;
    LineList implementation;
    LineList eventFields;
    LineList publishedBlock;
    // The member line, counted from 0, on which the run failed.
    std::optional<std::size_t> failedMemberLine;
};

// Runs the five stages (clean-up, reset, class skeleton, member lines,
// assembly) into `run`. An error of a member step (ERangeError, or memory
// running out) leaves `run` as the failing step left it, with
// failedMemberLine set, and propagates.
void GenerateClassText(std::u16string_view className, std::u16string_view declarations, int style,
                       GenerationRun &run);

struct GeneratedClassText {
    std::u16string cleanedDeclarations;
    std::u16string output;
};

// The same run for callers that need no partial result on failure.
GeneratedClassText GenerateClassText(std::u16string_view className,
                                     std::u16string_view declarations, int style);

}  // namespace brelvane
