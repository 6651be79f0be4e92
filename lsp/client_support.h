// What the server reads of its client's capabilities from `initialize`.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "text_document.h"

namespace brelvane::lsp {

struct ClientSupport {
    PositionEncoding positionEncoding = PositionEncoding::Utf16;
    bool documentChanges = false;
    bool resolveEdit = false;
    bool disabled = false;
    bool codeActionLiterals = false;
    // Whether a workspace edit may create a file: documentChanges with the
    // resource operation "create".
    bool createFiles = false;
};

// What the client supports, from the `capabilities` of `initialize`; what it
// leaves out or gives in another shape is taken as unsupported.
ClientSupport ReadClientSupport(const nlohmann::json &capabilities);

// The name of an encoding in the protocol: "utf-8", "utf-16" or "utf-32".
std::string_view EncodingName(PositionEncoding encoding) noexcept;

}  // namespace brelvane::lsp
