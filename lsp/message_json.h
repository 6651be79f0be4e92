// The JSON of one message body, read without exceptions: the server reads
// damaged messages as often as sound ones, and a thrown parse error costs
// more than the parse.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace brelvane::lsp {

// Values nested deeper than this are refused: copying or writing a value
// takes one call a level, and a message of a million levels would exhaust
// the stack. The protocol's own messages stay within a dozen.
inline constexpr int kMaxNesting = 512;

struct MessageJson {
    enum class Outcome {
        Read,
        // A value, a key or an array or object came inside kMaxNesting open ones.
        NestedTooDeep,
        // The text is not JSON: `parseError` says why, `parseErrorByte` where.
        NotJson,
        // Any other fault of the parser, such as a number too large for a
        // double (5e32864): nothing to repair.
        Unreadable,
    };
    Outcome outcome = Outcome::Read;
    // The parser's own message and byte offset.
    std::string parseError;
    std::size_t parseErrorByte = 0;
};

// Reads `body` as one JSON value with nothing after it, into `value` when it
// is read (null otherwise). The value stays out of MessageJson, whose moves
// then cannot throw: a value's destructor may allocate.
MessageJson ReadMessageJson(std::string_view body, nlohmann::json &value);

}  // namespace brelvane::lsp
