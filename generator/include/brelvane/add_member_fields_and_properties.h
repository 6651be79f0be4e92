// The declarations of one member inside the class body.
#pragma once

#include <string_view>

#include "brelvane/line_list.h"

namespace brelvane {

// Appends the data field of one member line to `output`, its three change
// event fields to `eventFields` and its four properties to `publishedBlock`.
// A member line without a space appends nothing.
void AddMemberFieldsAndProperties(std::u16string_view memberLine, LineList &output,
                                  LineList &eventFields, LineList &publishedBlock);

}  // namespace brelvane
