/*
 * Refuses members whose written names would not hold together in one class, by a cheap pass and
 * then an exact one. CheckMemberNames first has MayRefuse compose the names and look for faults
 * and repeated hashes. Only when that finds something does CheckNames compose them again and enter
 * them in a NameTable, to find the first refusal and word its reason. Both passes go through
 * ForEachName, so they see the same names in the same order, and they share the buffers of
 * NameCheck. The initialisers are looked at last, once the names themselves have passed.
 */
#include "cpp/member_names.h"

#include <algorithm>
#include <new>
#include <vector>

#include "cpp/cpp_tokens.h"
#include "cpp/cpp_words.h"

namespace brelvane {
namespace {

// The test for an empty name comes first because name[0] does not exist there. Keywords pass this
// test, so callers that must exclude them ask IsKeyword as well.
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
        // Whole words are compared: in "QHash<QString, int>" the name "QString" is found, but
        // "Hash" is not.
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
    // Equal lengths are settled first, so the loop can index both names with the same i.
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

// The member's name as the declaration writes it.
std::u16string_view DeclaredNameOf(std::u16string_view text, const ReadMember &member) {
    // The name is read again from the text because accessorName may have lost its prefix or
    // changed case, and the initialisers refer to the name as it was declared.
    std::size_t end = member.nameOffset;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    return text.substr(member.nameOffset, end - member.nameOffset);
}

// The unqualified names that the members' initialisers hold, read as
// tokens so that literals and comments name nothing: a name after ".",
// "->" or "::" is another's member, and a keyword names nothing.
std::vector<std::u16string_view> NamesInInitialisers(std::span<const ReadMember> members) {
    // These are views into each member's fieldTail, so they are good only while that text stays in
    // place.
    std::vector<std::u16string_view> names;
    std::vector<Token> tokens;
    for (const ReadMember &member : members) {
        const std::u16string_view tail = member.split.Cpp().fieldTail;
        TokenError error{};
        // A tail that cannot be cut into tokens adds no names; it is not refused here.
        if (tail.empty() || !CutTokens(tail, tokens, error)) continue;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind != TokenKind::Word) continue;
            // The first token has nothing before it and counts as unqualified. From "other.size *
            // count" the names kept are "other" and "count".
            const std::u16string_view before = i > 0 ? tokens[i - 1].TextIn(tail) : u"";
            const std::u16string_view name = tokens[i].TextIn(tail);
            if (before != u"." && before != u"->" && before != u"::" && !IsKeyword(name))
                names.push_back(name);
        }
    }
    // The callers rely on the sorted order: CheckInitialisers looks names up by binary search.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Refuses an initialiser that names a member whose field the style writes
// under another name: "int cap = size * 2" would read the getter size().
void CheckInitialisers(std::u16string_view text, std::span<const ReadMember> members,
                       const MemberNaming &naming) {
    // The names of all initialisers are gathered once, so a member that none of them mentions
    // costs a single lookup. Initialisers are read one by one only when a refusal is already
    // certain.
    const std::vector<std::u16string_view> named = NamesInInitialisers(members);
    if (named.empty()) return;
    for (const ReadMember &member : members) {
        const std::u16string_view declared = DeclaredNameOf(text, member);
        if (!std::binary_search(named.begin(), named.end(), declared)) continue;
        const std::u16string_view n = member.split.accessorName;
        // This must build the field's name just as ForEachName does. With the prefix "m_" and the
        // name "size", the letter to change is at index 2, the length of the prefix, and the
        // result is "m_size".
        std::u16string field(naming.fieldPrefix);
        field.append(n);
        if (!n.empty()) field[naming.fieldPrefix.size()] = Cased(n, naming.fieldLetter).first;
        // A field that keeps its declared name is what the initialiser already refers to, so
        // nothing needs refusing.
        if (field == declared) continue;
        // The first member whose initialiser names it is refused.
        for (const ReadMember &user : members) {
            // `declared` came from the union of these same lists, so one of the members must
            // match, and RefuseAt leaves the loop by throwing.
            const std::vector<std::u16string_view> own = NamesInInitialisers({&user, 1});
            if (std::find(own.begin(), own.end(), declared) != own.end())
                RefuseAt(text, user.nameOffset,
                         u"l'initialiseur nomme le membre " + QuotedName(declared) +
                             u", dont le champ s'écrit " + QuotedName(field) + u" : écrivez " +
                             QuotedName(field));
        }
    }
}

}  // namespace

std::optional<std::u16string> ClassNameProblem(std::u16string_view className) {
    if (className.empty()) return u"le nom de la classe est vide";
    // Tested before the general case, since "ns::Widget" is no identifier either and would get the
    // less helpful reason.
    if (className.find(u"::") != std::u16string_view::npos)
        return QuotedName(className) +
               u" : un nom qualifié ne peut pas nommer la classe ici ; "
               u"écrivez la classe dans son espace de noms";
    if (!IsIdentifier(className) || IsKeyword(className))
        return QuotedName(className) + u" ne peut pas nommer une classe C++";
    return std::nullopt;
}

// Must run before the first Add, which needs at least one slot to probe. Clearing the texts and
// entries also ends the use of entry pointers handed out earlier.
void NameTable::Clear(std::size_t expected) {
    texts_.clear();
    entries_.clear();
    // At least 16 slots, doubled until there are two for each expected name: 20 names give 64. The
    // length stays a power of two so that a mask can replace a remainder.
    std::size_t size = 16;
    while (size < 2 * expected && size < (std::size_t{1} << 31)) size *= 2;
    slots_.assign(size, 0);
}

namespace {

// The index is stored plus one so that entry 0 never looks like a free slot, even when the high
// half of its hash is zero. The index must fit in the low 32 bits, which the limit in Grow
// ensures.
constexpr std::uint64_t SlotOf(std::uint64_t hash, std::size_t index) noexcept {
    return (hash & 0xffffffff00000000u) | (index + 1);
}

// Equal names give equal hashes, so the quick pass cannot miss a repetition; different names may
// share one, so a match still needs the texts compared. The last shift folds high bits into the
// low ones, because a multiplication carries only upwards and NameTable picks its slots by the low
// bits.
std::uint64_t HashOf(std::u16string_view name) noexcept {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char16_t c : name) hash = (hash ^ c) * 0x100000001b3u;
    hash *= 0x9e3779b97f4a7c15u;
    return hash ^ (hash >> 29);
}

// What keeps a name of the class's scope from being written.
enum class NameFault { None, Keyword, QtKeyword, QObjectMember, ClassName, TypeName };

// The first fault that applies decides the reason given. The type's words count because a class
// member named like a type used in its own declaration, such as a "Color" of type Color, would
// change what that word means in the class.
NameFault FaultOf(std::u16string_view name, std::u16string_view className, std::u16string_view type,
                  bool qtObject) noexcept {
    if (IsKeyword(name)) return NameFault::Keyword;
    if (qtObject && IsQtKeyword(name)) return NameFault::QtKeyword;
    if (qtObject && IsQObjectMember(name)) return NameFault::QObjectMember;
    if (name == className) return NameFault::ClassName;
    if (TypeNames(type, name)) return NameFault::TypeName;
    return NameFault::None;
}

// A parameter with the field's name would hide the field inside the setter.
bool ParameterFault(std::u16string_view parameter, std::u16string_view field,
                    bool qtObject) noexcept {
    return parameter == field || IsKeyword(parameter) || (qtObject && IsQtKeyword(parameter));
}

// A property is written without a prefix, so a name that is acceptable behind one must start a
// word by itself here.
bool PropertyFault(std::u16string_view property) noexcept {
    return !IsIdentifier(property) || IsKeyword(property);
}

// Calls, in the order they are checked, `claim(name, role)` for each name of
// the class's scope that the member is written with, `parameter(parameter,
// field)` for its setter's parameter and `property(name)` for its property.
template <typename Claim, typename Parameter, typename Property>
void ForEachName(const MemberSplit &member, const MemberNaming &naming, NameCheck &check,
                 Claim &&claim, Parameter &&parameter, Property &&property) {
    // The callbacks receive views into check.field and check.name, which the next composition
    // overwrites, so they must copy what they keep.
    const std::u16string_view n = member.accessorName;
    std::u16string &field = check.field;
    std::u16string &name = check.name;
    // `prefix`, the member's name with its first letter as `letter` makes it, and `suffix`.
    const auto compose = [n](std::u16string &into, std::u16string_view prefix, FirstLetter letter,
                             std::u16string_view suffix = {}) {
        into.assign(prefix);
        into.append(n);
        // An empty member name has no letter to change, and the index would then fall just past
        // the prefix.
        if (!n.empty()) into[prefix.size()] = Cased(n, letter).first;
        into.append(suffix);
    };
    // The field has a string of its own because the parameter is compared with it after `name` has
    // been reused for the getter and the setter.
    compose(field, naming.fieldPrefix, naming.fieldLetter);
    claim(field, u"le champ");
    compose(name, naming.getterPrefix, naming.getterLetter);
    claim(name, u"le getter");
    // A read-only member has no setter, so the parameter, the signal, the bindable accessor and
    // the events are not composed for it and cannot cause a refusal.
    if (!member.Cpp().readOnly) {
        compose(name, naming.setterPrefix, naming.setterLetter);
        claim(name, u"le setter");
        compose(name, naming.parameterPrefix, naming.parameterLetter);
        parameter(name, field);
        if (naming.signal) {
            compose(name, {}, naming.firstLetter, u"Changed");
            claim(name, u"le signal");
        }
        if (naming.bindable) {
            compose(name, u"bindable", naming.afterWordLetter);
            claim(name, u"l'accesseur liable");
        }
        if (naming.beforeOnAfter)
            for (const std::u16string_view event : {u"Before", u"On", u"After"}) {
                compose(name, event, naming.afterWordLetter, u"Change");
                // The prefix goes in afterwards, in front of the event word: with the prefix "F",
                // a capital letter and the member "size", "BeforeSizeChange" becomes
                // "FBeforeSizeChange".
                name.insert(0, naming.fieldPrefix);
                claim(name, u"l'événement");
            }
    }
    if (!member.Cpp().typeAlias.empty()) claim(member.Cpp().typeAlias, u"l'alias de type");
    if (naming.published) {
        compose(name, {}, naming.firstLetter);
        claim(name, u"la propriété");
    }
    // Kept apart from the claimed names, as a Q_PROPERTY may share its name with its getter:
    // "size" read by size() is no clash.
    if (naming.qProperty) {
        compose(name, {}, naming.firstLetter);
        property(name);
    }
}

// Whether two of the hashes are equal: they are cut by their high bits into
// buckets small enough for the caches, each then looked through alone.
bool HasRepeatedHash(const std::vector<std::uint64_t> &hashes, NameCheck &check) {
    const std::size_t count = hashes.size();
    if (count < 2) return false;
    // Doubles the number of buckets until they average about 256 hashes or there are 4096 of them.
    // For 1000 hashes this gives 2 bits, hence 4 buckets.
    int bits = 0;
    while (bits < 12 && (count >> bits) > 256) ++bits;
    const auto bucketOf = [bits](std::uint64_t hash) {
        // Without bits there is one bucket, and shifting a 64-bit value by 64 would be undefined.
        return bits == 0 ? std::size_t{0} : static_cast<std::size_t>(hash >> (64 - bits));
    };
    std::vector<std::size_t> &starts = check.bucketStarts;
    starts.assign((std::size_t{1} << bits) + 1, 0);
    // Each count is put one place further on, so that the running sum turns it into a start:
    // bucket sizes 2, 0 and 3 give the starts 0, 2, 2 and 5, and the next start is the end of a
    // bucket.
    for (const std::uint64_t hash : hashes) ++starts[bucketOf(hash) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    std::vector<std::uint64_t> &sorted = check.bucketed;
    sorted.resize(count);
    // A copy that advances as the buckets fill, while `starts` stays as it is for the loop below.
    check.bucketEnds.assign(starts.begin(), starts.end() - 1);
    for (const std::uint64_t hash : hashes) sorted[check.bucketEnds[bucketOf(hash)]++] = hash;
    std::vector<std::uint64_t> &table = check.bucketTable;
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        const std::size_t first = starts[b], size = starts[b + 1] - first;
        if (size < 2) continue;
        // The table has at least twice as many slots as the bucket has hashes, so a probe always
        // meets a free one and ends. Three hashes get 8 slots.
        std::size_t slots = 4;
        while (slots < 2 * size) slots *= 2;
        table.assign(slots, 0);
        // The lowest bit marks a slot as taken.
        for (std::size_t i = first; i < first + size; ++i) {
            // Two hashes that differ only in the lowest bit become equal here. That false alarm
            // costs only the exact pass, which compares the names themselves.
            const std::uint64_t kept = sorted[i] | 1;
            // The slot comes from the low bits, past the one just overwritten, because the hashes
            // of a bucket share their high bits.
            std::size_t slot = (sorted[i] >> 1) & (slots - 1);
            for (; table[slot] != 0; slot = (slot + 1) & (slots - 1))
                if (table[slot] == kept) return true;
            table[slot] = kept;
        }
    }
    return false;
}

// Whether a name of the members may be refused: a fault of its own, or a
// hash that another name has too.
bool MayRefuse(std::u16string_view className, std::span<const ReadMember> members,
               const MemberNaming &naming, NameCheck &check) {
    check.hashes.clear();
    check.propertyHashes.clear();
    bool fault = false;
    for (const ReadMember &read : members) {
        const MemberSplit &member = read.split;
        fault = fault || SameLetters(member.accessorName, className);
        ForEachName(
            member, naming, check,
            [&](std::u16string_view claimed, std::u16string_view) {
                fault = fault || FaultOf(claimed, className, member.accessorType,
                                         naming.qtObject) != NameFault::None;
                check.hashes.push_back(HashOf(claimed));
            },
            [&](std::u16string_view parameter, std::u16string_view field) {
                fault = fault || ParameterFault(parameter, field, naming.qtObject);
            },
            [&](std::u16string_view property) {
                fault = fault || PropertyFault(property);
                check.propertyHashes.push_back(HashOf(property));
            });
        // Stopping with the hash lists half filled is harmless: CheckNames starts again from the
        // first member and uses none of them.
        if (fault) return true;
    }
    return HasRepeatedHash(check.hashes, check) || HasRepeatedHash(check.propertyHashes, check);
}

}  // namespace

// Only the slots are rebuilt, from the hashes kept in the entries. The entries are already
// distinct, so no names are compared, and their indices and offsets stay the same.
void NameTable::Grow() {
    if (slots_.size() >= (std::size_t{1} << 31)) throw std::bad_alloc();
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::size_t slot = static_cast<std::size_t>(entries_[i].hash) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = SlotOf(entries_[i].hash, i);
    }
}

const NameTable::Entry *NameTable::Add(std::u16string_view name, std::size_t member,
                                       std::u16string_view role) {
    const std::uint64_t hash = HashOf(name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    // The table is never more than half full between calls, so this search ends at a free slot.
    // That slot is also where the new name goes.
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        // The high halves are compared first, which spares most of the text comparisons between
        // different names that land on nearby slots.
        if ((slots_[slot] ^ hash) >> 32 != 0) continue;
        const Entry &entry = entries_[(slots_[slot] & 0xffffffffu) - 1];
        // The pointer leads into entries_, so it holds only until a later Add stores a new name or
        // Clear is called.
        if (NameOf(entry) == name) return &entry;
    }
    // The entry must be made before the text is appended, since its offset is the length of texts_
    // at this moment.
    entries_.push_back({hash, texts_.size(), name.size(), member, role});
    texts_.append(name);
    slots_[slot] = SlotOf(hash, entries_.size() - 1);
    // With 16 slots, the ninth name brings the table to 32.
    if (entries_.size() * 2 > slots_.size()) Grow();
    return nullptr;
}

namespace {

// The names of the class's scope and of its properties.
void CheckNames(std::u16string_view text, std::u16string_view className,
                std::span<const ReadMember> members, const MemberNaming &naming, NameCheck &check) {
    // If the quick pass finds neither a fault nor a repeated hash, no name can be refused, and the
    // tables are not touched.
    if (!MayRefuse(className, members, naming, check)) return;
    // The names again, one by one, up to the first refused.
    check.taken.Clear(members.size() * 4);
    check.properties.Clear(naming.qProperty ? members.size() : 0);
    for (std::size_t index = 0; index < members.size(); ++index) {
        const ReadMember &read = members[index];
        const MemberSplit &member = read.split;
        const auto refuse = [&](std::u16string reason) {
            RefuseAt(text, read.nameOffset, std::move(reason));
        };
        // `refuse` always throws, so the code after each call runs only when the name has passed.
        if (SameLetters(member.accessorName, className))
            refuse(u"un membre ne peut pas porter le nom de la classe " + QuotedName(className));
        const auto claim = [&](std::u16string_view claimed, std::u16string_view roleName) {
            const std::u16string role(roleName);
            switch (FaultOf(claimed, className, member.accessorType, naming.qtObject)) {
                case NameFault::Keyword:
                    return refuse(role + u" " + QuotedName(claimed) + u" serait un mot-clé de C++");
                case NameFault::QtKeyword:
                    return refuse(role + u" " + QuotedName(claimed) + u" serait un mot-clé de Qt");
                case NameFault::QObjectMember:
                    return refuse(role + u" " + QuotedName(claimed) + u" masquerait QObject::" +
                                  std::u16string(claimed));
                case NameFault::ClassName:
                    return refuse(role + u" " + QuotedName(claimed) +
                                  u" porterait le nom de la classe");
                case NameFault::TypeName:
                    return refuse(role + u" " + QuotedName(claimed) +
                                  u" porterait le nom d'un type de sa déclaration");
                case NameFault::None:
                    break;
            }
            // Reached only by a name without a fault of its own. The earlier holder can be the
            // same member, as when field and getter are both written "size", hence the two
            // wordings.
            if (const NameTable::Entry *at = check.taken.Add(claimed, index, roleName)) {
                const std::u16string_view line =
                    at->member == index ? u"de ce membre" : u"d'un membre précédent";
                refuse(role + u" " + QuotedName(check.taken.NameOf(*at)) + u" porterait le nom " +
                       OfRole(at->role) + u" " + std::u16string(line));
            }
        };
        // Must refuse the same cases as ParameterFault, split here for their reasons. A case added
        // only here would go unnoticed whenever MayRefuse finds nothing else.
        const auto parameter = [&](std::u16string_view written, std::u16string_view field) {
            if (written == field)
                refuse(u"le paramètre du setter et le champ s'écriraient tous deux " +
                       QuotedName(field));
            if (IsKeyword(written) || (naming.qtObject && IsQtKeyword(written)))
                refuse(u"le paramètre du setter " + QuotedName(written) + u" serait un mot-clé");
        };
        const auto property = [&](std::u16string_view written) {
            if (PropertyFault(written))
                refuse(u"la propriété " + QuotedName(written) + u" serait un mot-clé de C++");
            // The role is left empty because properties have their own table, where each entry has
            // the same role.
            if (check.properties.Add(written, index, {}))
                refuse(u"la propriété " + QuotedName(written) +
                       u" porterait le nom de celle d'un membre précédent");
        };
        // If only two different names with the same hash raised the alarm, this loop finishes
        // without refusing anything.
        ForEachName(member, naming, check, claim, parameter, property);
    }
}

}  // namespace

void CheckMemberNames(std::u16string_view text, std::u16string_view className,
                      std::span<const ReadMember> members, const MemberNaming &naming,
                      NameCheck &check) {
    // A fault in a name is reported before one in an initialiser, even when the initialiser
    // belongs to an earlier member.
    CheckNames(text, className, members, naming, check);
    CheckInitialisers(text, members, naming);
}

}  // namespace brelvane
