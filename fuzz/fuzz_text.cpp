/*
 * Turns raw fuzzer bytes into UTF-16 and gives the fuzz targets their means of comparing,
 * validating and cutting such text. Decoding never fails: bytes that form no sequence still yield
 * a unit each, so every input reaches the generator. Line cutting rests on a byte search whose
 * hits are confirmed as whole characters. No function keeps state between calls, and the lines
 * handed out are views that need the caller's text to stay alive.
 */
#include "fuzz_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brelvane::fuzz {

std::u16string DecodeLenientUtf8(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Length 0 marks bytes that cannot lead, such as the continuation bytes 0x80 to 0xBF.
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                   : lead >= 0xE0                 ? 3
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                                                  : 0;
        // The bound is settled here, so the loop below may read all `length` bytes.
        bool complete = length > 0 && i + length <= bytes.size();
        char32_t codePoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        for (std::size_t k = 1; complete && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            complete = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (!complete || codePoint > 0x10FFFF) {
            // Only one byte is consumed, so the bytes after it get their own chance: E2 41 gives
            // U+DCE2, then "A".
            text.push_back(static_cast<char16_t>(0xDC00 + lead));
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            // For example U+1F600 becomes D83D DE00.
            text.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(codePoint));
        }
        i += length;
    }
    return text;
}

bool IsValidUtf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            // Skips the low half, which the next round would take for a lone one.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
    // The empty case is split off because an empty view may hold a null pointer, which memcmp must
    // not get.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

namespace {

// The position of the first CR LF at or after `from`, or the text's size.
std::size_t FindLineBreak(std::u16string_view text, std::size_t from) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t byteCount = text.size() * sizeof(char16_t);
    std::size_t at = from * sizeof(char16_t);
    while (at < byteCount) {
        const void *found = std::memchr(bytes + at, '\r', byteCount - at);
        if (!found) break;
        const std::size_t byte = static_cast<const unsigned char *>(found) - bytes;
        const std::size_t position = byte / sizeof(char16_t);
        // A 0x0D byte may belong to another character, such as U+010D, so the whole unit is
        // compared too. The even offset assumes that the low byte is stored first.
        if (byte % sizeof(char16_t) == 0 && text[position] == u'\r' && position + 1 < text.size() &&
            text[position + 1] == u'\n')
            return position;
        at = byte + 1;
    }
    return text.size();
}

}  // namespace

void SplitLines(std::u16string_view text, std::vector<std::u16string_view> &lines) {
    lines.clear();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = FindLineBreak(text, start);
        lines.push_back(text.substr(start, end - start));
        // Without a further break, `end` is the text's size and this passes it, ending the loop.
        start = end + 2;
    }
}

void Check(bool holds, const char *property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace brelvane::fuzz
