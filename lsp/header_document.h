// A header document (NAME.h, NAME.hpp or NAME.hh of a file: URI) and the
// source file beside it, where the two-file action puts the definitions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvane::lsp {

struct HeaderDocument {
    // The header's file name, which the source's #include names: "TSample.h".
    std::string fileName;
    // The file name without its extension, the source's stem: "TSample".
    std::string stem;
    // The source file beside the header: the same folder and stem, ".cpp".
    // Made from the document's URI alone, never from a class name.
    std::string sourceUri;
    std::string sourcePath;
};

// The header document of `uri`; nothing for a URI that is not file: or has a
// query or a fragment, a file name without one of the three extensions or
// without a stem, and a file name that is not UTF-8 or holds what the
// #include or the folder cannot take (a double quote, a line break, an
// encoded "/").
std::optional<HeaderDocument> FindHeaderDocument(std::string_view uri);

// The title of the two-file action: « Générer TSample.h et TSample.cpp ».
std::string ClassFilesTitle(const HeaderDocument &header);

// What the disk holds at the source's path.
struct SourceOnDisk {
    // The file's bytes; nothing when no file is there.
    std::optional<std::string> text;
    // Why what is there cannot take the definitions: not a regular file, a
    // link to nowhere, unreadable, not UTF-8.
    std::optional<std::string> refusal;
};

// Reads the source file at `path` without waiting on it: a pipe or a device
// is refused, never opened.
SourceOnDisk ReadSourceFile(const std::string &path);

}  // namespace brelvane::lsp
