// The failure of a block of declaration lines, shown to the user and marked
// on its line until the block no longer fails.
#include <nlohmann/json.hpp>

#include "action_styles.h"
#include "brelvane/utf8.h"
#include "code_actions.h"
#include "project_style.h"
#include "server.h"

namespace brelvane::lsp {

using nlohmann::json;

// The type is the protocol's: 1 for an error, 3 for information. The message has no id, being a
// notification, so no answer is awaited.
void Server::ShowMessage(int type, const std::string &message) {
    SendJson({{"jsonrpc", "2.0"},
              {"method", "window/showMessage"},
              {"params", {{"type", type}, {"message", message}}}});
}

std::optional<GenerationFailure> Server::FailureOf(const std::string &uri,
                                                   const TextDocument &document,
                                                   const DeclarationLines &lines,
                                                   std::u16string_view className,
                                                   std::optional<ActionKind> refusingAction) const {
    // Only a style that reads the declarations as C++ has refusals of its own. For an action
    // without a style, or with another reading, the general check below gives the same outcome
    // whatever the class name.
    if (refusingAction) {
        const ActionStyle style = StyleOfAction(*refusingAction, FindProjectStyle(uri));
        if (style.style && style.style->Declarations == DeclarationsStyle::Cpp)
            return FindGenerationFailure(document, lines, *style.style, className);
    }
    return FindGenerationFailure(document, lines);
}

// The generation is checked again on the current text, so the outcome may also be that the class
// generates. The mark is then removed instead of set.
void Server::ShowFailure(const std::string &uri, const Range &range,
                         std::optional<ActionKind> refusingAction) {
    if (const std::string *reason = documents_.UnusableReason(uri)) {
        ShowMessage(1, "Document inutilisable : " + *reason);
        return;
    }
    const ActionScope scope = FindScope(uri, range, PastEnd::Clamp, std::nullopt);
    if (!scope.lines) InvalidParams("étendue vide");
    const std::optional<GenerationFailure> failure =
        FailureOf(uri, scope.document, *scope.lines, scope.runClassName, refusingAction);
    const std::string text = failure ? FailureTitle(*failure, scope.className)
                                     : "La classe " + scope.className + " se génère sans erreur";
    ShowMessage(failure ? 1 : 3, text);
    if (!failure) {
        // erase returns how many entries it removed: the empty list is sent only when a mark was
        // there to clear.
        if (failureMarks_.erase(uri)) PublishMark(uri, std::nullopt);
        return;
    }
    // The range's end line is the line after the block when it ends at its start.
    std::size_t lastLine = static_cast<std::size_t>(scope.lines->range.end.line);
    if (scope.lines->range.end.character == 0 && lastLine > scope.lines->firstLine) --lastLine;
    // A document has one mark at most: a new failure replaces the old one. The refusing action is
    // kept so that later checks apply the same style.
    failureMarks_.insert_or_assign(
        uri, FailureMark{scope.lines->firstLine, lastLine, failure->line, refusingAction});
    PublishMark(uri, failure);
}

void Server::RecheckFailure(const std::string &uri, const std::vector<LineChange> &changes) {
    const auto found = failureMarks_.find(uri);
    if (found == failureMarks_.end()) return;
    FailureMark &mark = found->second;
    // Both ends move before the document is read, because the block is looked up there by line
    // number.
    for (const LineChange &change : changes) {
        mark.firstLine = LineAfter(mark.firstLine, change, false);
        mark.lastLine = LineAfter(mark.lastLine, change, true);
    }
    std::optional<GenerationFailure> failure;
    try {
        const TextDocument &document = documents_.Find(uri);
        const std::size_t start = document.LineStart(mark.firstLine);
        // The block ends where the next line starts, so its last line break is included. When
        // nothing is left between the two offsets, the check is skipped and the mark goes away.
        const std::size_t end = document.LineStart(mark.lastLine + 1);
        if (start < end)
            failure = FailureOf(
                uri, document, FindDeclarationLines(document, start, end, client_.positionEncoding),
                DecodeUtf8(ClassNameOfUri(uri)).text, mark.refusingAction);
    } catch (const RequestError &) {
        // A closed document fails no more.
    }
    // Reached without a failure when the block generates, is empty, or its document cannot be
    // found. The erase ends the life of `mark`, which must not be used after it.
    if (!failure) {
        failureMarks_.erase(found);
        PublishMark(uri, std::nullopt);
        return;
    }
    // After an edit the mark is sent again even on the same line number, since the message or the
    // length of the line may have changed.
    if (failure->line == mark.markedLine && changes.empty()) return;
    mark.markedLine = failure->line;
    PublishMark(uri, failure);
}

// Each notification replaces the document's earlier diagnostics, so an empty list clears the mark.
// The document is looked up only for a failure, which lets a mark be cleared once its document is
// closed.
void Server::PublishMark(const std::string &uri, const std::optional<GenerationFailure> &failure) {
    json diagnostics = json::array();
    if (failure) {
        const TextDocument &document = documents_.Find(uri);
        const Position end =
            document.PositionOf(document.LineContentEnd(failure->line), client_.positionEncoding);
        // The mark covers the line from character 0; only its end depends on the client's position
        // encoding.
        diagnostics.push_back({{"range", ToJson(Range{{failure->line, 0}, end})},
                               {"severity", 1},
                               {"source", "brelvane"},
                               {"message", failure->message}});
    }
    SendJson({{"jsonrpc", "2.0"},
              {"method", "textDocument/publishDiagnostics"},
              {"params", {{"uri", uri}, {"diagnostics", std::move(diagnostics)}}}});
}

}  // namespace brelvane::lsp
