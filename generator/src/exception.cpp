/*
 * Builds exceptions that carry their message in UTF-16 and, for what(), in UTF-8.
 */
#include "brelvane/exception.h"

#include "brelvane/utf8.h"

namespace brelvane {

// The base is built first, so the message is encoded before it is moved.
Exception::Exception(std::u16string message)
    : std::runtime_error(EncodeUtf8(message)), message_(std::move(message)) {}

ERangeError::ERangeError() : Exception(std::u16string(kRangeErrorMessage)) {}

EDeclarationError::EDeclarationError(std::u16string message, std::size_t line, std::size_t column)
    : Exception(std::move(message)), line_(line), column_(column) {}

}  // namespace brelvane
