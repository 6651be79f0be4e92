#include "action_styles.h"

#include <utility>

#include "header_document.h"
#include "request_params.h"

namespace brelvane::lsp {
namespace {

// An action replaces lines of one document with one text: a style that puts
// the definitions in a source file of their own has them after the class
// there, as one text cannot hold a header's guard and the source's #include
// of it.
GenerationStyle InOneDocument(GenerationStyle style) {
    if (style.Definitions == DefinitionsStyle::SourceFile)
        style.Definitions = DefinitionsStyle::AfterClass;
    return style;
}

// The two-file action writes the header and the source as their own texts.
GenerationStyle InTwoFiles(GenerationStyle style) {
    style.Definitions = DefinitionsStyle::SourceFile;
    return style;
}

}  // namespace

ActionStyle StyleOfAction(ActionKind kind, const std::optional<ProjectStyle> &project) {
    if (const std::optional<StylePreset> preset = PresetOfAction(kind))
        return {InOneDocument(GenerationStyle(*preset)), std::nullopt};
    const bool twoFiles = kind == ActionKind::GenerateClassFiles;
    // The two files are in the project's style, else in the qt preset's.
    if (twoFiles && !project) return {GenerationStyle(StylePreset::Qt), std::nullopt};
    if (!project) return {std::nullopt, "aucun fichier .brelvane ne s'applique à ce document"};
    if (project->result.error) return {std::nullopt, project->result.error->Message()};
    const GenerationStyle &style = *project->result.style;
    return {twoFiles ? InTwoFiles(style) : InOneDocument(style), std::nullopt};
}

bool OffersClassFiles(const ClientSupport &client, const std::string &uri,
                      const std::optional<ProjectStyle> &project) {
    if (!client.createFiles || !FindHeaderDocument(uri)) return false;
    return !project || !project->result.style ||
           project->result.style->Definitions != DefinitionsStyle::Inline;
}

std::optional<GenerationStyle> StyleToRun(ActionKind kind, const std::string &uri) {
    if (kind == ActionKind::CleanDeclarations) return std::nullopt;
    std::optional<ProjectStyle> project;
    if (kind == ActionKind::GenerateProjectStyle || kind == ActionKind::GenerateClassFiles)
        project = FindProjectStyle(uri);
    ActionStyle chosen = StyleOfAction(kind, project);
    if (chosen.refusal) throw RequestError{kRequestFailed, *chosen.refusal};
    return std::move(chosen.style);
}

}  // namespace brelvane::lsp
