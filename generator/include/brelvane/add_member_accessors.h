// The read and write accessors of one member.
#pragma once

#include <string_view>

#include "brelvane/line_list.h"

namespace brelvane {

// Appends the declarations of the read and write accessors of one member line
// to `methodDeclarations` and their definitions to `implementation`. A member
// line without a star and without a space appends nothing; one whose first
// star is its last character raises ERangeError before appending anything.
void AddMemberAccessors(std::u16string_view memberLine, std::u16string_view className, int style,
                        LineList &methodDeclarations, LineList &implementation);

}  // namespace brelvane
