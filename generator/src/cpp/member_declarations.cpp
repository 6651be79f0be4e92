#include "cpp/member_declarations.h"

#include <algorithm>
#include <array>
#include <optional>

#include "brelvane/exception.h"
#include "cpp/cpp_words.h"
#include "text_rules.h"

namespace brelvane {
namespace {

// The tokens of one declaration, comments left out, and the comment that
// followed it on its line.
struct Statement {
    std::span<const Token> tokens;
    std::optional<Token> comment;
};

// A run of tokens of the declaration and what is read of them.
struct TypeTokens {
    std::vector<const Token *> tokens;
    // Where each top-level const or volatile stands in `tokens`.
    std::vector<std::size_t> topQualifiers;
    bool fundamental = true;
};

// What follows a declarator's name.
struct Declarator {
    bool annotated = false;
    bool width = false;
    bool initialised = false;
    // The tail as the field writes it after the name.
    std::u16string_view tail;
    // "= value" as "(value)", or a braced list that is not "{}".
    std::u16string value;
    std::u16string braces;
};

// One "*" of a declarator and the qualifiers after it.
struct PointerMark {
    bool isConst = false;
    bool isVolatile = false;
};

// A word after a member's name that annotates it: a macro with arguments
// ("GUARDED_BY(mutex_)") or one in capitals ("Q_DECL_UNUSED_MEMBER").
bool IsAnnotation(std::u16string_view word, bool withArguments) noexcept {
    if (IsKeyword(word)) return false;
    if (withArguments) return true;
    for (const char16_t c : word)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')) return false;
    return word.size() > 1;
}

class DeclarationReader {
public:
    DeclarationReader(std::u16string_view text, const CppReadingRules &rules, NameStore &names,
                      std::vector<ReadMember> &members)
        : text_(text), rules_(rules), names_(names), members_(members) {}

    void Read(const Statement &statement) {
        tokens_ = statement.tokens;
        at_ = 0;
        comment_ = statement.comment;
        SkipLabels();
        if (AtEnd()) return;
        if (Is(u"Q_OBJECT") || Is(u"Q_GADGET") || Is(u"Q_GADGET_EXPORT")) {
            ++at_;
            if (!AtEnd()) Refuse(Here(), QuotedName(Current()) + u" inattendu");
            return;
        }
        ReadDeclaration();
    }

private:
    // The declaration's tokens, one at a time.
    bool AtEnd() const noexcept { return at_ >= tokens_.size(); }
    const Token &Peek(std::size_t ahead = 0) const noexcept { return tokens_[at_ + ahead]; }
    bool Has(std::size_t ahead) const noexcept { return at_ + ahead < tokens_.size(); }
    std::u16string_view TextOf(const Token &token) const noexcept { return token.TextIn(text_); }
    std::u16string_view Current() const noexcept { return TextOf(Peek()); }
    bool Is(std::u16string_view text, std::size_t ahead = 0) const noexcept {
        return Has(ahead) && TextOf(Peek(ahead)) == text;
    }
    bool IsWord(std::size_t ahead = 0) const noexcept {
        return Has(ahead) && Peek(ahead).kind == TokenKind::Word;
    }
    // Where the next token starts, or the end of the last one.
    std::size_t Here() const noexcept {
        if (!AtEnd()) return Peek().offset;
        return tokens_.empty() ? 0 : tokens_.back().offset + tokens_.back().length;
    }
    [[noreturn]] void Refuse(std::size_t offset, std::u16string reason) const {
        RefuseAt(text_, offset, std::move(reason));
    }
    [[noreturn]] void RefuseUnexpected() const {
        if (AtEnd()) Refuse(Here(), u"déclaration incomplète");
        Refuse(Here(), QuotedName(Current()) + u" inattendu dans une déclaration de membre");
    }

    // "public:", "private slots:", "signals:", "Q_SIGNALS:" before a declaration, or alone.
    void SkipLabels() {
        while (!AtEnd()) {
            std::size_t words = 0;
            if (Is(u"public") || Is(u"protected") || Is(u"private")) {
                words = 1;
                if (Is(u"slots", 1) || Is(u"Q_SLOTS", 1)) words = 2;
            } else if (Is(u"signals") || Is(u"Q_SIGNALS") || Is(u"slots") || Is(u"Q_SLOTS")) {
                words = 1;
            }
            if (words == 0 || !Is(u":", words) || Is(u":", words + 1)) return;
            at_ += words + 1;
        }
    }

    // Skips a balanced group that opens at the current token, and returns
    // the index past its close. The brackets counted are (), [] and {}, and
    // <> with `angles`.
    std::size_t SkipGroup(bool angles) {
        std::vector<char16_t> open;
        const std::size_t start = at_;
        do {
            if (AtEnd())
                Refuse(tokens_[start].offset,
                       QuotedName(TextOf(tokens_[start])) + u" sans fermeture");
            const std::u16string_view t = Current();
            const char16_t c = t.size() == 1 ? t[0] : u'\0';
            if (c == u'(' || c == u'[' || c == u'{' || (angles && c == u'<')) {
                open.push_back(c == u'(' ? u')' : c == u'[' ? u']' : c == u'{' ? u'}' : u'>');
            } else if (c == u')' || c == u']' || c == u'}' || (angles && c == u'>')) {
                if (open.empty() || open.back() != c)
                    Refuse(Here(), QuotedName(t) + u" ne ferme rien");
                open.pop_back();
            }
            ++at_;
        } while (!open.empty());
        return at_;
    }

    // The tokens from `first` to before `end` as typed, on one line: one
    // space wherever spaces, comments or line breaks stood between two.
    std::u16string SourceOf(std::size_t first, std::size_t end) const {
        std::u16string source;
        for (std::size_t i = first; i < end; ++i) {
            if (i > first && tokens_[i].offset > tokens_[i - 1].offset + tokens_[i - 1].length)
                source += u' ';
            source.append(TextOf(tokens_[i]));
        }
        return source;
    }

    void ReadDeclaration() {
        const std::size_t start = Here();
        // A word followed by "(" is a macro or a function call, not a declaration.
        if (IsWord() && Is(u"(", 1) && !IsDeclarationWord(Current()) && !IsKeyword(Current()) &&
            !Is(u"*", 2) && !Is(u"&", 2))
            Refuse(start,
                   QuotedName(Current()) + u" n'est pas une déclaration de membre de données");

        std::u16string attributes;
        bool isMutable = false;
        TypeTokens type;
        ReadAttributes(attributes);
        ReadSpecifiersAndType(type, isMutable, attributes);
        if (type.tokens.empty()) Refuse(Here(), u"type manquant");

        // The declarators, separated by commas.
        while (true) {
            ReadDeclarator(type, isMutable, attributes);
            if (AtEnd()) return;
            if (!Is(u",")) RefuseUnexpected();
            ++at_;
        }
    }

    void ReadAttributes(std::u16string &attributes) {
        while (!AtEnd()) {
            const std::size_t first = at_;
            if (Is(u"[") && Is(u"[", 1)) {
                SkipGroup(false);
            } else if (Is(u"alignas") && Is(u"(", 1)) {
                ++at_;
                SkipGroup(false);
            } else {
                return;
            }
            if (!attributes.empty()) attributes += u' ';
            attributes.append(SourceOf(first, at_));
        }
    }

    void ReadSpecifiersAndType(TypeTokens &type, bool &isMutable, std::u16string &attributes) {
        bool named = false;
        while (!AtEnd()) {
            const std::u16string_view word = Current();
            if (Peek().kind != TokenKind::Word) {
                if (!named && Is(u"::")) {
                    ReadQualifiedName(type);
                    named = true;
                    continue;
                }
                if (Is(u"~")) Refuse(Here(), u"un destructeur n'est pas un membre de données");
                if (Is(u"[") && Is(u"[", 1)) {
                    ReadAttributes(attributes);
                    continue;
                }
                return;
            }
            if (word == u"const" || word == u"volatile") {
                type.topQualifiers.push_back(type.tokens.size());
                type.tokens.push_back(&Peek());
                ++at_;
                continue;
            }
            if (word == u"mutable") {
                isMutable = true;
                ++at_;
                continue;
            }
            if (IsFundamentalWord(word)) {
                if (named && !type.fundamental) return;
                type.tokens.push_back(&Peek());
                named = true;
                ++at_;
                continue;
            }
            if (named) return;
            RefuseSpecifier(word);
            if (word == u"struct" || word == u"class" || word == u"union" || word == u"enum") {
                // "struct Point *origin" names a type; "struct Point {" defines one.
                if (!IsWord(1) || !(IsWord(2) || Is(u"*", 2) || Is(u"::", 2) || Is(u"<", 2)))
                    Refuse(Here(),
                           u"une définition de type n'est pas une déclaration de membre de "
                           u"données");
                type.tokens.push_back(&Peek());
                ++at_;
                ReadQualifiedName(type);
                named = true;
                continue;
            }
            if (word == u"typename") {
                type.tokens.push_back(&Peek());
                ++at_;
                continue;
            }
            if (word == u"decltype" && Is(u"(", 1)) {
                const std::size_t first = at_;
                ++at_;
                SkipGroup(false);
                for (std::size_t i = first; i < at_; ++i) type.tokens.push_back(&tokens_[i]);
                type.fundamental = false;
                named = true;
                continue;
            }
            if (IsKeyword(word))
                Refuse(Here(), QuotedName(word) + u" ne peut pas commencer un type de membre");
            ReadQualifiedName(type);
            named = true;
        }
    }

    // Refuses the specifiers that no data member with accessors can have.
    void RefuseSpecifier(std::u16string_view word) const {
        if (word == u"static" || word == u"thread_local")
            Refuse(Here(),
                   u"un membre « static » appartient à la classe et non à chaque objet : "
                   u"il n'a pas d'accesseurs d'instance");
        if (word == u"constexpr" || word == u"constinit" || word == u"inline")
            Refuse(Here(), QuotedName(word) +
                               u" ne s'applique qu'à un membre « static », qui n'a pas "
                               u"d'accesseurs d'instance");
        if (word == u"typedef" || word == u"using")
            Refuse(Here(),
                   u"une déclaration de type n'est pas une déclaration de membre de données");
        if (word == u"friend" || word == u"template" || word == u"namespace" ||
            word == u"static_assert" || word == u"extern" || word == u"register" ||
            word == u"export" || word == u"asm")
            Refuse(Here(),
                   QuotedName(word) + u" : ce n'est pas une déclaration de membre de données");
        if (word == u"virtual" || word == u"explicit" || word == u"operator" ||
            word == u"consteval")
            Refuse(Here(),
                   u"une déclaration de fonction n'est pas une déclaration de membre de "
                   u"données");
        if (word == u"auto")
            Refuse(Here(), u"« auto » n'est pas admis pour un membre : écrivez son type");
    }

    // A name with its scopes and template arguments: "std::map<int, std::string>".
    void ReadQualifiedName(TypeTokens &type) {
        type.fundamental = false;
        if (Is(u"::")) type.tokens.push_back(&tokens_[at_++]);
        while (true) {
            if (!IsWord() || IsKeyword(Current())) {
                if (AtEnd()) Refuse(Here(), u"nom de type incomplet");
                Refuse(Here(), QuotedName(Current()) + u" inattendu dans un nom de type");
            }
            type.tokens.push_back(&tokens_[at_++]);
            if (Is(u"<")) {
                const std::size_t first = at_;
                SkipGroup(true);
                for (std::size_t i = first; i < at_; ++i) type.tokens.push_back(&tokens_[i]);
            }
            if (!Is(u"::")) return;
            // "Foo::*" is a pointer to a member.
            if (Is(u"*", 1))
                Refuse(Here(),
                       u"un pointeur de membre n'a pas d'accesseurs simples : écrivez un "
                       u"alias de type");
            type.tokens.push_back(&tokens_[at_++]);
            if (Is(u"template")) type.tokens.push_back(&tokens_[at_++]);
        }
    }

    void ReadDeclarator(const TypeTokens &type, bool isMutable, const std::u16string &attributes) {
        std::vector<PointerMark> pointers;
        while (Is(u"*")) {
            ++at_;
            PointerMark mark;
            while (Is(u"const") || Is(u"volatile")) {
                (Is(u"const") ? mark.isConst : mark.isVolatile) = true;
                ++at_;
            }
            pointers.push_back(mark);
        }
        if (Is(u"&") || Is(u"&&"))
            Refuse(Here(),
                   u"une référence ne peut pas être réaffectée par un setter : écrivez un "
                   u"pointeur ou une valeur");
        if (Is(u"("))
            Refuse(Here(),
                   u"un pointeur de fonction s'écrit ici avec un alias de type ou "
                   u"std::function");
        if (!IsWord()) {
            if (AtEnd() || Is(u",") || Is(u"=") || Is(u"{"))
                Refuse(Here(), u"nom de membre manquant");
            RefuseUnexpected();
        }
        const Token &name = Peek();
        const std::u16string_view nameText = TextOf(name);
        if (IsKeyword(nameText))
            Refuse(name.offset, QuotedName(nameText) +
                                    u" est un mot-clé : il ne peut pas nommer un "
                                    u"membre");
        ++at_;
        if (Is(u"("))
            Refuse(name.offset,
                   u"une déclaration de fonction n'est pas une déclaration de membre "
                   u"de données");
        if (Is(u"[") && !Is(u"[", 1))
            Refuse(Here(), u"un tableau C ne se copie pas ni ne s'affecte : écrivez std::array");

        // After the name: annotations, a bit-field's width, an initialiser.
        const std::size_t tailStart = at_;
        Declarator declarator;
        while (!AtEnd() && !Is(u",")) {
            if (IsWord() && IsAnnotation(Current(), Is(u"(", 1))) {
                declarator.annotated = true;
                ++at_;
                if (Is(u"(")) SkipGroup(false);
            } else if (Is(u"[") && Is(u"[", 1)) {
                declarator.annotated = true;
                SkipGroup(false);
            } else if (Is(u":") && !declarator.width) {
                declarator.width = true;
                ++at_;
                if (AtEnd() || Is(u",") || Is(u"=") || Is(u"{"))
                    Refuse(Here(), u"largeur de champ de bits manquante");
                SkipExpression(true);
            } else if (Is(u"=")) {
                ++at_;
                if (AtEnd() || Is(u",")) Refuse(Here(), u"initialiseur manquant après « = »");
                const std::size_t value = at_;
                SkipExpression(false);
                declarator.initialised = true;
                declarator.value = u"(" + SourceOf(value, at_) + u")";
                break;
            } else if (Is(u"{")) {
                const std::size_t value = at_;
                SkipGroup(false);
                declarator.initialised = true;
                if (at_ - value > 2) declarator.braces = SourceOf(value, at_);
                break;
            } else {
                RefuseUnexpected();
            }
        }
        std::u16string_view tail;
        if (at_ > tailStart) {
            // "{0}" stays against the name when it was typed so; the rest
            // follows a space.
            std::u16string written;
            if (TextOf(tokens_[tailStart]) != u"{" ||
                tokens_[tailStart].offset > name.offset + name.length)
                written = u" ";
            written += SourceOf(tailStart, at_);
            tail = names_.Copy(written);
        }
        declarator.tail = tail;
        AddMember(type, pointers, isMutable, attributes, name, declarator);
    }

    // Skips an expression up to a comma outside brackets or the end; a
    // bit-field's width also ends at "=" or "{".
    void SkipExpression(bool width) {
        while (!AtEnd() && !Is(u",")) {
            if (width && (Is(u"=") || Is(u"{"))) return;
            if (Is(u"(") || Is(u"[") || Is(u"{")) {
                SkipGroup(false);
                continue;
            }
            if (Is(u")") || Is(u"]") || Is(u"}"))
                Refuse(Here(), QuotedName(Current()) + u" ne ferme rien");
            if (Is(u";")) RefuseUnexpected();
            // "std::map<int, int>{}": a name's template arguments hold commas
            // that do not end the declarator.
            if (IsWord() && !IsKeyword(Current()) && Is(u"<", 1)) {
                ++at_;
                if (const std::optional<std::size_t> close = TemplateClose()) {
                    at_ = *close + 1;
                    continue;
                }
            }
            ++at_;
        }
    }

    // The index of the ">" that closes the "<" at the current token, when
    // one does before the declaration ends; else nothing, and "<" compares.
    std::optional<std::size_t> TemplateClose() const {
        std::vector<char16_t> open;
        for (std::size_t i = at_; i < tokens_.size(); ++i) {
            const std::u16string_view t = TextOf(tokens_[i]);
            const char16_t c = t.size() == 1 ? t[0] : u'\0';
            if (c == u'<' || c == u'(' || c == u'[' || c == u'{') {
                open.push_back(c == u'<' ? u'>' : c == u'(' ? u')' : c == u'[' ? u']' : u'}');
            } else if (c == u'>' || c == u')' || c == u']' || c == u'}') {
                // A bracket closed out of turn: the "<" was a comparison.
                if (open.empty() || open.back() != c) return std::nullopt;
                open.pop_back();
                if (open.empty()) return i;
            } else if (c == u';' || (c == u'=' && open.size() == 1)) {
                // Template arguments hold no assignment: "a < b, c = a > b" compares.
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    void AddMember(const TypeTokens &type, const std::vector<PointerMark> &pointers, bool isMutable,
                   const std::u16string &attributes, const Token &name,
                   const Declarator &declarator);

    std::u16string_view text_;
    const CppReadingRules &rules_;
    NameStore &names_;
    std::vector<ReadMember> &members_;
    std::span<const Token> tokens_;
    std::size_t at_ = 0;
    std::optional<Token> comment_;
};

// Whether a text that ends with `before` and one that starts with `after`,
// written together, would open a comment.
bool OpensComment(std::u16string_view before, std::u16string_view after) noexcept {
    return before.ends_with(u'/') && (after.starts_with(u'*') || after.starts_with(u'/'));
}

// `type` followed by the star of a pointer to it.
void AppendStar(std::u16string &type) {
    if (OpensComment(type, u"*")) type += u' ';
    type += u'*';
}

// Whether two tokens of a type are written with a space between them.
bool SpaceBetween(std::u16string_view before, std::u16string_view after) noexcept {
    const auto wordLike = [](std::u16string_view t) {
        return !t.empty() && (IsWordCharacter(t[0]) || t[0] == u'"' || t[0] == u'\'');
    };
    if (before == u"," || OpensComment(before, after)) return true;
    if (!wordLike(after)) return false;
    return wordLike(before) || before == u"*" || before == u"&" || before == u"&&" ||
           before == u"...";
}

// The tokens joined with their spaces normalised, less those at `skipped`.
std::u16string JoinTokens(std::u16string_view text, std::span<const Token *const> tokens,
                          std::span<const std::size_t> skipped = {}) {
    std::u16string joined;
    std::u16string_view previous;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (std::find(skipped.begin(), skipped.end(), i) != skipped.end()) continue;
        const std::u16string_view t = tokens[i]->TextIn(text);
        if (!previous.empty() && SpaceBetween(previous, t)) joined += u' ';
        joined.append(t);
        previous = t;
    }
    return joined;
}

// The text of the template argument list of the type's last name, without
// its angle brackets, when the type is `name<...>`.
std::optional<std::u16string> TemplateArgumentOf(std::u16string_view text,
                                                 std::span<const Token *const> tokens,
                                                 std::u16string_view name) {
    // "std::unique_ptr<...>" or "unique_ptr<...>", its qualifiers aside.
    const auto qualifier = [&](const Token *t) {
        return t->TextIn(text) == u"const" || t->TextIn(text) == u"volatile";
    };
    while (!tokens.empty() && qualifier(tokens.front())) tokens = tokens.subspan(1);
    while (!tokens.empty() && qualifier(tokens.back())) tokens = tokens.first(tokens.size() - 1);
    std::size_t first = 0;
    if (tokens.size() >= 3 && tokens[0]->TextIn(text) == u"::") first = 1;
    const std::span<const Token *const> rest = tokens.subspan(first);
    std::size_t open = 0;
    if (rest.size() >= 4 && rest[0]->TextIn(text) == u"std" && rest[1]->TextIn(text) == u"::" &&
        rest[2]->TextIn(text) == name)
        open = 3;
    else if (rest.size() >= 2 && rest[0]->TextIn(text) == name)
        open = 1;
    else
        return std::nullopt;
    if (rest[open]->TextIn(text) != u"<" || rest.back()->TextIn(text) != u">") return std::nullopt;
    // The first argument, up to a comma outside brackets.
    int depth = 0;
    std::size_t end = open + 1;
    for (; end + 1 < rest.size(); ++end) {
        const std::u16string_view t = rest[end]->TextIn(text);
        if (t == u"<" || t == u"(" || t == u"[" || t == u"{") ++depth;
        if (t == u">" || t == u")" || t == u"]" || t == u"}") {
            if (depth == 0) return std::nullopt;
            --depth;
        }
        if (t == u"," && depth == 0) break;
    }
    return JoinTokens(text, rest.subspan(open + 1, end - open - 1));
}

// The last name of the type outside its template arguments: "shared_ptr"
// for "std::shared_ptr<std::mutex>".
std::u16string_view OutermostName(std::u16string_view text, std::span<const Token *const> tokens) {
    std::u16string_view name;
    int depth = 0;
    for (const Token *token : tokens) {
        const std::u16string_view t = token->TextIn(text);
        if (t == u"<" || t == u"(")
            ++depth;
        else if (t == u">" || t == u")")
            --depth;
        else if (depth == 0 && token->kind == TokenKind::Word && !IsKeyword(t))
            name = t;
    }
    return name;
}

// Whether the type names `word` anywhere, as a whole token.
bool NamesWord(std::u16string_view text, std::span<const Token *const> tokens,
               std::u16string_view word) {
    return std::any_of(tokens.begin(), tokens.end(),
                       [&](const Token *t) { return t->TextIn(text) == word; });
}

// Whether the type, its qualifiers aside, is "atomic_int" or "std::atomic_int".
bool IsAtomicAlias(std::u16string_view text, std::span<const Token *const> tokens) {
    std::vector<std::u16string_view> words;
    for (const Token *token : tokens) {
        const std::u16string_view t = token->TextIn(text);
        if (t != u"const" && t != u"volatile") words.push_back(t);
    }
    if (!words.empty() && words.front() == u"::") words.erase(words.begin());
    return words.size() == 1 || (words.size() == 3 && words[0] == u"std" && words[1] == u"::");
}

// Whether a comma stands outside every bracket of the type's text.
bool HasTopLevelComma(std::u16string_view type) noexcept {
    int depth = 0;
    for (const char16_t c : type) {
        if (c == u'<' || c == u'(' || c == u'[' || c == u'{') ++depth;
        if (c == u'>' || c == u')' || c == u']' || c == u'}') --depth;
        // Qt's macro splits its arguments at every comma outside parentheses.
        if (c == u',') return true;
    }
    return depth != 0;
}

// Whether a "const" stands inside the parentheses of a function type
// ("std::function<void(const QString &)>"), which moc moves out of place in
// a Q_PROPERTY's type.
bool ConstInFunctionParameters(std::u16string_view type) noexcept {
    int depth = 0;
    for (std::size_t i = 0; i < type.size(); ++i) {
        if (type[i] == u'(') ++depth;
        if (type[i] == u')') --depth;
        if (depth > 0 && type.substr(i).starts_with(u"const") &&
            (i == 0 || !IsWordCharacter(type[i - 1])) &&
            (i + 5 == type.size() || !IsWordCharacter(type[i + 5])))
            return true;
    }
    return false;
}

// Whether a style's list names the type; the list's names are kept without
// their spaces, and so is the type compared.
bool Listed(std::span<const std::u16string> list, std::u16string_view type) {
    if (list.empty()) return false;
    std::u16string bare(type);
    std::erase(bare, u' ');
    return std::find(list.begin(), list.end(), bare) != list.end();
}

void DeclarationReader::AddMember(const TypeTokens &type, const std::vector<PointerMark> &pointers,
                                  bool isMutable, const std::u16string &attributes,
                                  const Token &name, const Declarator &declarator) {
    const bool initialised = declarator.initialised;
    const std::u16string_view nameText = TextOf(name);
    const std::span<const Token *const> typeTokens(type.tokens);
    // The const that makes the member itself read-only: the last pointer's,
    // or the type's own when there is no pointer.
    const bool topConst =
        pointers.empty()
            ? std::any_of(type.topQualifiers.begin(), type.topQualifiers.end(),
                          [&](std::size_t i) { return TextOf(*type.tokens[i]) == u"const"; })
            : pointers.back().isConst;
    if (topConst && !initialised)
        Refuse(name.offset,
               u"un membre « const » sans initialiseur ne peut recevoir aucune valeur "
               u": donnez-lui un initialiseur");

    // The field's declaration as written, spaces normalised.
    std::u16string head;
    if (!attributes.empty()) head.append(attributes).append(u" ");
    if (isMutable) head.append(u"mutable ");
    head.append(JoinTokens(text_, typeTokens)).append(u" ");
    for (const PointerMark &mark : pointers) {
        AppendStar(head);
        if (mark.isConst) head.append(u"const ");
        if (mark.isVolatile) head.append(u"volatile ");
    }

    // The type of the accessors: without the member's own qualifiers, and a
    // fundamental type with its sign first, which is how moc reads a
    // property's type ("long unsigned int" is "unsigned long int" to it).
    std::vector<const Token *> ordered;
    std::vector<std::size_t> orderedQualifiers;
    if (type.fundamental) {
        for (const bool sign : {true, false})
            for (std::size_t i = 0; i < type.tokens.size(); ++i) {
                const std::u16string_view t = TextOf(*type.tokens[i]);
                if ((t == u"signed" || t == u"unsigned") != sign) continue;
                if (std::find(type.topQualifiers.begin(), type.topQualifiers.end(), i) !=
                    type.topQualifiers.end())
                    orderedQualifiers.push_back(ordered.size());
                ordered.push_back(type.tokens[i]);
            }
    }
    const std::span<const Token *const> accessorTokens =
        type.fundamental ? std::span<const Token *const>(ordered) : typeTokens;
    const std::span<const std::size_t> accessorQualifiers =
        type.fundamental ? std::span<const std::size_t>(orderedQualifiers)
                         : std::span<const std::size_t>(type.topQualifiers);
    std::u16string accessor =
        JoinTokens(text_, accessorTokens,
                   pointers.empty() ? accessorQualifiers : std::span<const std::size_t>());
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        AppendStar(accessor);
        if (i + 1 == pointers.size()) break;
        if (pointers[i].isConst) accessor.append(u" const");
        if (pointers[i].isVolatile) accessor.append(u" volatile");
    }

    MemberSplit split;
    CppMemberParts cpp;
    split.yieldsFields = true;
    split.yieldsAccessors = true;
    cpp.readOnly = topConst;
    cpp.initialised = initialised;
    std::u16string getter = accessor;
    std::u16string_view fieldRead;
    const bool pointer = !pointers.empty();
    split.passedByValue = pointer || (type.fundamental && !type.tokens.empty()) ||
                          IsFundamentalAlias(accessor) || Listed(rules_.valueTypes, accessor);

    const std::u16string_view outermost = OutermostName(text_, typeTokens);
    if (!pointer && outermost == u"unique_ptr") {
        const std::optional<std::u16string> pointee =
            TemplateArgumentOf(text_, typeTokens, u"unique_ptr");
        if (!pointee || pointee->empty() || pointee->back() == u']')
            Refuse(name.offset, QuotedName(accessor) +
                                    u" : seul un std::unique_ptr<T> d'un objet a "
                                    u"des accesseurs ici");
        if (rules_.bindable)
            Refuse(name.offset,
                   u"une propriété liable de Qt ne peut pas tenir un "
                   u"std::unique_ptr, qui ne se copie pas");
        getter = *pointee;
        AppendStar(getter);
        fieldRead = u".get()";
        cpp.movedIn = true;
        split.passedByValue = true;
    } else if (!pointer && (NamesWord(text_, typeTokens, u"unique_ptr") ||
                            NamesWord(text_, typeTokens, u"QScopedPointer"))) {
        Refuse(name.offset, QuotedName(accessor) +
                                u" ne se copie pas : un getter ne peut pas le "
                                u"rendre ni un setter le recevoir");
    } else if (!pointer && outermost == u"atomic") {
        const std::optional<std::u16string> value =
            TemplateArgumentOf(text_, typeTokens, u"atomic");
        if (!value) Refuse(name.offset, QuotedName(accessor) + u" : type atomique non lu");
        if (rules_.bindable)
            Refuse(name.offset, u"une propriété liable de Qt ne peut pas tenir un std::atomic");
        // Read and written through its value, which the atomic converts to and from.
        accessor = *value;
        getter = accessor;
        split.passedByValue = true;
    } else if (const std::optional<std::u16string_view> value = AtomicAliasValue(outermost);
               !pointer && value && IsAtomicAlias(text_, typeTokens)) {
        // "std::atomic_int" is std::atomic<int>.
        if (rules_.bindable)
            Refuse(name.offset, u"une propriété liable de Qt ne peut pas tenir un std::atomic");
        accessor = *value;
        getter = accessor;
        split.passedByValue = true;
    }
    if (!pointer && std::find(kUnmovableTypes.begin(), kUnmovableTypes.end(), outermost) !=
                        kUnmovableTypes.end())
        Refuse(name.offset, QuotedName(accessor) +
                                u" ne se copie ni ne se déplace : un tel membre "
                                u"n'a pas d'accesseurs");

    if (!cpp.readOnly) {
        // std::function and std::weak_ptr have no "==", nor do the containers that hold them.
        if (NamesWord(text_, typeTokens, u"function") ||
            NamesWord(text_, typeTokens, u"weak_ptr") || Listed(rules_.noEqualityTypes, accessor))
            cpp.comparison = MemberComparison::None;
        else if (rules_.fuzzyFloats && !pointer &&
                 (accessor == u"float" || accessor == u"double" || accessor == u"qreal"))
            cpp.comparison = MemberComparison::Fuzzy;
        else if (rules_.fuzzyFloats && !pointer && accessor == u"long double")
            cpp.comparison = MemberComparison::FuzzyAsDouble;
    }

    if (rules_.qtProperties && ConstInFunctionParameters(accessor))
        Refuse(name.offset,
               u"moc récrit mal « const » dans les paramètres d'un type de fonction ("
               u"il donnerait « " +
                   accessor +
                   u" » autrement) : nommez ce type par un "
                   u"alias hors de la classe (« using Handler = ...; »)");
    const std::u16string base = BaseNameOf(nameText, rules_.fieldPrefix, rules_.lowerFirst);
    split.accessorName = names_.Copy(base);
    split.propertyName = split.accessorName;
    split.accessorType = names_.Copy(accessor);
    split.propertyType = split.accessorType;
    cpp.getterType = getter == accessor ? split.accessorType : names_.Copy(getter);
    cpp.fieldRead = fieldRead;
    cpp.fieldHead = names_.Copy(head);
    split.fieldType = cpp.fieldHead;
    split.fieldName = split.accessorName;
    cpp.fieldTail = declarator.tail;
    if (rules_.bindable && !cpp.readOnly) {
        if (declarator.width || declarator.annotated || isMutable || !attributes.empty())
            Refuse(name.offset,
                   u"une propriété liable de Qt est déclarée par sa macro : elle ne "
                   u"prend ni attribut, ni « mutable », ni annotation, ni largeur de "
                   u"bits");
        if (!declarator.value.empty())
            cpp.initialValue = names_.Copy(declarator.value);
        else if (!declarator.braces.empty())
            cpp.initialValue = names_.Copy(u"(" + accessor + declarator.braces + u")");
    }
    if (rules_.bindable && !cpp.readOnly && HasTopLevelComma(split.accessorType)) {
        std::u16string alias = base;
        if (!alias.empty() && alias[0] >= u'a' && alias[0] <= u'z') alias[0] -= u'a' - u'A';
        alias += u"Type";
        cpp.typeAlias = names_.Copy(alias);
    }
    if (comment_ && comment_->offset > name.offset) {
        // A comment over several lines goes on the field's line, each of its
        // line breaks a space.
        std::u16string comment = u" ";
        const std::u16string_view typed = TextOf(*comment_);
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const std::size_t lineBreak = LineBreakLengthAt(typed, i);
            if (lineBreak == 0) {
                comment += typed[i];
                continue;
            }
            comment += u' ';
            i += lineBreak - 1;
        }
        cpp.fieldComment = names_.Copy(comment);
    }
    members_.push_back({split, cpp, name.offset});
}

// Cuts the tokens into declarations: at each ";" and, outside brackets, at
// each line break. A comment after a declaration on its line goes with it.
template <typename Visit>
void ForEachStatement(std::u16string_view text, std::span<const Token> tokens, Visit &&visit) {
    std::vector<Token> kept;
    // The brackets open, each with where it opened.
    std::vector<std::pair<char16_t, std::size_t>> open;
    // The last declaration of the current line, still open to a comment.
    bool pending = false;
    std::optional<Token> comment;
    std::size_t statementStart = 0;
    const auto flush = [&] {
        if (!kept.empty() || pending) visit(Statement{kept, comment}, statementStart);
        kept.clear();
        comment.reset();
        pending = false;
    };
    for (const Token &token : tokens) {
        const std::u16string_view t = token.TextIn(text);
        switch (token.kind) {
            case TokenKind::Comment:
                if (!kept.empty() || pending) comment = token;
                continue;
            case TokenKind::Directive:
                RefuseAt(text, token.offset,
                         u"une ligne du préprocesseur n'est pas une déclaration de membre : "
                         u"gardez-la dans la classe");
            case TokenKind::LineBreak:
                if (open.empty()) flush();
                continue;
            case TokenKind::Literal:
                if (t.find_first_of(u"\r\n") != std::u16string_view::npos)
                    RefuseAt(text, token.offset,
                             u"une chaîne brute sur plusieurs lignes ne tient pas sur la ligne "
                             u"du champ : écrivez-la sur une ligne");
                break;
            default:
                break;
        }
        if (t == u";" && open.empty()) {
            // The declaration waits for a comment on the rest of its line.
            if (pending) flush();
            if (kept.empty()) continue;
            pending = true;
            // Visited at the line break, or at the next declaration of the line.
            continue;
        }
        if (pending) flush();
        if (kept.empty()) statementStart = token.offset;
        if (t == u"(" || t == u"[" || t == u"{")
            open.emplace_back(t == u"(" ? u')' : t == u"[" ? u']' : u'}', token.offset);
        if (t == u")" || t == u"]" || t == u"}") {
            if (open.empty() || open.back().first != t[0])
                RefuseAt(text, token.offset, QuotedName(t) + u" ne ferme rien");
            open.pop_back();
        }
        kept.push_back(token);
    }
    if (!open.empty())
        RefuseAt(text, open.back().second,
                 u"déclaration non fermée : il manque « " + std::u16string(1, open.back().first) +
                     u" »");
    flush();
}

}  // namespace

std::u16string QuotedName(std::u16string_view text) {
    std::u16string quoted = u"« ";
    quoted += text;
    quoted += u" »";
    return quoted;
}

void RefuseAt(std::u16string_view text, std::size_t offset, std::u16string reason) {
    std::size_t line = 1, column = 1;
    if (offset > text.size()) offset = text.size();
    for (std::size_t i = 0; i < offset; ++i) {
        const std::size_t lineBreak = LineBreakLengthAt(text, i);
        if (lineBreak != 0) {
            ++line;
            column = 1;
            i += lineBreak - 1;
        } else if (!IsLowSurrogate(text[i]) || i == 0 || !IsHighSurrogate(text[i - 1])) {
            ++column;
        }
    }
    throw EDeclarationError(std::move(reason), line, column);
}

std::u16string BaseNameOf(std::u16string_view name, std::u16string_view fieldPrefix,
                          bool lowerFirst) {
    const auto isUpper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    const auto isLower = [](char16_t c) { return c >= u'a' && c <= u'z'; };
    std::u16string_view base = name;
    const auto strip = [&](std::size_t front, std::size_t back) {
        if (base.size() > front + back) base = base.substr(front, base.size() - front - back);
    };
    // The style's prefix, when what follows starts a word of its own; else
    // the usual ones. One prefix only: "m_m_x" is read "m_x".
    if (!fieldPrefix.empty() && base.size() > fieldPrefix.size() && base.starts_with(fieldPrefix) &&
        (!IsWordCharacter(fieldPrefix.back()) || fieldPrefix.back() == u'_' ||
         !isLower(base[fieldPrefix.size()])))
        strip(fieldPrefix.size(), 0);
    else if (base.starts_with(u"m_"))
        strip(2, 0);
    else if (base.size() > 1 && base[0] == u'm' && isUpper(base[1]))
        strip(1, 0);
    while (base.size() > 1 && base.front() == u'_') strip(1, 0);
    while (base.size() > 1 && base.back() == u'_') strip(0, 1);
    std::u16string result(base);
    if (!lowerFirst || result.empty() || !isUpper(result[0])) return result;
    // The leading capitals, but the last of a run that a lower-case letter
    // follows: it starts the next word ("URLScheme": "urlScheme").
    std::size_t run = 0;
    while (run < result.size() && isUpper(result[run])) ++run;
    if (run > 1 && run < result.size() && isLower(result[run])) --run;
    for (std::size_t i = 0; i < run; ++i)
        result[i] = static_cast<char16_t>(result[i] + (u'a' - u'A'));
    return result;
}

void ReadMemberDeclarations(std::u16string_view text, const CppReadingRules &rules,
                            NameStore &names, CppReading &reading) {
    reading.members.clear();
    TokenError error{};
    if (!CutTokens(text, reading.tokens, error))
        RefuseAt(text, error.offset, std::u16string(error.reason));
    DeclarationReader reader(text, rules, names, reading.members);
    ForEachStatement(text, reading.tokens,
                     [&](const Statement &statement, std::size_t) { reader.Read(statement); });
    // The parts stay where the list holds them once every member is read.
    for (ReadMember &member : reading.members) member.split.cpp = &member.parts;
}

}  // namespace brelvane
