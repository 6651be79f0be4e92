// A message body that is not valid JSON: what is wrong with it, in words,
// and what can still be read of it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brelvane::lsp {

// Why `body` could not be read, from the parser's error message and the byte
// where it stopped: invalid UTF-8, a lone surrogate, a message that stops
// before its end (a Content-Length shorter than the message) or any other
// fault, with the byte offset.
std::string DescribeParseError(std::string_view body, std::string_view error, std::size_t byte);

// The message `body`, which the parser refused, with each invalid UTF-8 byte
// and each lone surrogate escape replaced by U+FFFD, parsed: enough to learn
// its method, id and document. Nothing when it is still not JSON, nests
// deeper than a sound message may, or holds nothing to replace (it would fail
// as it did).
std::optional<nlohmann::json> ParseRepaired(std::string_view body);

}  // namespace brelvane::lsp
