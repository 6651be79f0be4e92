// Writing a whole file so that a failure never leaves it half written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvane::cli {

// Writes `bytes` to a new file beside `path` and renames it over `path`. On
// failure the temporary file is removed, `path` is left as it was, and the
// reason is returned in French.
std::optional<std::string> WriteFileAtomically(const std::string &path, std::string_view bytes);

// The reason for an errno value, in French for the usual ones.
std::string DescribeError(int errorNumber);

}  // namespace brelvane::cli
