#include "json_text.h"

#include <bit>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "brelvane/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brelvane::lsp {
namespace {

using nlohmann::json;

constexpr std::size_t kBlock = 16;

std::string NlohmannDump(const json &value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

// The first byte from `from` on that needs an escape, or the size of `text`.
std::size_t FindEscape(std::string_view text, std::size_t from) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = text.size();
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; from + kBlock <= size; from += kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + from));
        // A byte is at most 0x1F, compared unsigned, when its minimum with 0x1F is itself.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, lastControl), block);
        const __m128i special = _mm_or_si128(
            control, _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(special));
        if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    while (from < size && !NeedsEscape(bytes[from])) ++from;
    return from;
}

// The escape of a byte for which NeedsEscape holds, spelt as nlohmann spells it.
void AppendEscape(std::string &out, unsigned char byte) {
    switch (byte) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default: {
            static constexpr char kHexDigits[] = "0123456789abcdef";
            const char escape[] = {
                '\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
            out.append(escape, sizeof escape);
            return;
        }
    }
}

void AppendString(std::string &out, std::string_view text) {
    // Invalid UTF-8 is rare: nlohmann writes it with its replacement
    // characters. Its decoder refuses what DecodeUtf8 refuses.
    if (FindInvalidUtf8(text)) {
        out += NlohmannDump(json(std::string(text)));
        return;
    }
    // Room for the escapes of a generated text (a line break or a tab every
    // few dozen bytes), so that a long text grows the output once.
    out.reserve(out.size() + text.size() + text.size() / 8 + 2);
    out += '"';
    for (std::size_t start = 0;;) {
        const std::size_t escape = FindEscape(text, start);
        out.append(text.substr(start, escape - start));
        if (escape == text.size()) break;
        AppendEscape(out, static_cast<unsigned char>(text[escape]));
        start = escape + 1;
    }
    out += '"';
}

void AppendValue(std::string &out, const json &value) {
    switch (value.type()) {
        case json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto &[key, member] : value.get_ref<const json::object_t &>()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, key);
                out += ':';
                AppendValue(out, member);
            }
            out += '}';
            return;
        }
        case json::value_t::array: {
            out += '[';
            bool first = true;
            for (const json &element : value.get_ref<const json::array_t &>()) {
                if (!first) out += ',';
                first = false;
                AppendValue(out, element);
            }
            out += ']';
            return;
        }
        case json::value_t::string:
            AppendString(out, value.get_ref<const std::string &>());
            return;
        default:
            // Numbers, booleans, null (and binary values): a few bytes, as nlohmann writes them.
            out += NlohmannDump(value);
            return;
    }
}

}  // namespace

std::string DumpJson(const json &value) {
    std::string out;
    AppendValue(out, value);
    return out;
}

}  // namespace brelvane::lsp
