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
#include <vector>

#include "client_support.h"
#include "code_actions.h"
#include "header_document.h"
#include "open_documents.h"
#include "project_style.h"
#include "request_params.h"
#include "source_changes.h"

namespace brelvane::lsp {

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

    // What an action works on: the document, the whole lines that the range
    // covers (nothing when it covers no character), and the class name, in
    // UTF-8 for the titles and the wire and in UTF-16 for the run.
    struct ActionScope {
        const TextDocument &document;
        std::optional<DeclarationLines> lines;
        std::string className;
        std::u16string runClassName;
    };

    Send send_;
    State state_ = State::Uninitialized;
    std::optional<int> exitCode_;
    ClientSupport client_;
    OpenDocuments documents_;
    std::int64_t nextRequestId_ = 1;
    // The lines of each document whose failure was shown, and the line marked.
    struct FailureMark {
        std::size_t firstLine = 0;
        std::size_t lastLine = 0;
        std::size_t markedLine = 0;
        // The action whose style reads C++ and refused the lines, or none:
        // the lines fail in every style.
        std::optional<ActionKind> refusingAction;
    };
    std::map<std::string, FailureMark, std::less<>> failureMarks_;
    // The fault of a style file last shown to the user; empty when none is.
    std::string shownStyleFileError_;
    // The C++Builder action's text, made by the request for actions whose
    // run tells whether the lines fail, for that action's resolve on the same
    // version and lines: one text at a time, dropped by the next request for
    // actions, by the resolve that takes it and by any notification.
    struct KeptActionText {
        std::string uri;
        std::int64_t version = 0;
        Range range;
        std::string className;
        std::string newText;
    };
    std::optional<KeptActionText> keptText_;

    // Dispatch, in server.cpp.
    nlohmann::json HandleRequest(const std::string &method, const nlohmann::json &params);
    void HandleNotification(const std::string &method, const nlohmann::json &params);
    nlohmann::json Initialize(const nlohmann::json &params);
    void SendJson(const nlohmann::json &message);
    // Answers a body that is not JSON with `reason`.
    void HandleDamagedMessage(std::string_view body, const std::string &reason);
    // An error by default; 3 for information.
    void LogMessage(const std::string &message, int type = 1);

    // The three action requests, in action_handlers.cpp.
    nlohmann::json CodeAction(const nlohmann::json &params);
    nlohmann::json ResolveCodeAction(const nlohmann::json &params);
    nlohmann::json ExecuteCommand(const nlohmann::json &params);
    // The prelude of each: the document of `uri`, the lines of `range` with
    // positions past the ends as `pastEnd` says, and the class name: the one
    // given, else the URI's.
    ActionScope FindScope(const std::string &uri, const Range &range, PastEnd pastEnd,
                          std::optional<std::string> className) const;
    // The failure of the lines of `range`, in failure_marks.cpp: shown with
    // window/showMessage, and its line marked with a diagnostic until the
    // lines no longer fail.
    void ShowFailure(const std::string &uri, const Range &range,
                     std::optional<ActionKind> refusingAction);
    // Why the lines fail: in the style of `refusingAction` when there is one.
    std::optional<GenerationFailure> FailureOf(const std::string &uri, const TextDocument &document,
                                               const DeclarationLines &lines,
                                               std::u16string_view className,
                                               std::optional<ActionKind> refusingAction) const;
    // The action, titled `title`, that runs ShowFailure on the lines of `range`.
    nlohmann::json ExplanationAction(const std::string &title, const std::string &uri,
                                     const Range &range,
                                     std::optional<ActionKind> refusingAction = {}) const;
    void ShowMessage(int type, const std::string &message);
    // Shows the fault of the document's style file, once for each new one.
    void ShowStyleFileError(const std::optional<ProjectStyle> &project);
    // Checks the marked lines again after the document changed.
    void RecheckFailure(const std::string &uri, const std::vector<LineChange> &changes);
    void PublishMark(const std::string &uri, const std::optional<GenerationFailure> &failure);
    nlohmann::json MakeWorkspaceEdit(const std::string &uri, const TextDocument &document,
                                     const Range &range, std::string newText) const;

    // The two-file action, in class_files_action.cpp: the header document
    // and the source file beside it, or why the action cannot run there.
    struct ClassFiles {
        HeaderDocument header;
        SourceTarget source;
    };
    struct ClassFilesScope {
        std::optional<ClassFiles> files;
        std::string refusal;
    };
    ClassFilesScope FindClassFiles(const std::string &uri) const;
    // The edit of both files: the header's class in place of the lines, the
    // definitions into the source. A failing run fails the request.
    nlohmann::json MakeClassFilesEdit(const std::string &uri, const ClassFiles &files,
                                      const GenerationStyle &style, const ActionScope &scope,
                                      const DeclarationLines &lines) const;
    // FindClassFiles and MakeClassFilesEdit, a refusal failing the request.
    nlohmann::json RunClassFiles(const std::string &uri, const GenerationStyle &style,
                                 const ActionScope &scope, const DeclarationLines &lines) const;
};

// Serves the messages of `in` until `exit` or the end of `in`; the exit code.
// A header that cannot be read ends it with 1 and one line on `err`.
int RunServer(std::istream &in, std::ostream &out, std::ostream &err);

}  // namespace brelvane::lsp
