// The compact JSON text of the server's messages, written without a check of
// every byte: strings go in runs of bytes that need no escape.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace brelvane::lsp {

// The text of `value`, byte for byte what
// value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) writes.
std::string DumpJson(const nlohmann::json &value);

}  // namespace brelvane::lsp
