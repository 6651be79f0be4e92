/*
 * Builds the text for a failed write, adding the system's reason only when `errorNumber` is
 * positive.
 */
#include "output_failure.h"

#include <cstring>

namespace brelvane::lsp {

std::string CannotWriteStandardOutput(int errorNumber) {
    std::string message = "impossible d'écrire sur la sortie standard";
    if (errorNumber > 0) {
        message += " : ";
        message += std::strerror(errorNumber);
    }
    return message;
}

}  // namespace brelvane::lsp
