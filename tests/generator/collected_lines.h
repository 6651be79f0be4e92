// The lines that a step appends, collected into one text for the tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "line_list.h"

namespace brelvane::testing {

class CollectedLines {
public:
    // The fold adds the pieces from left to right, and the overloads of Add choose how each kind
    // is written. One line break closes the line, even when no piece is given.
    template <typename... Pieces>
    void Append(const Pieces &...pieces) {
        (Add(pieces), ...);
        text_ += kLineBreak;
    }
    const std::u16string &Text() const { return text_; }
    std::size_t Count() const { return CountLines(text_); }
    bool Empty() const { return text_.empty(); }
    // Line i, counted from 0.
    std::u16string operator[](std::size_t i) const {
        // Splits the whole text again on each call and returns a copy. An index past the last line
        // throws from at() instead of reading beyond the end.
        std::vector<std::u16string> lines;
        ForEachLine(text_, [&lines](std::u16string_view line) { lines.emplace_back(line); });
        return lines.at(i);
    }

private:
    void Add(std::u16string_view piece) { text_ += piece; }
    void Add(const CasedName &piece) {
        // An empty name has no first character to replace, and substr(1) would throw on it.
        if (piece.name.empty()) return;
        text_ += piece.first;
        text_ += piece.name.substr(1);
    }

    std::u16string text_;
};

}  // namespace brelvane::testing
