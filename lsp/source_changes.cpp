/*
 * Builds the LSP edits that add generated source to a file while leaving its existing text alone.
 * SourceLineBreak chooses the line break; the source must be written with the same one that
 * AppendSourceChanges receives, since that is how it separates the #include line from the
 * definitions. Each edit is an insertion at an empty range.
 */
#include "source_changes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "request_params.h"

namespace brelvane::lsp {
namespace {

using nlohmann::json;

json Insertion(Position at, std::string text) {
    json edit = json::object();
    edit["range"] = ToJson(Range{at, at});
    edit["newText"] = std::move(text);
    return edit;
}

std::string_view TrimmedLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

// Whether a line of `text` is `include`, spaces and tabs around it aside.
bool HoldsLine(std::string_view text, std::string_view include) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        // The text between the two characters of a \r\n is seen as an empty line, which matches no
        // #include. Spacing inside the line must be identical.
        if (TrimmedLine(text.substr(0, end)) == include) return true;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

std::string_view SourceLineBreak(const SourceTarget &target, std::string_view headerLineBreak) {
    if (!target.text || target.text->find_first_of("\r\n") == std::string::npos)
        return headerLineBreak;
    // The first break decides for a file that mixes them: "a\r\nb\n" gives "\r\n".
    const std::size_t at = target.text->find_first_of("\r\n");
    if ((*target.text)[at] == '\n') return "\n";
    return target.text->compare(at, 2, "\r\n") == 0 ? "\r\n" : "\r";
}

void AppendSourceChanges(const SourceTarget &target, std::string_view source,
                         std::string_view lineBreak, PositionEncoding encoding,
                         json &documentChanges) {
    json edits = json::array();
    if (!target.text) {
        // Created only when nothing is there by then; never emptied.
        documentChanges.push_back({{"kind", "create"},
                                   {"uri", target.uri},
                                   {"options", {{"overwrite", false}, {"ignoreIfExists", true}}}});
        // Pushed after the creation, because the client applies document changes in order.
        edits.push_back(Insertion({0, 0}, std::string(source)));
    } else if (target.text->empty()) {
        edits.push_back(Insertion({0, 0}, std::string(source)));
    } else {
        const std::string &text = *target.text;
        // The source's first line is its #include, the definitions follow.
        const std::size_t includeEnd = std::min(source.find(lineBreak), source.size());
        const std::string_view include = source.substr(0, includeEnd);
        // With `#include "a.h"` (14 characters) and "\r\n", the definitions start at 16. Without
        // any break the whole source is the include and the definitions are empty.
        const std::size_t definitionsStart = std::min(includeEnd + lineBreak.size(), source.size());
        if (!HoldsLine(text, include))
            edits.push_back(Insertion({0, 0}, std::string(include) + std::string(lineBreak)));
        std::string appended;
        // Without this break the first definition would join an unfinished last line.
        if (text.back() != '\n' && text.back() != '\r') appended = lineBreak;
        appended += source.substr(definitionsStart);
        // The text is UTF-8: it came from the client, or the disk's was checked.
        const TextDocument existing(text, 0);
        // LSP reads all positions of one edit list against the text before the edits, so the
        // #include inserted at the top does not shift this end position.
        edits.push_back(Insertion(existing.PositionOf(text.size(), encoding), std::move(appended)));
    }
    // A null version tells the client that the file was not open.
    json identifier = {{"uri", target.uri}, {"version", nullptr}};
    if (target.version) identifier["version"] = *target.version;
    documentChanges.push_back(
        {{"textDocument", std::move(identifier)}, {"edits", std::move(edits)}});
}

}  // namespace brelvane::lsp
