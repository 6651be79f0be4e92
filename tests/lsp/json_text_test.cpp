// The server's own JSON writer against nlohmann's: the same bytes for every
// kind of value, every escape and every kind of invalid UTF-8.
#include "json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct JsonCase {
    std::string name;
    json value;
};

// Texts that end a run of plain bytes: escapes, multi-byte characters and
// invalid sequences, to be placed at and around the edges of 16-byte blocks.
const std::vector<std::string> kBlockEdgeTexts = {
    "\n",
    "\"",
    "\\",
    std::string(1, '\0'),
    "\x1F",
    "\x7F",
    "\xC3\xA9",
    "\xE2\x82\xAC",
    "\xF0\x9F\x98\x80",
    "\xFF",
    "\xE2\x82",
    "\"\\\n\t\x01",
    "\r\n",
    "\r",
    "\r\r\n",
};

std::vector<JsonCase> JsonCases() {
    std::vector<JsonCase> cases = {
        {"null", nullptr},
        {"true", true},
        {"false", false},
        {"zero", 0},
        {"negative", -42},
        {"int64 minimum", std::numeric_limits<std::int64_t>::min()},
        {"uint64 maximum", std::numeric_limits<std::uint64_t>::max()},
        {"float", 3.25},
        {"negative float", -0.1},
        {"negative zero", -0.0},
        {"large float", 1e300},
        {"small float", 5e-324},
        {"not a number", std::nan("")},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"empty string", ""},
        {"empty object", json::object()},
        {"empty array", json::array()},
        {"nested empties",
         json::array({json::object(), json::array(), json::array({json::array()})})},
        {"keys in nlohmann's order", json{{"zeta", 1}, {"alpha", 2}, {"Mid", 3}, {"", 4}}},
        {"nested",
         json{{"jsonrpc", "2.0"},
              {"id", 7},
              {"result",
               {{"edit",
                 {{"changes",
                   {{"file:///src/TSample.h",
                     json::array({{{"range",
                                    {{"start", {{"line", 0}, {"character", 0}}},
                                     {"end", {{"line", 3}, {"character", 0}}}}},
                                   {"newText", "class TSample\n{\n\t\"x\"\n};\r\n"}}})}}}}},
                {"list", json::array({1, -2, 2.5, true, false, nullptr, "t", json::object()})}}}}},
        {"quotes and backslashes", "\"a\\b\"\\\\\"\""},
        {"DEL stays",
         "a\x7F"
         "b"},
        {"multi-byte UTF-8", "é € 𝄞 \xEF\xBF\xBF \xF4\x8F\xBF\xBF"},
        {"escapes in a key", json{{"k\"\\\n\x01\xC3\xA9", "v"}}},
        {"invalid UTF-8 in a key", json{{"bad\xFF", 1}, {"good", 2}}},
        {"lone continuation byte", "a\x80z"},
        {"bytes never in UTF-8", "\xC0 \xC1 \xF5 \xFF \xFE"},
        {"overlong forms", "\xC0\x80 \xE0\x80\x80 \xE0\x9F\xBF \xF0\x80\x80\x80 \xF0\x8F\xBF\xBF"},
        {"surrogates", "\xED\xA0\x80 \xED\xBF\xBF"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"sequence cut by an ASCII byte",
         "\xE2\x82"
         "A\xF0\x9F\x98\n"},
        {"sequence cut by a lead byte", "\xE2\xE2\x82\xAC"},
        {"sequence cut at the end", "text\xF0\x9F\x98"},
        {"invalid UTF-8 beside escapes", "\"\xC3\n\\\x01\xE2\x82\t"},
        {"invalid UTF-8 in an array", json::array({"ok", "\xFF", "\xC3\xA9"})},
    };

    std::string controls;
    for (int byte = 0; byte < 0x20; ++byte) {
        const std::string control(1, static_cast<char>(byte));
        cases.push_back({"control character " + std::to_string(byte), "<" + control + ">"});
        controls += control;
    }
    cases.push_back({"every control character in a row", controls + controls});
    // Six bytes for each: the room made for a text's escapes grows many times.
    std::string manyControls;
    for (int repeat = 0; repeat < 500; ++repeat) manyControls += controls;
    cases.push_back({"thousands of control characters", manyControls});

    for (std::size_t edgeText = 0; edgeText < kBlockEdgeTexts.size(); ++edgeText) {
        for (std::size_t at = 0; at <= 2 * 16 + 2; ++at) {
            cases.push_back(
                {"text " + std::to_string(edgeText) + " at " + std::to_string(at),
                 std::string(at, 'a') + kBlockEdgeTexts[edgeText] + std::string(40 - at, 'b')});
        }
    }

    // A long text like a generated class: lines of ASCII with a few tabs,
    // quotes and accented letters, and a run of blocks with nothing to escape.
    std::string longText;
    for (int line = 0; line < 5000; ++line)
        longText += "\tint Member" + std::to_string(line) + "; // \"é\" \\ \r\n";
    longText += std::string(1000, 'x');
    cases.push_back({"long text", longText});
    cases.push_back({"long text with invalid UTF-8 at its end", longText + "\xC3"});
    return cases;
}

TEST(DumpJson, WritesWhatNlohmannWrites) {
    for (const JsonCase &jsonCase : JsonCases()) {
        SCOPED_TRACE(jsonCase.name);
        EXPECT_EQ(brelvane::lsp::DumpJson(jsonCase.value),
                  jsonCase.value.dump(-1, ' ', false, json::error_handler_t::replace));
    }
}

}  // namespace
