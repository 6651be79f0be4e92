// The document changes that put a source text into the source file beside a
// header: a new file created and filled, or an existing one kept as it is
// with the definitions appended.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "text_document.h"

namespace brelvane::lsp {

// The source file as the server found it.
struct SourceTarget {
    // The client's URI of its open copy, or the one made from the header's.
    std::string uri;
    // The file's text, from the client's open copy or the disk; nothing when
    // there is no file.
    std::optional<std::string> text;
    // The version of the client's open copy; nothing when it is not open.
    std::optional<std::int64_t> version;
};

// The line break of the definitions: the source's own, or `headerLineBreak`
// for a new file or one without a line break.
std::string_view SourceLineBreak(const SourceTarget &target, std::string_view headerLineBreak);

// Appends to `documentChanges` the changes that put `source` (its #include
// line first, then the definitions, written with `lineBreak`) into the
// target. A new file is created
// with neither overwrite nor truncation (CreateFile that leaves an existing
// file as it is) and gets the whole text; an existing one keeps every byte
// and gets the definitions at its end, after a line break when its last line
// has none, and the #include line at its top when no line of it is that
// #include already. An empty existing file gets the whole text.
void AppendSourceChanges(const SourceTarget &target, std::string_view source,
                         std::string_view lineBreak, PositionEncoding encoding,
                         nlohmann::json &documentChanges);

}  // namespace brelvane::lsp
