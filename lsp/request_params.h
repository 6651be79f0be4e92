// The parameters of the client's messages, read with the error that a
// missing or mistyped one answers, and the protocol's error codes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "text_document.h"

namespace brelvane::lsp {

inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kContentModified = -32801;
inline constexpr int kRequestFailed = -32803;

// An error answer of a request; for a notification, a line of the log.
struct RequestError {
    int code;
    std::string message;
};

// Raises the error of parameters that cannot be used.
[[noreturn]] void InvalidParams(const std::string &message);

// The member `name` of `object`, or nullptr when `object` is no object or has
// no such member.
const nlohmann::json *Find(const nlohmann::json &object, std::string_view name);
// The member at the end of a path of names, or nullptr.
const nlohmann::json *FindPath(const nlohmann::json &object,
                               std::initializer_list<std::string_view> names);
bool IsTrue(const nlohmann::json *value);

// The member `name` of `object`, which must be there and of its type.
const nlohmann::json &Member(const nlohmann::json &object, std::string_view name);
std::string StringMember(const nlohmann::json &object, std::string_view name);
std::uint64_t UnsignedMember(const nlohmann::json &object, std::string_view name);
std::int64_t IntegerMember(const nlohmann::json &object, std::string_view name);
// A text member that may be absent or null.
std::optional<std::string> OptionalStringMember(const nlohmann::json &object,
                                                std::string_view name);

// The member "range" of `object`; its start must not follow its end.
Range ReadRange(const nlohmann::json &object);
// The member "uri" of the member "textDocument" of `params`.
std::string DocumentUri(const nlohmann::json &params);

nlohmann::json ToJson(const Position &position);
nlohmann::json ToJson(const Range &range);

}  // namespace brelvane::lsp
