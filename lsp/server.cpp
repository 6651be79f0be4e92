#include "server.h"

#include <iostream>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "code_actions.h"
#include "json_text.h"
#include "message_reader.h"

namespace brelvane::lsp {
namespace {

using nlohmann::json;

// An error answer of a request; for a notification, a line of the log.
struct RequestError {
    int code;
    std::string message;
};

[[noreturn]] void InvalidParams(const std::string &message) {
    throw RequestError{kInvalidParams, message};
}

// The member `name` of `object`, or nullptr when `object` is no object or has
// no such member.
const json *Find(const json &object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const json *FindPath(const json &object, std::initializer_list<std::string_view> names) {
    const json *at = &object;
    for (std::string_view name : names) {
        at = Find(*at, name);
        if (!at) return nullptr;
    }
    return at;
}

bool IsTrue(const json *value) { return value && value->is_boolean() && value->get<bool>(); }

const json &Member(const json &object, std::string_view name) {
    const json *member = Find(object, name);
    if (!member) InvalidParams("paramètre manquant : " + std::string(name));
    return *member;
}

std::string StringMember(const json &object, std::string_view name) {
    const json &member = Member(object, name);
    if (!member.is_string())
        InvalidParams("paramètre qui n'est pas un texte : " + std::string(name));
    return member.get<std::string>();
}

std::uint64_t UnsignedMember(const json &object, std::string_view name) {
    const json &member = Member(object, name);
    if (!member.is_number_unsigned())
        InvalidParams("paramètre qui n'est pas un entier positif : " + std::string(name));
    return member.get<std::uint64_t>();
}

std::int64_t IntegerMember(const json &object, std::string_view name) {
    const json &member = Member(object, name);
    if (!member.is_number_integer() ||
        (member.is_number_unsigned() && member.get<std::uint64_t>() > INT64_MAX))
        InvalidParams("paramètre qui n'est pas un entier : " + std::string(name));
    return member.get<std::int64_t>();
}

Position ReadPosition(const json &object, std::string_view name) {
    const json &position = Member(object, name);
    return {UnsignedMember(position, "line"), UnsignedMember(position, "character")};
}

Range ReadRange(const json &object) {
    const json &range = Member(object, "range");
    Range read{ReadPosition(range, "start"), ReadPosition(range, "end")};
    if (read.end.line < read.start.line ||
        (read.end.line == read.start.line && read.end.character < read.start.character))
        InvalidParams("étendue dont le début suit la fin");
    return read;
}

std::string DocumentUri(const json &params) {
    return StringMember(Member(params, "textDocument"), "uri");
}

json ToJson(const Position &position) {
    return {{"line", position.line}, {"character", position.character}};
}

json ToJson(const Range &range) {
    return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}};
}

const char *EncodingName(PositionEncoding encoding) {
    switch (encoding) {
        case PositionEncoding::Utf8:
            return "utf-8";
        case PositionEncoding::Utf16:
            return "utf-16";
        case PositionEncoding::Utf32:
            return "utf-32";
    }
    return "utf-16";
}

const char *ActionName(ActionKind kind) {
    switch (kind) {
        case ActionKind::GenerateCppBuilder:
            return "builder";
        case ActionKind::GenerateStandard:
            return "standard";
        case ActionKind::CleanDeclarations:
            return "clean";
    }
    return "clean";
}

std::optional<ActionKind> ActionNamed(const std::string &name) {
    for (ActionKind kind : kActionKinds)
        if (name == ActionName(kind)) return kind;
    return std::nullopt;
}

// Whether `context.only` lets through an action of kind refactor.rewrite: an
// absent or empty list does, and so does a kind that is the same or a parent.
bool KindRequested(const json &params) {
    const json *only = FindPath(params, {"context", "only"});
    if (!only || only->is_null()) return true;
    if (!only->is_array()) InvalidParams("context.only n'est pas une liste");
    if (only->empty()) return true;
    for (const json &kind : *only) {
        if (!kind.is_string()) InvalidParams("context.only contient autre chose que des textes");
        const std::string &name = kind.get_ref<const std::string &>();
        if (name.empty()) continue;
        if (kCodeActionKind == name ||
            (kCodeActionKind.starts_with(name) && kCodeActionKind[name.size()] == '.'))
            return true;
    }
    return false;
}

json ErrorResponse(const json &id, int code, const std::string &message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

}  // namespace

void Server::SendJson(const json &message) { send_(DumpJson(message)); }

void Server::LogMessage(const std::string &message) {
    SendJson({{"jsonrpc", "2.0"},
              {"method", "window/logMessage"},
              {"params", {{"type", 1}, {"message", message}}}});
}

namespace {

// Values nested deeper than this are refused: copying or writing a value
// takes one call a level, and a message of a million levels would exhaust
// the stack. The protocol's own messages stay within a dozen.
constexpr int kMaxNesting = 512;
struct NestedTooDeep {};

}  // namespace

void Server::HandleMessage(std::string_view body) {
    json message;
    try {
        message = json::parse(
            body,
            [](int depth, json::parse_event_t, json &) {
                if (depth > kMaxNesting) throw NestedTooDeep{};
                return true;
            },
            false);
    } catch (const NestedTooDeep &) {
        SendJson(
            ErrorResponse(nullptr, kInvalidRequest, "message JSON imbriqué trop profondément"));
        return;
    }
    if (message.is_discarded()) {
        SendJson(ErrorResponse(nullptr, kParseError, "le message n'est pas du JSON valide"));
        return;
    }
    const json *version = Find(message, "jsonrpc");
    const json *method = Find(message, "method");
    const json *id = Find(message, "id");
    const bool validId = id && (id->is_string() || id->is_number_integer());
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
    if (!params) params = &kNoParams;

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
        response["result"] = HandleRequest(name, *params);
        SendJson(response);
    } catch (const RequestError &error) {
        SendJson(ErrorResponse(*id, error.code, error.message));
    } catch (const std::bad_alloc &) {
        SendJson(ErrorResponse(*id, kInternalError, "mémoire insuffisante"));
    }
}

json Server::HandleRequest(const std::string &method, const json &params) {
    if (state_ == State::Uninitialized && method != "initialize")
        throw RequestError{kServerNotInitialized, "le serveur attend d'abord « initialize »"};
    if (state_ == State::ShutDown)
        throw RequestError{kInvalidRequest, "le serveur a reçu « shutdown »"};
    if (!params.is_object() && method != "shutdown")
        InvalidParams("les paramètres ne sont pas un objet");
    if (method == "initialize") {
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
    if (method == "exit") {
        exitCode_ = state_ == State::ShutDown ? 0 : 1;
        return;
    }
    if (state_ != State::Running) return;
    if (method == "textDocument/didOpen")
        DidOpen(params);
    else if (method == "textDocument/didChange")
        DidChange(params);
    else if (method == "textDocument/didClose")
        DidClose(params);
}

json Server::Initialize(const json &params) {
    const json *capabilities = Find(params, "capabilities");
    static const json kNone = json::object();
    if (!capabilities) capabilities = &kNone;
    client_ = ClientSupport();
    // The client lists its encodings from the most wanted; UTF-16 is the
    // protocol's default and every client supports it.
    if (const json *encodings = FindPath(*capabilities, {"general", "positionEncodings"});
        encodings && encodings->is_array()) {
        for (const json &encoding : *encodings) {
            if (!encoding.is_string()) continue;
            const std::string &name = encoding.get_ref<const std::string &>();
            if (name == "utf-8") {
                client_.positionEncoding = PositionEncoding::Utf8;
                break;
            }
            if (name == "utf-16") break;
            if (name == "utf-32") {
                client_.positionEncoding = PositionEncoding::Utf32;
                break;
            }
        }
    }
    client_.documentChanges =
        IsTrue(FindPath(*capabilities, {"workspace", "workspaceEdit", "documentChanges"}));
    const json *codeAction = FindPath(*capabilities, {"textDocument", "codeAction"});
    if (codeAction) {
        client_.disabled = IsTrue(Find(*codeAction, "disabledSupport"));
        client_.codeActionLiterals = Find(*codeAction, "codeActionLiteralSupport") != nullptr;
        if (const json *properties = FindPath(*codeAction, {"resolveSupport", "properties"});
            properties && properties->is_array()) {
            for (const json &property : *properties)
                if (property == "edit") client_.resolveEdit = true;
        }
    }
    state_ = State::Running;
    return {{"capabilities",
             {{"positionEncoding", EncodingName(client_.positionEncoding)},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
              {"codeActionProvider",
               {{"codeActionKinds", {kCodeActionKind}}, {"resolveProvider", true}}},
              {"executeCommandProvider",
               {{"commands", {kGenerateClassCommand, kCleanDeclarationsCommand}}}}}},
            {"serverInfo", {{"name", "brelvane-lsp"}, {"version", BRELVANE_VERSION}}}};
}

const TextDocument &Server::FindDocument(const std::string &uri) const {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw RequestError{kRequestFailed, "document inconnu : " + uri};
    return found->second;
}

json Server::MakeWorkspaceEdit(const std::string &uri, const TextDocument &document,
                               const Range &range, std::string newText) const {
    // Built member by member: an initializer list would copy the new text,
    // which can be megabytes, once more at each level.
    json textEdit = json::object();
    textEdit["range"] = ToJson(range);
    textEdit["newText"] = std::move(newText);
    json edits = json::array();
    edits.push_back(std::move(textEdit));
    json edit = json::object();
    if (client_.documentChanges) {
        json documentEdit = json::object();
        documentEdit["textDocument"] = {{"uri", uri}, {"version", document.Version()}};
        documentEdit["edits"] = std::move(edits);
        edit["documentChanges"] = json::array();
        edit["documentChanges"].push_back(std::move(documentEdit));
    } else {
        edit["changes"] = json::object();
        edit["changes"][uri] = std::move(edits);
    }
    return edit;
}

json Server::CodeAction(const json &params) {
    const std::string uri = DocumentUri(params);
    const Range range = ReadRange(params);
    if (const json *context = Find(params, "context"); context && !context->is_object())
        InvalidParams("context n'est pas un objet");
    const TextDocument &document = FindDocument(uri);
    json actions = json::array();
    if (!KindRequested(params)) return actions;
    const PositionEncoding encoding = client_.positionEncoding;
    const std::size_t start = *document.OffsetOf(range.start, encoding, PastEnd::Clamp);
    const std::size_t end = *document.OffsetOf(range.end, encoding, PastEnd::Clamp);
    if (start >= end) return actions;
    const DeclarationLines lines = FindDeclarationLines(document, start, end, encoding);
    const std::string className = ClassNameOfUri(uri);

    // With resolve, the edits wait for codeAction/resolve; one run still
    // tells whether the generating actions fail.
    const std::optional<std::string> failure =
        client_.resolveEdit ? FindGenerationFailure(document, lines) : std::nullopt;
    for (ActionKind kind : kActionKinds) {
        const std::string title = ActionTitle(kind, className);
        json action = {{"title", title}, {"kind", kCodeActionKind}};
        std::optional<std::string> reason =
            kind == ActionKind::CleanDeclarations ? std::nullopt : failure;
        if (!client_.codeActionLiterals) {
            if (kind != ActionKind::CleanDeclarations && !reason && !client_.resolveEdit)
                reason = FindGenerationFailure(document, lines);
            if (reason) continue;
            json argument = {{"uri", uri}, {"range", ToJson(lines.range)}};
            if (kind != ActionKind::CleanDeclarations) {
                argument["style"] = ActionName(kind);
                argument["className"] = className;
            }
            actions.push_back(
                {{"title", title},
                 {"command", kind == ActionKind::CleanDeclarations ? kCleanDeclarationsCommand
                                                                   : kGenerateClassCommand},
                 {"arguments", json::array({std::move(argument)})}});
            continue;
        }
        if (client_.resolveEdit) {
            if (!reason)
                action["data"] = {{"uri", uri},
                                  {"version", document.Version()},
                                  {"range", ToJson(lines.range)},
                                  {"action", ActionName(kind)},
                                  {"className", className}};
        } else {
            ActionText text = RunAction(kind, document, lines, className);
            if (text.failure)
                reason = std::move(text.failure);
            else
                action["edit"] =
                    MakeWorkspaceEdit(uri, document, lines.range, std::move(text.newText));
        }
        if (reason) {
            if (!client_.disabled) continue;
            action["disabled"] = {{"reason", *reason}};
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

json Server::ResolveCodeAction(const json &params) {
    const json &data = Member(params, "data");
    const std::string uri = StringMember(data, "uri");
    const std::int64_t version = IntegerMember(data, "version");
    const std::optional<ActionKind> kind = ActionNamed(StringMember(data, "action"));
    if (!kind) InvalidParams("action inconnue");
    const std::string className = StringMember(data, "className");
    const Range range = ReadRange(data);
    const TextDocument &document = FindDocument(uri);
    if (document.Version() != version)
        throw RequestError{kContentModified, "le document a changé depuis la demande"};
    const PositionEncoding encoding = client_.positionEncoding;
    const std::optional<std::size_t> start =
        document.OffsetOf(range.start, encoding, PastEnd::Refuse);
    const std::optional<std::size_t> end = document.OffsetOf(range.end, encoding, PastEnd::Refuse);
    if (!start || !end || *start >= *end) InvalidParams("étendue hors du document");
    const DeclarationLines lines = FindDeclarationLines(document, *start, *end, encoding);
    ActionText text = RunAction(*kind, document, lines, className);
    if (text.failure) throw RequestError{kRequestFailed, *text.failure};
    json action = params;
    action["edit"] = MakeWorkspaceEdit(uri, document, lines.range, std::move(text.newText));
    return action;
}

json Server::ExecuteCommand(const json &params) {
    const std::string command = StringMember(params, "command");
    const json &arguments = Member(params, "arguments");
    if (!arguments.is_array() || arguments.empty() || !arguments[0].is_object())
        InvalidParams("arguments attendus : [{uri, range}]");
    const json &argument = arguments[0];
    ActionKind kind = ActionKind::CleanDeclarations;
    if (command == kGenerateClassCommand) {
        const std::string style = StringMember(argument, "style");
        if (style == "builder")
            kind = ActionKind::GenerateCppBuilder;
        else if (style == "standard")
            kind = ActionKind::GenerateStandard;
        else
            InvalidParams("style inconnu : " + style + " (builder ou standard)");
    } else if (command != kCleanDeclarationsCommand) {
        InvalidParams("commande inconnue : " + command);
    }
    const std::string uri = StringMember(argument, "uri");
    const Range range = ReadRange(argument);
    std::string className = ClassNameOfUri(uri);
    if (const json *named = Find(argument, "className"); named && !named->is_null()) {
        if (!named->is_string()) InvalidParams("className n'est pas un texte");
        className = named->get<std::string>();
    }
    const TextDocument &document = FindDocument(uri);
    const PositionEncoding encoding = client_.positionEncoding;
    const std::size_t start = *document.OffsetOf(range.start, encoding, PastEnd::Clamp);
    const std::size_t end = *document.OffsetOf(range.end, encoding, PastEnd::Clamp);
    if (start >= end) InvalidParams("étendue vide");
    const DeclarationLines lines = FindDeclarationLines(document, start, end, encoding);
    ActionText text = RunAction(kind, document, lines, className);
    if (text.failure) throw RequestError{kRequestFailed, *text.failure};
    json request = json::object();
    request["jsonrpc"] = "2.0";
    request["id"] = nextRequestId_++;
    request["method"] = "workspace/applyEdit";
    request["params"] = json::object();
    request["params"]["label"] = ActionTitle(kind, className);
    request["params"]["edit"] =
        MakeWorkspaceEdit(uri, document, lines.range, std::move(text.newText));
    SendJson(request);
    return nullptr;
}

void Server::DidOpen(const json &params) {
    const json &item = Member(params, "textDocument");
    std::string uri = StringMember(item, "uri");
    std::string text = StringMember(item, "text");
    const std::int64_t version = IntegerMember(item, "version");
    documents_.insert_or_assign(std::move(uri), TextDocument(std::move(text), version));
}

void Server::DidChange(const json &params) {
    const json &item = Member(params, "textDocument");
    const std::string uri = StringMember(item, "uri");
    const std::int64_t version = IntegerMember(item, "version");
    const json &changes = Member(params, "contentChanges");
    if (!changes.is_array()) InvalidParams("contentChanges n'est pas une liste");
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw RequestError{kRequestFailed, "document inconnu : " + uri};
    // The changes apply in order to a copy, so that one that does not fit
    // leaves the document as it was.
    TextDocument changed = found->second;
    for (const json &change : changes) {
        std::string text = StringMember(change, "text");
        if (!Find(change, "range")) {
            changed.SetText(std::move(text));
            continue;
        }
        const Range range = ReadRange(change);
        const PositionEncoding encoding = client_.positionEncoding;
        const std::optional<std::size_t> start =
            changed.OffsetOf(range.start, encoding, PastEnd::Refuse);
        const std::optional<std::size_t> end =
            changed.OffsetOf(range.end, encoding, PastEnd::Refuse);
        if (!start || !end)
            throw RequestError{kInvalidParams, "modification hors du document refusée (ligne " +
                                                   std::to_string(range.start.line + 1) +
                                                   "), document " + uri + " gardé à sa version " +
                                                   std::to_string(found->second.Version())};
        changed.Replace(*start, *end, text);
    }
    changed.SetVersion(version);
    found->second = std::move(changed);
}

void Server::DidClose(const json &params) { documents_.erase(DocumentUri(params)); }

int RunServer(std::istream &in, std::ostream &out, std::ostream &err) {
    bool written = true;
    Server server([&](const std::string &body) { written = written && WriteMessage(out, body); });
    MessageReader reader(in);
    for (;;) {
        ReadMessage message = reader.Next();
        if (message.kind == ReadMessage::Kind::EndOfInput) return 1;
        if (message.kind == ReadMessage::Kind::BadHeader) {
            err << "brelvane-lsp : " << message.text << '\n';
            return 1;
        }
        server.HandleMessage(message.text);
        if (!written) {
            err << "brelvane-lsp : impossible d'écrire sur la sortie standard\n";
            return 1;
        }
        if (server.ExitCode()) return *server.ExitCode();
    }
}

}  // namespace brelvane::lsp
