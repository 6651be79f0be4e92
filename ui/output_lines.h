// The text of the output box and where each of its lines starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brelvane::ui {

// A text cut into lines at every line break: CR LF, a CR or an LF alone,
// and the line and paragraph separators U+2028 and U+2029. A text that ends
// with a break has an empty last line, so that even the empty text has one.
class OutputLines {
public:
    // Takes `text` by swapping it with the text held so far, which the caller
    // gets back to reuse its memory.
    void Swap(std::u16string &text);

    const std::u16string &Text() const { return text_; }
    std::size_t Count() const { return starts_.size(); }
    std::size_t Start(std::size_t line) const { return starts_[line]; }
    // Where the line ends, before its break.
    std::size_t End(std::size_t line) const;
    std::u16string_view Line(std::size_t line) const;
    // The line that holds the text position `position`.
    std::size_t LineOf(std::size_t position) const;
    // The line that has the most characters.
    std::size_t LongestLine() const { return longestLine_; }

    // The characters from `from` to `to`, every line break written as LF:
    // how many there are, and the characters written into `out`.
    std::size_t CopyLength(std::size_t from, std::size_t to) const;
    void CopyInto(std::size_t from, std::size_t to, char16_t *out) const;
    std::u16string Copy(std::size_t from, std::size_t to) const;

private:
    void FindLines();
    template <typename Piece, typename Break>
    void ForEachPiece(std::size_t from, std::size_t to, Piece piece, Break lineBreak) const;

    std::u16string text_;
    std::vector<std::size_t> starts_{0};
    std::size_t longestLine_ = 0;
};

}  // namespace brelvane::ui
