// The decoding of UTF-8 sequences that DecodeUtf8 and Utf8Reader share.
#pragma once

#include <cstddef>

namespace brelvane {

// Why decoding stopped: at the end of the bytes, at a byte that is not part
// of a well-formed sequence, or before a sequence that the end cuts short.
enum class Utf8Stop { End, Invalid, Cut };

struct Utf8Decoded {
    std::size_t consumed;  // the bytes decoded, up to where decoding stopped
    std::size_t written;   // the code units written
    Utf8Stop stop;
};

// Decodes the well-formed sequences at the start of the `size` bytes at
// `bytes` into `out`, which has room for `size` code units.
Utf8Decoded DecodeSequences(const char *bytes, std::size_t size, char16_t *out) noexcept;

}  // namespace brelvane
