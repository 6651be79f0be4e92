/*
 * Reads typed values out of the client's JSON, and writes positions and ranges back into it. The
 * lenient lookups give nullptr for what is absent; the strict readers are built on them and throw
 * RequestError, which the server turns into an error response or a log message. The pointers and
 * references returned point into the caller's JSON, which must outlive them.
 */
#include "request_params.h"

#include <cstdint>

namespace brelvane::lsp {

using nlohmann::json;

void InvalidParams(const std::string &message) { throw RequestError{kInvalidParams, message}; }

const json *Find(const json &object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const json *FindPath(const json &object, std::initializer_list<std::string_view> names) {
    const json *at = &object;
    // Find gives nullptr for a value that is no object, so a path through a text or a number ends
    // here too. Without names the result is `object` itself.
    for (std::string_view name : names) {
        at = Find(*at, name);
        if (!at) return nullptr;
    }
    return at;
}

bool IsTrue(const json *value) { return value && value->is_boolean() && value->get<bool>(); }

const json &Member(const json &object, std::string_view name) {
    const json *member = Find(object, name);
    if (!member) InvalidParams("paramètre manquant : " + std::string(name));
    return *member;
}

std::string StringMember(const json &object, std::string_view name) {
    const json &member = Member(object, name);
    if (!member.is_string())
        InvalidParams("paramètre qui n'est pas un texte : " + std::string(name));
    return member.get<std::string>();
}

std::uint64_t UnsignedMember(const json &object, std::string_view name) {
    const json &member = Member(object, name);
    // The parser stores an integer without a sign as unsigned: 3 passes, while -1 and 3.0 are
    // refused.
    if (!member.is_number_unsigned())
        InvalidParams("paramètre qui n'est pas un entier positif : " + std::string(name));
    return member.get<std::uint64_t>();
}

std::int64_t IntegerMember(const json &object, std::string_view name) {
    const json &member = Member(object, name);
    // An unsigned number counts as an integer too, so 9223372036854775808, one above INT64_MAX,
    // has to be refused here: the conversion below would change its value.
    if (!member.is_number_integer() ||
        (member.is_number_unsigned() && member.get<std::uint64_t>() > INT64_MAX))
        InvalidParams("paramètre qui n'est pas un entier : " + std::string(name));
    return member.get<std::int64_t>();
}

std::optional<std::string> OptionalStringMember(const json &object, std::string_view name) {
    const json *member = Find(object, name);
    // An explicit null counts as absent; another type that is not a text is an error.
    if (!member || member->is_null()) return std::nullopt;
    if (!member->is_string()) InvalidParams(std::string(name) + " n'est pas un texte");
    return member->get<std::string>();
}

namespace {

Position ReadPosition(const json &object, std::string_view name) {
    const json &position = Member(object, name);
    return {UnsignedMember(position, "line"), UnsignedMember(position, "character")};
}

}  // namespace

Range ReadRange(const json &object) {
    const json &range = Member(object, "range");
    Range read{ReadPosition(range, "start"), ReadPosition(range, "end")};
    // Equal ends pass as an empty range: 3:5 to 3:5 is accepted, 3:5 to 3:4 and 3:5 to 2:9 are
    // not.
    if (read.end.line < read.start.line ||
        (read.end.line == read.start.line && read.end.character < read.start.character))
        InvalidParams("étendue dont le début suit la fin");
    return read;
}

std::string DocumentUri(const json &params) {
    return StringMember(Member(params, "textDocument"), "uri");
}

json ToJson(const Position &position) {
    return {{"line", position.line}, {"character", position.character}};
}

json ToJson(const Range &range) {
    return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}};
}

}  // namespace brelvane::lsp
