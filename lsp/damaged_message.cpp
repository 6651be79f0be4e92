#include "damaged_message.h"

#include "brelvane/utf8.h"
#include "message_json.h"

namespace brelvane::lsp {
namespace {

using nlohmann::json;

// A message with more faults than this is not repaired: each one costs a
// pass over the rest of the message.
constexpr std::size_t kMaxRepairs = 64;

std::optional<unsigned> HexQuad(std::string_view text) {
    if (text.size() < 4) return std::nullopt;
    unsigned value = 0;
    for (char c : text.substr(0, 4)) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

}  // namespace

std::string DescribeParseError(std::string_view body, std::string_view error, std::size_t byte) {
    const std::string at = " (octet " + std::to_string(byte) + " du message)";
    // The parser's message ends with the token it last read, which is the
    // message's own text: only what comes before it names the fault.
    const std::string_view fault = error.substr(0, error.find("; last read:"));
    if (fault.find("ill-formed UTF-8") != std::string_view::npos)
        return "le message contient un texte qui n'est pas de l'UTF-8 valide" + at;
    if (fault.find("surrogate") != std::string_view::npos)
        return "le message contient un demi-caractère UTF-16 isolé (\\uD800 à \\uDFFF)" + at;
    if (byte > body.size())
        return "le message s'arrête avant la fin de son JSON : son Content-Length (" +
               std::to_string(body.size()) + " octets) est plus court que le message";
    return "le message n'est pas du JSON valide" + at;
}

std::optional<json> ParseRepaired(std::string_view body) {
    std::string repaired;
    repaired.reserve(body.size());
    std::size_t repairs = 0;
    // Raw bytes first: each invalid one becomes U+FFFD.
    for (std::size_t at = 0; at < body.size();) {
        const std::optional<std::size_t> invalid = FindInvalidUtf8(body.substr(at));
        if (!invalid) {
            repaired.append(body.substr(at));
            break;
        }
        if (++repairs > kMaxRepairs) return std::nullopt;
        repaired.append(body.substr(at, *invalid));
        repaired.append("\xEF\xBF\xBD");
        at += *invalid + 1;
    }
    // Then the escapes of surrogates without their other half.
    std::string escaped;
    escaped.reserve(repaired.size());
    for (std::size_t i = 0; i < repaired.size(); ++i) {
        if (repaired[i] != '\\' || i + 1 == repaired.size()) {
            escaped.push_back(repaired[i]);
            continue;
        }
        const std::string_view rest = std::string_view(repaired).substr(i + 2);
        const std::optional<unsigned> unit = repaired[i + 1] == 'u' ? HexQuad(rest) : std::nullopt;
        if (!unit || *unit < 0xD800 || *unit > 0xDFFF) {
            escaped.append(repaired, i, 2);
            ++i;
            continue;
        }
        const std::optional<unsigned> next = rest.size() >= 10 && rest[4] == '\\' && rest[5] == 'u'
                                                 ? HexQuad(rest.substr(6))
                                                 : std::nullopt;
        if (*unit < 0xDC00 && next && *next >= 0xDC00 && *next <= 0xDFFF) {
            escaped.append(repaired, i, 12);
            i += 11;
            continue;
        }
        escaped.append("\\ufffd");
        i += 5;
        ++repairs;
    }
    // Without a repair the text is the one that failed: it fails again.
    if (repairs == 0) return std::nullopt;
    // Read as a sound message is read, nesting limit included.
    json message;
    if (ReadMessageJson(escaped, message).outcome != MessageJson::Outcome::Read)
        return std::nullopt;
    return message;
}

}  // namespace brelvane::lsp
