// An open document changed many times in a row reads exactly as the same
// text opened whole: its lines, the offsets of its positions and its text.
#include "text_document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using brelvane::lsp::PastEnd;
using brelvane::lsp::Position;
using brelvane::lsp::PositionEncoding;
using brelvane::lsp::TextDocument;

// Checks that `document` has the lines and the position offsets of `text`,
// wherever the last changes left it split.
void ExpectSameAsOpened(const TextDocument &document, const std::string &text) {
    // `opened` is the reference: it is built from the whole text and has had no changes applied. A
    // failed ASSERT here leaves only this function, so a caller that must stop has to ask
    // HasFatalFailure itself.
    const TextDocument opened(text, 0);
    ASSERT_EQ(document.LineCount(), opened.LineCount());
    // The loop runs one past the last line because LineStart is also compared at LineCount();
    // LineContentEnd is compared for existing lines only.
    for (std::size_t line = 0; line <= opened.LineCount(); ++line) {
        EXPECT_EQ(document.LineStart(line), opened.LineStart(line)) << "line " << line;
        if (line < opened.LineCount()) {
            EXPECT_EQ(document.LineContentEnd(line), opened.LineContentEnd(line))
                << "line " << line;
        }
        // Six columns run past the end of short lines and fall inside characters of several units,
        // such as 𝄞 with four UTF-8 bytes and two UTF-16 units. Both documents have to agree on a
        // refusal as well as on an offset.
        for (std::uint64_t character = 0; character < 6; ++character) {
            const Position position{line, character};
            for (const PositionEncoding encoding :
                 {PositionEncoding::Utf8, PositionEncoding::Utf16, PositionEncoding::Utf32})
                EXPECT_EQ(document.OffsetOf(position, encoding, PastEnd::Refuse),
                          opened.OffsetOf(position, encoding, PastEnd::Refuse))
                    << "line " << line << ", character " << character;
        }
    }
}

// Replaces the text from `start` up to but not including `end`; equal positions make it an
// insertion. The positions refer to the text as the preceding changes left it, not to the
// original.
struct Change {
    Position start, end;
    std::string text;
};

TEST(TextDocument, RangedChangesInARowKeepTheLinesOfTheText) {
    struct Case {
        const char *name;
        std::string text;
        std::vector<Change> changes;  // UTF-16 positions
        std::string changed;
    };
    // In "lines added, then removed" the text goes from a\nb\n to a\np\nq\r\nb\n, then to
    // aq\r\nb\n, and the last change swaps the final \n for \r. In the surrogate pairs case each 𝄞
    // takes two columns, so the second change starts at column 2 and the third at column 4.
    const Case cases[] = {
        {"top to bottom",
         "a\nb\nc\n",
         {{{0, 0}, {0, 1}, "x"}, {{1, 0}, {1, 1}, "y"}, {{2, 0}, {2, 1}, "z"}},
         "x\ny\nz\n"},
        {"bottom to top",
         "a\nb\nc\n",
         {{{2, 0}, {2, 1}, "z"}, {{1, 0}, {1, 1}, "y"}, {{0, 0}, {0, 1}, "x"}},
         "x\ny\nz\n"},
        {"lines added, then removed",
         "a\nb\n",
         {{{1, 0}, {1, 0}, "p\nq\r\n"}, {{0, 1}, {2, 0}, ""}, {{1, 1}, {2, 0}, "\r"}},
         "aq\r\nb\r"},
        {"a CR and an LF joined into one break", "a\rb\n", {{{1, 0}, {1, 1}, ""}}, "a\r\n"},
        {"an LF after a lone CR at the end", "a\r", {{{1, 0}, {1, 0}, "\n"}}, "a\r\n"},
        {"a CR LF cut into two breaks", "a\r\nb", {{{0, 1}, {1, 0}, "\r\r"}}, "a\r\rb"},
        {"a CR before an LF inserted", "ab\nc", {{{0, 1}, {0, 2}, "\r"}}, "a\r\nc"},
        {"along one line, surrogate pairs",
         "aaaa",
         {{{0, 0}, {0, 1}, "𝄞"},
          {{0, 2}, {0, 3}, "𝄞"},
          {{0, 4}, {0, 5}, "é"},
          {{0, 5}, {0, 6}, "𝄞"}},
         "𝄞𝄞é𝄞"},
        {"back along one line",
         "abcé",
         {{{0, 3}, {0, 4}, ""}, {{0, 1}, {0, 2}, "𝄞"}, {{0, 0}, {0, 1}, ""}},
         "𝄞c"},
        {"everything removed", "a\nb", {{{0, 0}, {1, 1}, ""}}, ""},
        {"into an empty text", "", {{{0, 0}, {0, 0}, "x\r\n"}, {{1, 0}, {1, 0}, "y"}}, "x\r\ny"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextDocument document(c.text, 1);
        for (const Change &change : c.changes) {
            // Both offsets are taken before Replace, while they still describe the same text.
            const auto start =
                document.OffsetOf(change.start, PositionEncoding::Utf16, PastEnd::Refuse);
            const auto end =
                document.OffsetOf(change.end, PositionEncoding::Utf16, PastEnd::Refuse);
            ASSERT_TRUE(start && end);
            document.Replace(*start, *end, change.text);
        }
        ExpectSameAsOpened(document, c.changed);
        EXPECT_EQ(document.Text(), c.changed);
        // Checked again because reading the whole text must not disturb the lines or offsets.
        ExpectSameAsOpened(document, c.changed);
    }
}

// Random changes of texts made of the pieces where line breaks and encoded
// characters meet, checked after each change.
TEST(TextDocument, RandomChangesReadAsTheTextOpenedWhole) {
    // Joining pieces at random can form a CR LF from a lone \r and a following \n, and a change
    // can split one again.
    const std::string pieces[] = {"a", "é", "𝄞", "\r", "\n", "\r\n", "b\n", "\r\r"};
    // The fixed seed repeats the same sequence on each run, so the round and step in a failure's
    // trace can be reached again.
    std::mt19937 random(23);
    const auto piecesText = [&](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        return text;
    };
    for (int round = 0; round < 40; ++round) {
        std::string text = piecesText(random() % 12);
        TextDocument document(text, 1);
        for (int step = 0; step < 30; ++step) {
            // Two places where a character starts, never between CR and LF:
            // a position cannot name it.
            std::vector<std::size_t> places;
            // A byte whose top bits are 10 continues a UTF-8 character and is skipped. For a\r\né
            // the places are 0, 1, 3 and 5. The end of the text is always included, so `places` is
            // never empty, even for an empty text.
            for (std::size_t at = 0; at <= text.size(); ++at)
                if ((at == text.size() || (text[at] & 0xC0) != 0x80) &&
                    !(at > 0 && at < text.size() && text[at - 1] == '\r' && text[at] == '\n'))
                    places.push_back(at);
            std::size_t start = places[random() % places.size()];
            std::size_t end = places[random() % places.size()];
            if (start > end) std::swap(start, end);
            // The positions come from a freshly opened copy, so the changed document is tested on
            // mapping them back to the same byte offsets rather than on agreeing with itself.
            const TextDocument opened(text, 0);
            const Position startPosition = opened.PositionOf(start, PositionEncoding::Utf16);
            const Position endPosition = opened.PositionOf(end, PositionEncoding::Utf16);
            ASSERT_EQ(document.OffsetOf(startPosition, PositionEncoding::Utf16, PastEnd::Refuse),
                      start);
            ASSERT_EQ(document.OffsetOf(endPosition, PositionEncoding::Utf16, PastEnd::Refuse),
                      end);
            const std::string inserted = piecesText(random() % 4);
            document.Replace(start, end, inserted);
            // `text` is the plain string model and must get the same edit as the document, at the
            // same byte offsets.
            text.replace(start, end - start, inserted);
            SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step));
            ExpectSameAsOpened(document, text);
            if (HasFatalFailure()) return;
        }
        // Text() is called only after the 30 steps, so the changes pile up without a whole read in
        // between.
        EXPECT_EQ(document.Text(), text);
    }
}

}  // namespace
