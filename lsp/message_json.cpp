/*
 * Feeds a message body through nlohmann's SAX parser into nlohmann's own value builder, with a
 * subclass on top that limits the nesting and notes a fault instead of throwing it. The parser
 * calls one event per token, and the flags set when it stops decide the outcome. ReadMessageJson
 * then takes the outcome, the error text and its offset out of the builder, and hands over a value
 * only when the whole body was read.
 */
#include "message_json.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace brelvane::lsp {
namespace {

using nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// nlohmann's own builder of values, with the count of open arrays and objects
// and a parse error kept instead of thrown. The parser stops at the first
// event that returns false.
class LimitedDomBuilder : public DomBuilder {
public:
    explicit LimitedDomBuilder(json &result) : DomBuilder(result, false) {}

    // The base's events are not virtual: these hide them, and are called because sax_parse is
    // instantiated for this class. It must be given a LimitedDomBuilder pointer, not a DomBuilder
    // one.
    bool null() { return Room() && DomBuilder::null(); }
    bool boolean(bool value) { return Room() && DomBuilder::boolean(value); }
    bool number_integer(number_integer_t value) {
        return Room() && DomBuilder::number_integer(value);
    }
    bool number_unsigned(number_unsigned_t value) {
        return Room() && DomBuilder::number_unsigned(value);
    }
    bool number_float(number_float_t value, const string_t &text) {
        return Room() && DomBuilder::number_float(value, text);
    }
    bool string(string_t &value) { return Room() && DomBuilder::string(value); }
    bool binary(binary_t &value) { return Room() && DomBuilder::binary(value); }
    bool key(string_t &value) { return Room() && DomBuilder::key(value); }
    bool start_object(std::size_t length) {
        if (!Room()) return false;
        ++open_;
        return DomBuilder::start_object(length);
    }
    bool start_array(std::size_t length) {
        if (!Room()) return false;
        ++open_;
        return DomBuilder::start_array(length);
    }
    bool end_object() {
        --open_;
        return DomBuilder::end_object();
    }
    bool end_array() {
        --open_;
        return DomBuilder::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string &token, const Exception &error) {
        // The static type of the exception tells the faults apart: a number out of range comes as
        // json::out_of_range, which has no byte offset, and so takes the other branch.
        if constexpr (std::is_same_v<Exception, json::parse_error>) {
            notJson_ = true;
            parseError_ = error.what();
            parseErrorByte_ = error.byte;
        } else {
            unreadable_ = true;
        }
        return DomBuilder::parse_error(position, token, error);
    }

    MessageJson::Outcome Outcome() const {
        if (tooDeep_) return MessageJson::Outcome::NestedTooDeep;
        if (notJson_) return MessageJson::Outcome::NotJson;
        if (unreadable_) return MessageJson::Outcome::Unreadable;
        return MessageJson::Outcome::Read;
    }
    std::string &ParseError() { return parseError_; }
    std::size_t ParseErrorByte() const { return parseErrorByte_; }

private:
    int open_ = 0;
    bool tooDeep_ = false;
    bool unreadable_ = false;
    bool notJson_ = false;
    std::string parseError_;
    std::size_t parseErrorByte_ = 0;

    // Whether one more value may come where the parser is: false, and the
    // parse stops, once kMaxNesting arrays and objects are open around it.
    bool Room() {
        // Once true this stays true, since the parser asks for no further event after a false.
        tooDeep_ = open_ > kMaxNesting;
        return !tooDeep_;
    }
};

}  // namespace

MessageJson ReadMessageJson(std::string_view body, json &value) {
    MessageJson message;
    value = nullptr;
    LimitedDomBuilder builder(value);
    // The result is not needed, as the builder holds the reason. The parse is strict by default,
    // so a second value, as in "1 2", makes the body NotJson.
    json::sax_parse(body, &builder);
    message.outcome = builder.Outcome();
    message.parseError = std::move(builder.ParseError());
    message.parseErrorByte = builder.ParseErrorByte();
    // The builder fills `value` as it goes, so a fault halfway leaves a partial value there.
    if (message.outcome != MessageJson::Outcome::Read) value = nullptr;
    return message;
}

}  // namespace brelvane::lsp
