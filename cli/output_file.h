// Writing a whole file so that a failure never leaves it half written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brelvane::cli {

// Writes one chunk of the file; false when it could not be written.
using ChunkWriter = std::function<bool(std::string_view)>;

// Lets `writeContent` write the file's content, chunk by chunk, into a new
// file beside `path`, then renames it over `path`. On failure the temporary
// file is removed, `path` is left as it was, and the reason is returned in
// French; an error thrown by `writeContent` removes it too and propagates.
std::optional<std::string> WriteFileAtomically(
    const std::string &path, const std::function<bool(const ChunkWriter &)> &writeContent);

// The reason for an errno value, in French for the usual ones.
std::string DescribeError(int errorNumber);

}  // namespace brelvane::cli
