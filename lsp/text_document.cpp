/*
 * Converts between the client's line and character positions and byte offsets in UTF-8 text, and
 * applies edits to that text. Characters are counted in the given encoding by walking a line one
 * UTF-8 sequence at a time. OffsetOf keeps its last two exact results in `found_` to shorten later
 * walks, so whatever changes the text must also drop the entries it makes stale.
 */
#include "text_document.h"

#include "brelvane/utf8.h"

namespace brelvane::lsp {
namespace {

// A four-byte sequence needs a surrogate pair in UTF-16. U+00E9 counts 2, 1 and 1 in the three
// encodings, U+1F600 counts 4, 2 and 1.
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

std::size_t TextDocument::LineContentEnd(std::size_t line) const {
    if (line + 1 >= text_.LineCount()) return text_.Size();
    const std::size_t start = text_.LineStart(line);
    std::size_t end = text_.LineStart(line + 1);
    // The \n goes first, so that a \r before it is dropped as well: for "a\r\n" the end moves from
    // 3 to 2 to 1.
    if (end > start && text_.At(end - 1) == '\n') --end;
    if (end > start && text_.At(end - 1) == '\r') --end;
    return end;
}

std::optional<std::size_t> TextDocument::OffsetOf(Position position, PositionEncoding encoding,
                                                  PastEnd pastEnd) const {
    const std::size_t lines = LineCount();
    if (position.line >= lines) {
        // The start of the line after the last one is accepted as the end of the text: with 3
        // lines, 3:0 fits, while 3:1 needs Clamp.
        if (pastEnd == PastEnd::Clamp || (position.line == lines && position.character == 0))
            return text_.Size();
        return std::nullopt;
    }
    const auto line = static_cast<std::size_t>(position.line);
    std::size_t offset = LineStart(line);
    const std::size_t end = LineContentEnd(line);
    std::uint64_t counted = 0;
    // Starts from the farthest known position that is not past the wanted one: with character 100
    // known, finding 120 walks only 20 units.
    for (const std::optional<FoundPosition> &found : found_) {
        if (found && found->line == line && found->encoding == encoding &&
            found->character <= position.character && found->character > counted) {
            offset = found->offset;
            counted = found->character;
        }
    }
    while (counted < position.character) {
        if (offset == end) {
            if (pastEnd == PastEnd::Clamp) return offset;
            return std::nullopt;
        }
        // The text is valid UTF-8, as every JSON string the server reads.
        const std::size_t length = Utf8SequenceLength(text_.At(offset));
        const std::uint64_t units = Units(length, encoding);
        // The position falls inside a character, such as 1 in UTF-16 when the line starts with
        // U+1F600. Clamp gives the offset before that character.
        if (counted + units > position.character) {
            if (pastEnd == PastEnd::Clamp) return offset;
            return std::nullopt;
        }
        counted += units;
        offset += length;
    }
    // Clamped results returned earlier and are not kept, since their offset does not match the
    // character asked for. Two entries suffice for both ends of a range.
    found_[0] = found_[1];
    found_[1] = FoundPosition{line, position.character, offset, encoding};
    return offset;
}

std::size_t TextDocument::LineOf(std::size_t offset) const {
    std::size_t low = 0, high = text_.LineCount();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (text_.LineStart(middle) <= offset)
            low = middle;
        else
            high = middle;
    }
    return low;
}

Position TextDocument::PositionOf(std::size_t offset, PositionEncoding encoding) const {
    const std::size_t line = LineOf(offset);
    Position position{line, 0};
    for (std::size_t at = text_.LineStart(line); at < offset;) {
        const std::size_t length = Utf8SequenceLength(text_.At(at));
        position.character += Units(length, encoding);
        at += length;
    }
    return position;
}

// With positions found at offsets 10 and 30, a change that starts at 20 drops only the second.
void TextDocument::Replace(std::size_t start, std::size_t end, std::string_view text) {
    text_.Replace(start, end, text);
    // The bytes before the change stay, and so do the lines that they start
    // and the positions found among them.
    for (std::optional<FoundPosition> &found : found_)
        if (found && found->offset > start) found.reset();
}

void TextDocument::SetText(std::string text) {
    text_.Assign(std::move(text));
    for (std::optional<FoundPosition> &found : found_) found.reset();
}

std::string_view TextDocument::LineBreak() const {
    if (text_.LineCount() == 1) return "\n";
    // The first line ends with the first break.
    const std::size_t end = text_.LineStart(1);
    // A \r\n is one break ending in \n, so a \r in last place is a break of its own.
    if (text_.At(end - 1) == '\r') return "\r";
    // The length check covers a text that starts with \n, where no byte precedes the break.
    if (end >= 2 && text_.At(end - 2) == '\r') return "\r\n";
    return "\n";
}

}  // namespace brelvane::lsp
