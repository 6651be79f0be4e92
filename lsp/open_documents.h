// The documents that the client has opened, kept in step with its
// didOpen, didChange and didClose notifications.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_document.h"

namespace brelvane::lsp {

// The lines that a ranged change replaced (0-based, the last included) and
// the number of line breaks of its text.
struct LineChange {
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
    std::size_t lineBreaks = 0;
};

// Where a line of the text before a change is after it. A line that the
// change replaced moves to the first line of its text, or to the last with
// `toEnd`.
std::size_t LineAfter(std::size_t line, const LineChange &change, bool toEnd);

class OpenDocuments {
public:
    void DidOpen(const nlohmann::json &params);
    // Applies the changes in order, their positions counted in `encoding`.
    // One that does not fit makes the document unusable, and fails with its
    // cause, the URI and the position. The lines that the ranged changes
    // replaced, in order.
    std::vector<LineChange> DidChange(const nlohmann::json &params, PositionEncoding encoding);
    void DidClose(const nlohmann::json &params);

    // The document of `uri`; a request on a document not open, or unusable,
    // fails.
    const TextDocument &Find(const std::string &uri) const;
    // Why the document of `uri` is unusable: a change that could not be
    // applied left the server without the client's text, until the next full
    // text (didOpen, or didChange without a range). Nothing when it is usable
    // or not open.
    const std::string *UnusableReason(const std::string &uri) const;
    // The open document whose file: URI names the file at `path`, with the
    // client's URI of it; nothing when no open document does.
    struct OpenFile {
        const std::string *uri;
        const TextDocument *document;
        // Why it is unusable; nullptr when it is usable.
        const std::string *unusable;
    };
    std::optional<OpenFile> FindFile(std::string_view path) const;
    // Makes the document of `uri` unusable (open, when it was not) because
    // its didOpen or didChange could not be read, for `reason`; the reason
    // it keeps, with the URI.
    const std::string &MarkUnusable(const std::string &uri, const std::string &reason);

private:
    struct OpenDocument {
        TextDocument document;
        std::optional<std::string> unusable;
    };
    std::map<std::string, OpenDocument, std::less<>> documents_;
};

}  // namespace brelvane::lsp
