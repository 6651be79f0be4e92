// Searching the generator's text for a character or a short pattern.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brelvane {

// The position of the first `character` at or after `from`, or npos.
std::size_t FindCharacter(std::u16string_view text, char16_t character, std::size_t from = 0);
// The position of the first occurrence of `pattern` at or after `from`, or
// npos; an empty pattern is never found.
std::size_t FindText(std::u16string_view text, std::u16string_view pattern, std::size_t from = 0);

}  // namespace brelvane
