/*
 * Takes framed messages off a byte stream and writes them to one. Next() reads header lines until
 * an empty one, keeps the Content-Length, then reads exactly that many bytes as the body. Faults
 * come back as a BadHeader with a text in French, and an input that ends before the first byte of
 * a message as EndOfInput. After a BadHeader the stream stays where reading stopped, which may be
 * in the middle of a message.
 */
#include "message_reader.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>

namespace brelvane::lsp {
namespace {

// A header line longer than this cannot be a field of the protocol, and
// reading it whole would let any input take unbounded memory.
constexpr std::size_t kMaxHeaderLine = 8192;

// After TooLong and BadEnd the rest of the line is still in the stream.
enum class LineStatus { Line, EndOfInput, CutByEndOfInput, TooLong, BadEnd };

// Reads up to CR LF; EndOfInput only when not one byte of the line came,
// CutByEndOfInput when the input ends inside the line. The bytes come from
// the stream's buffer itself: the stream's get() would check its state and
// flush the tied output before each byte.
LineStatus ReadHeaderLine(std::streambuf &in, std::string &line) {
    line.clear();
    for (;;) {
        const int c = in.sbumpc();
        // sbumpc gives bytes as unsigned values, so a byte 0xFF comes as 255 and is not taken for
        // the end of input.
        if (c == std::char_traits<char>::eof())
            return line.empty() ? LineStatus::EndOfInput : LineStatus::CutByEndOfInput;
        if (c == '\r') {
            const int next = in.sbumpc();
            // Not EndOfInput even when `line` is empty: the CR itself was a byte of the line.
            if (next == std::char_traits<char>::eof()) return LineStatus::CutByEndOfInput;
            if (next != '\n') return LineStatus::BadEnd;
            return LineStatus::Line;
        }
        if (c == '\n') return LineStatus::BadEnd;
        // Tested before the byte is added: 8192 bytes and their CR LF pass, the 8193rd byte is
        // refused.
        if (line.size() == kMaxHeaderLine) return LineStatus::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Compares field names without regard to ASCII case, whatever the locale: "content-length" matches
// "Content-Length".
bool NameIs(std::string_view name, std::string_view expected) {
    if (name.size() != expected.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(name[i]) != lower(expected[i])) return false;
    }
    return true;
}

ReadMessage BadHeader(std::string text) { return {ReadMessage::Kind::BadHeader, std::move(text)}; }

}  // namespace

ReadMessage MessageReader::Next() {
    std::optional<std::size_t> contentLength;
    std::string line;
    bool first = true;
    std::streambuf *const buffer = in_.rdbuf();
    if (!buffer) return {ReadMessage::Kind::EndOfInput, {}};
    for (;;) {
        switch (ReadHeaderLine(*buffer, line)) {
            case LineStatus::EndOfInput:
                // The input may end cleanly only before the first header line; after one, the
                // header was cut.
                if (first) return {ReadMessage::Kind::EndOfInput, {}};
                return BadHeader("en-tête interrompu par la fin de l'entrée");
            case LineStatus::CutByEndOfInput:
                return BadHeader("en-tête interrompu par la fin de l'entrée");
            case LineStatus::TooLong:
                return BadHeader("ligne d'en-tête trop longue");
            case LineStatus::BadEnd:
                return BadHeader("ligne d'en-tête sans CR LF final");
            case LineStatus::Line:
                break;
        }
        first = false;
        // An empty first line also ends the header, which then fails below for want of a
        // Content-Length.
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return BadHeader("ligne d'en-tête illisible : « " + line.substr(0, 80) + " »");
        const std::string_view name = std::string_view(line).substr(0, colon);
        // Other fields need a colon and a name, but their values are not looked at.
        if (!NameIs(name, "Content-Length")) continue;
        const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
        std::size_t length = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), length);
        // from_chars stops at the first byte that is no digit and would read "12a" as 12, so the
        // whole value is checked. A number too large for size_t still passes this test, to be
        // reported as too large rather than unreadable.
        const bool allDigits =
            !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
        if (!allDigits || (error != std::errc() && error != std::errc::result_out_of_range) ||
            (error == std::errc() && end != value.data() + value.size()))
            return BadHeader("Content-Length illisible : « " + std::string(value.substr(0, 40)) +
                             " »");
        // On overflow `length` keeps its 0, so the error has to be tested as well as the size.
        // 67108864 is accepted, 67108865 refused.
        if (error == std::errc::result_out_of_range || length > kMaxContentLength)
            return BadHeader("Content-Length au-delà de 64 Mio : " +
                             std::string(value.substr(0, 40)));
        // A repeated field is accepted when it gives the same number, since two different lengths
        // would leave the end of the body undecided.
        if (contentLength && *contentLength != length)
            return BadHeader("deux Content-Length différents");
        contentLength = length;
    }
    if (!contentLength) return BadHeader("en-tête sans Content-Length");
    // Read in slices, so that a large Content-Length followed by little input
    // takes no more memory than the input.
    constexpr std::size_t kSlice = std::size_t{1} << 20;
    std::string body;
    // A length of 2.5 MiB takes slices of 1, 1 and 0.5 MiB; a length of 0 skips the loop and gives
    // an empty body.
    while (body.size() < *contentLength) {
        const std::size_t want = std::min(kSlice, *contentLength - body.size());
        const std::size_t had = body.size();
        body.resize(had + want);
        in_.read(body.data() + had, static_cast<std::streamsize>(want));
        // A short read leaves the zeros of resize() at the end of `body`, so the partial body is
        // dropped.
        if (static_cast<std::size_t>(in_.gcount()) != want)
            return BadHeader("message interrompu par la fin de l'entrée");
    }
    return {ReadMessage::Kind::Body, std::move(body)};
}

bool WriteMessage(std::ostream &out, std::string_view body) {
    // The length counts bytes, not characters. It goes through the stream's number formatting, so
    // `out` must be left in plain decimal without digit grouping.
    out << "Content-Length: " << body.size() << "\r\n\r\n";
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    // Without the flush a short answer could stay in the buffer while the client waits for it.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace brelvane::lsp
