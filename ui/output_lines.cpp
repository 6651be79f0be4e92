/*
 * Cuts a text into lines by recording where each one starts, and copies ranges of it with their
 * breaks written as LF. Swap takes in a text and rebuilds the starts. A line's end is not stored
 * but derived from the next line's start. CopyLength and CopyInto make the same walk through
 * ForEachPiece, so a buffer sized by the first fits what the second writes.
 */
#include "output_lines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brelvane::ui {
namespace {

constexpr char16_t kLineSeparator = u'\u2028';
constexpr char16_t kParagraphSeparator = u'\u2029';

bool IsBreak(char16_t c) {
    return c == u'\r' || c == u'\n' || c == kLineSeparator || c == kParagraphSeparator;
}

// The position of the first character from `from` on that may be a line
// break: CR, LF or a character of the U+2028 block; `size` when none is.
std::size_t FindBreakCandidate(const char16_t *text, std::size_t from, std::size_t size) {
    std::size_t i = from;
#if defined(__SSE2__)
    // Eight characters at a time; the blocks of output hold no break for
    // dozens of characters.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    // Clearing the lowest bit turns U+2029 into U+2028, so one comparison finds both separators.
    const __m128i separatorMask = _mm_set1_epi16(static_cast<short>(0xFFFE));
    const __m128i separators = _mm_set1_epi16(static_cast<short>(kLineSeparator));
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf)),
                         _mm_cmpeq_epi16(_mm_and_si128(block, separatorMask), separators));
        // This only tells that the block holds a break; the loop below finds which of the eight
        // characters it is.
        if (_mm_movemask_epi8(found) != 0) break;
    }
#endif
    for (; i < size; ++i)
        if (IsBreak(text[i])) return i;
    return size;
}

}  // namespace

void OutputLines::Swap(std::u16string &text) {
    // Writing into shared content would change the text under the copies, so they keep the old
    // content and this object starts a new one.
    if (content_.use_count() > 1) content_ = std::make_shared<Content>();
    content_->text.swap(text);
    FindLines();
}

void OutputLines::FindLines() {
    content_->starts.clear();
    content_->starts.push_back(0);
    content_->longestLine = 0;
    std::size_t longest = 0;
    const char16_t *text = content_->text.data();
    const std::size_t size = content_->text.size();
    for (std::size_t i = FindBreakCandidate(text, 0, size); i < size;
         i = FindBreakCandidate(text, i, size)) {
        if (!IsBreak(text[i])) {
            ++i;
            continue;
        }
        const std::size_t lineLength = i - content_->starts.back();
        // Strictly longer, so the first of several equally long lines is kept.
        if (lineLength > longest) {
            longest = lineLength;
            content_->longestLine = content_->starts.size() - 1;
        }
        // A CR LF is one break: with the CR at 1 the next line starts at 3, not at 2, which would
        // add an empty line.
        i += (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') ? 2 : 1;
        content_->starts.push_back(i);
    }
    // The last line has no break after it, so the loop has not measured it.
    if (size - content_->starts.back() > longest)
        content_->longestLine = content_->starts.size() - 1;
}

std::size_t OutputLines::End(std::size_t line) const {
    if (line + 1 >= content_->starts.size()) return content_->text.size();
    const std::size_t next = content_->starts[line + 1];
    // The first test keeps next - 2 from wrapping below zero when the text opens with a lone
    // break, where next is 1.
    const bool crlf = next >= content_->starts[line] + 2 && content_->text[next - 2] == u'\r' &&
                      content_->text[next - 1] == u'\n';
    return next - (crlf ? 2 : 1);
}

std::u16string_view OutputLines::Line(std::size_t line) const {
    return std::u16string_view(content_->text)
        .substr(content_->starts[line], End(line) - content_->starts[line]);
}

std::size_t OutputLines::LineOf(std::size_t position) const {
    const auto after = std::upper_bound(content_->starts.begin(), content_->starts.end(), position);
    return static_cast<std::size_t>(after - content_->starts.begin()) - 1;
}

// Calls `piece(start, length)` for each run of characters between `from` and
// `to` that holds no break, and `lineBreak()` for each break between them.
template <typename Piece, typename Break>
void OutputLines::ForEachPiece(std::size_t from, std::size_t to, Piece piece,
                               Break lineBreak) const {
    to = std::min(to, content_->text.size());
    if (from >= to) return;
    std::size_t line = LineOf(from);
    std::size_t position = from;
    for (;;) {
        const std::size_t end = std::min(End(line), to);
        // When the range begins between a CR and its LF, the line's end lies before the position:
        // no characters are passed on, but the break still is.
        if (end > position) piece(position, end - position);
        // A break counts only when the range reaches past all of it: of "a", CR, LF, "b", the
        // range 0 to 2 gives "a" alone and 0 to 3 gives "a" and an LF.
        if (line + 1 >= content_->starts.size() || content_->starts[line + 1] > to) return;
        lineBreak();
        position = content_->starts[++line];
    }
}

std::size_t OutputLines::CopyLength(std::size_t from, std::size_t to) const {
    std::size_t length = 0;
    ForEachPiece(
        from, to, [&length](std::size_t, std::size_t count) { length += count; },
        [&length] { ++length; });
    return length;
}

void OutputLines::CopyInto(std::size_t from, std::size_t to, char16_t *out) const {
    const char16_t *text = content_->text.data();
    ForEachPiece(
        from, to,
        [&out, text](std::size_t start, std::size_t count) {
            out = std::copy(text + start, text + start + count, out);
        },
        [&out] { *out++ = u'\n'; });
}

std::u16string OutputLines::Copy(std::size_t from, std::size_t to) const {
    std::u16string copy(CopyLength(from, to), u'\0');
    CopyInto(from, to, copy.data());
    return copy;
}

}  // namespace brelvane::ui
