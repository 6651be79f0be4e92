// The base protocol of the language server: messages framed by a header with
// their Content-Length, read from and written to byte streams.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace brelvane::lsp {

// The largest body the server accepts; a larger Content-Length ends it.
inline constexpr std::size_t kMaxContentLength = std::size_t{64} << 20;

struct ReadMessage {
    enum class Kind { Body, EndOfInput, BadHeader };
    Kind kind = Kind::EndOfInput;
    // The body of a message, or what was wrong with its header.
    std::string text;
};

// Reads one message: the header lines, each ended by CR LF, up to an empty
// line, then the number of bytes the Content-Length field gives.
class MessageReader {
public:
    explicit MessageReader(std::istream &in) : in_(in) {}

    ReadMessage Next();

private:
    std::istream &in_;
};

// Writes one message with its header; false when the stream has failed.
bool WriteMessage(std::ostream &out, std::string_view body);

}  // namespace brelvane::lsp
