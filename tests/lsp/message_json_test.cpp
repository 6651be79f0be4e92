// The server's reading of a message body's JSON: what it refuses as nested
// too deeply (kMaxNesting open arrays and objects around anything), what is
// not JSON (with the parser's own error) and what the parser cannot hold.
#include "message_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brelvane::lsp::kMaxNesting;
using brelvane::lsp::MessageJson;
using brelvane::lsp::ReadMessageJson;
using Outcome = MessageJson::Outcome;

// Arrays(2, "1") gives [[1]]. With an empty `inside` the innermost array is itself the deepest
// value, so only levels - 1 arrays stand around it.
std::string Arrays(int levels, const std::string &inside) {
    return std::string(levels, '[') + inside + std::string(levels, ']');
}

// Each level is an object with the single key "k", so Objects(2, "true") gives {"k":{"k":true}}.
std::string Objects(int levels, const std::string &inside) {
    std::string text;
    for (int level = 0; level < levels; ++level) text += R"({"k":)";
    return text + inside + std::string(levels, '}');
}

// The limit counts the containers around a value, not the value itself. That is why kMaxNesting +
// 1 brackets with nothing inside still read, while the same brackets around a 1 do not.
TEST(MessageJson, NestingIsCountedAroundEachValue) {
    struct Case {
        const char *name;
        std::string body;
        Outcome outcome;
    };
    // The last two cases fix which refusal wins: the one met first from the left. After
    // kMaxNesting + 1 brackets the x is reached and is a syntax fault; one bracket more is refused
    // before the x is looked at.
    const Case cases[] = {
        {"a value inside the most arrays", Arrays(kMaxNesting, "1"), Outcome::Read},
        {"a value inside one array more", Arrays(kMaxNesting + 1, "1"), Outcome::NestedTooDeep},
        {"an empty array inside the most", Arrays(kMaxNesting + 1, ""), Outcome::Read},
        {"an array inside one more", Arrays(kMaxNesting + 2, ""), Outcome::NestedTooDeep},
        {"a value inside the most objects", Objects(kMaxNesting, "true"), Outcome::Read},
        {"an empty object inside the most", Objects(kMaxNesting, "{}"), Outcome::Read},
        {"a key inside one object more", Objects(kMaxNesting + 1, "true"), Outcome::NestedTooDeep},
        {"a fault before the level too deep", std::string(kMaxNesting + 1, '[') + "x",
         Outcome::NotJson},
        {"the level too deep before a fault", std::string(kMaxNesting + 2, '[') + "x",
         Outcome::NestedTooDeep},
    };
    for (const Case &nesting : cases) {
        SCOPED_TRACE(nesting.name);
        nlohmann::json value;
        const MessageJson message = ReadMessageJson(nesting.body, value);
        EXPECT_EQ(message.outcome, nesting.outcome);
        EXPECT_EQ(message.parseError.empty(), nesting.outcome != Outcome::NotJson);
    }
}

// Outside nesting, the outcome is that of nlohmann's parser with its
// exceptions: the value, or the same parse error (its text and its byte).
TEST(MessageJson, OutcomeIsTheParsersOwn) {
    // Among the refused bodies are a byte that is not UTF-8, a lone high surrogate and a number
    // too large for a double, both alone and after a good element.
    const std::string bodies[] = {
        R"({"jsonrpc":"2.0","id":1,"params":[1.5,-2,true,null,"\u00e9"]})",
        "{bad",
        "",
        "[1] x",
        "\"\xff\"",
        R"(["\ud800"])",
        R"({"id":1,)",
        "5e32864",
        "[1,5e32864]",
    };
    for (const std::string &body : bodies) {
        SCOPED_TRACE(body);
        nlohmann::json read;
        const MessageJson message = ReadMessageJson(body, read);
        try {
            // parse throws on a refused body, so the two checks below run only for text the parser
            // accepts.
            const nlohmann::json value = nlohmann::json::parse(body);
            EXPECT_EQ(message.outcome, Outcome::Read);
            EXPECT_EQ(read, value);
        } catch (const nlohmann::json::parse_error &error) {
            // parse_error derives from json::exception, so its handler has to come first or the
            // general one would take it.
            EXPECT_EQ(message.outcome, Outcome::NotJson);
            EXPECT_EQ(message.parseError, error.what());
            EXPECT_EQ(message.parseErrorByte, error.byte);
        } catch (const nlohmann::json::exception &) {
            // 5e32864 is well-formed but overflows a double; the parser reports that as
            // out_of_range, which is not a parse_error.
            EXPECT_EQ(message.outcome, Outcome::Unreadable);
        }
        // A refused body leaves no partial value, even for [1,5e32864], where the 1 comes before
        // the failure.
        if (message.outcome != Outcome::Read) {
            EXPECT_TRUE(read.is_null());
        }
        EXPECT_EQ(message.parseError.empty(), message.outcome != Outcome::NotJson);
    }
}

}  // namespace
