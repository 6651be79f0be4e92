// The parts of a URI that the server reads: percent-decoding and the path of
// a file: URI.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvane::lsp {

// `text` with every "%XX" of two hexadecimal digits made the byte it names.
std::string PercentDecoded(std::string_view text);

// The path of a file: URI ("file:///a/b.h", or with the host "localhost"),
// percent-decoded; nothing for any other URI, or a path that holds a NUL.
std::optional<std::string> FilePathOfUri(std::string_view uri);

}  // namespace brelvane::lsp
