// The parts of a class that do not depend on its members.
#pragma once

#include <string_view>

#include "brelvane/line_list.h"

namespace brelvane {

// Appends the class head up to "private:" to `output`, the constructor and
// destructor declarations to `methodDeclarations` and their definitions to
// `implementation`.
void AppendClassSkeleton(std::u16string_view className, LineList &output,
                         LineList &methodDeclarations, LineList &implementation);

}  // namespace brelvane
