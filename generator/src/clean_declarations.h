// The clean-up of the declarations text, the first stage of every run.
#pragma once

#include <string>
#include <string_view>

#include "brelvane/generate_class_text.h"

namespace brelvane {

// CleanDeclarations into `cleaned`, whose memory is reused; `declarations`
// must not point into `cleaned`.
void CleanDeclarations(std::u16string_view declarations, std::u16string &cleaned);

}  // namespace brelvane
