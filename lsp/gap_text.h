// A text and the offsets where its lines start, both split at the place of
// the last change, so that a change near the previous one costs the size of
// the change and of the distance between them, never of the whole text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brelvane::lsp {

class GapText {
public:
    explicit GapText(std::string text) { Assign(std::move(text)); }

    std::size_t Size() const noexcept { return before_.size() + afterReversed_.size(); }
    char At(std::size_t offset) const noexcept {
        return offset < before_.size()
                   ? before_[offset]
                   : afterReversed_[afterReversed_.size() - 1 - (offset - before_.size())];
    }

    // The number of lines: one more than the number of line breaks (LF, CR LF
    // or a lone CR).
    std::size_t LineCount() const noexcept { return startsBefore_.size() + startsAfter_.size(); }
    // The byte offset where line `line` starts; the text's size past the last.
    std::size_t LineStart(std::size_t line) const noexcept {
        if (line < startsBefore_.size()) return startsBefore_[line];
        const std::size_t after = line - startsBefore_.size();
        if (after >= startsAfter_.size()) return Size();
        return Size() - startsAfter_[startsAfter_.size() - 1 - after];
    }

    // The whole text in one piece.
    const std::string &Text() const;
    // Replaces the bytes from `start` to `end` by `text`.
    void Replace(std::size_t start, std::size_t end, std::string_view text);
    void Assign(std::string text);

private:
    // Moves the place of the split to `offset`: the bytes and line starts
    // between the two move from one side to the other.
    void MoveSplit(std::size_t offset) const;
    // Whether a line starts at `offset`, which is at most the split.
    bool StartsLineBeforeSplit(std::size_t offset) const;

    // The bytes before the split, and the bytes after it last first.
    mutable std::string before_;
    mutable std::string afterReversed_;
    // The line starts up to the split, and those after it as their distance
    // to the end of the text, the nearest last: a change before them leaves
    // that distance as it was.
    mutable std::vector<std::size_t> startsBefore_;
    mutable std::vector<std::size_t> startsAfter_;
};

}  // namespace brelvane::lsp
