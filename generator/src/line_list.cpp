#include "brelvane/line_list.h"

#include "brelvane/text_operations.h"

namespace brelvane {

void LineList::Append(std::initializer_list<std::u16string_view> pieces) {
    lineStarts_.push_back(text_.size());
    for (std::u16string_view piece : pieces) text_.append(piece);
    EndLine();
}

void LineList::AppendCollapsingSpaces(std::u16string_view indent,
                                      std::initializer_list<std::u16string_view> pieces) {
    lineStarts_.push_back(text_.size());
    text_.append(indent);
    const std::size_t collapseFrom = text_.size();
    for (std::u16string_view piece : pieces) text_.append(piece);
    ReplaceAll(text_, u"  ", u" ", collapseFrom);
    EndLine();
}

void LineList::AppendLines(const LineList &other) {
    const std::size_t offset = text_.size();
    text_.append(other.text_);
    lineStarts_.reserve(lineStarts_.size() + other.lineStarts_.size());
    for (std::size_t start : other.lineStarts_) lineStarts_.push_back(offset + start);
}

std::u16string_view LineList::operator[](std::size_t i) const {
    const std::size_t start = lineStarts_.at(i);
    const std::size_t end =
        (i + 1 < lineStarts_.size() ? lineStarts_[i + 1] : text_.size()) - kLineBreak.size();
    return std::u16string_view(text_).substr(start, end - start);
}

void LineList::SetLine(std::size_t i, std::u16string_view line) {
    const std::size_t start = lineStarts_.at(i);
    const std::size_t oldLength = (*this)[i].size();
    text_.replace(start, oldLength, line);
    for (std::size_t k = i + 1; k < lineStarts_.size(); ++k)
        lineStarts_[k] = lineStarts_[k] - oldLength + line.size();
}

void LineList::SetText(std::u16string_view text) {
    Clear();
    text_.reserve(text.size() + kLineBreak.size());
    ForEachLine(text, [this](std::u16string_view line) { Append(line); });
}

void LineList::Clear() noexcept {
    text_.clear();
    lineStarts_.clear();
}

void LineList::Reserve(std::size_t characters, std::size_t lines) {
    text_.reserve(characters);
    lineStarts_.reserve(lines);
}

void LineList::EndLine() { text_.append(kLineBreak); }

std::size_t CountLines(std::u16string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&count](std::u16string_view) { ++count; });
    return count;
}

}  // namespace brelvane
