#include "text_document.h"

#include "brelvane/utf8.h"

namespace brelvane::lsp {
namespace {

std::uint64_t Units(std::size_t sequenceLength, PositionEncoding encoding) {
    switch (encoding) {
        case PositionEncoding::Utf8:
            return sequenceLength;
        case PositionEncoding::Utf16:
            return sequenceLength == 4 ? 2 : 1;
        case PositionEncoding::Utf32:
            return 1;
    }
    return 1;
}

}  // namespace

const std::vector<std::size_t> &TextDocument::LineStarts() const {
    if (lineStarts_.empty()) {
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                lineStarts_.push_back(i + 1);
            } else if (text_[i] == '\r') {
                if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
                lineStarts_.push_back(i + 1);
            }
        }
    }
    return lineStarts_;
}

std::size_t TextDocument::LineStart(std::size_t line) const {
    const std::vector<std::size_t> &starts = LineStarts();
    return line < starts.size() ? starts[line] : text_.size();
}

std::size_t TextDocument::LineContentEnd(std::size_t line) const {
    const std::vector<std::size_t> &starts = LineStarts();
    if (line + 1 >= starts.size()) return text_.size();
    std::size_t end = starts[line + 1];
    if (end > starts[line] && text_[end - 1] == '\n') --end;
    if (end > starts[line] && text_[end - 1] == '\r') --end;
    return end;
}

std::optional<std::size_t> TextDocument::OffsetOf(Position position, PositionEncoding encoding,
                                                  PastEnd pastEnd) const {
    const std::size_t lines = LineCount();
    if (position.line >= lines) {
        if (pastEnd == PastEnd::Clamp || (position.line == lines && position.character == 0))
            return text_.size();
        return std::nullopt;
    }
    const auto line = static_cast<std::size_t>(position.line);
    std::size_t offset = LineStart(line);
    const std::size_t end = LineContentEnd(line);
    std::uint64_t counted = 0;
    while (counted < position.character) {
        if (offset == end) {
            if (pastEnd == PastEnd::Clamp) return offset;
            return std::nullopt;
        }
        // The text is valid UTF-8, as every JSON string the server reads.
        const std::size_t length = Utf8SequenceLength(text_[offset]);
        const std::uint64_t units = Units(length, encoding);
        if (counted + units > position.character) {
            if (pastEnd == PastEnd::Clamp) return offset;
            return std::nullopt;
        }
        counted += units;
        offset += length;
    }
    return offset;
}

std::size_t TextDocument::LineOf(std::size_t offset) const {
    const std::vector<std::size_t> &starts = LineStarts();
    std::size_t low = 0, high = starts.size();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (starts[middle] <= offset)
            low = middle;
        else
            high = middle;
    }
    return low;
}

Position TextDocument::PositionOf(std::size_t offset, PositionEncoding encoding) const {
    const std::vector<std::size_t> &starts = LineStarts();
    const std::size_t line = LineOf(offset);
    Position position{line, 0};
    for (std::size_t at = starts[line]; at < offset;) {
        const std::size_t length = Utf8SequenceLength(text_[at]);
        position.character += Units(length, encoding);
        at += length;
    }
    return position;
}

void TextDocument::Replace(std::size_t start, std::size_t end, std::string_view text) {
    text_.replace(start, end - start, text);
    lineStarts_.clear();
}

void TextDocument::SetText(std::string text) {
    text_ = std::move(text);
    lineStarts_.clear();
}

std::string_view TextDocument::LineBreak() const {
    const std::size_t at = text_.find_first_of("\r\n");
    if (at == std::string::npos || text_[at] == '\n') return "\n";
    if (at + 1 < text_.size() && text_[at + 1] == '\n') return "\r\n";
    return "\r";
}

}  // namespace brelvane::lsp
