// The .brelvane that applies to a document, read afresh for each request so
// that a change of the file is seen at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "brelvane/style_file.h"

namespace brelvane::lsp {

struct ProjectStyle {
    std::string file;
    // The style, or why the file was refused.
    StyleFileResult result;
};

// The style file of the folder of a file: URI, or of a folder above it;
// nothing for another scheme or when no folder up to the root has one.
std::optional<ProjectStyle> FindProjectStyle(std::string_view uri);

}  // namespace brelvane::lsp
