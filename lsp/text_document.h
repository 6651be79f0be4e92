// An open document of the language server: its UTF-8 text, its version, and
// the positions of the protocol counted in the negotiated encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvane::lsp {

// What a position's character counts: UTF-8 bytes, UTF-16 code units (a
// character outside the Basic Multilingual Plane is two) or code points.
enum class PositionEncoding { Utf8, Utf16, Utf32 };

struct Position {
    std::uint64_t line = 0;
    std::uint64_t character = 0;
    friend bool operator==(const Position &, const Position &) = default;
};

struct Range {
    Position start;
    Position end;
};

// Whether a position past the end of its line or of the document is moved
// back to that end, or refused.
enum class PastEnd { Clamp, Refuse };

class TextDocument {
public:
    TextDocument(std::string text, std::int64_t version)
        : text_(std::move(text)), version_(version) {}

    const std::string &Text() const noexcept { return text_; }
    std::int64_t Version() const noexcept { return version_; }
    void SetVersion(std::int64_t version) noexcept { version_ = version; }

    // The number of lines: one more than the number of line breaks (LF, CR LF
    // or a lone CR).
    std::size_t LineCount() const { return LineStarts().size(); }
    // The byte offset where line `line` starts; the text's size past the last.
    std::size_t LineStart(std::size_t line) const;
    // The byte offset where the characters of `line` end, before its break.
    std::size_t LineContentEnd(std::size_t line) const;
    // The line that holds the byte at `offset`; the last line for the end of
    // the text.
    std::size_t LineOf(std::size_t offset) const;

    // The byte offset of a position. With PastEnd::Clamp a line past the last
    // gives the end of the text, a character past the end of its line the end
    // of the line, and a character inside an encoded character the start of
    // it; with PastEnd::Refuse those give nothing, except the line just past
    // the last at its character 0, the end of the text.
    std::optional<std::size_t> OffsetOf(Position position, PositionEncoding encoding,
                                        PastEnd pastEnd) const;
    // The position of a byte offset that starts a character or ends the text.
    Position PositionOf(std::size_t offset, PositionEncoding encoding) const;

    // Replaces the bytes from `start` to `end` by `text`.
    void Replace(std::size_t start, std::size_t end, std::string_view text);
    void SetText(std::string text);

    // The first line break of the text, LF when it has none.
    std::string_view LineBreak() const;

private:
    const std::vector<std::size_t> &LineStarts() const;

    std::string text_;
    std::int64_t version_ = 0;
    // Built on the first use after a change.
    mutable std::vector<std::size_t> lineStarts_;
};

}  // namespace brelvane::lsp
