#include "brelvane/utf8.h"

#include <bit>

#include "text_rules.h"
#include "utf8_sequences.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brelvane {
namespace {

char16_t *AppendCodePoint(char16_t *out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        *out++ = static_cast<char16_t>(codePoint);
        return out;
    }
    *out++ = HighSurrogateOf(codePoint);
    *out++ = LowSurrogateOf(codePoint);
    return out;
}

// Widens the bytes below 0x80 that start `bytes`, one code unit each, and
// returns their count. `out` has room for `size` code units, which may all be
// written.
std::size_t WidenAsciiRun(const char *bytes, std::size_t size, char16_t *out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        // The whole block is widened; past the run, the code units written
        // are replaced by what follows or cut off at the end.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(block, zero));
        // A byte of 0x80 or above has its top bit set.
        const auto nonAscii = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (nonAscii != 0) return i + static_cast<std::size_t>(std::countr_zero(nonAscii));
        i += 16;
    }
#endif
    while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) {
        out[i] = static_cast<unsigned char>(bytes[i]);
        ++i;
    }
    return i;
}

// Narrows the code units below 0x80 that start `text`, one byte each, and
// returns their count.
std::size_t NarrowAsciiRun(const char16_t *text, std::size_t size, char *out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i nonAsciiBits = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 8));
        const __m128i either = _mm_and_si128(_mm_or_si128(low, high), nonAsciiBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(either, zero)) != 0xFFFF) {
            // One bit per code unit of the block, set for those below 0x80:
            // the run ends at the first clear one.
            const __m128i lowAscii = _mm_cmpeq_epi16(_mm_and_si128(low, nonAsciiBits), zero);
            const __m128i highAscii = _mm_cmpeq_epi16(_mm_and_si128(high, nonAsciiBits), zero);
            const auto ascii =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lowAscii, highAscii)));
            const std::size_t end = i + static_cast<std::size_t>(std::countr_one(ascii));
            for (; i < end; ++i) out[i] = static_cast<char>(text[i]);
            return end;
        }
        // Every unit is below 0x80, so the saturating pack keeps each one as it is.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(low, high));
        i += 16;
    }
    if (i + 8 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(block, nonAsciiBits), zero);
        if (_mm_movemask_epi8(ascii) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(block, block));
            i += 8;
        }
    }
#else
    constexpr std::size_t kBlock = 8;
    while (i + kBlock <= size) {
        unsigned any = 0;
        for (std::size_t k = 0; k < kBlock; ++k) any |= text[i + k];
        if (any >= 0x80) break;
        for (std::size_t k = 0; k < kBlock; ++k) out[i + k] = static_cast<char>(text[i + k]);
        i += kBlock;
    }
#endif
    while (i < size && text[i] < 0x80) {
        out[i] = static_cast<char>(text[i]);
        ++i;
    }
    return i;
}

}  // namespace

Utf8Decoded DecodeSequences(const char *bytes, std::size_t size, char16_t *out) noexcept {
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    char16_t *const begin = out;
    std::size_t i = 0;
    while (i < size) {
        const std::size_t ascii = WidenAsciiRun(bytes + i, size - i, out);
        i += ascii;
        out += ascii;
        if (i == size) break;
        const std::size_t length = WellFormedSequenceLength(in + i, size - i);
        if (length == 0) {
            const Utf8Lead lead = ReadUtf8Lead(in[i]);
            // Cut by the end: a lead whose sequence runs past it, and the
            // bytes after it so far as they go, each within its bounds.
            bool cut = lead.length > size - i;
            if (cut && size - i >= 2)
                cut = in[i + 1] >= lead.secondLow && in[i + 1] <= lead.secondHigh;
            if (cut && size - i >= 3) cut = IsContinuation(in[i + 2]);
            return {i, static_cast<std::size_t>(out - begin),
                    cut ? Utf8Stop::Cut : Utf8Stop::Invalid};
        }
        char32_t codePoint = in[i] & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) codePoint = (codePoint << 6) | (in[i + k] & 0x3F);
        out = AppendCodePoint(out, codePoint);
        i += length;
    }
    return {i, static_cast<std::size_t>(out - begin), Utf8Stop::End};
}

Utf8DecodeResult DecodeUtf8(std::string_view bytes) {
    Utf8DecodeResult result;
    // No sequence decodes to more code units than it has bytes; the text is
    // cut to its length at the end.
    result.text.resize(bytes.size());
    const Utf8Decoded decoded = DecodeSequences(bytes.data(), bytes.size(), result.text.data());
    if (decoded.stop != Utf8Stop::End) result.invalidByteOffset = decoded.consumed;
    result.text.resize(decoded.written);
    return result;
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes) noexcept {
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
#if defined(__SSE2__)
        // Runs of ASCII, most of a text, go a block at a time.
        while (at + 16 <= size) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at));
            const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
            if (high != 0) {
                at += static_cast<std::size_t>(std::countr_zero(high));
                break;
            }
            at += 16;
        }
        if (at == size) break;
#endif
        const std::size_t length = WellFormedSequenceLength(in + at, size - at);
        if (length == 0) return at;
        at += length;
    }
    return std::nullopt;
}

std::size_t Utf8SequenceLength(char lead) noexcept {
    const std::size_t length = ReadUtf8Lead(static_cast<unsigned char>(lead)).length;
    return length == 0 ? 1 : length;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes;
    AppendUtf8(text, bytes);
    return bytes;
}

namespace {

// The number of bytes EncodeUtf8 writes for `text`: one, two or three a code
// unit by its value (a lone surrogate becomes U+FFFD, three bytes), less two
// for each surrogate pair, which makes four bytes of its six. A high surrogate
// followed by a low one is always a pair: the two loops vectorise.
std::size_t Utf8Length(std::u16string_view text) noexcept {
    std::size_t length = 0;
    for (const char16_t c : text) length += 1 + (c >= 0x80) + (c >= 0x800);
    std::size_t pairs = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        pairs += static_cast<unsigned>(IsSurrogatePair(text[i], text[i + 1]));
    }
    return length - 2 * pairs;
}

}  // namespace

// Sized once, exactly: a long text is neither zero-filled three times over nor
// cut back.
void AppendUtf8(std::u16string_view text, std::string &bytes) {
    const std::size_t start = bytes.size();
    bytes.resize(start + Utf8Length(text));
    EncodeUtf8(text, bytes.data() + start);
}

std::size_t EncodeUtf8(std::u16string_view text, char *bytes) noexcept {
    const std::size_t size = text.size();
    const char16_t *in = text.data();
    char *out = bytes;
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII, the bulk of a class text, go a block at a time.
        const std::size_t ascii = NarrowAsciiRun(in + i, size - i, out);
        i += ascii;
        out += ascii;
        // Then the code points up to the next ASCII unit, one by one.
        while (i < size && in[i] >= 0x80) {
            char32_t codePoint = in[i];
            if (i + 1 < size && IsSurrogatePair(in[i], in[i + 1])) {
                codePoint = CodePointOfPair(in[i], in[i + 1]);
                ++i;
            } else if (IsSurrogate(in[i])) {
                codePoint = 0xFFFD;
            }
            ++i;
            if (codePoint < 0x800) {
                *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
                *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            } else if (codePoint < 0x10000) {
                *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
                *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            } else {
                *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
                *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            }
        }
    }
    return static_cast<std::size_t>(out - bytes);
}

}  // namespace brelvane
