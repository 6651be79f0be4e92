#include "line_list.h"

#include <stdexcept>

#include "text_rules.h"

namespace brelvane {

std::size_t CountLines(std::u16string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&count](std::u16string_view) { ++count; });
    return count;
}

// The block is full: its text goes to the sink, all but a last CR or a last
// high surrogate, which waits for what follows it.
void LineList::HandOver() {
    std::size_t size = static_cast<std::size_t>(out_ - begin_);
    const bool holdLast = size > 1 && MayStartAPair(out_[-1]);
    if (holdLast) --size;
    (*sink_)(std::u16string_view(begin_, size));
    if (holdLast) {
        begin_[0] = out_[-1];
        out_ = begin_ + 1;
    } else {
        out_ = begin_;
    }
}

void LineList::ThrowLineTooLong() {
    throw std::length_error("a line does not fit into its section");
}

void LineList::WriteThroughSink(std::u16string_view piece) {
    while (!piece.empty()) {
        if (out_ == end_) HandOver();
        const std::size_t room = static_cast<std::size_t>(end_ - out_);
        const std::size_t count = piece.size() < room ? piece.size() : room;
        std::memcpy(out_, piece.data(), count * sizeof(char16_t));
        out_ += count;
        piece.remove_prefix(count);
    }
}

void LineList::Flush() {
    if (sink_ && out_ != begin_) (*sink_)(Text());
    out_ = begin_;
}

}  // namespace brelvane
