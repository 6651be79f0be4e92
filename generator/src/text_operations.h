// The text operations the generator builds its lines with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brelvane {

// The position of the first `character` at or after `from`, or npos.
std::size_t FindCharacter(std::u16string_view text, char16_t character, std::size_t from = 0);
// The position of the first CR or LF at or after `from`, or npos.
std::size_t FindLineBreakCharacter(std::u16string_view text, std::size_t from = 0);
// The position of the first occurrence of `pattern` at or after `from`, or
// npos; an empty pattern is never found.
std::size_t FindText(std::u16string_view text, std::u16string_view pattern, std::size_t from = 0);

// Replaces every occurrence of `pattern` in `text` from `start` on, in one pass
// from left to right over non-overlapping occurrences; what a replacement wrote
// is never looked at again, so replacing two spaces by one turns three into two.
void ReplaceAll(std::u16string &text, std::u16string_view pattern, std::u16string_view replacement,
                std::size_t start = 0);
// The same over the `size` characters at `text`, rewritten in place, for a
// replacement no longer than the pattern; returns the new number of characters.
std::size_t ReplaceAllInPlace(char16_t *text, std::size_t size, std::u16string_view pattern,
                              std::u16string_view replacement);

// Deletes every occurrence of one character.
void RemoveAll(std::u16string &text, char16_t character);
// The same over the `size` characters at `text`; returns the new number of characters.
std::size_t RemoveAllInPlace(char16_t *text, std::size_t size, char16_t character);

// `text` with every occurrence of one character deleted.
std::u16string WithoutAll(std::u16string_view text, char16_t character);

}  // namespace brelvane
