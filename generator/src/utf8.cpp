#include "brelvane/utf8.h"

namespace brelvane {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendCodePoint(std::u16string &text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

}  // namespace

Utf8DecodeResult DecodeUtf8(std::string_view bytes) {
    Utf8DecodeResult result;
    result.text.reserve(bytes.size());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            result.text.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codePoint = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codePoint = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codePoint = lead & 0x07, minimum = 0x10000;
        } else {
            result.invalidByteOffset = i;
            return result;
        }
        if (size - i < length) {
            result.invalidByteOffset = i;
            return result;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(next)) {
                result.invalidByteOffset = i;
                return result;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            result.invalidByteOffset = i;
            return result;
        }
        AppendCodePoint(result.text, codePoint);
        i += length;
    }
    return result;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes;
    AppendUtf8(text, bytes);
    return bytes;
}

void AppendUtf8(std::u16string_view text, std::string &bytes) {
    const std::size_t start = bytes.size();
    bytes.resize(start + 3 * text.size());
    bytes.resize(start + EncodeUtf8(text, bytes.data() + start));
}

std::size_t EncodeUtf8(std::u16string_view text, char *bytes) noexcept {
    const std::size_t size = text.size();
    const char16_t *in = text.data();
    char *out = bytes;
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII, the bulk of a class text, go eight code units at a time.
        constexpr std::size_t kBlock = 8;
        while (i + kBlock <= size) {
            unsigned any = 0;
            for (std::size_t k = 0; k < kBlock; ++k) any |= in[i + k];
            if (any >= 0x80) break;
            for (std::size_t k = 0; k < kBlock; ++k) out[k] = static_cast<char>(in[i + k]);
            out += kBlock;
            i += kBlock;
        }
        if (i == size) break;
        char32_t codePoint = in[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < size && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            codePoint = 0xFFFD;
        }
        ++i;
        if (codePoint < 0x80) {
            *out++ = static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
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
    return static_cast<std::size_t>(out - bytes);
}

}  // namespace brelvane
