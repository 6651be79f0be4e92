/*
 * Goes from the document's URI to its path, then to the nearest style file, and stops with nothing
 * at the first step that fails.
 */
#include "project_style.h"

#include <filesystem>

#include "file_uri.h"

namespace brelvane::lsp {

std::optional<ProjectStyle> FindProjectStyle(std::string_view uri) {
    const std::optional<std::string> path = FilePathOfUri(uri);
    if (!path) return std::nullopt;
    const std::optional<std::filesystem::path> file =
        FindStyleFile(std::filesystem::path(*path).parent_path());
    if (!file) return std::nullopt;
    return ProjectStyle{file->string(), ReadStyleFile(*file)};
}

}  // namespace brelvane::lsp
