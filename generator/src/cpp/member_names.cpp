#include "cpp/member_names.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "cpp/cpp_tokens.h"
#include "cpp/cpp_words.h"

namespace brelvane {
namespace {

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted = u"« ";
    quoted += text;
    quoted += u" »";
    return quoted;
}

std::u16string CasedText(std::u16string_view name, FirstLetter letter) {
    std::u16string text(name);
    if (!text.empty()) text[0] = Cased(name, letter).first;
    return text;
}

bool IsIdentifier(std::u16string_view name) noexcept {
    if (name.empty() || !IsWordStart(name[0])) return false;
    for (const char16_t c : name)
        if (!IsWordCharacter(c)) return false;
    return true;
}

// The identifiers a type is written with: "QHash", "QString", "int".
bool TypeNames(std::u16string_view type, std::u16string_view name) noexcept {
    std::size_t i = 0;
    while (i < type.size()) {
        if (!IsWordStart(type[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < type.size() && IsWordCharacter(type[end])) ++end;
        if (type.substr(i, end - i) == name) return true;
        i = end;
    }
    return false;
}

// The same name but for the case of its ASCII letters.
bool SameLetters(std::u16string_view a, std::u16string_view b) noexcept {
    const auto lower = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// "du champ", "de la propriété", "de l'événement": the role after "le nom".
std::u16string OfRole(std::u16string_view role) {
    if (role.starts_with(u"le ")) return u"du " + std::u16string(role.substr(3));
    return u"de " + std::u16string(role);
}

struct NamedMember {
    std::size_t member;
    std::u16string_view role;
};

// The member's name as the declaration writes it.
std::u16string_view DeclaredNameOf(std::u16string_view text, const ReadMember &member) {
    std::size_t end = member.nameOffset;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    return text.substr(member.nameOffset, end - member.nameOffset);
}

// Refuses an initialiser that names a member whose field is written under
// another name: "int cap = size * 2" would read the getter size().
void CheckInitialisers(std::u16string_view text, std::span<const ReadMember> members,
                       const std::vector<std::pair<std::u16string_view, std::u16string>> &renamed) {
    std::unordered_map<std::u16string_view, std::u16string_view> fields;
    for (const auto &[declared, field] : renamed)
        if (declared != field) fields.emplace(declared, field);
    if (fields.empty()) return;
    for (const ReadMember &member : members) {
        const std::u16string_view tail = member.split.fieldTail;
        for (std::size_t i = 0; i < tail.size();) {
            if (!IsWordStart(tail[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < tail.size() && IsWordCharacter(tail[end])) ++end;
            // A name after ".", "->" or "::" is another's member.
            const bool qualified =
                i > 0 && (tail[i - 1] == u'.' || tail[i - 1] == u'>' || tail[i - 1] == u':');
            const auto found = fields.find(tail.substr(i, end - i));
            if (!qualified && found != fields.end())
                RefuseAt(text, member.nameOffset,
                         u"l'initialiseur nomme le membre " + Quoted(found->first) +
                             u", dont le champ s'écrit " + Quoted(found->second) + u" : écrivez " +
                             Quoted(found->second));
            i = end;
        }
    }
}

}  // namespace

std::optional<std::u16string> ClassNameProblem(std::u16string_view className) {
    if (className.empty()) return u"le nom de la classe est vide";
    if (className.find(u"::") != std::u16string_view::npos)
        return Quoted(className) +
               u" : un nom qualifié ne peut pas nommer la classe ici ; "
               u"écrivez la classe dans son espace de noms";
    if (!IsIdentifier(className) || IsKeyword(className))
        return Quoted(className) + u" ne peut pas nommer une classe C++";
    return std::nullopt;
}

void CheckMemberNames(std::u16string_view text, std::u16string_view className,
                      std::span<const ReadMember> members, const MemberNaming &naming) {
    std::unordered_map<std::u16string, NamedMember> taken;
    std::unordered_map<std::u16string, std::size_t> properties;
    taken.reserve(members.size() * 4);
    // Each member's name as declared and as its field is written.
    std::vector<std::pair<std::u16string_view, std::u16string>> renamed;
    renamed.reserve(members.size());
    for (std::size_t index = 0; index < members.size(); ++index) {
        const ReadMember &read = members[index];
        const MemberSplit &member = read.split;
        const std::u16string_view n = member.accessorName;
        const auto refuse = [&](std::u16string reason) {
            RefuseAt(text, read.nameOffset, std::move(reason));
        };
        // One name of the class's scope, written for this member.
        const auto claim = [&](std::u16string name, std::u16string_view roleName) {
            const std::u16string role(roleName);
            if (IsKeyword(name)) refuse(role + u" " + Quoted(name) + u" serait un mot-clé de C++");
            if (naming.qtObject && IsQtKeyword(name))
                refuse(role + u" " + Quoted(name) + u" serait un mot-clé de Qt");
            if (naming.qtObject && IsQObjectMember(name))
                refuse(role + u" " + Quoted(name) + u" masquerait QObject::" + name);
            if (name == className)
                refuse(role + u" " + Quoted(name) + u" porterait le nom de la classe");
            if (TypeNames(member.accessorType, name))
                refuse(role + u" " + Quoted(name) +
                       u" porterait le nom d'un type de sa "
                       u"déclaration");
            const auto [at, added] =
                taken.try_emplace(std::move(name), NamedMember{index, roleName});
            if (!added) {
                const std::u16string_view line =
                    at->second.member == index ? u"de ce membre" : u"d'un membre précédent";
                refuse(role + u" " + Quoted(at->first) + u" porterait le nom " +
                       OfRole(at->second.role) + u" " + std::u16string(line));
            }
        };
        if (SameLetters(n, className))
            refuse(u"un membre ne peut pas porter le nom de la classe " + Quoted(className));
        const std::u16string field =
            std::u16string(naming.fieldPrefix) + CasedText(n, naming.fieldLetter);
        claim(field, u"le champ");
        claim(std::u16string(naming.getterPrefix) + CasedText(n, naming.getterLetter),
              u"le getter");
        if (!member.readOnly) {
            claim(std::u16string(naming.setterPrefix) + CasedText(n, naming.setterLetter),
                  u"le setter");
            const std::u16string parameter =
                std::u16string(naming.parameterPrefix) + CasedText(n, naming.parameterLetter);
            if (parameter == field)
                refuse(u"le paramètre du setter et le champ s'écriraient tous deux " +
                       Quoted(field));
            if (IsKeyword(parameter) || (naming.qtObject && IsQtKeyword(parameter)))
                refuse(u"le paramètre du setter " + Quoted(parameter) + u" serait un mot-clé");
            if (naming.signal) claim(CasedText(n, naming.firstLetter) + u"Changed", u"le signal");
            if (naming.bindable)
                claim(u"bindable" + CasedText(n, naming.afterWordLetter), u"l'accesseur liable");
            if (naming.beforeOnAfter)
                for (const std::u16string_view event : {u"Before", u"On", u"After"})
                    claim(std::u16string(naming.fieldPrefix) + std::u16string(event) +
                              CasedText(n, naming.afterWordLetter) + u"Change",
                          u"l'événement");
        }
        if (!member.typeAlias.empty()) claim(std::u16string(member.typeAlias), u"l'alias de type");
        if (naming.published) claim(CasedText(n, naming.firstLetter), u"la propriété");
        renamed.emplace_back(DeclaredNameOf(text, read), field);
        if (naming.qProperty) {
            const std::u16string property = CasedText(n, naming.firstLetter);
            if (!IsIdentifier(property) || IsKeyword(property))
                refuse(u"la propriété " + Quoted(property) + u" serait un mot-clé de C++");
            if (!properties.try_emplace(property, index).second)
                refuse(u"la propriété " + Quoted(property) +
                       u" porterait le nom de celle d'un "
                       u"membre précédent");
        }
    }
    CheckInitialisers(text, members, renamed);
}

}  // namespace brelvane
