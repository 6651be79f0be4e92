// Turning a fuzzer's bytes into the generator's UTF-16 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brelvane::fuzz {

// Decodes bytes as UTF-8 that also takes encoded surrogates, so that any
// UTF-16 text, lone surrogates included, can be written; a byte that starts
// no sequence becomes the lone low surrogate U+DC00 + byte.
std::u16string DecodeLenientUtf8(std::string_view bytes);

bool IsValidUtf16(std::u16string_view text);

// Stops the run, so that the fuzzer keeps the input, when a property does not hold.
void Check(bool holds, const char *property);

}  // namespace brelvane::fuzz
