// The text at the edges of a front-end: UTF-8 read in blocks into the
// generator's UTF-16 text, and the class text written out in chunks with the
// front-end's own line break.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brelvane {

// Reads UTF-8 that arrives in blocks of any size. A byte-order mark at the
// start of the input is dropped; a sequence cut between two blocks is decoded
// whole; reading stops at the first byte that is not part of a well-formed
// sequence (by the rules of DecodeUtf8), whose offset counts from the first
// byte of the input, the mark included.
class Utf8Reader {
public:
    // Appends the text of `block` to `text`, less a sequence that the block's
    // end cuts short, which waits for the next block. False once an invalid
    // byte is found: what came before it has been appended.
    bool Read(std::string_view block, std::u16string &text);
    // Ends the input; false when it holds an invalid byte or ends inside a
    // sequence.
    bool Finish();
    // The offset of the first invalid byte, once Read or Finish found it.
    std::optional<std::size_t> InvalidByteOffset() const noexcept { return invalidByteOffset_; }

private:
    std::size_t Decode(std::string_view bytes, std::u16string &text);

    // The bytes of a sequence, or of a byte-order mark, that a block's end
    // cut short, and the offset of the first of them in the input.
    char held_[4] = {};
    std::size_t heldSize_ = 0;
    std::size_t offset_ = 0;
    bool atStart_ = true;
    std::optional<std::size_t> invalidByteOffset_;
};

// Receives the bytes of a Utf8Writer, a block at a time.
using ByteSink = std::function<void(std::string_view bytes)>;

// Writes UTF-16 text that arrives in chunks into a byte sink as UTF-8, each
// CR LF written as `lineBreak` and a lone surrogate as U+FFFD. A chunk may end
// anywhere, between the CR and the LF of a break or the halves of a surrogate
// pair too. The bytes go to the sink a block at a time, so that the output is
// never held whole; an error thrown by the sink propagates.
class Utf8Writer {
public:
    Utf8Writer(std::string_view lineBreak, ByteSink sink);
    ~Utf8Writer();
    Utf8Writer(const Utf8Writer &) = delete;
    Utf8Writer &operator=(const Utf8Writer &) = delete;

    void Write(std::u16string_view text);
    // Hands the rest to the sink; once, after the last Write.
    void Finish();

private:
    void WriteWhole(std::u16string_view text);
    void Encode(std::u16string_view text);
    void Drain();

    std::string lineBreak_;
    ByteSink sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    // A CR or a high surrogate that ended the last chunk.
    char16_t held_ = 0;
};

// Copies `text` to `out` with each CR LF written as `lineBreak`, which has one
// or two code units, for a front-end that keeps UTF-16 text; `out` has room
// for `text.size()` code units. Returns the number written.
std::size_t CopyWithLineBreak(std::u16string_view text, std::u16string_view lineBreak,
                              char16_t *out);

}  // namespace brelvane
