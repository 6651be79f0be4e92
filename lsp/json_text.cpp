#include "json_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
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

// The escape of a byte for which NeedsEscape holds, spelt as nlohmann spells
// it, written at `to`; returns the end of what was written (6 bytes at most).
char *WriteEscape(char *to, unsigned char byte) {
    const auto two = [to](char second) {
        to[0] = '\\';
        to[1] = second;
        return to + 2;
    };
    switch (byte) {
        case '"':
            return two('"');
        case '\\':
            return two('\\');
        case '\b':
            return two('b');
        case '\f':
            return two('f');
        case '\n':
            return two('n');
        case '\r':
            return two('r');
        case '\t':
            return two('t');
        default: {
            static constexpr char kHexDigits[] = "0123456789abcdef";
            const char escape[] = {
                '\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
            std::memcpy(to, escape, sizeof escape);
            return to + sizeof escape;
        }
    }
}

// What one step of AppendEscaped writes at most: a block of bytes that need
// no escape, or one escape (the CR LF of a line break is one, of 4 bytes).
constexpr std::size_t kStepRoom = kBlock + 6;

// Appends `text` escaped, without quotes, as nlohmann writes it in a string.
void AppendEscaped(std::string &out, std::string_view text) {
    const std::size_t begin = out.size();
    // Room for the escapes of a generated text (a line break or a tab every
    // few dozen bytes), so that a long text grows the output once; the text
    // is copied a block at a time, the bytes past an escape written over.
    out.resize(begin + text.size() + text.size() / 8 + kStepRoom);
    char *to = out.data() + begin;
    const auto *from = reinterpret_cast<const unsigned char *>(text.data());
    const unsigned char *const end = from + text.size();
    // Whether a byte of 0x80 or more came, after which the text is checked
    // as UTF-8: generated texts rarely hold one.
    unsigned nonAscii = 0;
    while (from != end) {
        if (static_cast<std::size_t>(out.data() + out.size() - to) < kStepRoom) {
            const auto written = static_cast<std::size_t>(to - out.data());
            const auto left = static_cast<std::size_t>(end - from);
            out.resize(out.size() + left + left / 8 + out.size() / 2 + kStepRoom);
            to = out.data() + written;
        }
        std::size_t plain = 0;
#if defined(__SSE2__)
        if (end - from >= static_cast<std::ptrdiff_t>(kBlock)) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to), block);
            nonAscii |= static_cast<unsigned>(_mm_movemask_epi8(block));
            // A byte is at most 0x1F, compared unsigned, when its minimum with 0x1F is itself.
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(0x1F)), block);
            const __m128i special =
                _mm_or_si128(control, _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')),
                                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
            const auto found = static_cast<unsigned>(_mm_movemask_epi8(special));
            plain = found == 0 ? kBlock : static_cast<std::size_t>(std::countr_zero(found));
        } else
#endif
        {
            const auto most = std::min<std::size_t>(kBlock, static_cast<std::size_t>(end - from));
            while (plain < most && !NeedsEscape(from[plain])) {
                nonAscii |= from[plain] & 0x80U;
                to[plain] = static_cast<char>(from[plain]);
                ++plain;
            }
        }
        from += plain;
        to += plain;
        if (plain == kBlock || from == end) continue;
        if (*from == '\r' && end - from >= 2 && from[1] == '\n') {
            static constexpr char kLineBreakEscape[] = {'\\', 'r', '\\', 'n'};
            std::memcpy(to, kLineBreakEscape, sizeof kLineBreakEscape);
            to += sizeof kLineBreakEscape;
            from += 2;
            continue;
        }
        to = WriteEscape(to, *from++);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    // Invalid UTF-8 is rare: nlohmann writes it with its replacement
    // characters. Its decoder refuses what DecodeUtf8 refuses.
    if (nonAscii != 0 && FindInvalidUtf8(text)) {
        out.resize(begin);
        const std::string quoted = NlohmannDump(json(std::string(text)));
        out.append(quoted, 1, quoted.size() - 2);
    }
}

// Decimal digits, with a minus sign before a negative number.
template <class Integer>
void AppendInteger(std::string &out, Integer number) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    out.append(digits.data(), written.ptr);
}

void AppendString(std::string &out, std::string_view text) {
    out += '"';
    AppendEscaped(out, text);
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
        // Integers, booleans and null as nlohmann spells them, without its
        // writer, which costs an allocation and a look at the locale each.
        case json::value_t::number_integer:
            AppendInteger(out, value.get<json::number_integer_t>());
            return;
        case json::value_t::number_unsigned:
            AppendInteger(out, value.get<json::number_unsigned_t>());
            return;
        case json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case json::value_t::null:
            out += "null";
            return;
        default:
            // Floating-point numbers (and binary values): a few bytes, as nlohmann writes them.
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
