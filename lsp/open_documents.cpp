/*
 * Keeps the text of the documents the client has open, under the URI it gave, and applies its
 * edits to them. An entry may carry a reason why its text cannot be relied on: a refused change or
 * MarkUnusable sets it, and a full text or a new DidOpen clears it. While it is set, Find throws
 * it, whereas UnusableReason and FindFile hand it to the caller. DidChange also reports which
 * lines its ranged edits moved, and LineAfter carries a line number across one such edit.
 */
#include "open_documents.h"

#include <nlohmann/json.hpp>

#include "file_uri.h"
#include "request_params.h"

namespace brelvane::lsp {

using nlohmann::json;

void OpenDocuments::DidOpen(const json &params) {
    const json &item = Member(params, "textDocument");
    std::string uri = StringMember(item, "uri");
    std::string text = StringMember(item, "text");
    const std::int64_t version = IntegerMember(item, "version");
    // Opening a URI that is already open replaces its text and version and drops any reason for
    // being unusable.
    documents_.insert_or_assign(std::move(uri),
                                OpenDocument{TextDocument(std::move(text), version), std::nullopt});
}

namespace {

std::size_t CountLineBreaks(std::string_view text) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR counts only when no LF follows it, so that CR LF is one break: "a\r\nb\rc\n" has
        // three.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    }
    return breaks;
}

// Why `position` has no offset in `document`, with the position (1-based)
// and the byte offset where it was looked for.
std::string RefusalCause(const TextDocument &document, const Position &position,
                         PositionEncoding encoding) {
    const std::string where = "ligne " + std::to_string(position.line + 1) + ", caractère " +
                              std::to_string(position.character + 1);
    // This test comes first because the offset below is taken without checking that there is one.
    if (position.line >= document.LineCount())
        return "position au-delà de la fin du document (" + where + ", le document a " +
               std::to_string(document.LineCount()) + " lignes)";
    const std::size_t offset = *document.OffsetOf(position, encoding, PastEnd::Clamp);
    const auto line = static_cast<std::size_t>(position.line);
    // The clamped offset is turned back into a position: on a line of 5 ASCII characters,
    // character 9 clamps to the end and comes back as 5, less than 9, so it was past the end.
    // Otherwise the position fell inside a character.
    if (offset == document.LineContentEnd(line) &&
        document.PositionOf(offset, encoding).character < position.character)
        return "position au-delà de la fin de sa ligne (" + where + ", octet " +
               std::to_string(offset) + ")";
    return "position à l'intérieur d'un caractère (" + where + ", octet " + std::to_string(offset) +
           ")";
}

}  // namespace

std::size_t LineAfter(std::size_t line, const LineChange &change, bool toEnd) {
    if (line > change.lastLine)
        return line - (change.lastLine - change.firstLine) + change.lineBreaks;
    if (line < change.firstLine) return line;
    return toEnd ? change.firstLine + change.lineBreaks : change.firstLine;
}

// The result lists the ranged changes in the order applied; a full text adds no entry. When this
// throws, the changes before the refused one have been applied but their list is lost.
std::vector<LineChange> OpenDocuments::DidChange(const json &params, PositionEncoding encoding) {
    const json &item = Member(params, "textDocument");
    const std::string uri = StringMember(item, "uri");
    const std::int64_t version = IntegerMember(item, "version");
    const json &changes = Member(params, "contentChanges");
    if (!changes.is_array()) InvalidParams("contentChanges n'est pas une liste");
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw RequestError{kRequestFailed, "document inconnu : " + uri};
    OpenDocument &open = found->second;
    std::vector<LineChange> lineChanges;
    // Set before the edits, so the version moves on even when a change is then refused.
    open.document.SetVersion(version);
    std::optional<int> refusal;
    // The order matters: each range is looked up in the text that the changes before it left.
    for (const json &change : changes) {
        // A change that cannot be applied leaves the server without the
        // client's text: the document is unusable, never kept as it was
        // under an older version, and ranged changes are lost as well until
        // a full text.
        try {
            std::string text = StringMember(change, "text");
            if (!lsp::Find(change, "range")) {
                open.document.SetText(std::move(text));
                open.unusable.reset();
                continue;
            }
            // The loop goes on instead of stopping, since a later change may bring the full text.
            if (open.unusable) continue;
            const Range range = ReadRange(change);
            // Both offsets are found before Replace, while they still refer to the same text.
            const std::optional<std::size_t> start =
                open.document.OffsetOf(range.start, encoding, PastEnd::Refuse);
            const std::optional<std::size_t> end =
                open.document.OffsetOf(range.end, encoding, PastEnd::Refuse);
            if (!start || !end)
                InvalidParams(
                    "modification refusée : " +
                    RefusalCause(open.document, start ? range.end : range.start, encoding));
            // Recorded only once both ends are known to exist, so a refused change leaves no
            // entry.
            lineChanges.push_back({static_cast<std::size_t>(range.start.line),
                                   static_cast<std::size_t>(range.end.line),
                                   CountLineBreaks(text)});
            open.document.Replace(*start, *end, text);
        } catch (const RequestError &error) {
            open.unusable = uri + ", version " + std::to_string(version) + " : " + error.message +
                            " ; le document reste inutilisable jusqu'à son texte entier";
            refusal = error.code;
        }
    }
    // A full text after the refused change made the document whole again.
    if (refusal && open.unusable) throw RequestError{*refusal, *open.unusable};
    return lineChanges;
}

// Closing a document that is not open does nothing.
void OpenDocuments::DidClose(const json &params) { documents_.erase(DocumentUri(params)); }

// The reference points into the stored entry, so it must not be used after the document is closed.
const TextDocument &OpenDocuments::Find(const std::string &uri) const {
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw RequestError{kRequestFailed, "document inconnu : " + uri};
    if (found->second.unusable) throw RequestError{kRequestFailed, *found->second.unusable};
    return found->second.document;
}

const std::string &OpenDocuments::MarkUnusable(const std::string &uri, const std::string &reason) {
    auto found = documents_.find(uri);
    // An unknown URI gets an empty document of version 0 to hold the reason, so DidChange finds an
    // entry there and can make it usable with a full text.
    if (found == documents_.end())
        found = documents_.emplace(uri, OpenDocument{TextDocument({}, 0), std::nullopt}).first;
    found->second.unusable =
        uri + " : " + reason + " ; le document reste inutilisable jusqu'à son texte entier";
    return *found->second.unusable;
}

// Null means either a usable document or one that is not open; Find tells the two apart by
// throwing for the second.
const std::string *OpenDocuments::UnusableReason(const std::string &uri) const {
    const auto found = documents_.find(uri);
    if (found == documents_.end() || !found->second.unusable) return nullptr;
    return &*found->second.unusable;
}

std::optional<OpenDocuments::OpenFile> OpenDocuments::FindFile(std::string_view path) const {
    // Clients spell a file's URI in their own ways ("%20" or not, a host or
    // not): the paths are compared.
    for (const auto &[uri, open] : documents_) {
        // Every lookup converts the URIs one by one until a path matches; if two open URIs name
        // the same path, the first in the table's order wins.
        if (FilePathOfUri(uri) != path) continue;
        // An unusable document is returned too, so the caller must look at the reason before using
        // the text. The pointers lead into the table and do not outlive the entry.
        return OpenFile{&uri, &open.document, open.unusable ? &*open.unusable : nullptr};
    }
    return std::nullopt;
}

}  // namespace brelvane::lsp
