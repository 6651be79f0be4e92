// A list of lines: the model of a text box's lines and of every buffer of a run.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "brelvane/text_buffer.h"
#include "brelvane/text_operations.h"

namespace brelvane {

inline constexpr std::u16string_view kLineBreak = u"\r\n";

// Lines of text without line breaks. Its whole text is every line followed by
// CR LF; the lines are kept in that one text, so appending never copies the
// lines already there, and the place of each line is only worked out when a
// line is read by its index.
class LineList {
public:
    LineList() = default;
    explicit LineList(std::u16string_view text) { SetText(text); }

    // Appends one line made of the pieces joined with nothing between them.
    void Append(std::u16string_view line) { Append({line}); }
    void Append(std::initializer_list<std::u16string_view> pieces);
    // Appends `indent` followed by the joined pieces in which each pair of
    // spaces, in one pass from left to right, has become one space.
    void AppendCollapsingSpaces(std::u16string_view indent,
                                std::initializer_list<std::u16string_view> pieces);
    // Appends every line of `other`, in order; `other` is not changed.
    void AppendLines(const LineList &other);

    std::size_t Count() const noexcept { return count_; }
    bool Empty() const noexcept { return count_ == 0; }
    // Line i, counted from 0, without its line break.
    std::u16string_view operator[](std::size_t i) const;
    // Replaces the characters of line i; the line breaks around it stay.
    void SetLine(std::size_t i, std::u16string_view line);

    std::u16string_view Text() const noexcept { return text_.View(); }
    // Replaces the whole text. It is cut into lines at every CR LF; when the
    // text is empty or ends with CR LF no line follows the last break, and a
    // missing final break is added.
    void SetText(std::u16string_view text);
    // Empties the list; the memory it holds stays for the next lines.
    void Clear() noexcept;
    void Reserve(std::size_t characters) { text_.Reserve(characters); }
    std::size_t Capacity() const noexcept { return text_.Capacity(); }
    // Deletes every occurrence of a character that is not a line break.
    void RemoveAll(char16_t character);

private:
    void EndLine();
    const std::vector<std::size_t> &LineStarts() const;

    TextBuffer text_;
    std::size_t count_ = 0;
    // The start of each line, built on the first read by index.
    mutable std::vector<std::size_t> lineStarts_;
};

// Calls `visit` with each line of `text` by the rules of LineList::SetText,
// without copying the text.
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

// The number of lines of `text` by the rules of LineList::SetText.
std::size_t CountLines(std::u16string_view text);

}  // namespace brelvane
