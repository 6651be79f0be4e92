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

void OpenDocuments::DidChange(const json &params, PositionEncoding encoding) {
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
        changed.Replace(*start, *end, text);
    }
    changed.SetVersion(version);
    found->second = std::move(changed);
}

void OpenDocuments::DidClose(const json &params) { documents_.erase(DocumentUri(params)); }

const TextDocument &OpenDocuments::Find(const std::string &uri) const {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw RequestError{kRequestFailed, "document inconnu : " + uri};
    return found->second;
}

}  // namespace brelvane::lsp
