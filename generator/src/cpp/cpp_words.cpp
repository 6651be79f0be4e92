/*
 * Answers whether a name belongs to one of several fixed sets of C++ and Qt names, and maps the
 * atomic aliases to their value types. Five of the tables have a WordFilter built from them at
 * compile time: a lookup asks the filter first, and searches the table only when the first
 * character and the length fit. Four of these are searched by halves, which relies on the order
 * that a static_assert checks; the QObject members, the atomic aliases and the unmovable types
 * have no such check. Matching is exact, case included, and the tables do not change at run time.
 */
#include "cpp/cpp_words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace brelvane {
namespace {

// Needs a list in ascending order, as Sorted checks; in one out of order the search could miss a
// word that is there.
template <std::size_t N>
bool InSortedList(const std::array<std::u16string_view, N> &list, std::u16string_view word) {
    return std::binary_search(list.begin(), list.end(), word);
}

// The first characters and lengths of a list's words: most words are not in
// the list by these alone.
class WordFilter {
public:
    // Sets one bit for each word, in the entry of its first character. A throw reached in constant
    // evaluation does not compile, so a bad list stops the build. That also covers an array
    // declared longer than its list of words, since the places left over are empty views.
    template <std::size_t N>
    constexpr explicit WordFilter(const std::array<std::u16string_view, N> &list) {
        for (const std::u16string_view word : list) {
            if (word.empty() || word[0] >= 128) throw "a word of the list starts outside ASCII";
            lengths_[word[0]] |= Bit(word.size());
        }
    }
    // A false answer is final, a true one only means that the table must be searched. Among the
    // keywords, "cat" is refused because none starting with c has 3 letters, while "count" passes
    // as long as "class" and is refused by the search. The tests for an empty word and for ASCII
    // come first because word[0] and the index into `lengths_` depend on them.
    constexpr bool MayHold(std::u16string_view word) const noexcept {
        return !word.empty() && word[0] < 128 && (lengths_[word[0]] & Bit(word.size())) != 0;
    }

private:
    // Lengths of 31 and more share the top bit, since a shift by 32 or more is undefined for this
    // type. Long words can then only pass the filter needlessly, not be refused wrongly.
    static constexpr std::uint32_t Bit(std::size_t length) noexcept {
        return std::uint32_t{1} << (length < 31 ? length : 31);
    }
    // Indexed by first character; bit n is set when some word of the list starts with that
    // character and has n characters.
    std::array<std::uint32_t, 128> lengths_{};
};

// The comparison is strict, so a word listed twice fails as well. The order is that of the code
// units: digits, then capitals, then "_", then small letters, which puts "const_cast" before
// "consteval" and "char32_t" before "char8_t".
template <std::size_t N>
constexpr bool Sorted(const std::array<std::u16string_view, N> &list) {
    for (std::size_t i = 1; i < N; ++i)
        if (!(list[i - 1] < list[i])) return false;
    return true;
}

// A new word must go in at its place in the order, and the array's size must grow with it; the
// checks after the table refuse the build otherwise.
constexpr std::array<std::u16string_view, 92> kKeywords = {
    u"alignas",       u"alignof",     u"and",
    u"and_eq",        u"asm",         u"auto",
    u"bitand",        u"bitor",       u"bool",
    u"break",         u"case",        u"catch",
    u"char",          u"char16_t",    u"char32_t",
    u"char8_t",       u"class",       u"co_await",
    u"co_return",     u"co_yield",    u"compl",
    u"concept",       u"const",       u"const_cast",
    u"consteval",     u"constexpr",   u"constinit",
    u"continue",      u"decltype",    u"default",
    u"delete",        u"do",          u"double",
    u"dynamic_cast",  u"else",        u"enum",
    u"explicit",      u"export",      u"extern",
    u"false",         u"float",       u"for",
    u"friend",        u"goto",        u"if",
    u"inline",        u"int",         u"long",
    u"mutable",       u"namespace",   u"new",
    u"noexcept",      u"not",         u"not_eq",
    u"nullptr",       u"operator",    u"or",
    u"or_eq",         u"private",     u"protected",
    u"public",        u"register",    u"reinterpret_cast",
    u"requires",      u"return",      u"short",
    u"signed",        u"sizeof",      u"static",
    u"static_assert", u"static_cast", u"struct",
    u"switch",        u"template",    u"this",
    u"thread_local",  u"throw",       u"true",
    u"try",           u"typedef",     u"typeid",
    u"typename",      u"union",       u"unsigned",
    u"using",         u"virtual",     u"void",
    u"volatile",      u"wchar_t",     u"while",
    u"xor",           u"xor_eq",
};
constexpr WordFilter kKeywordsFilter(kKeywords);
static_assert(Sorted(kKeywords));

// Single words only, so a type such as "unsigned long" has to be tested word by word. All but
// "__int128" are in kKeywords too.
constexpr std::array<std::u16string_view, 15> kFundamentalWords = {
    u"__int128", u"bool", u"char",  u"char16_t", u"char32_t", u"char8_t", u"double",  u"float",
    u"int",      u"long", u"short", u"signed",   u"unsigned", u"void",    u"wchar_t",
};
constexpr WordFilter kFundamentalWordsFilter(kFundamentalWords);
static_assert(Sorted(kFundamentalWords));

// Names are listed as they are written in a declaration, and the spelling with "std::" is an entry
// of its own: "size_t" and "std::size_t" both match, "::std::size_t" does not.
constexpr std::array<std::u16string_view, 47> kFundamentalAliases = {
    u"int16_t",       u"int32_t",        u"int64_t",        u"int8_t",         u"intmax_t",
    u"intptr_t",      u"ptrdiff_t",      u"qint16",         u"qint32",         u"qint64",
    u"qint8",         u"qintptr",        u"qlonglong",      u"qptrdiff",       u"qreal",
    u"qsizetype",     u"quint16",        u"quint32",        u"quint64",        u"quint8",
    u"quintptr",      u"qulonglong",     u"size_t",         u"ssize_t",        u"std::byte",
    u"std::int16_t",  u"std::int32_t",   u"std::int64_t",   u"std::int8_t",    u"std::intmax_t",
    u"std::intptr_t", u"std::nullptr_t", u"std::ptrdiff_t", u"std::size_t",    u"std::uint16_t",
    u"std::uint32_t", u"std::uint64_t",  u"std::uint8_t",   u"std::uintmax_t", u"std::uintptr_t",
    u"uchar",         u"uint",           u"uint16_t",       u"uint32_t",       u"uint64_t",
    u"uint8_t",       u"ushort",
};
constexpr WordFilter kFundamentalAliasesFilter(kFundamentalAliases);
static_assert(Sorted(kFundamentalAliases));

// Qt defines these as macros, so they are ordinary identifiers to C++ itself and none of them is
// in kKeywords.
constexpr std::array<std::u16string_view, 5> kQtKeywords = {
    u"emit", u"foreach", u"forever", u"signals", u"slots",
};
constexpr WordFilter kQtKeywordsFilter(kQtKeywords);
static_assert(Sorted(kQtKeywords));

// This list is not in code unit order: "~QObject" comes before "QObject", though "~" is above
// every letter. It therefore has no Sorted check, and must not be given to InSortedList.
constexpr std::array<std::u16string_view, 53> kQObjectMembers = {
    u"bindableObjectName",
    u"bindingStorage",
    u"blockSignals",
    u"childEvent",
    u"children",
    u"connect",
    u"connectNotify",
    u"customEvent",
    u"d_ptr",
    u"deleteLater",
    u"destroyed",
    u"disconnect",
    u"disconnectNotify",
    u"dumpObjectInfo",
    u"dumpObjectTree",
    u"dynamicPropertyNames",
    u"event",
    u"eventFilter",
    u"findChild",
    u"findChildren",
    u"inherits",
    u"installEventFilter",
    u"isQuickItemType",
    u"isSignalConnected",
    u"isWidgetType",
    u"isWindowType",
    u"killTimer",
    u"metaObject",
    u"moveToThread",
    u"objectName",
    u"objectNameChanged",
    u"parent",
    u"property",
    u"qt_check_for_QOBJECT_macro",
    u"qt_metacall",
    u"qt_metacast",
    u"receivers",
    u"removeEventFilter",
    u"sender",
    u"senderSignalIndex",
    u"setObjectName",
    u"setParent",
    u"setProperty",
    u"signalsBlocked",
    u"startTimer",
    u"staticMetaObject",
    u"staticQtMetaObject",
    u"thread",
    u"timerEvent",
    u"tr",
    u"trUtf8",
    u"~QObject",
    u"QObject",
};
constexpr WordFilter kQObjectMembersFilter(kQObjectMembers);

// Names stand without their namespace, "mutex" and not "std::mutex", so a qualified name has to
// lose its qualifier before it is compared. The list is grouped rather than sorted, which rules
// out a binary search.
constexpr std::u16string_view kUnmovable[] = {
    u"QBasicMutex",
    u"QMutex",
    u"QReadWriteLock",
    u"QRecursiveMutex",
    u"QScopedPointer",
    u"QSemaphore",
    u"QWaitCondition",
    u"atomic_flag",
    // QObject and the QObjects of Qt that classes hold by value, which Q_DISABLE_COPY makes
    // neither copyable nor movable.
    u"QBuffer",
    u"QEventLoop",
    u"QFile",
    u"QFileSystemWatcher",
    u"QLocalServer",
    u"QLocalSocket",
    u"QNetworkAccessManager",
    u"QObject",
    u"QProcess",
    u"QSaveFile",
    u"QSettings",
    u"QSocketNotifier",
    u"QTcpServer",
    u"QTcpSocket",
    u"QTemporaryFile",
    u"QThread",
    u"QThreadPool",
    u"QTimer",
    u"QTranslator",
    u"QUdpSocket",
    u"condition_variable",
    u"condition_variable_any",
    u"mutex",
    u"once_flag",
    u"recursive_mutex",
    u"recursive_timed_mutex",
    u"shared_mutex",
    u"shared_timed_mutex",
    u"timed_mutex",
};

// The aliases of <atomic> for std::atomic<T>, each with its T.
constexpr std::pair<std::u16string_view, std::u16string_view> kAtomicAliases[] = {
    {u"atomic_bool", u"bool"},
    {u"atomic_char", u"char"},
    {u"atomic_char16_t", u"char16_t"},
    {u"atomic_char32_t", u"char32_t"},
    {u"atomic_int", u"int"},
    {u"atomic_int16_t", u"std::int16_t"},
    {u"atomic_int32_t", u"std::int32_t"},
    {u"atomic_int64_t", u"std::int64_t"},
    {u"atomic_int8_t", u"std::int8_t"},
    {u"atomic_intmax_t", u"std::intmax_t"},
    {u"atomic_intptr_t", u"std::intptr_t"},
    {u"atomic_llong", u"long long"},
    {u"atomic_long", u"long"},
    {u"atomic_ptrdiff_t", u"std::ptrdiff_t"},
    {u"atomic_schar", u"signed char"},
    {u"atomic_short", u"short"},
    {u"atomic_size_t", u"std::size_t"},
    {u"atomic_uchar", u"unsigned char"},
    {u"atomic_uint", u"unsigned int"},
    {u"atomic_uint16_t", u"std::uint16_t"},
    {u"atomic_uint32_t", u"std::uint32_t"},
    {u"atomic_uint64_t", u"std::uint64_t"},
    {u"atomic_uint8_t", u"std::uint8_t"},
    {u"atomic_uintmax_t", u"std::uintmax_t"},
    {u"atomic_uintptr_t", u"std::uintptr_t"},
    {u"atomic_ullong", u"unsigned long long"},
    {u"atomic_ulong", u"unsigned long"},
    {u"atomic_ushort", u"unsigned short"},
    {u"atomic_wchar_t", u"wchar_t"},
};

}  // namespace

// The span refers to the array above, which lives as long as the program, so it can be kept and
// copied freely.
const std::span<const std::u16string_view> kUnmovableTypes = kUnmovable;

// Expects the name without "std::": "atomic_llong" gives "long long", while "std::atomic_llong"
// gives nothing. The view returned points to a string literal and stays valid.
std::optional<std::u16string_view> AtomicAliasValue(std::u16string_view name) noexcept {
    for (const auto &[alias, value] : kAtomicAliases)
        if (alias == name) return value;
    return std::nullopt;
}

bool IsKeyword(std::u16string_view word) noexcept {
    return kKeywordsFilter.MayHold(word) && InSortedList(kKeywords, word);
}

bool IsFundamentalWord(std::u16string_view word) noexcept {
    return kFundamentalWordsFilter.MayHold(word) && InSortedList(kFundamentalWords, word);
}

bool IsFundamentalAlias(std::u16string_view type) noexcept {
    return kFundamentalAliasesFilter.MayHold(type) && InSortedList(kFundamentalAliases, type);
}

// Both words are keywords as well, so a caller that treats them apart has to ask this before
// IsKeyword.
bool IsDeclarationWord(std::u16string_view word) noexcept {
    return word == u"decltype" || word == u"alignas";
}

bool IsQtKeyword(std::u16string_view word) noexcept {
    return kQtKeywordsFilter.MayHold(word) && InSortedList(kQtKeywords, word);
}

// The filter turns away most names cheaply; those that pass are compared one by one, as the list
// is not sorted.
bool IsQObjectMember(std::u16string_view name) noexcept {
    return kQObjectMembersFilter.MayHold(name) &&
           std::find(kQObjectMembers.begin(), kQObjectMembers.end(), name) != kQObjectMembers.end();
}

}  // namespace brelvane
