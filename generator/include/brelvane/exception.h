// Errors raised by the class text generator.
#pragma once

#include <cstddef>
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

// A member declaration that a style reading C++ refuses (a static member, a
// reference, a function, ...), or a class name it cannot write. The message
// says why, without the place; the place counts from 1, in characters (a
// surrogate pair is one), and is 0 for the class name.
class EDeclarationError : public Exception {
public:
    EDeclarationError(std::u16string message, std::size_t line, std::size_t column);

    std::size_t Line() const noexcept { return line_; }
    std::size_t Column() const noexcept { return column_; }

private:
    std::size_t line_;
    std::size_t column_;
};

inline constexpr std::u16string_view kRangeErrorMessage = u"Erreur de vérification d'étendue";

}  // namespace brelvane
