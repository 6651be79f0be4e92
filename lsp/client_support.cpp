/*
 * Reduces the client's capabilities JSON to a handful of flags and one position encoding. Each
 * setting starts from the default in ClientSupport and changes when the expected entry is found in
 * the expected shape, so a missing or malformed branch leaves its default in place. EncodingName
 * gives the protocol's spelling of the chosen encoding.
 */
#include "client_support.h"

#include <nlohmann/json.hpp>
#include <string>

#include "request_params.h"

namespace brelvane::lsp {

using nlohmann::json;

ClientSupport ReadClientSupport(const json &capabilities) {
    ClientSupport client;
    // The client lists its encodings from the most wanted; UTF-16 is the
    // protocol's default and every client supports it.
    if (const json *encodings = FindPath(capabilities, {"general", "positionEncodings"});
        encodings && encodings->is_array()) {
        // The first known name decides, and unknown or non-string entries are passed over:
        // "utf-16" before "utf-8" keeps UTF-16, while an unknown name before "utf-8" gives UTF-8.
        for (const json &encoding : *encodings) {
            if (!encoding.is_string()) continue;
            const std::string &name = encoding.get_ref<const std::string &>();
            if (name == "utf-8") {
                client.positionEncoding = PositionEncoding::Utf8;
                break;
            }
            if (name == "utf-16") break;
            if (name == "utf-32") {
                client.positionEncoding = PositionEncoding::Utf32;
                break;
            }
        }
    }
    client.documentChanges =
        IsTrue(FindPath(capabilities, {"workspace", "workspaceEdit", "documentChanges"}));
    // This reads the documentChanges flag set just above, so the two steps must keep their order.
    if (const json *operations =
            FindPath(capabilities, {"workspace", "workspaceEdit", "resourceOperations"});
        client.documentChanges && operations && operations->is_array()) {
        for (const json &operation : *operations)
            if (operation == "create") client.createFiles = true;
    }
    const json *codeAction = FindPath(capabilities, {"textDocument", "codeAction"});
    if (codeAction) {
        client.disabled = IsTrue(Find(*codeAction, "disabledSupport"));
        // The protocol gives this capability as an object, not a boolean, so its presence is what
        // counts.
        client.codeActionLiterals = Find(*codeAction, "codeActionLiteralSupport") != nullptr;
        if (const json *properties = FindPath(*codeAction, {"resolveSupport", "properties"});
            properties && properties->is_array()) {
            for (const json &property : *properties)
                if (property == "edit") client.resolveEdit = true;
        }
    }
    return client;
}

std::string_view EncodingName(PositionEncoding encoding) noexcept {
    switch (encoding) {
        case PositionEncoding::Utf8:
            return "utf-8";
        case PositionEncoding::Utf16:
            return "utf-16";
        case PositionEncoding::Utf32:
            return "utf-32";
    }
    return "utf-16";
}

}  // namespace brelvane::lsp
