#include "open_documents.h"

#include <nlohmann/json.hpp>

#include "request_params.h"

namespace brelvane::lsp {

using nlohmann::json;

void OpenDocuments::DidOpen(const json &params) {
    const json &item = Member(params, "textDocument");
    std::string uri = StringMember(item, "uri");
    std::string text = StringMember(item, "text");
    const std::int64_t version = IntegerMember(item, "version");
    documents_.insert_or_assign(std::move(uri), TextDocument(std::move(text), version));
}

namespace {

std::size_t CountLineBreaks(std::string_view text) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    }
    return breaks;
}

}  // namespace

std::size_t LineAfter(std::size_t line, const LineChange &change, bool toEnd) {
    if (line > change.lastLine)
        return line - (change.lastLine - change.firstLine) + change.lineBreaks;
    if (line < change.firstLine) return line;
    return toEnd ? change.firstLine + change.lineBreaks : change.firstLine;
}

std::vector<LineChange> OpenDocuments::DidChange(const json &params, PositionEncoding encoding) {
    const json &item = Member(params, "textDocument");
    const std::string uri = StringMember(item, "uri");
    const std::int64_t version = IntegerMember(item, "version");
    const json &changes = Member(params, "contentChanges");
    if (!changes.is_array()) InvalidParams("contentChanges n'est pas une liste");
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw RequestError{kRequestFailed, "document inconnu : " + uri};
    // The changes apply in order to a copy, so that one that does not fit
    // leaves the document as it was.
    TextDocument changed = found->second;
    std::vector<LineChange> lineChanges;
    for (const json &change : changes) {
        std::string text = StringMember(change, "text");
        if (!lsp::Find(change, "range")) {
            changed.SetText(std::move(text));
            continue;
        }
        const Range range = ReadRange(change);
        const std::optional<std::size_t> start =
            changed.OffsetOf(range.start, encoding, PastEnd::Refuse);
        const std::optional<std::size_t> end =
            changed.OffsetOf(range.end, encoding, PastEnd::Refuse);
        if (!start || !end)
            throw RequestError{kInvalidParams, "modification hors du document refusée (ligne " +
                                                   std::to_string(range.start.line + 1) +
                                                   "), document " + uri + " gardé à sa version " +
                                                   std::to_string(found->second.Version())};
        lineChanges.push_back({static_cast<std::size_t>(range.start.line),
                               static_cast<std::size_t>(range.end.line), CountLineBreaks(text)});
        changed.Replace(*start, *end, text);
    }
    changed.SetVersion(version);
    found->second = std::move(changed);
    return lineChanges;
}

void OpenDocuments::DidClose(const json &params) { documents_.erase(DocumentUri(params)); }

const TextDocument &OpenDocuments::Find(const std::string &uri) const {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw RequestError{kRequestFailed, "document inconnu : " + uri};
    return found->second;
}

}  // namespace brelvane::lsp
