// The words of C++ and Qt that the declaration reader and the names of the
// accessors are checked against.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace brelvane {

// A reserved word of C++20, alternative tokens ("and", "not") included.
bool IsKeyword(std::u16string_view word) noexcept;

// A word of a fundamental type: "unsigned", "long", "int", "double", ...
bool IsFundamentalWord(std::u16string_view word) noexcept;

// A name of a fundamental type under another name, passed by value as the
// type is: "std::size_t", "qint64", "qreal", "uint8_t", ...
bool IsFundamentalAlias(std::u16string_view type) noexcept;

// A word that starts a declaration before a "(": "decltype", "alignas".
bool IsDeclarationWord(std::u16string_view word) noexcept;

// The words that Qt defines as macros unless QT_NO_KEYWORDS: "signals",
// "slots", "emit", "foreach", "forever".
bool IsQtKeyword(std::u16string_view word) noexcept;

// A member function, signal or member of QObject that a subclass's accessor
// of that name would hide: "parent", "objectName", "deleteLater", ...
bool IsQObjectMember(std::u16string_view name) noexcept;

// Types that neither copy nor move, which no accessor can pass.
extern const std::span<const std::u16string_view> kUnmovableTypes;

// The value type of an alias of <atomic> for std::atomic<T> ("atomic_int":
// "int"), named without "std::".
std::optional<std::u16string_view> AtomicAliasValue(std::u16string_view name) noexcept;

}  // namespace brelvane
