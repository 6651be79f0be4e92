// An open document of the language server: its UTF-8 text, its version, and
// the positions of the protocol counted in the negotiated encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gap_text.h"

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

    const std::string &Text() const { return text_.Text(); }
    std::int64_t Version() const noexcept { return version_; }
    void SetVersion(std::int64_t version) noexcept { version_ = version; }

    // The number of lines: one more than the number of line breaks (LF, CR LF
    // or a lone CR).
    std::size_t LineCount() const noexcept { return text_.LineCount(); }
    // The byte offset where line `line` starts; the text's size past the last.
    std::size_t LineStart(std::size_t line) const noexcept { return text_.LineStart(line); }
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

    // Replaces the bytes from `start` to `end` by `text`. Changes one after
    // the other through the text cost their size and the distance between
    // them.
    void Replace(std::size_t start, std::size_t end, std::string_view text);
    void SetText(std::string text);

    // The first line break of the text, LF when it has none.
    std::string_view LineBreak() const;

private:
    // A position found by OffsetOf, from which a later one on the same line
    // is counted: changes along one long line then cost their own size.
    struct FoundPosition {
        std::size_t line = 0;
        std::uint64_t character = 0;
        std::size_t offset = 0;
        PositionEncoding encoding = PositionEncoding::Utf16;
    };

    GapText text_;
    std::int64_t version_ = 0;
    // The last two positions found: a ranged change looks up its start,
    // then its end, and the next change starts counting from the start.
    mutable std::optional<FoundPosition> found_[2];
};

}  // namespace brelvane::lsp
