// brelvane-lsp as a client sees it: messages written to its standard input
// through a pipe, its answers, log, standard error and exit code read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "message_json.h"
#include "program_run.h"
#include "server.h"

namespace {

using nlohmann::json;

// The length is the number of bytes of the body, not of characters: "é" counts for 2. The body
// goes in untouched, so a test can frame text that is not JSON or not even UTF-8.
std::string Frame(std::string_view body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// Strict dump() throws on invalid UTF-8, so a damaged message cannot be built here: tests write
// its body by hand and give it to Frame. The id is what Session::Answer later looks for, so it
// must be used once in a session. A nullptr for `params` is sent as null, not left out.
std::string Request(int id, const std::string &method, const json &params = json::object()) {
    return Frame(
        json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump());
}

// Without an id the server has nothing to answer to. What a notification caused shows only in the
// messages the server sends by itself, which Session::Sent finds, or in the exit code.
std::string Notification(const std::string &method, const json &params = json::object()) {
    return Frame(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
}

// What the server said during one session.
struct Session {
    // Kept in the order the server wrote them. Several tests rely on it: after a good initialize,
    // messages[0] is its answer and messages[1] is whatever came next.
    std::vector<json> messages;
    std::string err;
    // Stays at -1, which none of the tests expects, until RunServer copies the program's exit
    // code.
    int exitCode = -1;

    // The answer to request `id`; a failed check when there is none.
    json Answer(int id) const {
        // Requests of the server, such as workspace/applyEdit, carry an id of their own that may
        // equal `id`. The check for "method" keeps them from being taken for an answer. The first
        // match is returned, so a repeated id would hide the later answer.
        for (const json &message : messages)
            if (message.contains("id") && message["id"] == id && !message.contains("method"))
                return message;
        // ADD_FAILURE marks the test as failed but does not leave it, so a value must still be
        // returned. On the temporary empty object, a caller's ["result"] reads as null, whose size
        // is 0.
        ADD_FAILURE() << "no answer to request " << id;
        return json::object();
    }
    // Answers have no method and read as "", so they do not match a method's name. The order of
    // sending is kept, which lets tests compare the first, second and third message of one kind.
    std::vector<json> Sent(const std::string &method) const {
        std::vector<json> found;
        for (const json &message : messages)
            if (message.value("method", "") == method) found.push_back(message);
        return found;
    }
    // Only line breaks are counted: "error\n" is one line, "error" without its break is none. A
    // test that expects 1 thus also requires the line to be ended.
    std::size_t ErrLines() const {
        return static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n'));
    }
};

// Cuts the server's output into messages; every message must be framed and
// be JSON-RPC 2.0.
std::vector<json> ParseMessages(const std::string &out) {
    // The parse walks the output by the announced lengths alone. A length that does not match its
    // body therefore shows up as a bad header at the next turn, as JSON that does not parse, or as
    // both.
    std::vector<json> messages;
    std::size_t at = 0;
    // Equality with the size means that the last body ended exactly at the end of the output. Any
    // stray byte after it starts another turn and fails the header check.
    while (at < out.size()) {
        const std::string prefix = "Content-Length: ";
        // An expectation, not an assertion: the loop goes on after a wrong prefix. Content-Length
        // must come first in the header, though other header lines may follow it before the blank
        // line.
        EXPECT_EQ(out.compare(at, prefix.size(), prefix), 0) << "header at byte " << at;
        const std::size_t headerEnd = out.find("\r\n\r\n", at);
        if (headerEnd == std::string::npos) {
            ADD_FAILURE() << "unterminated header";
            break;
        }
        // std::stoul stops at the first character that is not a digit, here the CR, so the rest of
        // the output after the number does no harm. It throws when no digit is there at all.
        const std::size_t length = std::stoul(out.substr(at + prefix.size()));
        messages.push_back(json::parse(out.substr(headerEnd + 4, length)));
        EXPECT_EQ(messages.back().value("jsonrpc", ""), "2.0");
        // For "Content-Length: 2\r\n\r\n{}" the blank line is found at byte 17, the body starts at
        // 21 and the next header at 23. The 4 is the length of the two line breaks.
        at = headerEnd + 4 + length;
    }
    return messages;
}

// The whole input is settled before the server starts, so a message cannot depend on an answer of
// the same run. A test that sends back something the server gave, such as an action, runs a first
// session to get it and a second one that begins with the same messages.
Session RunServer(const std::string &input) {
    const ProgramRun run = RunProgram(BRELVANE_LSP_PATH, {}, input);
    Session session;
    session.err = run.err;
    session.exitCode = run.exitCode;
    session.messages = ParseMessages(run.out);
    return session;
}

// Builds what a client declares it can do, which decides the form of the server's answers: edits
// by documentChanges or changes, edits at once or at resolve, and failures as disabled actions or
// as an action titled with the error.
json Capabilities(bool documentChanges, bool resolve, bool disabled,
                  std::optional<std::vector<std::string>> encodings = std::nullopt) {
    // Literal support is declared whatever the arguments are. The client that lacks it writes its
    // own initialize request, in ClientWithoutLiteralsGetsCommands.
    json codeAction = {
        {"codeActionLiteralSupport", {{"codeActionKind", {{"valueSet", {"refactor.rewrite"}}}}}}};
    // Support that is not wanted is left out of the object, not sent as false or as an empty list.
    // That is how a client without the feature looks to the server.
    if (resolve) codeAction["resolveSupport"] = {{"properties", {"edit"}}};
    if (disabled) codeAction["disabledSupport"] = true;
    json capabilities = {
        {"textDocument", {{"codeAction", codeAction}}},
        {"workspace", {{"workspaceEdit", {{"documentChanges", documentChanges}}}}}};
    // nullopt leaves "general" out altogether, while an empty vector sends an empty list. Both are
    // cases of the encoding test, and both end in UTF-16.
    if (encodings) capabilities["general"] = {{"positionEncodings", *encodings}};
    return capabilities;
}

// Id 1000 stays clear of the small ids the tests give to their own requests. The "initialized"
// notification follows at once, without waiting for the answer, since the input is one fixed text.
std::string Initialize(const json &capabilities = Capabilities(false, false, false)) {
    return Request(1000, "initialize", {{"capabilities", capabilities}}) +
           Notification("initialized");
}

// The pair that gives exit code 0: "exit" without an earlier "shutdown" ends the server with 1. Id
// 1001 is kept for this request as 1000 is for initialize.
std::string Shutdown() { return Request(1001, "shutdown", nullptr) + Notification("exit"); }

// The class name TSample in the expected titles comes from this file name. OnlyEdit also uses the
// URI as the key under "changes", so changing it here touches both.
const std::string kUri = "file:///src/TSample.h";

// Each opening sends version 1, even when a document is closed and opened again with another text.
// Later versions come from Change, which is why its calls start at 2 or more.
std::string Open(const std::string &text, const std::string &uri = kUri) {
    return Notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", uri}, {"languageId", "cpp"}, {"version", 1}, {"text", text}}}});
}

json Pos(std::uint64_t line, std::uint64_t character) {
    return {{"line", line}, {"character", character}};
}

json RangeOf(std::uint64_t startLine, std::uint64_t startCharacter, std::uint64_t endLine,
             std::uint64_t endCharacter) {
    return {{"start", Pos(startLine, startCharacter)}, {"end", Pos(endLine, endCharacter)}};
}

// The default context has no "only" filter, so every kind of action may be listed. The URI is sent
// as it is: it need not be one that was opened.
std::string CodeAction(int id, const json &range,
                       const json &context = {{"diagnostics", json::array()}},
                       const std::string &uri = kUri) {
    return Request(id, "textDocument/codeAction",
                   {{"textDocument", {{"uri", uri}}}, {"range", range}, {"context", context}});
}

// `changes` must be an array even for one change, hence the three braces at the calls. With two,
// nlohmann would read {{"text", "x"}} as an object and the message would hold no list. The changes
// of one message apply one after the other, each to the result of the one before.
std::string Change(int version, const json &changes, const std::string &uri = kUri) {
    return Notification(
        "textDocument/didChange",
        {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", changes}});
}

// brelvane-cli's class text for these UTF-8 declarations, in the style named
// `style`, with `lineBreak` (LF, CR LF, or CR, which brelvane-cli does not
// write: its LF output holds no other CR, so each LF is made a CR).
// A style file of `text` with the definitions after the class, as an action
// writes them in the one document it edits, for brelvane-cli; removed when
// it goes.
class OneDocumentStyle {
public:
    // `text` must end with a line break. Without it, the Definitions line would be glued to the
    // last line of the style.
    explicit OneDocumentStyle(const std::string &text) {
        // The counter separates the files of one process and the process id separates test
        // programs that share the temporary folder. Both are needed when tests run side by side.
        static int files = 0;
        path_ = ::testing::TempDir() + "/one-document-" + std::to_string(getpid()) + "-" +
                std::to_string(++files) + ".brelvane";
        // The stream is a temporary, destroyed at the end of this statement. The file is thus
        // flushed and closed before the constructor returns and before brelvane-cli is started on
        // it.
        std::ofstream(path_, std::ios::binary) << text << "Definitions: AfterClass\n";
    }
    // The object must outlive the run of brelvane-cli that reads its file. A temporary that ended
    // before the run would take the file away with it.
    ~OneDocumentStyle() { std::filesystem::remove(path_); }
    // Two objects with the same path would each remove the file, the first of them while the other
    // may still be in use.
    OneDocumentStyle(const OneDocumentStyle &) = delete;
    OneDocumentStyle &operator=(const OneDocumentStyle &) = delete;

    std::string Option() const { return "--style-file=" + path_; }

private:
    std::string path_;
};

// The expected text comes from brelvane-cli at run time, not from a copy in the tests. A change of
// the generator therefore leaves these tests valid as long as both programs agree, and the text
// itself is not judged here.
std::string ExpectedClass(const std::string &className, const std::string &declarations,
                          const std::string &style, std::string_view lineBreak = "\n") {
    // The qt preset puts its definitions in a source file of their own.
    std::optional<OneDocumentStyle> qt;
    // The optional stands outside the condition so that the file lives until the function returns,
    // after the run. emplace builds the object in place, since its class cannot be copied.
    if (style == "qt") qt.emplace("BasedOnStyle: qt\n");
    // brelvane-cli is asked for CR LF or for LF. A request for CR goes the LF way and is turned
    // into CR after the run.
    const ProgramRun cli =
        RunProgram(BRELVANE_CLI_PATH,
                   {"--class=" + className, qt ? qt->Option() : "--style=" + style,
                    lineBreak == "\r\n" ? "--eol=crlf" : "--eol=lf"},
                   declarations);
    // A refusal by brelvane-cli is reported here with its own error text. Otherwise it would only
    // show as a puzzling difference between an empty text and the server's edit.
    EXPECT_EQ(cli.exitCode, 0) << cli.err;
    std::string text = cli.out;
    if (lineBreak == "\r") std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

// The one text edit of an action's workspace edit, in either form.
// The one change of an edit, which the server sends as the new text inserted
// at the start of the lines and then the lines deleted: as a replacement.
json OnlyEdit(const json &edit) {
    // `edit` must hold one of the two forms, because reading an absent key of a const json is
    // undefined. Both lead to the same kind of list, so the callers need not know which one the
    // client asked for.
    json edits;
    if (edit.contains("documentChanges")) {
        // Size 1 means that the edit touches a single document, even for the Qt style, whose
        // definitions would otherwise go to a file of their own.
        EXPECT_EQ(edit["documentChanges"].size(), 1u);
        edits = edit["documentChanges"][0]["edits"];
    } else {
        EXPECT_EQ(edit["changes"].size(), 1u);
        // The list is looked up under kUri only. A test on another document must declare
        // documentChanges to use this helper, as the tests of LspProjectStyle do.
        edits = edit["changes"][kUri];
    }
    // A null value has size 0, so an edit without a list ends here too. A single replacement is
    // refused as well, even though it would have the same effect on the document.
    if (edits.size() != 2u) {
        ADD_FAILURE() << "an insertion and a deletion expected: " << edits.dump();
        return json::object();
    }
    // The range to delete is the range that the pair replaces. The protocol counts all positions
    // of such a list in the document as it was, so the inserted text does not shift the deletion.
    const json &range = edits[1]["range"];
    EXPECT_EQ(edits[0]["range"]["start"], range["start"]);
    EXPECT_EQ(edits[0]["range"]["end"], range["start"]);
    EXPECT_EQ(edits[1]["newText"], "");
    return {{"range", range}, {"newText", edits[0]["newText"]}};
}

// The order is kept, so a comparison with a list of titles also checks the order in which a client
// shows the actions. Tests then pick actions by index.
std::vector<std::string> Titles(const json &actions) {
    std::vector<std::string> titles;
    for (const json &action : actions) titles.push_back(action["title"]);
    return titles;
}

// ---------------------------------------------------------------------------
// The message table: what the server answers to each kind of bad input.

struct ErrorCase {
    // More than a label for the trace: the loop recognises the "negative line" case by this text
    // and builds its input there.
    const char *name;
    // All that is sent before the closing request 77, including initialize where the case needs
    // it.
    std::string input;
    // The request whose error code is checked, and that code.
    std::optional<int> id;
    // Codes from -32700 to -32600 are those of JSON-RPC. -32002, -32801 and -32803, which tests of
    // this file also expect, belong to the language server protocol.
    int code;
};

TEST(LspErrors, RequestsThatFailAnswerTheirErrorCode) {
    // Cases that start from here have a known document with one good declaration, so what fails is
    // the request itself and not the state before it.
    const std::string open = Initialize() + Open("int Count;\n");
    const ErrorCase cases[] = {
        {"request before initialize", Request(1, "textDocument/codeAction"), 1, -32002},
        {"unknown method", Initialize() + Request(1, "textDocument/hover"), 1, -32601},
        {"initialize twice", Initialize() + Request(1, "initialize", {{"capabilities", {}}}), 1,
         -32600},
        {"params not an object",
         Initialize() + Request(1, "textDocument/codeAction", json::array()), 1, -32602},
        {"missing range",
         open + Request(1, "textDocument/codeAction", {{"textDocument", {{"uri", kUri}}}}), 1,
         -32602},
        {"negative line", open + CodeAction(1, RangeOf(0, 0, 0, 0) /*patched below*/), 1, -32602},
        {"character as text",
         open + Request(1, "textDocument/codeAction",
                        {{"textDocument", {{"uri", kUri}}},
                         {"range",
                          {{"start", {{"line", 0}, {"character", "0"}}}, {"end", Pos(1, 0)}}}}),
         1, -32602},
        {"start after end", open + CodeAction(1, RangeOf(1, 0, 0, 0)), 1, -32602},
        {"unknown document",
         open + CodeAction(1, RangeOf(0, 0, 1, 0), json::object(), "file:///x.h"), 1, -32803},
        {"resolve with data of no action",
         open + Request(1, "codeAction/resolve", {{"title", "x"}, {"data", {{"uri", kUri}}}}), 1,
         -32602},
        {"unknown command",
         open + Request(1, "workspace/executeCommand",
                        {{"command", "brelvane.nothing"},
                         {"arguments", {{{"uri", kUri}, {"range", RangeOf(0, 0, 1, 0)}}}}}),
         1, -32602},
        {"unknown style",
         open + Request(1, "workspace/executeCommand",
                        {{"command", "brelvane.generateClass"},
                         {"arguments",
                          {{{"uri", kUri}, {"range", RangeOf(0, 0, 1, 0)}, {"style", "fancy"}}}}}),
         1, -32602},
        {"request after shutdown",
         Initialize() + Request(2, "shutdown", nullptr) + Request(1, "textDocument/codeAction"), 1,
         -32600},
        {"id that is an object",
         Initialize() + Frame(R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})"), std::nullopt,
         -32600},
        {"not JSON-RPC 2.0",
         Initialize() + Frame(R"({"jsonrpc":"1.0","id":1,"method":"shutdown"})"), 1, -32600},
    };
    // Each case is copied, not taken by reference, because one of them gets its input inside the
    // loop and the table is const.
    for (ErrorCase errorCase : cases) {
        SCOPED_TRACE(errorCase.name);
        if (std::string(errorCase.name) == "negative line")
            errorCase.input =
                open +
                Request(
                    1, "textDocument/codeAction",
                    {{"textDocument", {{"uri", kUri}}},
                     {"range", {{"start", {{"line", -1}, {"character", 0}}}, {"end", Pos(1, 0)}}}});
        // The server answers and goes on: the request after the failing one is answered too.
        const Session session = RunServer(errorCase.input + Request(77, "shutdown", nullptr));
        // A case without an id is one whose id the server could not use. Its error has to be found
        // by its place in the output.
        if (errorCase.id) {
            const json answer = session.Answer(*errorCase.id);
            EXPECT_EQ(answer["error"]["code"], errorCase.code) << answer.dump();
            EXPECT_TRUE(answer["error"]["message"].is_string());
        } else {
            // messages[0] answers initialize, so the error is messages[1]. Its id is null, as
            // JSON-RPC asks when the id of the request cannot be told. The size check before it
            // covers only messages[0].
            ASSERT_FALSE(session.messages.empty());
            EXPECT_EQ(session.messages[1]["error"]["code"], errorCase.code);
            EXPECT_TRUE(session.messages[1]["id"].is_null());
        }
        // Either outcome proves that the server still reads. After initialize, request 77 is a
        // good shutdown and gets a result; before initialize, or after a first shutdown, it is
        // refused with an error.
        const json next = session.Answer(77);
        EXPECT_TRUE(next.contains("result") || next.contains("error"));
        // No "exit" is sent in these sessions. The input simply ends, which gives 1 even when
        // shutdown was answered.
        EXPECT_EQ(session.exitCode, 1) << "the end of standard input ends with 1";
        EXPECT_EQ(session.err, "");
    }
}

TEST(LspErrors, BodyThatIsNotJsonAnswersParseErrorAndTheServerReadsOn) {
    // The empty body is a frame of length 0: its header is good, but no text at all is not JSON.
    // The one that is cut after "id":1, gets a null id too, since nothing is taken from JSON that
    // does not parse.
    for (const std::string body : {"{bad", "", "\xff\xfe", R"({"jsonrpc":"2.0","id":1,)", "[1,2"}) {
        SCOPED_TRACE(body);
        // The bad body comes before initialize, so a parse error is answered even by a server that
        // is not yet initialized. The good messages after it show that the frame's length, not its
        // content, tells where the next message starts.
        const Session session = RunServer(Frame(body) + Initialize() + Shutdown());
        ASSERT_GE(session.messages.size(), 2u);
        EXPECT_EQ(session.messages[0]["error"]["code"], -32700);
        EXPECT_TRUE(session.messages[0]["id"].is_null());
        EXPECT_TRUE(session.Answer(1000).contains("result"));
        // A parse error leaves no trace in the exit code: shutdown and exit still end the server
        // with 0.
        EXPECT_EQ(session.exitCode, 0);
    }
}

TEST(LspErrors, DamagedBodyNamesItsCauseOffsetAndDocument) {
    const std::string open = Initialize() + Open("int Count;\n");
    // Well-formed JSON but for one raw 0xFF byte inside the text of the document. The URI before
    // it can still be told, and the expected message names it.
    const std::string badOpen = R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{)"
                                R"("textDocument":{"uri":"file:///b/TOther.h","languageId":"cpp",)"
                                R"("version":1,"text":"int )"
                                "\xff"
                                R"( Count;\n"}}})";
    // In a raw string the escape reaches the server as six characters. The JSON parser then meets
    // a first half of a UTF-16 pair followed by ";" in place of its second half.
    const std::string badChange =
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":)"
        R"({"uri":"file:///src/TSample.h","version":2},"contentChanges":[{"text":"\ud800;"}]}})";
    // Here the second half of a pair comes alone. The parser can refuse it at once, which gives
    // another offset than a first half does.
    const std::string badRequest = R"({"jsonrpc":"2.0","id":5,"method":"shutdown","x":"\udc00"})";
    // Repaired, it still nests too deep to be read: nothing is learned of it.
    const std::string badDeep = R"({"jsonrpc":"2.0","id":5,"method":"shutdown","x":")"
                                "\xff"
                                R"(","y":)" +
                                std::string(brelvane::lsp::kMaxNesting + 1, '[') +
                                std::string(brelvane::lsp::kMaxNesting + 1, ']') + "}";
    // The string before the bad escape holds words like those a parser uses for other faults.
    // Choosing the cause by searching the parser's whole message would pick the wrong one here.
    const std::string badEscape =
        R"({"jsonrpc":"2.0","id":5,"method":"shutdown","x":"surrogate ill-formed UTF-8\q"})";
    // Added only when the damaged message was about a document. The two notification cases expect
    // it and the others do not.
    const std::string keep = " ; le document reste inutilisable jusqu'à son texte entier";
    struct Case {
        const char *name;
        std::string body;
        json id;
        std::string message;
        // It also chooses the document asked for actions. With nullptr the question goes to kUri,
        // which must have stayed usable.
        const char *unusable;  // the document whose actions say so, or nullptr
    };
    const Case cases[] = {
        {"didOpen with invalid UTF-8", badOpen, nullptr,
         "file:///b/TOther.h : le message contient un texte qui n'est pas de l'UTF-8 valide "
         "(octet " +
             std::to_string(badOpen.find('\xff') + 1) + " du message)" + keep,
         "file:///b/TOther.h"},
        {"didChange with a lone surrogate", badChange, nullptr,
         std::string(kUri) +
             " : le message contient un demi-caractère UTF-16 isolé (\\uD800 à "
             "\\uDFFF) (octet " +
             std::to_string(badChange.find("\\ud800") + 7) + " du message)" + keep,
         kUri.c_str()},
        {"request with a lone surrogate", badRequest, 5,
         "le message contient un demi-caractère UTF-16 isolé (\\uD800 à \\uDFFF) (octet " +
             std::to_string(badRequest.find("\\udc00") + 6) + " du message)",
         nullptr},
        {"invalid UTF-8 and nested too deep", badDeep, nullptr,
         "le message contient un texte qui n'est pas de l'UTF-8 valide (octet " +
             std::to_string(badDeep.find('\xff') + 1) + " du message)",
         nullptr},
        // The fault's own text is quoted in the parser's message: it names no other fault.
        {"bad escape after the words of another fault", badEscape, nullptr,
         "le message n'est pas du JSON valide (octet " + std::to_string(badEscape.find("\\q") + 2) +
             " du message)",
         nullptr},
        {"Content-Length too short", badRequest.substr(0, 20), nullptr,
         "le message s'arrête avant la fin de son JSON : son Content-Length (20 octets) est plus "
         "court que le message",
         nullptr},
    };
    for (const Case &damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const std::string uri = damaged.unusable ? damaged.unusable : kUri;
        // Actions are asked right after the damaged message, for the document it named. A didOpen
        // that could not be read must still leave a document that explains itself, not an unknown
        // one, which would answer -32803.
        const Session session =
            RunServer(open + Frame(damaged.body) +
                      CodeAction(1, RangeOf(0, 0, 1, 0), json::object(), uri) + Shutdown());
        ASSERT_GE(session.messages.size(), 2u);
        // Even a notification gets an error when its body cannot be parsed, with a null id. It
        // follows the answer to initialize, hence the index 1; the answer to the didOpen in `open`
        // does not exist.
        EXPECT_EQ(session.messages[1]["id"], damaged.id);
        EXPECT_EQ(session.messages[1]["error"]["code"], -32700);
        EXPECT_EQ(session.messages[1]["error"]["message"], damaged.message);
        const json actions = session.Answer(1)["result"];
        // An unusable document offers a single action, whose title repeats the whole message. In
        // the other cases the four usual actions show that kUri was not touched by the damage.
        if (damaged.unusable) {
            ASSERT_EQ(actions.size(), 1u);
            EXPECT_EQ(actions[0]["title"], "Document inutilisable : " + damaged.message);
        } else {
            EXPECT_EQ(actions.size(), 4u);
        }
    }
}

// A value nested a million levels deep would overflow the stack of any
// copy of it: the request is refused, and the server reads on.
TEST(LspErrors, DeeplyNestedBodyIsRefusedAndTheServerReadsOn) {
    // The two runs of brackets make about 2 MB, well below the 64 MiB a message may have, so only
    // the depth can be the reason for the refusal.
    const std::size_t levels = 1000000;
    // The brackets are balanced and the JSON is valid. That is why the expected code is -32600, an
    // invalid request, and not the parse error -32700.
    const std::string body =
        R"({"jsonrpc":"2.0","id":7,"method":"codeAction/resolve","params":{"data":)" +
        std::string(levels, '[') + std::string(levels, ']') + "}}";
    const Session session = RunServer(Frame(body) + Initialize() + Shutdown());
    ASSERT_GE(session.messages.size(), 2u);
    EXPECT_EQ(session.messages[0]["error"]["code"], -32600);
    EXPECT_TRUE(session.Answer(1000).contains("result"));
    EXPECT_EQ(session.exitCode, 0);
}

TEST(LspErrors, UnreadableHeaderEndsWithOneAndOneLine) {
    // A good initialize comes first, so its answer is the one message expected from the server
    // before it stops.
    const std::string initialize = Initialize();
    const std::pair<const char *, std::string> cases[] = {
        {"no colon", "Content-Length 2\r\n\r\n{}"},
        {"no Content-Length", "Content-Type: application/json\r\n\r\n{}"},
        {"letters", "Content-Length: 1x\r\n\r\n{}"},
        {"negative", "Content-Length: -2\r\n\r\n{}"},
        {"empty value", "Content-Length:\r\n\r\n{}"},
        {"above 64 MiB", "Content-Length: 67108865\r\n\r\n{}"},
        {"beyond any integer", "Content-Length: 99999999999999999999999\r\n\r\n{}"},
        {"LF alone", "Content-Length: 2\n\n{}"},
        {"two lengths", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}"},
        {"header line without end", std::string(10000, 'a')},
        {"body cut short", "Content-Length: 100\r\n\r\n{}"},
        {"header cut short", "Content-Length: 2\r\n"},
        {"header line cut short", "Content-Length: 2"},
        {"header line cut after CR", "Content-Length: 2\r"},
    };
    // Unlike a bad body, a bad header leaves no way to know where the next message starts. The
    // server has to stop, with 1 and one line on standard error.
    for (const auto &[name, header] : cases) {
        SCOPED_TRACE(name);
        // A message cut short can only be the last one.
        const bool cut = std::string(name).find("cut short") != std::string::npos;
        // The good messages are added after the bad header wherever possible, to show that they
        // are not answered. After a text that is cut short they would complete it: a body of 100
        // bytes would take its other bytes from them.
        const Session session = RunServer(initialize + header + (cut ? "" : Shutdown()));
        EXPECT_EQ(session.exitCode, 1);
        // The count and the prefix together allow exactly one ended line, written by the server
        // itself.
        EXPECT_EQ(session.ErrLines(), 1u) << session.err;
        EXPECT_EQ(session.err.rfind("brelvane-lsp: ", 0), 0u) << session.err;
        // The name must both start with "header" and end with "short", which picks the two headers
        // stopped by the end of the input. It leaves out the body cut short and the line cut after
        // its CR.
        if (std::string(name).starts_with("header") && std::string(name).ends_with("short")) {
            EXPECT_EQ(session.err, "brelvane-lsp: en-tête interrompu par la fin de l'entrée\n");
        }
        // The answer to shutdown is absent: the server did not search the rest of the input for
        // another header.
        EXPECT_EQ(session.messages.size(), 1u) << "only the answer to initialize";
    }
    // 64 MiB itself is accepted: the body is read, and it is not JSON.
    const Session largest = RunServer("Content-Length: 67108864\r\n\r\n" +
                                      std::string(64 << 20, ' ') + Initialize() + Shutdown());
    // 64 << 20 is 67108864, the largest length taken; the table above refuses one byte more. The
    // body is all blanks, so it costs a parse error and no more, and the session ends with 0.
    EXPECT_EQ(largest.exitCode, 0);
    ASSERT_FALSE(largest.messages.empty());
    EXPECT_EQ(largest.messages[0]["error"]["code"], -32700);
}

TEST(LspErrors, ExitCodes) {
    // An input that ends before "exit" gives 1 whether or not the client had started a session.
    EXPECT_EQ(RunServer("").exitCode, 1) << "end of input";
    EXPECT_EQ(RunServer(Initialize()).exitCode, 1) << "end of input";
    EXPECT_EQ(RunServer(Initialize() + Notification("exit")).exitCode, 1)
        << "exit without shutdown";
    EXPECT_EQ(RunServer(Notification("exit")).exitCode, 1) << "exit before initialize";
    // The one way to 0: shutdown, then exit. The two checks before it send exit alone, after
    // initialize and before it.
    EXPECT_EQ(RunServer(Initialize() + Shutdown()).exitCode, 0);
    // The server stops reading at "exit". Were the bytes after it read as a header, they would be
    // unreadable and the code would be 1.
    EXPECT_EQ(RunServer(Initialize() + Shutdown() + "garbage after exit").exitCode, 0);
    // Standard error stays empty even when the code is 1 because the input ended. Only an end in
    // the middle of a message writes a line.
    for (const Session &session : {RunServer(""), RunServer(Initialize() + Shutdown())})
        EXPECT_EQ(session.err, "");
}

TEST(LspErrors, UnknownNotificationsAndResponsesAreIgnored) {
    // A cancelled request that was never sent, a method the server does not handle, a didOpen
    // whose textDocument is a number, and an answer to a request it never made. None of these four
    // can be answered, as none is a request.
    const Session session =
        RunServer(Initialize() + Notification("$/cancelRequest", {{"id", 4}}) +
                  Notification("workspace/didChangeConfiguration") +
                  Notification("textDocument/didOpen", {{"textDocument", 5}}) +
                  Frame(R"({"jsonrpc":"2.0","id":9,"result":{"applied":true}})") + Shutdown());
    EXPECT_EQ(session.exitCode, 0);
    // The exact count matters: an answer to any of the other three would be a fourth message.
    ASSERT_EQ(session.messages.size(), 3u)
        << "initialize, a log line for the bad didOpen, shutdown";
    EXPECT_EQ(session.messages[1]["method"], "window/logMessage");
}

// ---------------------------------------------------------------------------
// Documents: changes in order, positions in each encoding, refused changes.

struct EncodingCase {
    // Sent as the only encoding the client offers, so the server has to take it. The widths below
    // give the positions that must then be used on both sides.
    const char *encoding;
    // The units of "𝄞" (U+1D11E) and of "é".
    std::uint64_t clef, acute;
};
// The clef takes 4 bytes, a pair of UTF-16 halves or 1 code point. The accented letter takes 2
// bytes, 1 unit or 1 code point. Together they tell the three encodings apart.
constexpr EncodingCase kEncodings[] = {{"utf-8", 4, 2}, {"utf-16", 2, 1}, {"utf-32", 1, 1}};

TEST(LspDocuments, PositionsCountInTheNegotiatedEncoding) {
    for (const EncodingCase &encoding : kEncodings) {
        SCOPED_TRACE(encoding.encoding);
        // "int 𝄞é Count;" : the change replaces "Count" after the two characters.
        const std::uint64_t count = 4 + encoding.clef + encoding.acute + 1;
        // The 4 is for "int " and the 1 for the space before "Count", so the word starts at 11 in
        // UTF-8, 8 in UTF-16 and 7 in UTF-32. A server that counts in another unit would cut
        // elsewhere or refuse the change. The range of the action ends at character 100, past the
        // end of its line: a selection is clamped where a change would be refused.
        const Session session =
            RunServer(Initialize(Capabilities(false, false, false,
                                              std::vector<std::string>{encoding.encoding})) +
                      Open("int 𝄞é Count;\nint Size;") +
                      Change(2, {{{"range", RangeOf(0, count, 0, count + 5)}, {"text", "Total"}}}) +
                      CodeAction(1, RangeOf(0, 0, 1, 100)) + Shutdown());
        EXPECT_EQ(session.Answer(1000)["result"]["capabilities"]["positionEncoding"],
                  encoding.encoding);
        const json actions = session.Answer(1)["result"];
        ASSERT_EQ(actions.size(), 4u);
        // Index 2 is the clean-up of the declarations. Many tests use it because its result can be
        // written out by hand, unlike the text of a class.
        const json edit = OnlyEdit(actions[2]["edit"]);
        EXPECT_EQ(edit["newText"], "int 𝄞é Total\nint Size");
        // The last line has no break: the edit ends at its end, counted in the encoding.
        EXPECT_EQ(edit["range"], RangeOf(0, 0, 1, 9));
        // A refused change would have been logged, so an empty log means that each position was
        // accepted.
        EXPECT_TRUE(session.Sent("window/logMessage").empty());
    }
}

TEST(LspDocuments, EncodingIsTheClientsFirstKnownOneElseUtf16) {
    // The client's order decides, not a preference of the server: "utf-32" before "utf-8" gives
    // UTF-32. Names that the server does not know are passed over, and a list with no known name
    // counts as no list.
    const std::pair<std::optional<std::vector<std::string>>, const char *> cases[] = {
        {std::nullopt, "utf-16"},
        {std::vector<std::string>{}, "utf-16"},
        {std::vector<std::string>{"utf-32", "utf-8"}, "utf-32"},
        {std::vector<std::string>{"ebcdic", "utf-8"}, "utf-8"},
        {std::vector<std::string>{"utf-16", "utf-8"}, "utf-16"},
        {std::vector<std::string>{"latin-1"}, "utf-16"},
    };
    for (const auto &[encodings, chosen] : cases) {
        const Session session =
            RunServer(Initialize(Capabilities(false, false, false, encodings)) + Shutdown());
        EXPECT_EQ(session.Answer(1000)["result"]["capabilities"]["positionEncoding"], chosen);
    }
}

TEST(LspDocuments, InitializeAnnouncesTheServersCapabilities) {
    const Session session = RunServer(Initialize() + Shutdown());
    const json result = session.Answer(1000)["result"];
    // In the protocol, change 2 means that the client sends only the changed ranges. The server
    // then depends on applying every one of them, which is why a refused change makes a document
    // unusable until its full text comes.
    EXPECT_EQ(result["capabilities"]["textDocumentSync"],
              json({{"openClose", true}, {"change", 2}}));
    EXPECT_EQ(result["capabilities"]["codeActionProvider"],
              json({{"codeActionKinds", {"refactor.rewrite"}}, {"resolveProvider", true}}));
    // Compared as an array, so the order counts too. These are the names that the command tests
    // run, and a client may only run names that are announced.
    EXPECT_EQ(
        result["capabilities"]["executeCommandProvider"]["commands"],
        json({"brelvane.generateClass", "brelvane.cleanDeclarations", "brelvane.showFailure"}));
    EXPECT_EQ(result["serverInfo"]["name"], "brelvane-lsp");
    EXPECT_TRUE(result["serverInfo"]["version"].is_string());
}

TEST(LspDocuments, ChangesApplyInOrderAndABadOneMakesTheDocumentUnusable) {
    struct Case {
        const char *name;
        // The list of one didChange message, applied to "int Count;\n", which holds 2 lines for
        // the server: the empty one after the last break counts.
        json changes;
        std::string cleaned;  // the clean-up of the whole document afterwards
        // Chooses the branch in the loop. When it is empty, `cleaned` is checked; otherwise
        // `cleaned` is not read.
        std::string refusal;  // why the change was refused, or empty
    };
    const Case cases[] = {
        {"whole then ranged",
         {{{"text", "a;\nb;\n"}}, {{"range", RangeOf(1, 0, 1, 1)}, {"text", "c"}}},
         "a\nc\n",
         ""},
        {"ranged in order",
         {{{"range", RangeOf(0, 0, 0, 0)}, {"text", "x\n"}},
          {{"range", RangeOf(1, 0, 1, 3)}, {"text", "y"}}},
         "x\ny Count\n",
         ""},
        {"at the end of the text",
         {{{"range", RangeOf(1, 0, 1, 0)}, {"text", "z;"}}},
         "int Count\nz",
         ""},
        {"bad then whole",
         {{{"range", RangeOf(5, 0, 5, 0)}, {"text", "q"}}, {{"text", "int Size;"}}},
         "int Size",
         ""},
        {"line past the end",
         {{{"range", RangeOf(5, 0, 5, 0)}, {"text", "q"}}},
         "",
         "modification refusée : position au-delà de la fin du document (ligne 6, caractère 1, "
         "le document a 2 lignes)"},
        {"character past the line",
         {{{"range", RangeOf(0, 11, 0, 11)}, {"text", "q"}}},
         "",
         "modification refusée : position au-delà de la fin de sa ligne (ligne 1, caractère 12, "
         "octet 10)"},
        {"good then bad, then lost",
         {{{"range", RangeOf(0, 0, 0, 0)}, {"text", "q"}},
          {{"range", RangeOf(0, 0, 9, 0)}, {"text", ""}},
          {{"range", RangeOf(0, 0, 0, 0)}, {"text", "r"}}},
         "",
         "modification refusée : position au-delà de la fin du document (ligne 10, caractère 1, "
         "le document a 2 lignes)"},
        {"start after end",
         {{{"range", RangeOf(0, 4, 0, 1)}, {"text", ""}}},
         "",
         "étendue dont le début suit la fin"},
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.name);
        // Kept apart from what follows it, because the command that shows the failure is run in a
        // second session that must begin in the same state.
        const std::string start = Initialize(Capabilities(true, false, false)) +
                                  Open("int Count;\n") + Change(2, change.changes) +
                                  CodeAction(1, RangeOf(0, 0, 9, 0));
        // Version 3 carries the full text. The first question is asked before it and the second
        // after it, so one session shows both the unusable document and its recovery.
        const Session session = RunServer(start + Change(3, {{{"text", "int Size;\n"}}}) +
                                          CodeAction(2, RangeOf(0, 0, 9, 0)) + Shutdown());
        const json actions = session.Answer(1)["result"];
        if (change.refusal.empty()) {
            ASSERT_EQ(actions.size(), 4u);
            EXPECT_EQ(OnlyEdit(actions[2]["edit"])["newText"], change.cleaned);
            // The edit must name the version that the last change gave, not the one of the
            // opening. A client compares it with its own before it applies the edit.
            EXPECT_EQ(actions[2]["edit"]["documentChanges"][0]["textDocument"]["version"], 2);
            EXPECT_TRUE(session.Sent("window/logMessage").empty());
            continue;
        }
        // The document says why it cannot be used, with its URI and the
        // position, in the log and in the one action it offers.
        const std::string reason = std::string(kUri) + ", version 2 : " + change.refusal +
                                   " ; le document reste inutilisable jusqu'à son texte entier";
        const std::vector<json> logged = session.Sent("window/logMessage");
        // One line for the whole message, even with several changes in it, and no second one when
        // the actions are asked for.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0]["params"]["message"], "textDocument/didChange : " + reason);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0]["title"], "Document inutilisable : " + reason);
        EXPECT_EQ(actions[0]["command"]["command"], "brelvane.showFailure");
        // The command object of the action is sent back as it is, as a client does when the user
        // picks it. Its answer is not read here: what matters is the message shown.
        const Session shown = RunServer(
            start + Request(3, "workspace/executeCommand", actions[0]["command"]) + Shutdown());
        ASSERT_EQ(shown.Sent("window/showMessage").size(), 1u);
        EXPECT_EQ(shown.Sent("window/showMessage")[0]["params"]["message"],
                  "Document inutilisable : " + reason);
        // The next full text makes it usable again.
        const json again = session.Answer(2)["result"];
        // Four actions again: a full text needs nothing of the old one, so the refusal can be
        // forgotten.
        ASSERT_EQ(again.size(), 4u);
        EXPECT_EQ(OnlyEdit(again[2]["edit"])["newText"], "int Size\n");
        EXPECT_EQ(again[2]["edit"]["documentChanges"][0]["textDocument"]["version"], 3);
    }
}

TEST(LspDocuments, ChangeInsideACharacterIsRefusedInEachEncoding) {
    for (const EncodingCase &encoding : kEncodings) {
        if (encoding.clef == 1) continue;  // a code point cannot be cut
        SCOPED_TRACE(encoding.encoding);
        // Character 1 lies inside the clef in both encodings left: after its first byte in UTF-8,
        // between its two halves in UTF-16.
        const Session session =
            RunServer(Initialize(Capabilities(false, false, false,
                                              std::vector<std::string>{encoding.encoding})) +
                      Open("𝄞\n") + Change(2, {{{"range", RangeOf(0, 1, 0, 1)}, {"text", "x"}}}) +
                      CodeAction(1, RangeOf(0, 0, 1, 0)) + Shutdown());
        const std::vector<json> logged = session.Sent("window/logMessage");
        ASSERT_EQ(logged.size(), 1u);
        const std::string message = logged[0]["params"]["message"];
        // The character is told from 1 and in the client's encoding. The byte is where the cut
        // character starts in its line, counted from 0.
        EXPECT_NE(message.find("position à l'intérieur d'un caractère (ligne 1, caractère 2, "
                               "octet 0)"),
                  std::string::npos)
            << message;
        // One action and not four: the document was not changed in part, it became unusable.
        EXPECT_EQ(session.Answer(1)["result"].size(), 1u);
    }
}

TEST(LspDocuments, ClosedDocumentIsUnknown) {
    // Two messages follow the closing. The request can be told that the document is unknown; the
    // change, a notification, can only be noted in the log.
    const Session session =
        RunServer(Initialize() + Open("int Count;\n") +
                  Notification("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}}) +
                  CodeAction(1, RangeOf(0, 0, 1, 0)) + Change(3, {{{"text", "x"}}}) + Shutdown());
    EXPECT_EQ(session.Answer(1)["error"]["code"], -32803);
    EXPECT_EQ(session.Sent("window/logMessage").size(), 1u);
    EXPECT_EQ(session.exitCode, 0);
}

// ---------------------------------------------------------------------------
// Code actions.

TEST(LspCodeActions, EachActionReplacesTheDeclarationLines) {
    const std::string text = "// head\nint Count;\nTStrings *Items;\n// tail\n";
    const Session session =
        RunServer(Initialize() + Open(text) + CodeAction(1, RangeOf(1, 3, 3, 0)) + Shutdown());
    const json actions = session.Answer(1)["result"];
    // This order is what the indexes in the other tests rest on: 0 for C++Builder, 1 for Standard,
    // 2 for the clean-up and 3 for Qt. A project style takes index 3 and moves Qt to 4.
    EXPECT_EQ(Titles(actions),
              (std::vector<std::string>{
                  "Générer la classe TSample (C++Builder)", "Générer la classe TSample (Standard)",
                  "Nettoyer les déclarations", "Générer la classe TSample (Qt)"}));
    const std::string declarations = "int Count;\nTStrings *Items;\n";
    // In the order of the titles. Only the clean-up is written out: it drops the semicolons and
    // leaves the rest of each line.
    const std::string expected[] = {ExpectedClass("TSample", declarations, "builder"),
                                    ExpectedClass("TSample", declarations, "standard"),
                                    "int Count\nTStrings *Items\n",
                                    ExpectedClass("TSample", declarations, "qt")};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]["kind"], "refactor.rewrite");
        EXPECT_FALSE(actions[i].contains("disabled"));
        const json edit = OnlyEdit(actions[i]["edit"]);
        // The start goes back from character 3 to 0, and the same lines are replaced whatever the
        // action.
        EXPECT_EQ(edit["range"], RangeOf(1, 0, 3, 0));
        EXPECT_EQ(edit["newText"], expected[i]);
    }
}

TEST(LspCodeActions, DeclarationLinesFollowTheRange) {
    // Four lines, the last without a break. That line has no following line whose start could end
    // the range, so its end is given as (3, 1).
    const std::string text = "a\nint Count;\nint Size;\nz";
    struct Case {
        json range;
        json replaced;
        std::string cleaned;
    };
    const Case cases[] = {
        {RangeOf(1, 0, 2, 0), RangeOf(1, 0, 2, 0), "int Count\n"},  // ends at character 0
        {RangeOf(1, 0, 2, 1), RangeOf(1, 0, 3, 0), "int Count\nint Size\n"},
        {RangeOf(1, 5, 1, 6), RangeOf(1, 0, 2, 0), "int Count\n"},   // inside one line
        {RangeOf(2, 0, 40, 0), RangeOf(2, 0, 3, 1), "int Size\nz"},  // clamped to the end
        {RangeOf(3, 0, 3, 99), RangeOf(3, 0, 3, 1), "z"},            // last line, no break
    };
    for (const Case &range : cases) {
        SCOPED_TRACE(range.range.dump());
        const Session session =
            RunServer(Initialize() + Open(text) + CodeAction(1, range.range) + Shutdown());
        const json actions = session.Answer(1)["result"];
        ASSERT_EQ(actions.size(), 4u);
        const json edit = OnlyEdit(actions[2]["edit"]);
        EXPECT_EQ(edit["range"], range.replaced);
        EXPECT_EQ(edit["newText"], range.cleaned);
    }
}

TEST(LspCodeActions, NoActionForAnEmptyRangeOrAnotherKind) {
    // Kinds are compared by their dotted parts, and a filter admits its own kind and those below
    // it. "refactor.rewrite.more" is narrower than what the server offers, so it admits nothing.
    const std::pair<json, json> cases[] = {
        {RangeOf(1, 2, 1, 2), json::object()},  // a bare cursor
        {RangeOf(5, 0, 9, 0), json::object()},  // empty once clamped
        {RangeOf(0, 0, 1, 0), {{"only", {"quickfix"}}}},
        {RangeOf(0, 0, 1, 0), {{"only", {"refactor.extract", "source"}}}},
        {RangeOf(0, 0, 1, 0), {{"only", {"refactor.rewrite.more"}}}},
    };
    for (const auto &[range, context] : cases) {
        SCOPED_TRACE(range.dump() + context.dump());
        const Session session = RunServer(Initialize() + Open("int Count;\n") +
                                          CodeAction(1, range, context) + Shutdown());
        // An empty array and not null or an error: having nothing to offer is a normal answer.
        EXPECT_EQ(session.Answer(1)["result"], json::array());
    }
    // "refactor" stands above "refactor.rewrite" and admits it, one fitting kind in the list is
    // enough, and an empty list filters nothing.
    for (const json &only : {json{"refactor"}, json{"refactor.rewrite"},
                             json{"quickfix", "refactor"}, json::array()}) {
        const Session session =
            RunServer(Initialize() + Open("int Count;\n") +
                      CodeAction(1, RangeOf(0, 0, 1, 0), {{"only", only}}) + Shutdown());
        EXPECT_EQ(session.Answer(1)["result"].size(), 4u) << only.dump();
    }
}

TEST(LspCodeActions, EditsKeepTheDocumentsLineBreak) {
    // A text without any break gets LF. The last one mixes one LF with one CR LF and gets LF for
    // the whole edit, so an edit does not carry both.
    const std::pair<std::string, std::string> cases[] = {{"int A;\r\nint B;\r\n", "\r\n"},
                                                         {"int A;\nint B;\n", "\n"},
                                                         {"int A;\rint B;\r", "\r"},
                                                         {"int A;", "\n"},
                                                         {"int A;\nint B;\r\n", "\n"}};
    for (const auto &[text, lineBreak] : cases) {
        // dump() writes the breaks as \r and \n, so the trace tells the cases apart where the raw
        // text would look the same.
        SCOPED_TRACE(json(text).dump());
        const Session session =
            RunServer(Initialize() + Open(text) + CodeAction(1, RangeOf(0, 0, 9, 0)) + Shutdown());
        const json actions = session.Answer(1)["result"];
        ASSERT_EQ(actions.size(), 4u);
        // The declarations go to brelvane-cli with their own breaks, and only the output is asked
        // for in the expected one. Index 1 is the Standard style, as the third argument must be.
        EXPECT_EQ(OnlyEdit(actions[1]["edit"])["newText"],
                  ExpectedClass("TSample", text, "standard", lineBreak));
    }
}

TEST(LspCodeActions, ClassNameIsTheFileNameWithoutExtension) {
    // The Qt style reads its declarations as C++, and refuses a class name
    // that C++ cannot take, with the reason.
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"file:///src/TSample.h", "TSample", true},
        {"file:///src/T%C3%A9l%C3%A9phone.hpp", "Téléphone", true},
        {"file:///src/My%20Class.h", "My Class", false},
        {"file:///src/TArchive.tar.gz", "TArchive.tar", false},
        {"file:///src/TNoExtension", "TNoExtension", true},
        {"file:///src/", "", false},
        {"file:///src/TQuery.h?x=1#y", "TQuery", true},
        {"file:///src/%FF.h", "%FF", false},
        {"untitled:Untitled-1", "Untitled-1", false},
    };
    // The name is decoded from the last part of the path, then loses its last extension only:
    // "TArchive.tar.gz" gives "TArchive.tar". What follows "?" or "#" is not part of it. %FF does
    // not decode to valid UTF-8, and the name keeps it as written. A path that ends with "/" gives
    // an empty name.
    for (const auto &[uri, name, cppName] : cases) {
        SCOPED_TRACE(uri);
        const Session session =
            RunServer(Initialize() + Open("int Count;\n", uri) +
                      CodeAction(1, RangeOf(0, 0, 1, 0), json::object(), uri) + Shutdown());
        const json actions = session.Answer(1)["result"];
        ASSERT_EQ(actions.size(), 4u);
        // The C++Builder and Standard actions are offered with any name, even an empty one or one
        // with a space. The last column of the table matters only for the Qt title below.
        EXPECT_EQ(actions[0]["title"], "Générer la classe " + name + " (C++Builder)");
        EXPECT_EQ(actions[1]["title"], "Générer la classe " + name + " (Standard)");
        const std::string qt = actions[3]["title"];
        if (cppName)
            EXPECT_EQ(qt, "Générer la classe " + name + " (Qt)");
        else
            EXPECT_TRUE(qt.starts_with("Impossible de générer la classe " + name + " : ")) << qt;
    }
}

TEST(LspCodeActions, DocumentChangesOrChangesAsTheClientSupports) {
    for (const bool documentChanges : {false, true}) {
        // The version jumps from 1 to 7. The protocol lets versions skip numbers, so the server
        // must repeat the one received and not count the changes itself.
        const Session session =
            RunServer(Initialize(Capabilities(documentChanges, false, false)) +
                      Open("int Count;\n") + Change(7, {{{"text", "int Size;\n"}}}) +
                      CodeAction(1, RangeOf(0, 0, 1, 0)) + Shutdown());
        const json edit = session.Answer(1)["result"][0]["edit"];
        // Exactly one of the two forms is expected, since a client could read both and apply the
        // edit twice.
        EXPECT_EQ(edit.contains("documentChanges"), documentChanges);
        EXPECT_EQ(edit.contains("changes"), !documentChanges);
        if (documentChanges) {
            // Only this form has room for a version, which lets the client refuse an edit made for
            // an older text.
            EXPECT_EQ(edit["documentChanges"][0]["textDocument"],
                      json({{"uri", kUri}, {"version", 7}}));
        }
    }
}

// Used both as the title of the action and as the message its command shows. The line number
// counts from 1 in the document, not in the selection.
const char *const kFailureTitle =
    "Impossible de générer la classe TSample : Erreur de vérification d'étendue (ligne 3)";

TEST(LspCodeActions, FailingLinesDisableOrExplainTheGeneratingActions) {
    // Line 3 of the document (1-based) is the failing member line.
    const std::string text = "// head\nint Count;\nint *\nint Size;\n";
    // All four pairs are run, because the two abilities are independent: one changes when the edit
    // is sent, the other how a failure is told.
    for (const bool resolve : {false, true}) {
        for (const bool disabled : {false, true}) {
            SCOPED_TRACE(std::string(resolve ? "resolve" : "inline") +
                         (disabled ? ", disabled" : ""));
            const Session session =
                RunServer(Initialize(Capabilities(false, resolve, disabled)) + Open(text) +
                          CodeAction(1, RangeOf(1, 0, 4, 0)) + Shutdown());
            const json actions = session.Answer(1)["result"];
            // With disabled support all four actions stay, three of them with a reason. Without
            // it, one action with the error replaces the generating ones, and the clean-up follows
            // it.
            ASSERT_EQ(actions.size(), disabled ? 4u : 2u);
            if (!disabled) {
                // One action, titled with the error, in place of the two.
                EXPECT_EQ(actions[0]["title"], kFailureTitle);
                EXPECT_EQ(actions[0]["kind"], "refactor.rewrite");
                EXPECT_FALSE(actions[0].contains("edit"));
                // The arguments hold no style. Here the lines fail before a style matters, so the
                // command needs only the document and the range to find the error again.
                EXPECT_EQ(actions[0]["command"],
                          json({{"title", kFailureTitle},
                                {"command", "brelvane.showFailure"},
                                {"arguments", {{{"uri", kUri}, {"range", RangeOf(1, 0, 4, 0)}}}}}));
            }
            // The clean-up is at its usual index only when the list keeps its four places.
            // Otherwise it comes just after the failure.
            const json &clean = actions[disabled ? 2 : 1];
            EXPECT_EQ(clean["title"], "Nettoyer les déclarations");
            EXPECT_FALSE(clean.contains("disabled"));
            if (!resolve) {
                // The clean-up works without reading the members: "int *" has no name and no
                // semicolon, and passes through unchanged. With resolve, the edit is not in the
                // list and is not checked here.
                EXPECT_EQ(OnlyEdit(clean["edit"])["newText"], "int Count\nint *\nint Size\n");
            }
            // The three generating actions. Without disabled support the list has only two
            // entries, and the loop leaves at once, before it reads past them.
            for (const std::size_t i : {0u, 1u, 3u}) {
                if (!disabled) break;
                const std::string reason = actions[i]["disabled"]["reason"];
                EXPECT_NE(reason.find("Erreur de vérification d'étendue"), std::string::npos)
                    << reason;
                // The failing line is the second of the selection and has index 2 in the document.
                // The reason must show 3, its number from 1 in the document; a 4 would come from
                // adding one too many.
                EXPECT_NE(reason.find('3'), std::string::npos) << reason;
                EXPECT_EQ(reason.find('4'), std::string::npos) << reason;
                EXPECT_FALSE(actions[i].contains("edit"));
            }
        }
    }
}

TEST(LspCodeActions, AStyleReadingCppRefusesItsOwnLinesOnly) {
    // Line 3 is a static member: the split reads it, the Qt style refuses it.
    const std::string text = "// head\nint Count;\nstatic int shared;\n";
    for (const bool resolve : {false, true}) {
        for (const bool disabled : {false, true}) {
            SCOPED_TRACE(std::string(resolve ? "resolve" : "inline") +
                         (disabled ? ", disabled" : ""));
            const Session session =
                RunServer(Initialize(Capabilities(false, resolve, disabled)) + Open(text) +
                          CodeAction(1, RangeOf(1, 0, 3, 0)) + Shutdown());
            const json actions = session.Answer(1)["result"];
            ASSERT_EQ(actions.size(), 4u) << actions.dump();
            // Only the Qt action reads these lines as C++. The other three must not be held back
            // by its refusal.
            for (const std::size_t i : {0u, 1u, 2u}) EXPECT_FALSE(actions[i].contains("disabled"));
            EXPECT_EQ(actions[0]["title"], "Générer la classe TSample (C++Builder)");
            const json &qt = actions[3];
            // The same failure is told in two places: in the reason of a disabled action, or in
            // the title of one that can be picked. The checks that follow are the same for both.
            const std::string shown = disabled ? qt["disabled"]["reason"].get<std::string>()
                                               : qt["title"].get<std::string>();
            EXPECT_NE(shown.find("« static »"), std::string::npos) << shown;
            EXPECT_NE(shown.find("(ligne 3, colonne 1)"), std::string::npos) << shown;
            EXPECT_FALSE(qt.contains("edit"));
            if (disabled) continue;
            // Its command tells the failure again in the Qt style, and marks line 3.
            EXPECT_EQ(qt["command"]["command"], "brelvane.showFailure");
            // The whole state is built again, as a command cannot be sent in the session that
            // listed it. Sending the action's own command keeps the Qt style in its arguments: in
            // another style these lines would not fail.
            const Session explained =
                RunServer(Initialize(Capabilities(false, resolve, disabled)) + Open(text) +
                          Request(2, "workspace/executeCommand", qt["command"]) + Shutdown());
            ASSERT_EQ(explained.Sent("window/showMessage").size(), 1u);
            EXPECT_EQ(explained.Sent("window/showMessage")[0]["params"]["message"], qt["title"]);
            const std::vector<json> marks = explained.Sent("textDocument/publishDiagnostics");
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0]["params"]["diagnostics"][0]["range"]["start"]["line"], 2);
        }
    }
}

TEST(LspCodeActions, LinesTheSplitReadsOtherwiseAreNotedInTheLog) {
    const Session session =
        RunServer(Initialize() + Open("// head\nunsigned int Size;\nint Count;\nint n = 0;\n") +
                  CodeAction(1, RangeOf(1, 0, 4, 0)) + Shutdown());
    const std::vector<json> logged = session.Sent("window/logMessage");
    ASSERT_EQ(logged.size(), 2u);
    // Type 3 is plain information in the protocol, below an error (1) and a warning (2): the lines
    // still give a class.
    EXPECT_EQ(logged[0]["params"]["type"], 3);
    EXPECT_EQ(logged[0]["params"]["message"],
              "note : ligne 2 : la découpe lit le type « unsigned » et le nom « int Size », C++ le "
              "type « unsigned int » et le nom « Size » (« Declarations: Cpp » dans un .brelvane "
              "lit les déclarations comme C++)");
    EXPECT_NE(logged[1]["params"]["message"].get<std::string>().find("note : ligne 4 : "),
              std::string::npos);
    // The actions' texts are those of the lines as they are.
    EXPECT_EQ(session.Answer(1)["result"].size(), 4u);
}

TEST(LspCodeActions, ResolveComputesTheSameEditLater) {
    const std::string text = "x\r\nint Count;\r\nTStrings* Items;\r\n";
    // The reference: the same text and range for a client that cannot resolve, so the edits come
    // with the list.
    const Session inlined = RunServer(Initialize(Capabilities(true, false, false)) + Open(text) +
                                      CodeAction(1, RangeOf(1, 0, 3, 0)) + Shutdown());
    const json expected = inlined.Answer(1)["result"];
    ASSERT_EQ(expected.size(), 4u);

    // The input grows through the test. It is run once to get the actions, then run again from the
    // start with the resolves added to it.
    std::string input = Initialize(Capabilities(true, true, false)) + Open(text) +
                        CodeAction(1, RangeOf(1, 0, 3, 0));
    const Session listed = RunServer(input + Shutdown());
    const json actions = listed.Answer(1)["result"];
    ASSERT_EQ(actions.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(actions[i].contains("edit")) << "no edit before resolve";
        EXPECT_EQ(actions[i]["title"], expected[i]["title"]);
        // The action is sent back whole, with the data the server put in it, as the protocol asks.
        // Ids 10 to 13 belong to the four actions.
        input += Request(10 + static_cast<int>(i), "codeAction/resolve", actions[i]);
    }
    // After a change the stored action no longer fits the document.
    input += Change(2, {{{"range", RangeOf(0, 0, 0, 1)}, {"text", "y"}}}) +
             Request(20, "codeAction/resolve", actions[0]);
    const Session resolved = RunServer(input + Shutdown());
    for (std::size_t i = 0; i < 4; ++i) {
        const json answer = resolved.Answer(10 + static_cast<int>(i))["result"];
        EXPECT_EQ(answer["title"], expected[i]["title"]);
        // The edit must equal the inline one in full: text, range, and the document's version.
        EXPECT_EQ(answer["edit"], expected[i]["edit"]);
    }
    EXPECT_EQ(resolved.Answer(20)["error"]["code"], -32801);
}

// The request for actions keeps the C++Builder action's text for its
// resolve: only a resolve of that action on the same text and lines takes it.
TEST(LspCodeActions, ResolveTakesTheListsTextOnlyForTheSameTextAndLines) {
    // Both texts have the same number of lines, with their declarations at the same places. The
    // same range thus fits both, and only the content can tell them apart.
    const std::string first = "x\r\nint Count;\r\nTStrings* Items;\r\n";
    const std::string second = "x\r\nbool Enabled;\r\nchar *Name;\r\n";
    const json lines = RangeOf(1, 0, 3, 0);
    const json firstLine = RangeOf(1, 0, 2, 0);
    // Gives the actions with their edits from a session of its own, where no earlier list can have
    // left a text behind.
    const auto inlined = [](const std::string &text, const json &range) {
        const Session session = RunServer(Initialize(Capabilities(true, false, false)) +
                                          Open(text) + CodeAction(1, range) + Shutdown());
        return session.Answer(1)["result"];
    };
    const json firstEdits = inlined(first, lines);
    const json secondEdits = inlined(second, lines);
    ASSERT_EQ(firstEdits.size(), 4u);
    ASSERT_EQ(secondEdits.size(), 4u);
    // If the two edits were equal, the last case could not tell a kept text from a fresh one and
    // would pass for the wrong reason.
    ASSERT_NE(firstEdits[0]["edit"], secondEdits[0]["edit"]);

    const std::string resolving = Initialize(Capabilities(true, true, false));
    const Session listed = RunServer(resolving + Open(first) + CodeAction(1, lines) + Shutdown());
    const json actions = listed.Answer(1)["result"];
    ASSERT_EQ(actions.size(), 4u);
    // Index 0 is the C++Builder action, the one whose text the list keeps. It holds no edit yet,
    // as this client resolves later.
    const json &builder = actions[0];
    const std::string close =
        Notification("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
    struct ResolveCase {
        std::string name;
        // Sent between the list and the resolve that is checked. Its own answers go by id 5, so
        // they are not taken for the checked one, id 9.
        std::string between;
        // A whole action, of which only the edit is compared.
        json expected;
    };
    // The last case is the delicate one: Open sends version 1 again, so URI, version and range all
    // match the old action. The resolve is not refused, and its edit must come from the new text.
    // A kept text found by version alone would put back the old declarations.
    const std::vector<ResolveCase> cases = {
        {"right after the list", "", firstEdits[0]},
        {"twice", Request(5, "codeAction/resolve", builder), firstEdits[0]},
        {"after another action's resolve", Request(5, "codeAction/resolve", actions[1]),
         firstEdits[0]},
        {"after a list of other lines", CodeAction(5, firstLine), firstEdits[0]},
        {"after the document was opened again with another text under its version",
         close + Open(second), secondEdits[0]},
    };
    for (const ResolveCase &resolveCase : cases) {
        SCOPED_TRACE(resolveCase.name);
        const Session session =
            RunServer(resolving + Open(first) + CodeAction(1, lines) + resolveCase.between +
                      Request(9, "codeAction/resolve", builder) + Shutdown());
        EXPECT_EQ(session.Answer(9)["result"]["edit"], resolveCase.expected["edit"]);
    }
}

TEST(LspCodeActions, ClientWithoutLiteralsGetsCommands) {
    // The capabilities are empty and the "initialized" notification is not sent either. The server
    // must answer the requests after it all the same.
    const std::string input = Request(1000, "initialize", {{"capabilities", json::object()}}) +
                              Open("int Count;\n") + CodeAction(1, RangeOf(0, 0, 1, 0));
    const Session session = RunServer(input + Shutdown());
    const json commands = session.Answer(1)["result"];
    ASSERT_EQ(commands.size(), 4u);
    // In a plain command "command" is the name itself. In a code action it is an object that holds
    // the name and its arguments, so the two shapes cannot be mixed up here.
    EXPECT_EQ(commands[0]["command"], "brelvane.generateClass");
    EXPECT_EQ(commands[0]["arguments"][0]["style"], "builder");
    EXPECT_EQ(commands[2]["command"], "brelvane.cleanDeclarations");
    EXPECT_EQ(commands[3]["arguments"][0]["style"], "qt");
    // The answer to initialize, the opening and the list are repeated from `input`, and then the
    // Standard command is run as received, its title included.
    const Session executed =
        RunServer(input + Request(2, "workspace/executeCommand", commands[1]) + Shutdown());
    const std::vector<json> applied = executed.Sent("workspace/applyEdit");
    ASSERT_EQ(applied.size(), 1u);
    // This client did not declare documentChanges, so the edit comes under "changes", which
    // OnlyEdit reads by kUri.
    EXPECT_EQ(OnlyEdit(applied[0]["params"]["edit"])["newText"],
              ExpectedClass("TSample", "int Count;\n", "standard"));
}

// ---------------------------------------------------------------------------
// Commands.

TEST(LspCommands, ExecuteCommandSendsTheEditByApplyEdit) {
    const std::string text = "// head\nint Count;\nint Size;\n";
    struct Case {
        json command;
        std::string expected;
    };
    const json range = RangeOf(1, 0, 3, 0);
    // The second case gives a class name, and that name wins over the one taken from the URI. The
    // clean-up needs neither a name nor a style.
    const Case cases[] = {
        {{{"command", "brelvane.generateClass"},
          {"arguments", {{{"uri", kUri}, {"range", range}, {"style", "builder"}}}}},
         ExpectedClass("TSample", "int Count;\nint Size;\n", "builder")},
        {{{"command", "brelvane.generateClass"},
          {"arguments",
           {{{"uri", kUri}, {"range", range}, {"style", "standard"}, {"className", "TOther"}}}}},
         ExpectedClass("TOther", "int Count;\nint Size;\n", "standard")},
        {{{"command", "brelvane.cleanDeclarations"},
          {"arguments", {{{"uri", kUri}, {"range", range}}}}},
         "int Count\nint Size\n"},
    };
    for (const Case &command : cases) {
        SCOPED_TRACE(command.command.dump());
        const Session session =
            RunServer(Initialize(Capabilities(true, false, false)) + Open(text) +
                      Request(1, "workspace/executeCommand", command.command) + Shutdown());
        // The client never answers the server's applyEdit request in these sessions. The command
        // must get its result without waiting for that answer.
        EXPECT_TRUE(session.Answer(1).contains("result"));
        const std::vector<json> applied = session.Sent("workspace/applyEdit");
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_TRUE(applied[0].contains("id")) << "a request of the server";
        const json edit = OnlyEdit(applied[0]["params"]["edit"]);
        EXPECT_EQ(edit["newText"], command.expected);
        // The range given in the arguments already covers whole lines, so it comes back unchanged.
        EXPECT_EQ(edit["range"], range);
    }
}

TEST(LspCommands, ShowFailureShowsTheErrorAndMarksItsLineUntilTheBlockIsFixed) {
    // Resolve is supported and disabled actions are not. That makes the first action of the list
    // the one titled with the failure, which has a command and no edit.
    const std::string start = Initialize(Capabilities(false, true, false)) +
                              Open("// head\nint Count;\nint *\nint Size;\n");
    const json action =
        RunServer(start + CodeAction(1, RangeOf(1, 0, 4, 0)) + Shutdown()).Answer(1)["result"][0];
    const json diagnostic = {
        {"severity", 1}, {"source", "brelvane"}, {"message", "Erreur de vérification d'étendue"}};
    // The mark covers the whole of "int *", which is 5 characters long, on the given line counted
    // from 0. Only the line differs between the first two publications.
    const auto marked = [&](std::uint64_t line) {
        json mark = diagnostic;
        mark["range"] = RangeOf(line, 0, line, 5);
        return json::array({mark});
    };
    // Resolved, the action stays as it is; run, it shows the error and marks
    // line 3. A line added above moves the mark; the fixed line clears it.
    const Session session =
        RunServer(start + Request(2, "codeAction/resolve", action) +
                  Request(3, "workspace/executeCommand", action["command"]) +
                  Change(2, {{{"range", RangeOf(0, 0, 0, 0)}, {"text", "// new\n"}}}) +
                  Change(3, {{{"range", RangeOf(3, 5, 3, 5)}, {"text", "P"}}}) + Shutdown());
    // An action that only explains a failure has nothing to compute. The answer must equal what
    // was sent, without an edit and without an error.
    EXPECT_EQ(session.Answer(2)["result"], action);
    // The command succeeds even though it tells of a failure: showing it was its whole task.
    EXPECT_TRUE(session.Answer(3)["result"].is_null());
    const std::vector<json> shown = session.Sent("window/showMessage");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["params"], json({{"type", 1}, {"message", kFailureTitle}}));
    const std::vector<json> published = session.Sent("textDocument/publishDiagnostics");
    // One publication for the run and one for each of the two changes. The protocol replaces all
    // marks of a document at each publication, so the server has to send them again when they
    // move.
    ASSERT_EQ(published.size(), 3u);
    for (const json &message : published) EXPECT_EQ(message["params"]["uri"], kUri);
    EXPECT_EQ(published[0]["params"]["diagnostics"], marked(2));
    EXPECT_EQ(published[1]["params"]["diagnostics"], marked(3));
    // The second change makes the line "int *P", which has a name. The empty list is what removes
    // the marks in the client; sending nothing would leave them there.
    EXPECT_EQ(published[2]["params"]["diagnostics"], json::array());
}

TEST(LspCommands, FailingRunAnswersAnErrorWithTheReason) {
    const Session session = RunServer(
        Initialize() + Open("int Count;\nchar *\n") +
        Request(1, "workspace/executeCommand",
                {{"command", "brelvane.generateClass"},
                 {"arguments",
                  {{{"uri", kUri}, {"range", RangeOf(0, 0, 2, 0)}, {"style", "builder"}}}}}) +
        Shutdown());
    // Run directly, the generation fails as an error of the request. The listed failure action
    // differs: its command succeeds and shows a message.
    const json error = session.Answer(1)["error"];
    const std::string message = error["message"];
    EXPECT_NE(message.find("Erreur de vérification d'étendue"), std::string::npos);
    // "char *" is the second line of the document, and the reason counts from 1.
    EXPECT_NE(message.find('2'), std::string::npos);
    // No edit may be sent for a block that could not be read in full, not even for its good line.
    EXPECT_TRUE(session.Sent("workspace/applyEdit").empty());
}

// ---------------------------------------------------------------------------
// The project's style file, with the server in this process, so that the file
// can change between two requests.

namespace fs = std::filesystem;

// Each test writes its style file, calls Start once, and then asks. Messages go straight into
// Server::HandleMessage without frames, and what the server sends is gathered in sent_. The folder
// is made before a test and removed after it.
class LspProjectStyle : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of these tests apart when they run at the same time in
        // several processes.
        folder_ = fs::temp_directory_path() /
                  ("brelvane-lsp-style-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was stopped before TearDown may have left a style file here, which would
        // change what the server offers.
        fs::remove_all(folder_);
        // The folder's name has a space, which the URI writes as %20. The style file is found only
        // if the server decodes the path first.
        fs::create_directories(folder_ / "mon projet" / "src");
        // The path is joined as text, with the encoded name: no folder of that name exists.
        // TSample.h is not written to disk either, since its text comes with didOpen.
        uri_ = "file://" + (folder_ / "mon%20projet" / "src" / "TSample.h").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    void WriteStyle(const std::string &text) const {
        // The file is replaced as a whole and closed at the end of the statement, so the next
        // request finds it complete.
        std::ofstream(StylePath(), std::ios::binary) << text;
    }
    // One folder above that of the document, so the server has to look beyond the document's own
    // folder.
    std::string StylePath() const { return (folder_ / "mon projet" / ".brelvane").string(); }

    // Starts a session in which the document holds `text`.
    void Start(const std::string &text, const json &capabilities) {
        // The same three steps as Initialize and Open, as plain JSON. A style file that the first
        // list must see has to be written before that list is asked for, not necessarily before
        // this call.
        Handle({{"jsonrpc", "2.0"},
                {"id", 1000},
                {"method", "initialize"},
                {"params", {{"capabilities", capabilities}}}});
        Handle({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
        Handle({{"jsonrpc", "2.0"},
                {"method", "textDocument/didOpen"},
                {"params",
                 {{"textDocument",
                   {{"uri", uri_}, {"languageId", "cpp"}, {"version", 1}, {"text", text}}}}}});
    }
    json Ask(int id, const std::string &method, const json &params) {
        // No waiting follows: the answer must have been sent by the time HandleMessage returns.
        Handle({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
        // The search starts at the first message of the test, so an id used twice would give the
        // older answer. That is why each call of Actions has its own number.
        for (const json &message : sent_)
            if (message.value("id", -1) == id && !message.contains("method")) return message;
        ADD_FAILURE() << "no answer to request " << id;
        return json::object();
    }
    // Only the first line is selected, so the document of these tests should hold its declaration
    // there. ClassInStyle gives brelvane-cli the same single line.
    json Actions(int id) {
        return Ask(id, "textDocument/codeAction",
                   {{"textDocument", {{"uri", uri_}}},
                    {"range", RangeOf(0, 0, 1, 0)},
                    {"context", {{"diagnostics", json::array()}}}})["result"];
    }
    // Counts from the start of the session, not since the last request. A test that checks twice
    // must expect the total.
    std::vector<json> Sent(const std::string &method) const {
        std::vector<json> found;
        for (const json &message : sent_)
            if (message.value("method", "") == method) found.push_back(message);
        return found;
    }
    // brelvane-cli's class of the document in the style of the style file as it stands.
    std::string ClassInStyle() const {
        // The file is read at the time of the call, so the result changes with it. Call this while
        // the file is still the one that the action was made from.
        std::ifstream file(StylePath(), std::ios::binary);
        // The copy gets the line that puts the definitions after the class, as the server does for
        // its one document. The style file must end with a line break for that line to stand
        // alone.
        const OneDocumentStyle style(std::string{std::istreambuf_iterator<char>(file), {}});
        const ProgramRun cli = RunProgram(
            BRELVANE_CLI_PATH, {"--class=TSample", style.Option(), "--eol=lf"}, "int Count;\n");
        EXPECT_EQ(cli.exitCode, 0) << cli.err;
        return cli.out;
    }

    fs::path folder_;
    // Read by Start and by each request. A test that wants another URI must set it before Start.
    std::string uri_;

private:
    void Handle(const json &message) { server_.HandleMessage(message.dump()); }

    // Declared before server_, whose callback writes to it. Members are destroyed in reverse
    // order, so the list is still there as long as the server is.
    std::vector<json> sent_;
    // The callback holds the fixture's address. Each body is parsed as it arrives, so one that is
    // not JSON throws at the message that caused it.
    brelvane::lsp::Server server_{
        [this](const std::string &body) { sent_.push_back(json::parse(body)); }};
};

TEST_F(LspProjectStyle, AStyleFileAddsAnActionAndIsReadAgainWhenItChanges) {
    const std::string standard = "BasedOnStyle: standard\nGetterPrefix: get\n";
    WriteStyle(standard);
    Start("int Count;\n", Capabilities(true, false, false));
    const json actions = Actions(1);
    // The project's action comes between the clean-up and Qt: index 3 is now the project style,
    // and Qt moves to 4.
    EXPECT_EQ(Titles(actions),
              (std::vector<std::string>{
                  "Générer la classe TSample (C++Builder)", "Générer la classe TSample (Standard)",
                  "Nettoyer les déclarations", "Générer la classe TSample (style du projet)",
                  "Générer la classe TSample (Qt)"}));
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(OnlyEdit(actions[3]["edit"])["newText"], ClassInStyle());
    // Kept now, because the next write changes what ClassInStyle returns.
    const std::string inStandard = ClassInStyle();

    const std::string qt = "BasedOnStyle: qt\nIndentWidth: 2\n";
    // No message tells the server about the new file. It has to notice the change by itself at the
    // next request.
    WriteStyle(qt);
    const json changed = Actions(2);
    ASSERT_EQ(changed.size(), 5u);
    EXPECT_EQ(OnlyEdit(changed[3]["edit"])["newText"], ClassInStyle());
    // Without this, the check before it would also pass for a server that kept the first style, if
    // both styles gave the same class.
    EXPECT_NE(ClassInStyle(), inStandard);

    fs::remove(StylePath());
    // With the file gone the project's action goes too, and the last style read is not kept in its
    // place.
    EXPECT_EQ(Actions(3).size(), 4u);
    EXPECT_TRUE(Sent("window/showMessage").empty());
}

TEST_F(LspProjectStyle, ABadStyleFileIsShownOnceAndNeverPassedOver) {
    WriteStyle("BasedOnStyle: qt\nNameCase: lowerFirst\n");
    const std::string message = StylePath() +
                                ":2:11: « NameCase » : valeur inconnue « lowerFirst » (« AsTyped » "
                                "ou « LowerFirst »)";
    Start("int Count;\n", Capabilities(true, false, true));
    const json actions = Actions(1);
    // The project's action keeps its place although its style cannot be read. Leaving it out would
    // look as if the project had no style.
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[3]["title"], "Générer la classe TSample (style du projet)");
    EXPECT_EQ(actions[3]["disabled"]["reason"], message);
    EXPECT_FALSE(actions[3].contains("edit"));
    // Qt is a preset of its own and does not depend on the project's file.
    EXPECT_FALSE(actions[4].contains("disabled"));
    // A second list with the same bad file must not show the message again. A client asks for
    // actions at nearly every move of the cursor.
    Actions(2);
    const std::vector<json> shown = Sent("window/showMessage");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["params"]["type"], 1);
    EXPECT_EQ(shown[0]["params"]["message"], "brelvane-lsp: " + message);

    // Run anyway, the action fails with the same reason.
    const json command = {
        {"command", "brelvane.generateClass"},
        {"arguments", {{{"uri", uri_}, {"range", RangeOf(0, 0, 1, 0)}, {"style", "project"}}}}};
    // The error gives the bare reason. The "brelvane-lsp: " prefix belongs only to the message
    // that is shown without a request.
    EXPECT_EQ(Ask(3, "workspace/executeCommand", command)["error"]["message"], message);

    WriteStyle("BasedOnStyle: qt\n");
    // A good file is enough to bring the action back in the same session.
    EXPECT_FALSE(Actions(4)[3].contains("disabled"));
    // Another fault, a key given twice. It is shown although a message was shown before, as the
    // file has changed since then.
    WriteStyle("BasedOnStyle: qt\nBasedOnStyle: qt\n");
    Actions(5);
    // Two in the whole test: one for each bad content of the file, not one for each list.
    EXPECT_EQ(Sent("window/showMessage").size(), 2u);
}

TEST_F(LspProjectStyle, ResolveAndCommandsRunTheProjectStyle) {
    const std::string style = "BasedOnStyle: standard\nConstGetters: true\n";
    WriteStyle(style);
    Start("int Count;\n", Capabilities(true, true, false));
    const json actions = Actions(1);
    ASSERT_EQ(actions.size(), 5u);
    // The data names the action by a word, not by its index, which depends on whether a project
    // style exists.
    EXPECT_EQ(actions[3]["data"]["action"], "project");
    // The style is read from the project's file at the resolve as well, and the edit must match
    // brelvane-cli run on that same file.
    EXPECT_EQ(OnlyEdit(Ask(2, "codeAction/resolve", actions[3])["result"]["edit"])["newText"],
              ClassInStyle());
    // A style named in the command is taken as it is: "qt" gives the plain preset even though the
    // project has a file with another style.
    const json command = {
        {"command", "brelvane.generateClass"},
        {"arguments", {{{"uri", uri_}, {"range", RangeOf(0, 0, 1, 0)}, {"style", "qt"}}}}};
    Ask(3, "workspace/executeCommand", command);
    // The answer to the command was left unread. The edit arrives as a request of the server, in
    // the same list as the answers.
    const std::vector<json> applied = Sent("workspace/applyEdit");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(OnlyEdit(applied[0]["params"]["edit"])["newText"],
              ExpectedClass("TSample", "int Count;\n", "qt"));
}

TEST_F(LspProjectStyle, OnlyAFileUriHasAProjectStyle) {
    WriteStyle("BasedOnStyle: qt\n");
    // The same path under another scheme. The style file is really there, so only the scheme can
    // keep the server from using it.
    uri_ = "untitled:" + (folder_ / "mon%20projet" / "src" / "TSample.h").string();
    Start("int Count;\n", Capabilities(true, false, false));
    EXPECT_EQ(Actions(1).size(), 4u);
}

}  // namespace
