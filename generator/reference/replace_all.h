// Replacing every occurrence of a text, the operation the reference clean-up
// is written in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brelvane {

// Replaces every occurrence of `pattern` in `text` from `start` on, in one pass
// from left to right over non-overlapping occurrences; what a replacement wrote
// is never looked at again, so replacing two spaces by one turns three into two.
void ReplaceAll(std::u16string &text, std::u16string_view pattern, std::u16string_view replacement,
                std::size_t start = 0);

}  // namespace brelvane
