/*
 * Turns a file: URI into a path: the scheme and host are checked on the encoded text, the query
 * and fragment are cut, and decoding comes last, so that an encoded "?" or "#" stays in the path.
 */
#include "file_uri.h"

namespace brelvane::lsp {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two digits after it is kept as it stands: "%41" gives "A", "100%" is
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded.push_back(
                static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::optional<std::string> FilePathOfUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (!uri.starts_with(kScheme)) return std::nullopt;
    uri.remove_prefix(kScheme.size());
    // The slash stays, as the path's first character; any other host fails the next test.
    if (uri.starts_with("localhost/")) uri.remove_prefix(std::string_view("localhost").size());
    if (!uri.starts_with('/')) return std::nullopt;
    std::string path = PercentDecoded(uri.substr(0, uri.find_first_of("?#")));
    // A NUL would cut the path short in system calls that take a C string.
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

}  // namespace brelvane::lsp
