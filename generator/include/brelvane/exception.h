// Errors raised by the class text generator.
#pragma once

#include <stdexcept>
#include <string>

namespace brelvane {

// An error that carries a message in the window's language.
class Exception : public std::runtime_error {
public:
    explicit Exception(std::u16string message);

    const std::u16string &Message() const noexcept { return message_; }

private:
    std::u16string message_;
};

// Reading a character at a position outside the text.
class ERangeError : public Exception {
public:
    ERangeError();
};

inline constexpr std::u16string_view kRangeErrorMessage = u"Erreur de vérification d'étendue";

}  // namespace brelvane
