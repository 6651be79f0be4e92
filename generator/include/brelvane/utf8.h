// Conversion between UTF-8 bytes and the generator's UTF-16 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brelvane {

struct Utf8DecodeResult {
    std::u16string text;
    // Offset of the first byte that is not part of a well-formed UTF-8 sequence.
    std::optional<std::size_t> invalidByteOffset;
};

// Decodes strict UTF-8: overlong forms, encoded surrogates, code points above
// U+10FFFF and truncated sequences are refused at the offset where they start.
Utf8DecodeResult DecodeUtf8(std::string_view bytes);

// The offset of the first byte of `bytes` that is not part of a well-formed
// sequence, by the rules of DecodeUtf8; nothing when every byte is.
std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes) noexcept;

// The length in bytes, 1 to 4, of the sequence that `lead` starts in
// well-formed UTF-8; 1 for a byte that starts no sequence.
std::size_t Utf8SequenceLength(char lead) noexcept;

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);
// The same, appended to `bytes`.
void AppendUtf8(std::u16string_view text, std::string &bytes);
// The same into `bytes`, which must have room for three bytes per code unit of
// `text`; returns the number of bytes written. A surrogate pair split between
// two calls is written as two U+FFFD.
std::size_t EncodeUtf8(std::u16string_view text, char *bytes) noexcept;

}  // namespace brelvane
