// The text of the output box and where each of its lines starts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brelvane::ui {

// A text cut into lines at every line break: CR LF, a CR or an LF alone,
// and the line and paragraph separators U+2028 and U+2029. A text that ends
// with a break has an empty last line, so that even the empty text has one.
// Copies of an object share its text, which stays as it is for them when the
// object takes another.
class OutputLines {
public:
    // Takes `text` by swapping it with the text held so far, which the caller
    // gets back to reuse its memory, unless a copy still shares it: then the
    // caller gets an empty text.
    void Swap(std::u16string &text);

    const std::u16string &Text() const { return content_->text; }
    std::size_t Count() const { return content_->starts.size(); }
    std::size_t Start(std::size_t line) const { return content_->starts[line]; }
    // Where the line ends, before its break.
    std::size_t End(std::size_t line) const;
    std::u16string_view Line(std::size_t line) const;
    // The line that holds the text position `position`.
    std::size_t LineOf(std::size_t position) const;
    // The line that has the most characters.
    std::size_t LongestLine() const { return content_->longestLine; }

    // The characters from `from` to `to`, every line break written as LF:
    // how many there are, and the characters written into `out`.
    std::size_t CopyLength(std::size_t from, std::size_t to) const;
    void CopyInto(std::size_t from, std::size_t to, char16_t *out) const;
    std::u16string Copy(std::size_t from, std::size_t to) const;

private:
    void FindLines();
    template <typename Piece, typename Break>
    void ForEachPiece(std::size_t from, std::size_t to, Piece piece, Break lineBreak) const;

    struct Content {
        std::u16string text;
        std::vector<std::size_t> starts{0};
        std::size_t longestLine = 0;
    };
    std::shared_ptr<Content> content_ = std::make_shared<Content>();
};

}  // namespace brelvane::ui
