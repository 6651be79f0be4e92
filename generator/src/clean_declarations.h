// The clean-up of the declarations text, the first stage of every run.
#pragma once

#include <string>
#include <string_view>

#include "brelvane/generate_class_text.h"

namespace brelvane {

// `text` with every line break (CR LF, a lone LF or a lone CR, read from left
// to right) written as CR LF.
std::u16string NormaliseLineBreaks(std::u16string_view text);
// The same into `normalised`, whose memory is reused.
void NormaliseLineBreaks(std::u16string_view text, std::u16string &normalised);

// Removes every space at the start of each line of a text whose breaks are CR LF.
void StripLeadingSpaces(std::u16string &text);

// The clean-up as its passes one after the other, each over the whole text:
// the definition that CleanDeclarations, which runs them in one pass, keeps to.
void CleanDeclarationsPassByPass(std::u16string_view declarations, std::u16string &cleaned);

// CleanDeclarations into `cleaned`, whose memory is reused; `declarations`
// must not point into `cleaned`.
void CleanDeclarations(std::u16string_view declarations, std::u16string &cleaned);

}  // namespace brelvane
