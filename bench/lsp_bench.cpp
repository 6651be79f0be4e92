// brelvane-lsp answering a code action with its edit on 10,000 declaration
// lines, against brelvane-cli on the same lines; and applying one didChange
// of many changes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "brelvane/utf8.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the children
// get this process's environment.
extern char **environ;

namespace brelvane::bench {
namespace {

constexpr std::size_t kLines = 10000;

// Escapes the quote, the backslash, CR, LF and tab. Other control characters pass through
// unchanged and would make invalid JSON, so the text must not hold them; the generated
// declarations don't.
std::string JsonString(const std::string &text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Frame(const std::string &body) {
    // The length counts the bytes of the body, not its characters: "{}" is announced as 2.
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// brelvane-lsp behind two pipes, with the declarations open as one document.
class ServerProcess {
public:
    // Starts the server, completes the initialize exchange and opens the document, so that a
    // benchmark can send its requests at once. If a pipe can't be made, child_ stays -1 and
    // Running() tells the caller.
    ServerProcess(const std::string &declarations, bool resolve) {
        int toServer[2], fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        // The child must not keep the parent's ends. With its own copy of the write end of its
        // input, it would see no end of file when the destructor closes in_, and waitpid could
        // wait forever.
        posix_spawn_file_actions_addclose(&actions, toServer[1]);
        posix_spawn_file_actions_addclose(&actions, fromServer[0]);
        char *argv[] = {const_cast<char *>(BRELVANE_LSP_PATH), nullptr};
        // posix_spawn returns an error number and may leave child_ unspecified on failure, hence
        // the explicit -1.
        if (posix_spawn(&child_, BRELVANE_LSP_PATH, &actions, nullptr, argv, environ) != 0)
            child_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy of the child's output end closed, a read from out_ reports end of
        // file once the server has exited, instead of blocking.
        close(toServer[0]);
        close(fromServer[1]);
        in_ = toServer[1];
        out_ = fromServer[0];
        // The capabilities decide which answer is measured: with "edit" listed under
        // resolveSupport, the client says that it can fetch the edits later through
        // codeAction/resolve.
        const std::string codeAction =
            resolve ? R"({"resolveSupport":{"properties":["edit"]},"codeActionLiteralSupport":{}})"
                    : R"({"codeActionLiteralSupport":{}})";
        Send(
            R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"textDocument":{"codeAction":)" +
            codeAction + "}}}}");
        // The answer to initialize has to be taken off the pipe here, or the benchmark's first
        // Receive() would return it in place of its own answer. The didOpen below is a
        // notification and has no answer.
        Receive();
        Send(
            R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///src/TSample.h","languageId":"cpp","version":1,"text":)" +
            JsonString(declarations) + "}}}");
    }
    // The input is closed before the wait, as the end of its input is the only sign to stop that
    // the server gets.
    ~ServerProcess() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (child_ > 0) {
            int status = 0;
            waitpid(child_, &status, 0);
        }
    }
    // A copy would close the same descriptors and wait for the same child a second time.
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Tells whether the start succeeded, not whether the server is still alive.
    bool Running() const { return child_ > 0; }

    void Send(const std::string &body) {
        const std::string framed = Frame(body);
        std::size_t written = 0;
        while (written < framed.size()) {
            // A pipe may take only part of a long message, so the rest is sent in further rounds.
            // On an error the message is dropped silently, and the caller notices by the answer it
            // then lacks.
            const ssize_t put = write(in_, framed.data() + written, framed.size() - written);
            if (put <= 0) return;
            written += static_cast<std::size_t>(put);
        }
    }

    // Reads one whole message and returns its body.
    std::string Receive() {
        std::string header;
        char c = 0;
        // The header is read byte by byte up to its blank line, so that no byte of the body is
        // taken with it.
        while (header.size() < 4 || header.compare(header.size() - 4, 4, "\r\n\r\n") != 0) {
            if (read(out_, &c, 1) != 1) return {};
            header += c;
        }
        // Takes the number after the first colon, so Content-Length must be the first header
        // field. stoul skips the space and stops at the CR: "Content-Length: 57" gives 57.
        const std::size_t length = std::stoul(header.substr(header.find(':') + 1));
        std::string body(length, '\0');
        std::size_t got = 0;
        while (got < length) {
            const ssize_t part = read(out_, body.data() + got, length - got);
            // A closed pipe or an error gives an empty body, in which the benchmarks find no
            // "edit" and stop.
            if (part <= 0) return {};
            got += static_cast<std::size_t>(part);
        }
        return body;
    }

private:
    pid_t child_ = -1;
    int in_ = -1;
    int out_ = -1;
};

// Built on the first call and then shared, as the benchmark functions may be entered several
// times.
const std::string &Declarations() {
    static const std::string text = EncodeUtf8(MakeRealisticDeclarations(kLines));
    return text;
}

// The members of a request's params without the outer braces, which the callers add. Each
// declaration line ends with a line break, so line kLines, character 0 is the end of the text and
// the range covers all of it.
const std::string kSelection =
    R"("textDocument":{"uri":"file:///src/TSample.h"},"range":{"start":{"line":0,"character":0},"end":{"line":)" +
    std::to_string(kLines) + R"(,"character":0}},"context":{"diagnostics":[]})";

// A client without resolve: the answer carries the three actions and their edits.
void BM_LspCodeActionWithEdits(benchmark::State &state) {
    // The server starts outside the timed loop, so an iteration measures only the request and its
    // answer.
    ServerProcess server(Declarations(), false);
    if (!server.Running()) state.SkipWithError("brelvane-lsp did not start");
    std::size_t bytes = 0;
    for (auto _ : state) {
        server.Send(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{)" +
                    kSelection + "}}");
        const std::string answer = server.Receive();
        if (answer.find("\"edit\"") == std::string::npos) {
            state.SkipWithError("no edit in the answer");
            break;
        }
        bytes = answer.size();
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes);
}

// A client with resolve: the list of actions, then the C++Builder action resolved.
void BM_LspCodeActionResolved(benchmark::State &state) {
    ServerProcess server(Declarations(), true);
    if (!server.Running()) state.SkipWithError("brelvane-lsp did not start");
    for (auto _ : state) {
        server.Send(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{)" +
                    kSelection + "}}");
        const std::string actions = server.Receive();
        // Cuts the first action's data out of the answer as raw text, without parsing it. This
        // relies on "kind" following "data" directly: from "data":D,"kind" it keeps "data":D. If
        // "data" is absent, the second search starts at npos and finds nothing either.
        const std::size_t data = actions.find(R"("data":)");
        const std::size_t end = actions.find(R"(,"kind")", data);
        if (data == std::string::npos || end == std::string::npos) {
            state.SkipWithError("no action to resolve");
            break;
        }
        server.Send(
            R"({"jsonrpc":"2.0","id":3,"method":"codeAction/resolve","params":{"title":"x",)" +
            actions.substr(data, end - data) + "}}");
        if (server.Receive().find("\"edit\"") == std::string::npos) {
            state.SkipWithError("no edit in the resolved action");
            break;
        }
    }
}

// One didChange of one-character changes, one on each line of N declaration
// lines, from the top down as a replace-all sends them (order 0) or from the
// bottom up (order 1), then a code action on the first line, whose answer
// comes once the changes are applied. Each change writes the character that
// it replaces, so that every iteration changes the same text.
void BM_LspManyChanges(benchmark::State &state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const bool upwards = state.range(1) == 1;
    const std::string declarations = EncodeUtf8(MakeRealisticDeclarations(lines));
    ServerProcess server(declarations, false);
    if (!server.Running()) state.SkipWithError("brelvane-lsp did not start");
    std::vector<char> firstCharacters;
    firstCharacters.push_back(declarations[0]);
    // Collects the character after each line break but the last, which has nothing after it:
    // "ab\ncd\n" gives a and c. The text must end with a line break, since npos + 1 wraps to 0 and
    // the loop would not stop.
    for (std::size_t at = declarations.find('\n'); at + 1 < declarations.size();
         at = declarations.find('\n', at + 1))
        firstCharacters.push_back(declarations[at + 1]);
    std::string changes;
    for (std::size_t i = 0; i < firstCharacters.size(); ++i) {
        // For three lines, the upward order is 2, 1, 0.
        const std::size_t line = upwards ? firstCharacters.size() - 1 - i : i;
        if (!changes.empty()) changes += ',';
        changes += R"({"range":{"start":{"line":)";
        changes += std::to_string(line);
        changes += R"(,"character":0},"end":{"line":)";
        changes += std::to_string(line);
        changes += R"(,"character":1}},"text":)";
        // The first characters are all ASCII, so one byte is the one character that the range
        // spans. Some lines start with a tab, which has to be escaped.
        changes += JsonString({firstCharacters[line]});
        changes += '}';
    }
    const std::string firstLine =
        R"("textDocument":{"uri":"file:///src/TSample.h"},"range":{"start":{"line":0,"character":0},"end":{"line":1,"character":0}},"context":{"diagnostics":[]})";
    std::int64_t version = 1;
    for (auto _ : state) {
        // The document was opened as version 1, so the first change carries version 2 and each
        // later one a higher number.
        server.Send(
            R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///src/TSample.h","version":)" +
            std::to_string(++version) + R"(},"contentChanges":[)" + changes + "]}}");
        server.Send(R"({"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{)" +
                    firstLine + "}}");
        const std::string answer = server.Receive();
        // A refused change would leave an unusable document, without edits.
        if (answer.find("\"edit\"") == std::string::npos) {
            state.SkipWithError("the changes were not applied");
            break;
        }
    }
    state.counters["changes"] = static_cast<double>(firstCharacters.size());
}

// brelvane-cli on the same lines, from a file, its output to /dev/null.
void BM_LspCliSameLines(benchmark::State &state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("brelvane-lsp-bench-" + std::to_string(getpid()) + ".h");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first child reads it.
    std::ofstream(file, std::ios::binary) << Declarations();
    const std::string path = file.string();
    char *argv[] = {const_cast<char *>(BRELVANE_CLI_PATH), const_cast<char *>("--class"),
                    const_cast<char *>("TSample"), const_cast<char *>(path.c_str()), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        // Stays -1 when the start fails, which WIFEXITED doesn't take for a normal exit, so the
        // check below covers that case too.
        int status = -1;
        if (posix_spawn(&child, BRELVANE_CLI_PATH, &actions, nullptr, argv, environ) == 0)
            waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("brelvane-cli failed");
            break;
        }
    }
    std::filesystem::remove(file);
}

BENCHMARK(BM_LspCodeActionWithEdits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspCodeActionResolved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LspCliSameLines)->Unit(benchmark::kMillisecond);
// Both orders at 10,000 and 20,000 lines: comparing the two sizes shows how the time grows with
// the number of changes.
BENCHMARK(BM_LspManyChanges)->ArgsProduct({{10000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvane::bench
