#include "brelvane/line_list.h"

namespace brelvane {

void LineList::Append(std::initializer_list<std::u16string_view> pieces) {
    std::size_t length = kLineBreak.size();
    for (std::u16string_view piece : pieces) length += piece.size();
    char16_t *out = text_.Extend(length);
    for (std::u16string_view piece : pieces) out = CopyText(piece, out);
    out[0] = u'\r';
    out[1] = u'\n';
    ++count_;
    lineStarts_.clear();
}

void LineList::AppendCollapsingSpaces(std::u16string_view indent,
                                      std::initializer_list<std::u16string_view> pieces) {
    std::size_t length = 0;
    for (std::u16string_view piece : pieces) length += piece.size();
    const std::size_t start = text_.Size() + indent.size();
    char16_t *out = CopyText(indent, text_.Extend(indent.size() + length));
    for (std::u16string_view piece : pieces) out = CopyText(piece, out);
    text_.Truncate(start + ReplaceAllInPlace(text_.Data() + start, length, u"  ", u" "));
    EndLine();
}

void LineList::AppendLines(const LineList &other) {
    text_.Append(other.Text());
    count_ += other.count_;
    lineStarts_.clear();
}

const std::vector<std::size_t> &LineList::LineStarts() const {
    if (lineStarts_.size() != count_) {
        lineStarts_.clear();
        lineStarts_.reserve(count_);
        ForEachLine(Text(), [this](std::u16string_view line) {
            lineStarts_.push_back(static_cast<std::size_t>(line.data() - text_.View().data()));
        });
    }
    return lineStarts_;
}

std::u16string_view LineList::operator[](std::size_t i) const {
    const std::vector<std::size_t> &starts = LineStarts();
    const std::size_t start = starts.at(i);
    const std::size_t end =
        (i + 1 < starts.size() ? starts[i + 1] : text_.Size()) - kLineBreak.size();
    return Text().substr(start, end - start);
}

void LineList::SetLine(std::size_t i, std::u16string_view line) {
    const std::size_t start = LineStarts().at(i);
    const std::size_t oldEnd = start + (*this)[i].size();
    TextBuffer replaced;
    replaced.Reserve(text_.Size() - (oldEnd - start) + line.size());
    replaced.Append(Text().substr(0, start));
    replaced.Append(line);
    replaced.Append(Text().substr(oldEnd));
    text_ = std::move(replaced);
    lineStarts_.clear();
}

void LineList::SetText(std::u16string_view text) {
    Clear();
    text_.Reserve(text.size() + kLineBreak.size());
    ForEachLine(text, [this](std::u16string_view line) { Append(line); });
}

void LineList::Clear() noexcept {
    text_.Clear();
    count_ = 0;
    lineStarts_.clear();
}

void LineList::RemoveAll(char16_t character) {
    text_.Truncate(RemoveAllInPlace(text_.Data(), text_.Size(), character));
    lineStarts_.clear();
}

void LineList::EndLine() {
    char16_t *out = text_.Extend(kLineBreak.size());
    out[0] = u'\r';
    out[1] = u'\n';
    ++count_;
    lineStarts_.clear();
}

std::size_t CountLines(std::u16string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&count](std::u16string_view) { ++count; });
    return count;
}

}  // namespace brelvane
