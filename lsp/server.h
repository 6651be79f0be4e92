// The language server: reads the messages of a client, keeps its documents,
// and answers with Brelvane's code actions.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "text_document.h"

namespace brelvane::lsp {

inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kContentModified = -32801;
inline constexpr int kRequestFailed = -32803;

// What the server knows of its client from `initialize`.
struct ClientSupport {
    PositionEncoding positionEncoding = PositionEncoding::Utf16;
    bool documentChanges = false;
    bool resolveEdit = false;
    bool disabled = false;
    bool codeActionLiterals = false;
};

class Server {
public:
    // `send` writes one message body to the client.
    using Send = std::function<void(const std::string &body)>;
    explicit Server(Send send) : send_(std::move(send)) {}

    // Handles one message body: a request, a notification or a response.
    void HandleMessage(std::string_view body);
    // Set by `exit`: 0 when `shutdown` came before it, 1 otherwise.
    std::optional<int> ExitCode() const noexcept { return exitCode_; }

private:
    enum class State { Uninitialized, Running, ShutDown };

    Send send_;
    State state_ = State::Uninitialized;
    std::optional<int> exitCode_;
    ClientSupport client_;
    std::map<std::string, TextDocument, std::less<>> documents_;
    std::int64_t nextRequestId_ = 1;

    nlohmann::json HandleRequest(const std::string &method, const nlohmann::json &params);
    void HandleNotification(const std::string &method, const nlohmann::json &params);
    nlohmann::json Initialize(const nlohmann::json &params);
    nlohmann::json CodeAction(const nlohmann::json &params);
    nlohmann::json ResolveCodeAction(const nlohmann::json &params);
    nlohmann::json ExecuteCommand(const nlohmann::json &params);
    void DidOpen(const nlohmann::json &params);
    void DidChange(const nlohmann::json &params);
    void DidClose(const nlohmann::json &params);

    const TextDocument &FindDocument(const std::string &uri) const;
    nlohmann::json MakeWorkspaceEdit(const std::string &uri, const TextDocument &document,
                                     const Range &range, std::string newText) const;
    void SendJson(const nlohmann::json &message);
    void LogMessage(const std::string &message);
};

// Serves the messages of `in` until `exit` or the end of `in`; the exit code.
// A header that cannot be read ends it with 1 and one line on `err`.
int RunServer(std::istream &in, std::ostream &out, std::ostream &err);

}  // namespace brelvane::lsp
