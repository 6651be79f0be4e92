// The documents that the client has opened, kept in step with its
// didOpen, didChange and didClose notifications.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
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
    // Applies the changes in order, their positions counted in `encoding`;
    // one that does not fit leaves the document as it was. The lines that
    // the ranged changes replaced, in order.
    std::vector<LineChange> DidChange(const nlohmann::json &params, PositionEncoding encoding);
    void DidClose(const nlohmann::json &params);

    // The document of `uri`; a request on a document not open fails.
    const TextDocument &Find(const std::string &uri) const;

private:
    std::map<std::string, TextDocument, std::less<>> documents_;
};

}  // namespace brelvane::lsp
