// Which style each generating action runs in: its preset, the project's
// style file, or for the two-file action the project's style with its
// definitions in the source, else the qt preset.
#pragma once

#include <optional>
#include <string>

#include "action_kind.h"
#include "brelvane/generation_style.h"
#include "client_support.h"
#include "project_style.h"

namespace brelvane::lsp {

// The style of a generating action: its preset, or the project's style file,
// or why that file cannot serve.
struct ActionStyle {
    std::optional<GenerationStyle> style;
    std::optional<std::string> refusal;
};

ActionStyle StyleOfAction(ActionKind kind, const std::optional<ProjectStyle> &project);

// Whether the document is offered the two-file action: a header document of
// a client that creates files. It takes the place of the project's style,
// whose definitions would be after the class in the header, unless that
// style defines them inside the class, which a header holds as it is.
bool OffersClassFiles(const ClientSupport &client, const std::string &uri,
                      const std::optional<ProjectStyle> &project);

// The style of an action that is run now, nothing for the clean-up: a style
// file that is refused fails the request.
std::optional<GenerationStyle> StyleToRun(ActionKind kind, const std::string &uri);

}  // namespace brelvane::lsp
