// The message of a failed write on standard output, with its reason.
#pragma once

#include <string>

namespace brelvane::lsp {

// "impossible d'écrire sur la sortie standard", then " : " and the C
// library's text of `errorNumber` when it is one (not 0).
std::string CannotWriteStandardOutput(int errorNumber);

}  // namespace brelvane::lsp
