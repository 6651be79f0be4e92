#include "brelvane/text_edges.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "brelvane/utf8.h"
#include "text_rules.h"
#include "utf8_sequences.h"

namespace brelvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes handed to a sink at a time.
constexpr std::size_t kWriterBlockSize = std::size_t{1} << 16;

}  // namespace

// Decodes the whole sequences of `bytes`, which start at `offset_`; returns
// the bytes decoded, less a sequence cut short by their end.
std::size_t Utf8Reader::Decode(std::string_view bytes, std::u16string &text) {
    const std::size_t start = text.size();
    text.resize(start + bytes.size());
    const Utf8Decoded decoded = DecodeSequences(bytes.data(), bytes.size(), text.data() + start);
    text.resize(start + decoded.written);
    if (decoded.stop == Utf8Stop::Invalid) invalidByteOffset_ = offset_ + decoded.consumed;
    offset_ += decoded.consumed;
    return decoded.consumed;
}

bool Utf8Reader::Read(std::string_view block, std::u16string &text) {
    if (invalidByteOffset_) return false;
    if (atStart_) {
        // The mark may come over more than one block.
        while (heldSize_ < kByteOrderMark.size() && !block.empty() &&
               block[0] == kByteOrderMark[heldSize_]) {
            held_[heldSize_++] = block[0];
            block.remove_prefix(1);
        }
        if (heldSize_ == kByteOrderMark.size()) {
            heldSize_ = 0;
            offset_ = kByteOrderMark.size();
        } else if (block.empty()) {
            return true;
        }
        atStart_ = false;
    }
    if (heldSize_ > 0) {
        // The held bytes and enough of the block to end their sequence: a
        // sequence has four bytes at most.
        char joined[sizeof(held_) + 3];
        const std::size_t taken = std::min<std::size_t>(block.size(), 3);
        std::memcpy(joined, held_, heldSize_);
        std::memcpy(joined + heldSize_, block.data(), taken);
        const std::size_t heldBefore = heldSize_;
        const std::size_t decoded = Decode({joined, heldBefore + taken}, text);
        if (invalidByteOffset_) return false;
        if (decoded < heldBefore) {
            // Still cut short: the block was too small to end the sequence.
            heldSize_ = heldBefore + taken - decoded;
            std::memmove(held_, joined + decoded, heldSize_);
            return true;
        }
        heldSize_ = 0;
        block.remove_prefix(decoded - heldBefore);
    }
    const std::size_t decoded = Decode(block, text);
    if (invalidByteOffset_) return false;
    heldSize_ = block.size() - decoded;
    std::memcpy(held_, block.data() + decoded, heldSize_);
    return true;
}

bool Utf8Reader::Finish() {
    if (invalidByteOffset_) return false;
    // A mark or a sequence cut short by the end of the input.
    if (heldSize_ > 0) invalidByteOffset_ = offset_;
    return !invalidByteOffset_;
}

Utf8Writer::Utf8Writer(std::string_view lineBreak, ByteSink sink)
    : lineBreak_(lineBreak), sink_(std::move(sink)), buffer_(new char[kWriterBlockSize]) {}

Utf8Writer::~Utf8Writer() = default;

void Utf8Writer::Write(std::u16string_view text) {
    if (text.empty()) return;
    if (held_ != 0) {
        // The held unit and the first of this chunk, as one piece.
        const char16_t pair[2] = {held_, text[0]};
        held_ = 0;
        if (pair[0] == u'\r' ? pair[1] == u'\n' : IsLowSurrogate(pair[1])) {
            WriteWhole({pair, 2});
            text.remove_prefix(1);
        } else {
            WriteWhole({pair, 1});
        }
        if (text.empty()) return;
    }
    if (MayStartAPair(text.back())) {
        held_ = text.back();
        text.remove_suffix(1);
    }
    WriteWhole(text);
}

void Utf8Writer::Finish() {
    if (held_ != 0) {
        const char16_t last = held_;
        held_ = 0;
        WriteWhole({&last, 1});
    }
    Drain();
}

// Writes a piece that neither starts nor ends inside a CR LF or a pair.
void Utf8Writer::WriteWhole(std::u16string_view text) {
    if (lineBreak_ == "\r\n") {
        Encode(text);
        return;
    }
    std::size_t from = 0;
    for (std::size_t at = text.find(kLineBreak); at != std::u16string_view::npos;
         at = text.find(kLineBreak, from)) {
        Encode(text.substr(from, at - from));
        if (kWriterBlockSize - used_ < lineBreak_.size()) Drain();
        std::memcpy(buffer_.get() + used_, lineBreak_.data(), lineBreak_.size());
        used_ += lineBreak_.size();
        from = at + kLineBreak.size();
    }
    Encode(text.substr(from));
}

void Utf8Writer::Encode(std::u16string_view text) {
    while (!text.empty()) {
        // Three bytes at most for each code unit.
        std::size_t count = std::min(text.size(), (kWriterBlockSize - used_) / 3);
        // A surrogate pair is encoded whole.
        if (count < text.size() && count > 0 && IsHighSurrogate(text[count - 1])) --count;
        if (count == 0) {
            Drain();
            continue;
        }
        used_ += EncodeUtf8(text.substr(0, count), buffer_.get() + used_);
        text.remove_prefix(count);
    }
}

void Utf8Writer::Drain() {
    if (used_ == 0) return;
    const std::size_t size = used_;
    used_ = 0;
    sink_(std::string_view(buffer_.get(), size));
}

std::size_t CopyWithLineBreak(std::u16string_view text, std::u16string_view lineBreak,
                              char16_t *out) {
    if (lineBreak.size() > kLineBreak.size())
        throw std::invalid_argument("a line break of more than two code units");
    char16_t *const begin = out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kLineBreak); at != std::u16string_view::npos;
         at = text.find(kLineBreak, from)) {
        out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(from),
                        text.begin() + static_cast<std::ptrdiff_t>(at), out);
        out = std::copy(lineBreak.begin(), lineBreak.end(), out);
        from = at + kLineBreak.size();
    }
    out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), out);
    return static_cast<std::size_t>(out - begin);
}

}  // namespace brelvane
