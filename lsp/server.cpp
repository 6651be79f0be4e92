/*
 * Runs the message loop and dispatches JSON-RPC messages. RunServer passes each body to
 * HandleMessage, which parses and checks it, then calls HandleRequest when it has an id and
 * HandleNotification when it has none. A RequestError thrown below that point becomes an error
 * response or a log message. The state moves from Uninitialized to Running to ShutDown and decides
 * what is accepted. Document notifications update the open documents first and recheck the marked
 * failure afterwards.
 */
#include "server.h"

#include <cerrno>
#include <iostream>
#include <new>
#include <nlohmann/json.hpp>
#include <utility>

#include "damaged_message.h"
#include "json_text.h"
#include "message_json.h"
#include "message_reader.h"
#include "output_failure.h"

namespace brelvane::lsp {
namespace {

using nlohmann::json;

// Built member by member: an initializer list first makes an array of each
// key and value, and most messages of a damaged stream are answered so.
json ErrorResponse(const json &id, int code, const std::string &message) {
    json error = json::object();
    error["code"] = code;
    error["message"] = message;
    json response = json::object();
    response["jsonrpc"] = "2.0";
    response["id"] = id;
    response["error"] = std::move(error);
    return response;
}

}  // namespace

void Server::SendJson(const json &message) { send_(DumpJson(message)); }

void Server::LogMessage(const std::string &message, int type) {
    SendJson({{"jsonrpc", "2.0"},
              {"method", "window/logMessage"},
              {"params", {{"type", type}, {"message", message}}}});
}

void Server::HandleMessage(std::string_view body) {
    json message;
    const MessageJson read = ReadMessageJson(body, message);
    switch (read.outcome) {
        case MessageJson::Outcome::Read:
            break;
        case MessageJson::Outcome::NestedTooDeep:
            SendJson(
                ErrorResponse(nullptr, kInvalidRequest, "message JSON imbriqué trop profondément"));
            return;
        case MessageJson::Outcome::NotJson:
            HandleDamagedMessage(body,
                                 DescribeParseError(body, read.parseError, read.parseErrorByte));
            return;
        case MessageJson::Outcome::Unreadable:
            SendJson(ErrorResponse(nullptr, kParseError, "le message n'est pas du JSON valide"));
            return;
    }
    const json *version = Find(message, "jsonrpc");
    const json *method = Find(message, "method");
    const json *id = Find(message, "id");
    // An id that is null or a fraction is present but not valid. Beside a method it makes the
    // message invalid; it does not turn it into a notification.
    const bool validId = id && (id->is_string() || id->is_number_integer());
    // The method's type has to be settled here, because get_ref below throws on anything but a
    // string. A bad id is refused only beside a method: an error response may carry a null id, and
    // is dropped further down.
    if (!version || *version != "2.0" || (method && !method->is_string()) ||
        (id && !validId && method)) {
        SendJson(ErrorResponse(validId ? *id : json(nullptr), kInvalidRequest,
                               "message JSON-RPC 2.0 invalide"));
        return;
    }
    if (!method) {
        // A response to one of the server's requests (workspace/applyEdit): nothing waits for it.
        if (id && (Find(message, "result") || Find(message, "error"))) return;
        SendJson(ErrorResponse(nullptr, kInvalidRequest, "message JSON-RPC 2.0 invalide"));
        return;
    }
    const std::string &name = method->get_ref<const std::string &>();
    static const json kNoParams = json::object();
    const json *params = Find(message, "params");
    // Absent params become an empty object, so that a handler names the member it misses. An
    // explicit null stays null, which HandleRequest refuses except for `shutdown`.
    if (!params) params = &kNoParams;

    // JSON-RPC allows no answer to a notification, so its failures go to the client's log and the
    // server carries on.
    if (!id) {
        try {
            HandleNotification(name, *params);
        } catch (const RequestError &error) {
            LogMessage(name + " : " + error.message);
        } catch (const std::bad_alloc &) {
            LogMessage(name + " : mémoire insuffisante");
        }
        return;
    }
    try {
        json response = json::object();
        response["jsonrpc"] = "2.0";
        response["id"] = *id;
        // The handler finishes before the response is sent, so a request that throws gets only the
        // error response below.
        response["result"] = HandleRequest(name, *params);
        SendJson(response);
    } catch (const RequestError &error) {
        SendJson(ErrorResponse(*id, error.code, error.message));
    } catch (const std::bad_alloc &) {
        SendJson(ErrorResponse(*id, kInternalError, "mémoire insuffisante"));
    }
}

void Server::HandleDamagedMessage(std::string_view body, const std::string &reason) {
    // The damaged message may have been a notification, and those drop the kept text.
    keptText_.reset();
    // What can still be read says which request, or which document, the
    // message was about: a document whose text could not be read is
    // unusable, never kept with an older text.
    const std::optional<json> repaired = ParseRepaired(body);
    // The id stays null unless the repaired text yields a string or an integer, so that the client
    // can match the error to its request when possible.
    json id = nullptr;
    std::string text = reason;
    if (repaired) {
        if (const json *found = Find(*repaired, "id");
            found && (found->is_string() || found->is_number_integer()))
            id = *found;
        const json *method = Find(*repaired, "method");
        const json *uri = FindPath(*repaired, {"params", "textDocument", "uri"});
        if (uri && uri->is_string()) {
            const std::string &name = uri->get_ref<const std::string &>();
            // Only these two methods carry document text, so only they make the document unusable.
            // For another method the URI is just put before the reason.
            if (method &&
                (*method == "textDocument/didOpen" || *method == "textDocument/didChange"))
                text = documents_.MarkUnusable(name, reason);
            else
                text = name + " : " + reason;
        }
    }
    // Sent even when the repaired method is a notification, then usually with a null id.
    SendJson(ErrorResponse(id, kParseError, text));
}

json Server::HandleRequest(const std::string &method, const json &params) {
    // The state is checked before the method's name: an unknown method sent before `initialize`
    // gets kServerNotInitialized, not kMethodNotFound.
    if (state_ == State::Uninitialized && method != "initialize")
        throw RequestError{kServerNotInitialized, "le serveur attend d'abord « initialize »"};
    // This refuses a second `shutdown` as well; only the notification `exit` still has an effect.
    if (state_ == State::ShutDown)
        throw RequestError{kInvalidRequest, "le serveur a reçu « shutdown »"};
    if (!params.is_object() && method != "shutdown")
        InvalidParams("les paramètres ne sont pas un objet");
    if (method == "initialize") {
        // A repeat is refused, so the client support and position encoding settled by the first
        // one hold for the whole session.
        if (state_ != State::Uninitialized)
            throw RequestError{kInvalidRequest, "« initialize » a déjà été reçu"};
        return Initialize(params);
    }
    if (method == "shutdown") {
        state_ = State::ShutDown;
        return nullptr;
    }
    if (method == "textDocument/codeAction") return CodeAction(params);
    if (method == "codeAction/resolve") return ResolveCodeAction(params);
    if (method == "workspace/executeCommand") return ExecuteCommand(params);
    throw RequestError{kMethodNotFound, "méthode inconnue : " + method};
}

void Server::HandleNotification(const std::string &method, const json &params) {
    // A document may have another text under the same version once it is
    // opened again: a kept text never outlives a notification.
    keptText_.reset();
    // Handled before the state check, so that `exit` works in every state; without an earlier
    // `shutdown` the code is 1. RunServer picks it up once HandleMessage returns.
    if (method == "exit") {
        exitCode_ = state_ == State::ShutDown ? 0 : 1;
        return;
    }
    // Before `initialize` and after `shutdown` other notifications are dropped without a log
    // message.
    if (state_ != State::Running) return;
    if (method == "textDocument/didOpen") {
        documents_.DidOpen(params);
        // Not reached when DidOpen throws. The empty list stands for no ranged changes, as the
        // whole text is new.
        RecheckFailure(DocumentUri(params), {});
    } else if (method == "textDocument/didChange") {
        // Both arguments are evaluated before the call, so the document already holds its new text
        // when the recheck starts.
        RecheckFailure(DocumentUri(params), documents_.DidChange(params, client_.positionEncoding));
    } else if (method == "textDocument/didClose") {
        documents_.DidClose(params);
        RecheckFailure(DocumentUri(params), {});
    }
}

json Server::Initialize(const json &params) {
    const json *capabilities = Find(params, "capabilities");
    static const json kNone = json::object();
    client_ = ReadClientSupport(capabilities ? *capabilities : kNone);
    // Set only once the client's support has been read: if that throws, the server still waits for
    // `initialize`.
    state_ = State::Running;
    return {{"capabilities",
             {{"positionEncoding", EncodingName(client_.positionEncoding)},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
              {"codeActionProvider",
               {{"codeActionKinds", {kCodeActionKind}}, {"resolveProvider", true}}},
              {"executeCommandProvider",
               {{"commands",
                 {kGenerateClassCommand, kCleanDeclarationsCommand, kShowFailureCommand}}}}}},
            {"serverInfo", {{"name", "brelvane-lsp"}, {"version", BRELVANE_VERSION}}}};
}

int RunServer(std::istream &in, std::ostream &out, std::ostream &err) {
    bool written = true;
    int writeError = 0;
    Server server([&](const std::string &body) {
        // One message can cause several sends. After a failed write the rest are dropped, which
        // also keeps the first error number.
        if (!written) return;
        // Cleared first, so that a stream failure that sets no errno is reported without a reason
        // instead of with a stale one.
        errno = 0;
        written = WriteMessage(out, body);
        if (!written) writeError = errno;
    });
    MessageReader reader(in);
    for (;;) {
        ReadMessage message = reader.Next();
        // Input that ends without `exit` counts as a failure.
        if (message.kind == ReadMessage::Kind::EndOfInput) return 1;
        if (message.kind == ReadMessage::Kind::BadHeader) {
            err << "brelvane-lsp: " << message.text << '\n';
            return 1;
        }
        server.HandleMessage(message.text);
        // The callback cannot stop HandleMessage midway, so a failed write is noticed here, before
        // the next message is read.
        if (!written) {
            err << "brelvane-lsp: " << CannotWriteStandardOutput(writeError) << '\n';
            return 1;
        }
        if (server.ExitCode()) return *server.ExitCode();
    }
}

}  // namespace brelvane::lsp
