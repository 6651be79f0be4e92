// The line breaks of UTF-16 text, found eight code units at a time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brelvane::web {

// Appends to `starts` the position after each CR LF of `text`, in order.
void AppendLineStarts(std::u16string_view text, std::vector<std::uint32_t> &starts);

}  // namespace brelvane::web
