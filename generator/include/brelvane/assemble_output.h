// The last stage of a run: the buffers joined into the output.
#pragma once

#include "brelvane/generate_class_text.h"

namespace brelvane {

// Removes every star from the event fields, then appends the buffers of `run`
// to its output in the order of `style`.
void AssembleOutput(GenerationRun &run, int style);

}  // namespace brelvane
