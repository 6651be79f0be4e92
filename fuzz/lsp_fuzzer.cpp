// Fuzz target of brelvane-lsp's message reader and dispatcher. An input whose
// first byte is even goes to the reader as it is; one whose first byte is odd
// is cut at each NUL byte into message bodies that are framed with their
// right Content-Length, so that mutations reach the dispatcher. The server's
// JSON writer is held to nlohmann's on the input's bytes taken as a string
// (a window of them in a long input) and on every answer.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>

#include "fuzz_text.h"
#include "json_text.h"
#include "message_reader.h"
#include "server.h"

namespace {

using brelvane::fuzz::Check;
using nlohmann::json;

std::string FrameBodies(std::string_view bodies) {
    std::string framed;
    for (std::size_t start = 0; start <= bodies.size();) {
        std::size_t end = bodies.find('\0', start);
        if (end == std::string_view::npos) end = bodies.size();
        const std::string_view body = bodies.substr(start, end - start);
        framed += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        framed += body;
        start = end + 1;
    }
    return framed;
}

// The server's writer writes what nlohmann's dump writes.
void CheckDump(const json &value) {
    Check(brelvane::lsp::DumpJson(value) ==
              value.dump(-1, ' ', false, json::error_handler_t::replace),
          "DumpJson writes what nlohmann writes");
}

// The bytes of the input that the writer is held to as one string: all of
// them in a short input; in a long one a window, which starts where the
// input's last byte says, so that mutations move it over the whole input.
// Every step of the writer (a block of plain bytes, an escape, more room for
// the escapes, invalid UTF-8) comes within a window.
constexpr std::size_t kDumpWindow = 512;

std::string_view DumpWindow(std::string_view bytes) {
    if (bytes.size() <= kDumpWindow) return bytes;
    const std::size_t start =
        (bytes.size() - kDumpWindow) * static_cast<unsigned char>(bytes.back()) / 255;
    return bytes.substr(start, kDumpWindow);
}

bool IsId(const json &id) { return id.is_null() || id.is_string() || id.is_number_integer(); }

// One message of the server: JSON-RPC 2.0, a response with either a result or
// an error (an integer code and a text), a notification or a request.
void CheckMessage(const json &message) {
    Check(message.is_object(), "every message is an object");
    Check(message.value("jsonrpc", "") == "2.0", "every message is JSON-RPC 2.0");
    if (message.contains("method")) {
        Check(message["method"].is_string(), "a method is a text");
        Check(!message.contains("id") || message["id"].is_number_integer(),
              "the server's own requests have integer ids");
        return;
    }
    Check(message.contains("id") && IsId(message["id"]), "a response has an id");
    Check(message.contains("result") != message.contains("error"),
          "a response has a result or an error");
    if (message.contains("error")) {
        const json &error = message["error"];
        Check(error.is_object() && error.contains("code") && error["code"].is_number_integer() &&
                  error.contains("message") && error["message"].is_string(),
              "an error has an integer code and a message");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    CheckDump(json(std::string(DumpWindow(bytes))));
    std::istringstream in((data[0] & 1) ? FrameBodies(bytes) : std::string(bytes));
    std::ostringstream out, err;
    const int code = brelvane::lsp::RunServer(in, out, err);
    Check(code == 0 || code == 1, "exit code 0 or 1");
    const std::string errText = err.str();
    Check(errText.empty() ||
              (errText.find('\n') == errText.size() - 1 && errText.rfind("brelvane-lsp: ", 0) == 0),
          "at most one line on standard error");

    std::istringstream answers(out.str());
    brelvane::lsp::MessageReader reader(answers);
    // Most answers of an input repeat an earlier one (the same error for each
    // damaged message): the checks depend on the text alone, so each text is
    // checked once.
    std::unordered_set<std::string> checked;
    for (;;) {
        brelvane::lsp::ReadMessage message = reader.Next();
        if (message.kind == brelvane::lsp::ReadMessage::Kind::EndOfInput) break;
        Check(message.kind == brelvane::lsp::ReadMessage::Kind::Body, "every answer is framed");
        if (checked.contains(message.text)) continue;
        const json parsed = json::parse(message.text, nullptr, false);
        Check(!parsed.is_discarded(), "every answer is JSON");
        CheckMessage(parsed);
        // The answer is the server's writer's text of its value: nlohmann
        // writes the same text for the value read back from it.
        Check(parsed.dump(-1, ' ', false, json::error_handler_t::replace) == message.text,
              "the server writes its answers as nlohmann writes them");
        checked.insert(std::move(message.text));
    }
    return 0;
}
