// The documents that the client has opened, kept in step with its
// didOpen, didChange and didClose notifications.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "text_document.h"

namespace brelvane::lsp {

class OpenDocuments {
public:
    void DidOpen(const nlohmann::json &params);
    // Applies the changes in order, their positions counted in `encoding`;
    // one that does not fit leaves the document as it was.
    void DidChange(const nlohmann::json &params, PositionEncoding encoding);
    void DidClose(const nlohmann::json &params);

    // The document of `uri`; a request on a document not open fails.
    const TextDocument &Find(const std::string &uri) const;

private:
    std::map<std::string, TextDocument, std::less<>> documents_;
};

}  // namespace brelvane::lsp
