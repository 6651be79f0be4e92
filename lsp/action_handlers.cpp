// The three requests of the actions: textDocument/codeAction,
// codeAction/resolve and workspace/executeCommand.
#include <nlohmann/json.hpp>
#include <utility>

#include "action_styles.h"
#include "brelvane/utf8.h"
#include "project_style.h"
#include "server.h"

namespace brelvane::lsp {
namespace {

using nlohmann::json;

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

ActionText RunInStyle(const std::optional<GenerationStyle> &style, const TextDocument &document,
                      const DeclarationLines &lines, std::u16string_view className) {
    return RunAction(style ? &*style : nullptr, document, lines, className);
}

}  // namespace

void Server::ShowStyleFileError(const std::optional<ProjectStyle> &project) {
    // Shown once for each new fault, not at every request for actions.
    const std::string message =
        project && project->result.error ? project->result.error->Message() : std::string();
    if (message == shownStyleFileError_) return;
    shownStyleFileError_ = message;
    if (!message.empty()) ShowMessage(1, "brelvane-lsp: " + message);
}

Server::ActionScope Server::FindScope(const std::string &uri, const Range &range, PastEnd pastEnd,
                                      std::optional<std::string> className) const {
    const TextDocument &document = documents_.Find(uri);
    const PositionEncoding encoding = client_.positionEncoding;
    const std::optional<std::size_t> start = document.OffsetOf(range.start, encoding, pastEnd);
    const std::optional<std::size_t> end = document.OffsetOf(range.end, encoding, pastEnd);
    std::optional<DeclarationLines> lines;
    if (start && end && *start < *end)
        lines = FindDeclarationLines(document, *start, *end, encoding);
    std::string name = className ? std::move(*className) : ClassNameOfUri(uri);
    // Every text the server reads comes from a JSON string, which is UTF-8.
    std::u16string runName = DecodeUtf8(name).text;
    return {document, lines, std::move(name), std::move(runName)};
}

json Server::MakeWorkspaceEdit(const std::string &uri, const TextDocument &document,
                               const Range &range, std::string newText) const {
    // Two edits, the new text inserted before the lines and then the lines
    // deleted, instead of one replacement: Emacs's clients (Eglot and
    // lsp-mode) and Kate compare a replacement with the text it replaces,
    // which takes a time that grows with the square of the class, while an
    // insertion and a deletion compare nothing. Every client applies the
    // edits of one document from the end backwards, the later of two edits
    // at the same position first, so both give the same text.
    // Built member by member: an initializer list would copy the new text,
    // which can be megabytes, once more at each level.
    json insertion = json::object();
    insertion["range"] = ToJson(Range{range.start, range.start});
    insertion["newText"] = std::move(newText);
    json deletion = json::object();
    deletion["range"] = ToJson(range);
    deletion["newText"] = "";
    json edits = json::array();
    edits.push_back(std::move(insertion));
    edits.push_back(std::move(deletion));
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

json Server::ExplanationAction(const std::string &title, const std::string &uri, const Range &range,
                               std::optional<ActionKind> refusingAction) const {
    json argument = {{"uri", uri}, {"range", ToJson(range)}};
    // The failure of a style that reads C++ is told again in that style.
    if (refusingAction) argument["style"] = ActionWireName(*refusingAction);
    json command = {{"title", title},
                    {"command", kShowFailureCommand},
                    {"arguments", json::array({std::move(argument)})}};
    if (!client_.codeActionLiterals) return command;
    return {{"title", title}, {"kind", kCodeActionKind}, {"command", std::move(command)}};
}

json Server::CodeAction(const json &params) {
    const std::string uri = DocumentUri(params);
    const Range range = ReadRange(params);
    if (const json *context = Find(params, "context"); context && !context->is_object())
        InvalidParams("context n'est pas un objet");
    json actions = json::array();
    if (!KindRequested(params)) return actions;
    // A document whose text the server lost offers only that news.
    if (const std::string *reason = documents_.UnusableReason(uri)) {
        actions.push_back(ExplanationAction("Document inutilisable : " + *reason, uri, range));
        return actions;
    }
    const ActionScope scope = FindScope(uri, range, PastEnd::Clamp, std::nullopt);
    if (!scope.lines) return actions;
    const TextDocument &document = scope.document;
    const DeclarationLines &lines = *scope.lines;

    // With resolve, or with commands, the edits wait; one run still tells
    // whether the generating actions fail. Otherwise the first generating
    // run tells it, and the second is not made when the first failed.
    std::optional<GenerationFailure> failure;
    keptText_.reset();
    if (client_.resolveEdit && client_.codeActionLiterals) {
        // The run that tells it is the C++Builder action's (a line fails in
        // every style alike), whose text is kept for its resolve.
        ActionText text = RunInStyle(StyleOfAction(ActionKind::GenerateCppBuilder, {}).style,
                                     document, lines, scope.runClassName);
        failure = std::move(text.failure);
        if (!failure)
            keptText_ = KeptActionText{uri, document.Version(), lines.range, scope.className,
                                       std::move(text.newText)};
    } else if (!client_.codeActionLiterals) {
        failure = FindGenerationFailure(document, lines);
    }
    bool explained = false;
    // The project's style file is read again at each request, so that a change
    // is seen at once; a file that is refused is shown, never passed over.
    const std::optional<ProjectStyle> project = FindProjectStyle(uri);
    ShowStyleFileError(project);
    // The styles that split read some lines otherwise than C++: said in the
    // log, beside actions whose text stays as it is.
    for (const std::string &note : FindSplitNotes(document, lines)) LogMessage("note : " + note, 3);
    const bool classFiles = OffersClassFiles(client_, uri, project);
    for (ActionKind kind : kActionKinds) {
        if (kind == ActionKind::GenerateProjectStyle && (!project || classFiles)) continue;
        const bool twoFiles = kind == ActionKind::GenerateClassFiles;
        if (twoFiles && !classFiles) continue;
        const bool generating = kind != ActionKind::CleanDeclarations;
        const std::string title = twoFiles ? ClassFilesTitle(*FindHeaderDocument(uri))
                                           : ActionTitle(kind, scope.className);
        ActionStyle style =
            generating ? StyleOfAction(kind, project) : ActionStyle{std::nullopt, std::nullopt};
        // The source file is looked at now, so that one that cannot take the
        // definitions is said before the action is picked.
        std::optional<ClassFilesScope> files;
        if (twoFiles && !style.refusal) {
            files = FindClassFiles(uri);
            if (!files->files) style.refusal = files->refusal;
        }
        if (style.refusal) {
            // Its message was shown; a client that can show a disabled action
            // sees the reason there too.
            if (client_.disabled && client_.codeActionLiterals)
                actions.push_back({{"title", title},
                                   {"kind", kCodeActionKind},
                                   {"disabled", {{"reason", *style.refusal}}}});
            continue;
        }
        std::optional<ActionText> text;
        // The two files come after the other generating actions, whose run
        // has told whether the lines fail.
        // A style that reads C++ refuses lines and class names that the
        // others take: its failure is its own, and the others' actions stand.
        const bool readsCpp =
            generating && style.style && style.style->Declarations == DeclarationsStyle::Cpp;
        std::optional<GenerationFailure> refused;
        if (generating && !twoFiles && !failure && client_.codeActionLiterals &&
            !client_.resolveEdit) {
            text = RunInStyle(style.style, document, lines, scope.runClassName);
            if (text->failure) (readsCpp ? refused : failure) = std::move(text->failure);
        }
        if (readsCpp && !failure && !text)
            refused = FindGenerationFailure(document, lines, *style.style, scope.runClassName);
        if (generating && (failure || refused)) {
            const GenerationFailure &shown = failure ? *failure : *refused;
            // A client that cannot show a disabled action gets, once, an
            // action titled with the error, which shows it and marks the
            // line: never the clean-up alone, as if nothing had failed.
            if (client_.disabled && client_.codeActionLiterals) {
                actions.push_back({{"title", title},
                                   {"kind", kCodeActionKind},
                                   {"disabled", {{"reason", shown.Reason()}}}});
            } else if (!explained) {
                explained = true;
                actions.push_back(ExplanationAction(FailureTitle(shown, scope.className), uri,
                                                    lines.range,
                                                    failure ? std::nullopt : std::optional(kind)));
            }
            continue;
        }
        if (!client_.codeActionLiterals) {
            json argument = {{"uri", uri}, {"range", ToJson(lines.range)}};
            if (generating) {
                argument["style"] = ActionWireName(kind);
                argument["className"] = scope.className;
            }
            actions.push_back(
                {{"title", title},
                 {"command", generating ? kGenerateClassCommand : kCleanDeclarationsCommand},
                 {"arguments", json::array({std::move(argument)})}});
            continue;
        }
        json action = {{"title", title}, {"kind", kCodeActionKind}};
        if (client_.resolveEdit) {
            action["data"] = {{"uri", uri},
                              {"version", document.Version()},
                              {"range", ToJson(lines.range)},
                              {"action", ActionWireName(kind)},
                              {"className", scope.className}};
        } else if (twoFiles) {
            action["edit"] = MakeClassFilesEdit(uri, *files->files, *style.style, scope, lines);
        } else {
            if (!text) text = RunInStyle(style.style, document, lines, scope.runClassName);
            action["edit"] =
                MakeWorkspaceEdit(uri, document, lines.range, std::move(text->newText));
        }
        actions.push_back(std::move(action));
    }
    return actions;
}

json Server::ResolveCodeAction(const json &params) {
    // An action without data, such as the one that shows a failure, is
    // complete as it is.
    if (!Find(params, "data")) return params;
    const json &data = Member(params, "data");
    const std::string uri = StringMember(data, "uri");
    const std::int64_t version = IntegerMember(data, "version");
    const std::optional<ActionKind> kind = ParseActionWireName(StringMember(data, "action"));
    if (!kind) InvalidParams("action inconnue");
    std::string className = StringMember(data, "className");
    const Range range = ReadRange(data);
    const ActionScope scope = FindScope(uri, range, PastEnd::Refuse, std::move(className));
    if (scope.document.Version() != version)
        throw RequestError{kContentModified, "le document a changé depuis la demande"};
    if (!scope.lines) InvalidParams("étendue hors du document");
    json action = params;
    if (*kind == ActionKind::GenerateClassFiles) {
        action["edit"] = RunClassFiles(uri, *StyleToRun(*kind, uri), scope, *scope.lines);
        return action;
    }
    // The text that the request for actions made, when it is of this action
    // on the same version and lines, is taken; else the action runs now.
    std::optional<KeptActionText> kept = std::exchange(keptText_, std::nullopt);
    if (kept && *kind == ActionKind::GenerateCppBuilder && kept->uri == uri &&
        kept->version == version && kept->range.start == scope.lines->range.start &&
        kept->range.end == scope.lines->range.end && kept->className == scope.className) {
        action["edit"] =
            MakeWorkspaceEdit(uri, scope.document, scope.lines->range, std::move(kept->newText));
        return action;
    }
    kept.reset();
    ActionText text =
        RunInStyle(StyleToRun(*kind, uri), scope.document, *scope.lines, scope.runClassName);
    if (text.failure) throw RequestError{kRequestFailed, text.failure->Reason()};
    action["edit"] =
        MakeWorkspaceEdit(uri, scope.document, scope.lines->range, std::move(text.newText));
    return action;
}

json Server::ExecuteCommand(const json &params) {
    const std::string command = StringMember(params, "command");
    const json &arguments = Member(params, "arguments");
    if (!arguments.is_array() || arguments.empty() || !arguments[0].is_object())
        InvalidParams("arguments attendus : [{uri, range}]");
    const json &argument = arguments[0];
    if (command == kShowFailureCommand) {
        std::optional<ActionKind> refusingAction;
        if (Find(argument, "style")) {
            const std::string style = StringMember(argument, "style");
            refusingAction = ParseActionWireName(style);
            if (!refusingAction || *refusingAction == ActionKind::CleanDeclarations)
                InvalidParams("style inconnu : " + style);
        }
        ShowFailure(StringMember(argument, "uri"), ReadRange(argument), refusingAction);
        return nullptr;
    }
    ActionKind kind = ActionKind::CleanDeclarations;
    if (command == kGenerateClassCommand) {
        const std::string style = StringMember(argument, "style");
        const std::optional<ActionKind> named = ParseActionWireName(style);
        if (!named || *named == ActionKind::CleanDeclarations)
            InvalidParams("style inconnu : " + style +
                          " (builder, standard, qt, project ou files)");
        kind = *named;
    } else if (command != kCleanDeclarationsCommand) {
        InvalidParams("commande inconnue : " + command);
    }
    const std::string uri = StringMember(argument, "uri");
    const Range range = ReadRange(argument);
    std::optional<std::string> className = OptionalStringMember(argument, "className");
    const ActionScope scope = FindScope(uri, range, PastEnd::Clamp, std::move(className));
    if (!scope.lines) InvalidParams("étendue vide");
    json edit;
    std::string label;
    if (kind == ActionKind::GenerateClassFiles) {
        edit = RunClassFiles(uri, *StyleToRun(kind, uri), scope, *scope.lines);
        label = ClassFilesTitle(*FindHeaderDocument(uri));
    } else {
        ActionText text =
            RunInStyle(StyleToRun(kind, uri), scope.document, *scope.lines, scope.runClassName);
        if (text.failure) throw RequestError{kRequestFailed, text.failure->Reason()};
        edit = MakeWorkspaceEdit(uri, scope.document, scope.lines->range, std::move(text.newText));
        label = ActionTitle(kind, scope.className);
    }
    json request = json::object();
    request["jsonrpc"] = "2.0";
    request["id"] = nextRequestId_++;
    request["method"] = "workspace/applyEdit";
    request["params"] = json::object();
    request["params"]["label"] = std::move(label);
    request["params"]["edit"] = std::move(edit);
    SendJson(request);
    return nullptr;
}

}  // namespace brelvane::lsp
