// The clean-up as its passes one after the other, each over the whole text:
// the definition that CleanDeclarations, which runs them in one pass, keeps
// to. The tests and the fuzzers compare the two.
#pragma once

#include <string>
#include <string_view>

namespace brelvane {

// `text` with every line break (CR LF, a lone LF or a lone CR, read from left
// to right) written as CR LF, into `normalised`.
void NormaliseLineBreaks(std::u16string_view text, std::u16string &normalised);

// Removes every space at the start of each line of a text whose breaks are CR LF.
void StripLeadingSpaces(std::u16string &text);

void CleanDeclarationsPassByPass(std::u16string_view declarations, std::u16string &cleaned);

}  // namespace brelvane
