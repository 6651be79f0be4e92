#include "brelvane/style_file.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <sstream>
#include <utility>
#include <vector>

#include "brelvane/utf8.h"
#include "style_keys.h"

namespace brelvane {
namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "« ";
    quoted += text;
    quoted += " »";
    return quoted;
}

// A place in the text, as a byte offset.
using Offset = std::size_t;

// Line and column (from 1, in characters) of the byte at `offset`.
std::pair<std::size_t, std::size_t> PositionOf(std::string_view text, Offset offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1, column = 1;
    for (Offset i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Ends the parse with an error; thrown from inside the YAML parser's callbacks.
struct Refusal {
    Offset offset;
    std::string key;
    std::string reason;
};

struct Entry {
    std::string key;
    Offset keyOffset = 0;
    std::string value;
    Offset valueOffset = 0;
    bool hasValue = false;
};

// Collects the keys and values of the one mapping a style file holds, and
// refuses anything else the moment it starts: a nested collection never gets
// parsed, whatever its depth.
class EntryCollector : public YAML::EventHandler {
public:
    std::vector<Entry> entries;

    void OnDocumentStart(const YAML::Mark &mark) override {
        if (documents_++ > 0) Refuse(mark, "", "un seul document est admis");
    }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark &mark, YAML::anchor_t) override {
        if (state_ == State::Top) return;  // an empty document
        if (state_ == State::Key) Refuse(mark, "", "clé vide");
        entries.back().hasValue = false;
        state_ = State::Key;
    }
    void OnAlias(const YAML::Mark &mark, YAML::anchor_t) override {
        Refuse(mark, CurrentKey(), "les alias ne sont pas admis");
    }
    void OnScalar(const YAML::Mark &mark, const std::string &, YAML::anchor_t,
                  const std::string &value) override {
        switch (state_) {
            case State::Top:
                RefuseNotAMapping(mark);
                break;
            case State::Key:
                entries.push_back({value, Start(mark), "", 0, false});
                state_ = State::Value;
                break;
            case State::Value:
                entries.back().value = value;
                entries.back().valueOffset = Start(mark);
                entries.back().hasValue = true;
                state_ = State::Key;
                break;
            case State::Done:
                break;
        }
    }
    void OnSequenceStart(const YAML::Mark &mark, const std::string &, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {
        RefuseCollection(mark);
    }
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark &mark, const std::string &, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {
        if (state_ == State::Top) {
            state_ = State::Key;
            return;
        }
        RefuseCollection(mark);
    }
    void OnMapEnd() override { state_ = State::Done; }

    static Offset Start(const YAML::Mark &mark) {
        return mark.pos < 0 ? 0 : static_cast<Offset>(mark.pos);
    }

private:
    enum class State { Top, Key, Value, Done };

    std::string CurrentKey() const {
        return state_ == State::Value ? entries.back().key : std::string();
    }
    [[noreturn]] static void Refuse(const YAML::Mark &mark, std::string key, std::string reason) {
        throw Refusal{Start(mark), std::move(key), std::move(reason)};
    }
    [[noreturn]] static void RefuseNotAMapping(const YAML::Mark &mark) {
        Refuse(mark, "", "le fichier doit être une suite de lignes « Clé: valeur »");
    }
    [[noreturn]] void RefuseCollection(const YAML::Mark &mark) {
        if (state_ == State::Top) RefuseNotAMapping(mark);
        if (state_ == State::Key) Refuse(mark, "", "une clé doit être un nom simple");
        Refuse(mark, CurrentKey(),
               Quoted(CurrentKey()) + " : la valeur doit être simple, pas une liste ni une table");
    }

    State state_ = State::Top;
    int documents_ = 0;
};

// Refuses what the YAML parser must never see: a text that is not UTF-8, or
// that holds control characters (other than tabs and line breaks), which it
// would read as another encoding.
void CheckCharacters(std::string_view text) {
    const Utf8DecodeResult decoded = DecodeUtf8(text);
    if (decoded.invalidByteOffset)
        throw Refusal{*decoded.invalidByteOffset, "", "le fichier n'est pas en UTF-8 valide"};
    for (Offset i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F)
            throw Refusal{i, "", "caractère de contrôle refusé"};
    }
}

std::vector<Entry> CollectEntries(std::string_view text) {
    CheckCharacters(text);
    std::istringstream stream{std::string(text)};
    YAML::Parser parser(stream);
    EntryCollector collector;
    try {
        while (parser.HandleNextDocument(collector)) {
        }
    } catch (const YAML::Exception &error) {
        const Offset offset = error.mark.pos < 0 ? 0 : static_cast<Offset>(error.mark.pos);
        throw Refusal{offset, "", "erreur de syntaxe YAML : " + error.msg};
    }
    return std::move(collector.entries);
}

void Apply(const Entry &entry, const StyleKey &key, GenerationStyle &style) {
    std::optional<std::string> refused;
    if (entry.hasValue || key.values.empty())
        refused = key.read(style, entry.value);
    else
        refused = "valeur manquante (" + ListOfValues(key.values) + ")";
    if (refused)
        throw Refusal{entry.hasValue ? entry.valueOffset : entry.keyOffset, entry.key,
                      Quoted(entry.key) + " : " + *refused};
}

GenerationStyle StyleOf(std::string_view text, const std::vector<Entry> &entries) {
    // Each key is checked in the order of the file, so that the first fault
    // is the one reported, whatever the number of keys.
    const std::span<const StyleKey> keys = StyleKeys();
    std::vector<const Entry *> given(keys.size(), nullptr);
    for (const Entry &entry : entries) {
        const StyleKey *key = FindStyleKey(entry.key);
        if (!key)
            throw Refusal{entry.keyOffset, entry.key,
                          "clé inconnue " + Quoted(entry.key) + " (voulez-vous dire " +
                              Quoted(NearestStyleKey(entry.key)) + " ?)"};
        const Entry *&first = given[static_cast<std::size_t>(key - keys.data())];
        if (first)
            throw Refusal{entry.keyOffset, entry.key,
                          "clé " + Quoted(entry.key) + " déjà donnée ligne " +
                              std::to_string(PositionOf(text, first->keyOffset).first)};
        first = &entry;
    }
    // The preset first, wherever it stands: the other keys change it.
    GenerationStyle style;
    const Entry *basedOn = given.front();
    if (basedOn) {
        Apply(*basedOn, *FindStyleKey(basedOn->key), style);
        style = PresetStyle(style.preset);
    }
    for (const Entry &entry : entries)
        if (&entry != basedOn) Apply(entry, *FindStyleKey(entry.key), style);
    return style;
}

}  // namespace

std::string StyleFileError::Message() const {
    // Appended piece by piece, as in the style's texts: a literal + a temporary
    // string is a false -Wrestrict of GCC 12 at -O3.
    std::string message = file;
    if (line > 0)
        message.append(":").append(std::to_string(line)).append(":").append(std::to_string(column));
    return message.append(": ").append(reason);
}

StyleFileResult ParseStyleFile(std::string_view bytes, std::string_view fileName) {
    StyleFileResult result;
    if (bytes.size() > kStyleFileMaxBytes) {
        result.error = StyleFileError{std::string(fileName), 0, 0, "",
                                      "fichier de style trop grand (" +
                                          std::to_string(kStyleFileMaxBytes) + " octets au plus)"};
        return result;
    }
    // Positions are those an editor shows: the byte-order mark is no character.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    try {
        result.style = StyleOf(bytes, CollectEntries(bytes));
    } catch (const Refusal &refusal) {
        const auto [line, column] = PositionOf(bytes, refusal.offset);
        result.error =
            StyleFileError{std::string(fileName), line, column, refusal.key, refusal.reason};
    }
    return result;
}

std::string DumpStyle(const GenerationStyle &style) {
    std::string text = "# Style de Brelvane : chaque clé avec sa valeur (man 5 brelvane-style).\n";
    for (const StyleKey &key : StyleKeys()) {
        text += key.name;
        text += ": ";
        text += key.write(style);
        text += '\n';
    }
    return text;
}

}  // namespace brelvane
