// Lines of text: the cutting of a text into lines, the lines written into a
// fixed block of memory, and their length measured before they are written.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "brelvane/generate_class_text.h"
#include "text_operations.h"
#include "text_rules.h"

namespace brelvane {

// Calls `visit` with each line of `text`: the text is cut at every CR LF, and
// when it is empty or ends with CR LF no line follows the last break.
template <typename Visit>
void ForEachLine(std::u16string_view text, Visit &&visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = FindText(text, kLineBreak, start);
        if (end == std::u16string_view::npos) end = text.size();
        visit(text.substr(start, end - start));
        start = end + kLineBreak.size();
    }
}

// The number of lines of `text` by the rules of ForEachLine.
std::size_t CountLines(std::u16string_view text);

// The pieces of a line are fixed texts, whose length the compiler knows, and
// views of any length.
template <std::size_t N>
constexpr std::size_t PieceSize(const char16_t (&)[N]) noexcept {
    return N - 1;
}
constexpr std::size_t PieceSize(std::u16string_view piece) noexcept { return piece.size(); }

template <std::size_t N>
char16_t *CopyText(const char16_t (&piece)[N], char16_t *out) noexcept {
    std::memcpy(out, piece, (N - 1) * sizeof(char16_t));
    return out + N - 1;
}

// Copies a view. Views are mostly short: two fixed-size moves that may
// overlap copy any length up to twice their size without a library call.
inline char16_t *CopyText(std::u16string_view piece, char16_t *out) noexcept {
    const std::size_t n = piece.size();
    const char16_t *in = piece.data();
    if (n >= 16) {
        if (n <= 32) {
            std::memcpy(out, in, 32);
            std::memcpy(out + n - 16, in + n - 16, 32);
        } else {
            std::memcpy(out, in, n * sizeof(char16_t));
        }
    } else if (n >= 8) {
        std::memcpy(out, in, 16);
        std::memcpy(out + n - 8, in + n - 8, 16);
    } else if (n >= 4) {
        std::memcpy(out, in, 8);
        std::memcpy(out + n - 4, in + n - 4, 8);
    } else if (n >= 2) {
        std::memcpy(out, in, 4);
        std::memcpy(out + n - 2, in + n - 2, 4);
    } else if (n == 1) {
        out[0] = in[0];
    }
    return out + n;
}

// A name whose first character is written as a style wants it (lower or
// upper case), without copying the name.
struct CasedName {
    std::u16string_view name;
    char16_t first = 0;
};

constexpr std::size_t PieceSize(const CasedName &piece) noexcept { return piece.name.size(); }

inline char16_t *CopyText(const CasedName &piece, char16_t *out) noexcept {
    char16_t *const end = CopyText(piece.name, out);
    if (end != out) out[0] = piece.first;
    return end;
}

// Counts the characters of the lines appended to it, each with its CR LF,
// without writing them: a run measures each section with the same member
// steps and skeleton lines that later write it into a LineList.
class LineMeasure {
public:
    template <typename... Pieces>
    void Append(const Pieces &...pieces) noexcept {
        characters_ += (kLineBreak.size() + ... + PieceSize(pieces));
    }
    std::size_t Characters() const noexcept { return characters_; }

private:
    std::size_t characters_ = 0;
};

// Writes lines, each followed by CR LF, into a block of memory. Without a
// sink the block is the whole text and must hold every line appended; with a
// sink the block is a window that is handed to the sink each time it is full
// and once more at Flush.
class LineList {
public:
    LineList(char16_t *begin, char16_t *end, const OutputSink *sink = nullptr) noexcept
        : begin_(begin), out_(begin), end_(end), sink_(sink) {}

    // Appends one line made of the pieces joined with nothing between them.
    template <typename... Pieces>
    void Append(const Pieces &...pieces) {
        const std::size_t length = (kLineBreak.size() + ... + PieceSize(pieces));
        if (static_cast<std::size_t>(end_ - out_) < length) {
            AppendThroughSink(pieces...);
            return;
        }
        char16_t *out = out_;
        ((out = CopyText(pieces, out)), ...);
        out[0] = u'\r';
        out[1] = u'\n';
        out_ = out + kLineBreak.size();
    }

    // The text written and not yet handed to the sink.
    std::u16string_view Text() const noexcept {
        return {begin_, static_cast<std::size_t>(out_ - begin_)};
    }
    // Hands the rest of the text to the sink.
    void Flush();

private:
    // A line longer than the room left: written piece by piece, handing the
    // block to the sink each time it fills.
    template <typename... Pieces>
    void AppendThroughSink(const Pieces &...pieces) {
        if (!sink_) ThrowLineTooLong();
        (WriteThroughSink(pieces), ...);
        WriteThroughSink(kLineBreak);
    }
    void WriteThroughSink(std::u16string_view piece);
    void WriteThroughSink(const CasedName &piece) {
        if (piece.name.empty()) return;
        WriteThroughSink(std::u16string_view(&piece.first, 1));
        WriteThroughSink(piece.name.substr(1));
    }
    [[noreturn]] static void ThrowLineTooLong();
    void HandOver();

    char16_t *begin_;
    char16_t *out_;
    char16_t *end_;
    const OutputSink *sink_;
};

}  // namespace brelvane
