#include "gap_text.h"

#include <algorithm>

namespace brelvane::lsp {
namespace {

// Moves the last `count` bytes of `from` to the end of `to`, the last first.
void MoveReversed(std::string &from, std::string &to, std::size_t count) {
    const std::size_t at = to.size();
    to.resize(at + count);
    const char *const end = from.data() + from.size();
    std::reverse_copy(end - count, end, to.data() + at);
    from.resize(from.size() - count);
}

}  // namespace

const std::string &GapText::Text() const {
    if (!afterReversed_.empty()) {
        MoveSplit(Size());
        // The memory of the other side goes back until the next change.
        afterReversed_ = std::string();
        startsAfter_ = std::vector<std::size_t>();
    }
    return before_;
}

void GapText::Assign(std::string text) {
    before_ = std::move(text);
    afterReversed_.clear();
    startsAfter_.clear();
    startsBefore_.assign(1, 0);
    for (std::size_t i = 0; i < before_.size(); ++i) {
        if (before_[i] == '\n') {
            startsBefore_.push_back(i + 1);
        } else if (before_[i] == '\r') {
            if (i + 1 < before_.size() && before_[i + 1] == '\n') ++i;
            startsBefore_.push_back(i + 1);
        }
    }
}

void GapText::MoveSplit(std::size_t offset) const {
    const std::size_t size = Size();
    if (offset > before_.size()) {
        MoveReversed(afterReversed_, before_, offset - before_.size());
        while (!startsAfter_.empty() && size - startsAfter_.back() <= offset) {
            startsBefore_.push_back(size - startsAfter_.back());
            startsAfter_.pop_back();
        }
    } else if (offset < before_.size()) {
        MoveReversed(before_, afterReversed_, before_.size() - offset);
        // The first line starts at 0, before any split.
        while (startsBefore_.back() > offset) {
            startsAfter_.push_back(size - startsBefore_.back());
            startsBefore_.pop_back();
        }
    }
}

bool GapText::StartsLineBeforeSplit(std::size_t offset) const {
    const char previous = before_[offset - 1];
    if (previous == '\n') return true;
    if (previous != '\r') return false;
    // A CR starts a line unless an LF follows it.
    if (offset < before_.size()) return before_[offset] != '\n';
    return afterReversed_.empty() || afterReversed_.back() != '\n';
}

void GapText::Replace(std::size_t start, std::size_t end, std::string_view text) {
    MoveSplit(start);
    const std::size_t size = Size();
    // Whether a line starts at an offset depends on the byte before it and,
    // after a CR, on the byte at it: the starts from `start` to `end` may
    // change, the others stay.
    if (start > 0 && startsBefore_.back() == start) startsBefore_.pop_back();
    while (!startsAfter_.empty() && size - startsAfter_.back() <= end) startsAfter_.pop_back();
    afterReversed_.resize(afterReversed_.size() - (end - start));
    before_.append(text);
    for (std::size_t at = std::max<std::size_t>(start, 1); at <= before_.size(); ++at)
        if (StartsLineBeforeSplit(at)) startsBefore_.push_back(at);
}

}  // namespace brelvane::lsp
