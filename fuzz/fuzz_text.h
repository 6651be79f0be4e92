// Turning a fuzzer's bytes into the generator's UTF-16 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brelvane::fuzz {

// Decodes bytes as UTF-8 that also takes encoded surrogates, so that any
// UTF-16 text, lone surrogates included, can be written; a byte that starts
// no sequence becomes the lone low surrogate U+DC00 + byte.
std::u16string DecodeLenientUtf8(std::string_view bytes);

bool IsValidUtf16(std::u16string_view text);

// Whether two texts are equal, compared as bytes: the character-by-character
// comparison of the standard library costs a coverage callback per character.
bool SameText(std::u16string_view a, std::u16string_view b);

// The lines of `text` cut at each CR LF, as the generator's line lists cut
// them (no line after a final CR LF), as views into `text`. Found with
// memchr, which is many times quicker than a loop under the sanitizers.
void SplitLines(std::u16string_view text, std::vector<std::u16string_view> &lines);

// Stops the run, so that the fuzzer keeps the input, when a property does not hold.
void Check(bool holds, const char *property);

}  // namespace brelvane::fuzz
