// Member declarations read as C++: what each form gives the member steps,
// and where and why the refused ones are refused.
#include "cpp/member_declarations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "test_text.h"

namespace brelvane {
namespace {

using testing::Printable;
using testing::Utf8;

// The lists of a style, as the run reads them.
const std::vector<std::u16string> kValueTypes = {u"Color", u"QMap<QString,Color>"};
// A member of a type listed here is read with MemberComparison::None: "Callback onDone" ends with
// the flag "unguarded" instead of getting a comparison.
const std::vector<std::u16string> kNoEqualityTypes = {u"Callback"};

// Rules close to the Qt preset, which the tests below copy and change one field at a time. The
// type lists match whatever the spacing: the entry "QMap<QString,Color>" also covers a declaration
// written "QMap<QString,  Color>", which is then passed by value.
CppReadingRules QtRules() {
    // The values are positional, so they must keep the order of the fields of CppReadingRules; the
    // flags among them would swap without a compile error.
    return {u"m_", true, true, false, true, kValueTypes, kNoEqualityTypes};
}

// One member as "type|name|field|flags": the field with "<>" where its
// prefixed name goes, the flags in a fixed order.
std::u16string Summary(const MemberSplit &member) {
    std::u16string summary(member.accessorType);
    summary.append(u"|").append(member.accessorName).append(u"|");
    // Head and tail are what stands on each side of the field's name: "int count{0};" gives "int "
    // and "{0}", hence "int <>{0}". No space is added here, so the one before a comment in "int <>
    // // running total" comes from the reading itself.
    summary.append(member.Cpp().fieldHead).append(u"<>").append(member.Cpp().fieldTail);
    summary.append(member.Cpp().fieldComment).append(u"|");
    std::u16string flags;
    // Puts one space between flags and none before the first, so a member without flags ends its
    // summary on the bar.
    const auto flag = [&flags](std::u16string_view text) {
        if (!flags.empty()) flags += u' ';
        flags.append(text);
    };
    if (member.passedByValue) flag(u"value");
    if (member.Cpp().readOnly) flag(u"read-only");
    if (member.Cpp().movedIn) flag(u"moved");
    // Written only when the getter's type differs from the accessor's, so a row without "get="
    // also checks that the two are equal.
    if (member.Cpp().getterType != member.accessorType)
        flag(u"get=" + std::u16string(member.Cpp().getterType));
    // The expression added to the field when it is read goes in bare, right after the getter's
    // type: a std::unique_ptr<Foo> shows "get=Foo* .get()".
    if (!member.Cpp().fieldRead.empty()) flag(member.Cpp().fieldRead);
    // A comparison that is none of the three tested here adds no flag, so the plain case shows as
    // the absence of one. A further enumerator would need its own test here to be seen.
    if (member.Cpp().comparison == MemberComparison::Fuzzy) flag(u"fuzzy");
    if (member.Cpp().comparison == MemberComparison::FuzzyAsDouble) flag(u"fuzzy-double");
    if (member.Cpp().comparison == MemberComparison::None) flag(u"unguarded");
    if (!member.Cpp().typeAlias.empty()) flag(u"alias=" + std::u16string(member.Cpp().typeAlias));
    if (!member.Cpp().initialValue.empty())
        flag(u"value=" + std::u16string(member.Cpp().initialValue));
    return summary + flags;
}

// The names and the reading end with this call; the summaries own their text, so they can be
// returned. A refusal is not handled here: it leaves as an EDeclarationError for VerifyRead or
// VerifyRefusal to judge.
std::vector<std::u16string> Read(std::u16string_view text, const CppReadingRules &rules) {
    NameStore names;
    CppReading reading;
    ReadMemberDeclarations(text, rules, names, reading);
    std::vector<std::u16string> summaries;
    for (const ReadMember &member : reading.members) summaries.push_back(Summary(member.split));
    return summaries;
}

// A text and the summaries of its members in the order they are declared. One declaration may give
// several members, and one text may hold several declarations.
struct ReadCase {
    std::u16string_view declarations;
    std::vector<std::u16string> members;
};

// Compares a whole reading with its expected summaries. A refusal is turned into a failure that
// carries its message and place, so a wrong row does not end the whole table.
void VerifyRead(const ReadCase &c, const CppReadingRules &rules) {
    SCOPED_TRACE(Printable(c.declarations));
    std::vector<std::u16string> read;
    try {
        read = Read(c.declarations, rules);
    } catch (const EDeclarationError &error) {
        // FAIL returns from this function, so the comparison below does not run on the empty list
        // a refusal leaves.
        FAIL() << "refused: " << error.what() << " at " << error.Line() << ":" << error.Column();
    }
    // Returns on a difference in number, since the loop indexes both lists with the same i.
    ASSERT_EQ(read.size(), c.members.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(Printable(c.members[i]), Printable(read[i])) << "member " << i;
}

// Each row gives the accessor's type, the base name, the field and the flags. The accessor's type
// loses what concerns only the field, such as mutable, alignas, attributes and a top-level const,
// while the field keeps them. Spacing is evened out on the way: "std::map<int,std::string>
// lookup" becomes "std::map<int, std::string>" on both sides, but a star stays against the name in
// the field and against the type in the accessor.
TEST(ReadMemberDeclarations, ReadsTheFormsOfRealHeaders) {
    // Commas are the delicate part. In "int a, *b = nullptr;" the star belongs to b alone, so the
    // types are int and int*. In "std::map<int, int> m = std::map<int, int>{}, n;" the comma
    // between angle brackets separates nothing, while in "bool less = a < b, more = a > b;" the
    // same signs are comparisons and the comma starts a second member. A const on the pointed-to
    // type, as in "const char *label", does not make the member read-only; "int *const origin"
    // does.
    const ReadCase cases[] = {
        {u"int count = 0", {u"int|count|int <> = 0|value"}},
        {u"int count{0};", {u"int|count|int <>{0}|value"}},
        {u"int count {};", {u"int|count|int <> {}|value"}},
        {u"std::vector<int> primes = {2, 3,\n    5};",
         {u"std::vector<int>|primes|std::vector<int> <> = {2, 3, 5}|"}},
        {u"const char *label", {u"const char*|label|const char *<>|value"}},
        {u"char const* label", {u"char const*|label|char const *<>|value"}},
        {u"int total // running total", {u"int|total|int <> // running total|value"}},
        {u"int total; /* running */", {u"int|total|int <> /* running */|value"}},
        {u"std::map<int,std::string>  lookup;",
         {u"std::map<int, std::string>|lookup|std::map<int, std::string> <>|"}},
        {u"std::map<int, std::vector<std::pair<int, int>>> nested;",
         {u"std::map<int, std::vector<std::pair<int, int>>>|nested|"
          u"std::map<int, std::vector<std::pair<int, int>>> <>|"}},
        {u"unsigned int size", {u"unsigned int|size|unsigned int <>|value"}},
        {u"long long n", {u"long long|n|long long <>|value"}},
        {u"unsigned long long int big",
         {u"unsigned long long int|big|unsigned long long int <>|value"}},
        {u"std::size_t length", {u"std::size_t|length|std::size_t <>|value"}},
        {u"Foo **grid", {u"Foo**|grid|Foo **<>|value"}},
        {u"::std::string path", {u"::std::string|path|::std::string <>|"}},
        {u"typename T::value_type v", {u"typename T::value_type|v|typename T::value_type <>|"}},
        {u"struct Point *origin", {u"struct Point*|origin|struct Point *<>|value"}},
        {u"std::function<void(int, double)> callback",
         {u"std::function<void(int, double)>|callback|std::function<void(int, double)> <>|"
          u"unguarded"}},
        {u"Callback onDone", {u"Callback|onDone|Callback <>|unguarded"}},
        {u"Color color", {u"Color|color|Color <>|value"}},
        {u"QMap<QString,  Color> palette",
         {u"QMap<QString, Color>|palette|QMap<QString, Color> <>|value"}},
        {u"mutable int hits", {u"int|hits|mutable int <>|value"}},
        {u"[[no_unique_address]] Empty empty;", {u"Empty|empty|[[no_unique_address]] Empty <>|"}},
        {u"alignas(16) float lanes", {u"float|lanes|alignas(16) float <>|value fuzzy"}},
        {u"int unused [[maybe_unused]];", {u"int|unused|int <> [[maybe_unused]]|value"}},
        {u"int value GUARDED_BY(mutex_) = 0;", {u"int|value|int <> GUARDED_BY(mutex_) = 0|value"}},
        {u"unsigned flags : 3;", {u"unsigned|flags|unsigned <> : 3|value"}},
        {u"unsigned flags : 3 = 1;", {u"unsigned|flags|unsigned <> : 3 = 1|value"}},
        {u"std::map<int, int> m = std::map<int, int>{}, n;",
         {u"std::map<int, int>|m|std::map<int, int> <> = std::map<int, int>{}|",
          u"std::map<int, int>|n|std::map<int, int> <>|"}},
        {u"bool less = a < b, more = a > b;",
         {u"bool|less|bool <> = a < b|value", u"bool|more|bool <> = a > b|value"}},
        {u"int a, *b = nullptr;", {u"int|a|int <>|value", u"int*|b|int *<> = nullptr|value"}},
        {u"int a; QString b; // both", {u"int|a|int <>|value", u"QString|b|QString <> // both|"}},
        // The marks of a field name, and Qt's lower-case runs.
        {u"QString m_name\nQString mTitle\nQString _hidden\nQString count_\nQString URL\n"
         u"QString URLScheme\nQString IOError\nQString m_",
         {u"QString|name|QString <>|", u"QString|title|QString <>|", u"QString|hidden|QString <>|",
          u"QString|count|QString <>|", u"QString|url|QString <>|",
          u"QString|urlScheme|QString <>|", u"QString|ioError|QString <>|",
          u"QString|m|QString <>|"}},
        // Kinds with accessors of their own.
        {u"const QString name = \"x\";", {u"QString|name|const QString <> = \"x\"|read-only"}},
        {u"int *const origin = nullptr;", {u"int*|origin|int *const <> = nullptr|value read-only"}},
        {u"std::unique_ptr<Foo> foo",
         {u"std::unique_ptr<Foo>|foo|std::unique_ptr<Foo> <>|value moved get=Foo* .get()"}},
        {u"std::unique_ptr<const Foo> foo",
         {u"std::unique_ptr<const Foo>|foo|std::unique_ptr<const Foo> <>|value moved "
          u"get=const Foo* .get()"}},
        {u"std::atomic<bool> running_{false};",
         {u"bool|running|std::atomic<bool> <>{false}|value"}},
        {u"double ratio\nqreal scale\nlong double big",
         {u"double|ratio|double <>|value fuzzy", u"qreal|scale|qreal <>|value fuzzy",
          u"long double|big|long double <>|value fuzzy-double"}},
        // What a class body holds besides its fields is passed over.
        {u"  Q_OBJECT\n\n// the fields\nprivate:\n    int a;\npublic slots:\nsignals:\n"
         u"/* a\n   block */\nprivate: int b;\r\nQ_GADGET",
         {u"int|a|int <>|value", u"int|b|int <>|value"}},
    };
    // The table is run with bindable properties off, which is why std::map<int, int> gets no
    // "alias=" flag here.
    for (const ReadCase &c : cases) VerifyRead(c, QtRules());
}

// The same "double ratio" gives "value fuzzy" in the table above; with this single rule off it is
// still passed by value but loses the fuzzy comparison.
TEST(ReadMemberDeclarations, ExactComparisonOutsideAFuzzyQObject) {
    CppReadingRules rules = QtRules();
    rules.fuzzyFloats = false;
    VerifyRead({u"double ratio", {u"double|ratio|double <>|value"}}, rules);
}

// The preprocessor splits macro arguments at commas that stand between angle brackets or braces,
// but not at those inside parentheses. So a type with a comma gets an alias named after its
// member, scores giving ScoresType, and an initial value is wrapped: "{1, 2}" on a QPoint becomes
// "(QPoint{1, 2})". Empty braces give no value at all, and "QPoint" needs no alias.
TEST(ReadMemberDeclarations, BindablePropertiesNameTheirValueAndCommaTypes) {
    CppReadingRules rules = QtRules();
    rules.bindable = true;
    const ReadCase cases[] = {
        {u"QHash<QString,int> scores",
         {u"QHash<QString, int>|scores|QHash<QString, int> <>|alias=ScoresType"}},
        {u"int count = 4", {u"int|count|int <> = 4|value value=(4)"}},
        {u"QPoint origin{1, 2}", {u"QPoint|origin|QPoint <>{1, 2}|value=(QPoint{1, 2})"}},
        {u"int count{}", {u"int|count|int <>{}|value"}},
    };
    for (const ReadCase &c : cases) VerifyRead(c, rules);
}

// A text that must be refused, with the place and part of the message expected.
struct RefusalCase {
    std::u16string_view declarations;
    std::size_t line, column;
    std::string reason;
};

// Passes only if the reading throws an EDeclarationError with the expected place and reason; the
// summaries Read would return are dropped.
void VerifyRefusal(const RefusalCase &c, const CppReadingRules &rules) {
    SCOPED_TRACE(Printable(c.declarations));
    try {
        Read(c.declarations, rules);
        // Reached only when nothing was thrown. Without it, a declaration that became readable
        // would pass unnoticed.
        ADD_FAILURE() << "read without refusal";
    } catch (const EDeclarationError &error) {
        EXPECT_EQ(error.Line(), c.line) << error.what();
        EXPECT_EQ(error.Column(), c.column) << error.what();
        // Looks for the reason anywhere in the message, so a row may quote just the words that
        // tell one refusal from another.
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
}

// The place is that of the part to change, not always the start of the declaration. A reference is
// reported at its "&", an array at its "[", and a const without a value or a type that cannot be
// copied at the member's name. A leading word such as static or friend is reported where it
// stands, after any indentation.
TEST(ReadMemberDeclarations, RefusesWhatHasNoAccessorsWithItsPlace) {
    // What is missing is placed just after what came before: "int *" has five characters and gives
    // column 6, and "int x = ;" gives column 8, right behind the sign. What is left open is placed
    // at its opening: the parenthesis of "int total = (1 + 2;" is at column 13.
    const RefusalCase cases[] = {
        {u"static int instances;", 1, 1, "« static »"},
        {u"int a;\n  static const int b = 1;", 2, 3, "« static »"},
        {u"int a;\r\nthread_local int b;", 2, 1, "« static »"},
        {u"constexpr int limit = 4;", 1, 1, "« static »"},
        {u"int &count;", 1, 5, "référence"},
        {u"QString &&name;", 1, 9, "référence"},
        {u"int values[4];", 1, 11, "std::array"},
        {u"const int limit;", 1, 11, "initialiseur"},
        {u"void run();", 1, 6, "fonction"},
        {u"int compute(int x) const;", 1, 5, "fonction"},
        {u"virtual ~Shape();", 1, 1, "fonction"},
        {u"void (*callback)(int);", 1, 6, "pointeur de fonction"},
        {u"typedef int Id;", 1, 1, "type"},
        {u"using Id = int;", 1, 1, "type"},
        {u"friend class Reader;", 1, 1, "« friend »"},
        {u"template <typename T> T value;", 1, 1, "« template »"},
        {u"enum Color { Red, Green };", 1, 1, "définition de type"},
        {u"struct Point { int x; };", 1, 1, "définition de type"},
        {u"class Reader;", 1, 1, "définition de type"},
        {u"Q_PROPERTY(int count READ count)", 1, 1, "n'est pas une déclaration"},
        {u"Q_DISABLE_COPY(Reader)", 1, 1, "n'est pas une déclaration"},
        {u"int a;\n#if defined(X)\nint b;\n#endif", 2, 1, "préprocesseur"},
        {u"auto count = 0;", 1, 1, "« auto »"},
        {u"int *", 1, 6, "nom de membre manquant"},
        {u"int a, ;", 1, 7, "nom de membre manquant"},
        {u"int class;", 1, 5, "mot-clé"},
        {u"std::mutex mutex_;", 1, 12, "ne se copie"},
        {u"QMutex lock;", 1, 8, "ne se copie"},
        {u"std::vector<std::unique_ptr<Foo>> items;", 1, 35, "ne se copie"},
        {u"std::unique_ptr<int[]> buffer;", 1, 24, "std::unique_ptr<T>"},
        {u"int a /* never closed", 1, 7, "non fermé"},
        {u"QString s = \"never closed", 1, 13, "non fermé"},
        {u"int x = ;", 1, 8, "initialiseur manquant"},
        {u"std::map<int, int lookup;", 1, 9, "sans fermeture"},
        {u"int x);", 1, 6, "ne ferme rien"},
        {u"int total = (1 + 2;", 1, 13, "il manque"},
        {u"int a b;", 1, 7, "inattendu"},
        {u"int prix€;", 1, 9, "caractère non admis"},
        {u"int \U0001F600 = 1;\nint x @ 2;", 1, 5, "caractère non admis"},
        {u"int a;\nint b\\\n;", 2, 6, "caractère non admis"},
        {u"std::function<void(const QString &)> onText;", 1, 38, "alias"},
    };
    for (const RefusalCase &c : cases) VerifyRefusal(c, QtRules());
}

// These forms are read without complaint under the plain Qt rules; only the bindable rule refuses
// them. The place is the member's name in all four rows: "std::atomic<int> count;" gives column
// 18.
TEST(ReadMemberDeclarations, BindablePropertiesRefuseWhatTheirMacroCannotTake) {
    CppReadingRules rules = QtRules();
    rules.bindable = true;
    const RefusalCase cases[] = {
        {u"std::unique_ptr<Foo> foo;", 1, 22, "std::unique_ptr"},
        {u"std::atomic<int> count;", 1, 18, "std::atomic"},
        {u"int flags : 2;", 1, 5, "largeur de bits"},
        {u"mutable int hits;", 1, 13, "« mutable »"},
    };
    for (const RefusalCase &c : cases) VerifyRefusal(c, rules);
}

// A letter prefix goes only when a capital follows: with "F", FCount gives Count but Foo stays
// whole. The mark "m_" goes even when the prefix is another one, and only once: m_m_x gives m_x.
// Underscores at both ends go too, unless nothing would remain, as for "_". Lowering takes a whole
// run of capitals but leaves the one that starts the next word: HTTP2Server gives http2Server.
TEST(BaseNameOf, StripsTheMarksOfAFieldAndLowersQtRuns) {
    const struct {
        std::u16string_view name, prefix;
        bool lowerFirst;
        std::u16string_view base;
    } cases[] = {
        {u"FCount", u"F", false, u"Count"},
        {u"Foo", u"F", false, u"Foo"},
        {u"m_count", u"F", false, u"count"},
        {u"mCount", u"", true, u"count"},
        {u"mode", u"", true, u"mode"},
        {u"__x__", u"", false, u"x"},
        {u"_", u"", false, u"_"},
        {u"HTTP2Server", u"", true, u"http2Server"},
        {u"X", u"", true, u"x"},
        {u"URL", u"", false, u"URL"},
        {u"pCount", u"p", false, u"Count"},
        {u"m_m_x", u"m_", false, u"m_x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Printable(BaseNameOf(c.name, c.prefix, c.lowerFirst)), Printable(c.base))
            << Utf8(c.name);
}

// The names a whole run writes, checked against each other, C++ and QObject.
TEST(GenerateClassText, CppStylesRefuseNamesThatCollideOrCannotBeWritten) {
    // Names collide after they have been rewritten, not as typed: count and Count both end as the
    // field m_count, and Default becomes the keyword default once lowered. Accessors count as
    // well: value brings the setter setValue, which a member named setValue would repeat. The
    // blame falls on the later member. In the last row, size would no longer name the field, which
    // is written m_size.
    const struct {
        std::u16string_view className, declarations;
        std::size_t line, column;
        std::string reason;
    } cases[] = {
        {u"TSample", u"int count;\nint Count;", 2, 5,
         "le champ « m_count » porterait le nom du champ d'un membre précédent"},
        {u"TSample", u"int count;\nint m_count;", 2, 5, "porterait le nom"},
        {u"TSample", u"int value;\nint setValue;", 2, 5, "porterait le nom"},
        {u"TSample", u"QObject *parent;", 1, 10, "masquerait QObject::parent"},
        {u"TSample", u"QString objectName;", 1, 9, "masquerait QObject::"},
        {u"TSample", u"bool Default;", 1, 6, "mot-clé de C++"},
        {u"TSample", u"bool emit;", 1, 6, "mot-clé de Qt"},
        {u"TSample", u"int tSample;", 1, 5, "nom de la classe"},
        {u"TSample", u"std::string string;", 1, 13, "nom d'un type"},
        {u"TSample", u"int size = 10;\nint cap = size * 2;", 2, 5,
         "l'initialiseur nomme le membre « size », dont le champ s'écrit « m_size »"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Printable(c.declarations));
        GenerationRun run;
        try {
            GenerateClassText(c.className, c.declarations, kQtStyle, run);
            ADD_FAILURE() << "generated without refusal";
        } catch (const EDeclarationError &error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_EQ(error.Column(), c.column) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
            // A refusal must leave no half-written class behind, even when members before the
            // refused one were accepted.
            EXPECT_TRUE(run.output.empty());
            EXPECT_EQ(run.failedMemberLine, c.line - 1);
        }
    }
}

// The counterpart of the refused "size * 2" above: here the initialiser uses m_size, the name the
// field really gets.
TEST(GenerateClassText, AnInitialiserMayNameAFieldWrittenAsDeclared) {
    GenerationRun run;
    // The other lines hold a member's base name where it names no member: size after "::" or ".",
    // size inside size2, title inside a string, and u and c as parts of a number or a character
    // literal. Taking one of them for the member would throw and end the test.
    GenerateClassText(
        u"TSample",
        u"int m_size = 10;\nint m_cap = m_size * 2;\nint other = Limits::size + "
        u"limits.size;\nint size2 = 1;\nconst QString title = QStringLiteral(\"title\");\n"
        u"int u = 0x10u;\nchar c = u'c';",
        kQtStyle, run);
    EXPECT_NE(run.output.find(u"    int m_cap = m_size * 2;\r\n"), std::u16string::npos)
        << Printable(run.output);
}

// One name for each way to fail as a C++ identifier: empty, qualified, with a space, starting with
// a digit, a keyword, with a hyphen.
TEST(GenerateClassText, CppStylesRefuseAClassNameCppCannotTake) {
    for (const std::u16string_view className :
         {u"", u"App::Person", u"My Class", u"2D", u"class", u"Untitled-1"}) {
        SCOPED_TRACE(Printable(className));
        GenerationRun run;
        try {
            GenerateClassText(className, u"int count;", kQtStyle, run);
            ADD_FAILURE() << "generated without refusal";
        } catch (const EDeclarationError &error) {
            // The fault is not in the declarations, so the line is 0 and no member line is set. A
            // caller has to test failedMemberLine before using it.
            EXPECT_EQ(error.Line(), 0u);
            EXPECT_FALSE(run.failedMemberLine.has_value());
        }
    }
}

// Runs five members of different kinds through the whole generation and looks for the lines that
// set each kind apart. The class lands in run.output and the bodies of its accessors in
// run.source.
TEST(GenerateClassText, QtPresetWritesEachKindOfMember) {
    GenerationRun run;
    GenerateClassFiles(u"TSample",
                       u"int count = 0; // shown\nconst int limit = 3;\n"
                       u"std::unique_ptr<Foo> foo;\ndouble ratio;\nstd::function<void()> done;",
                       kQtStyle, u"", run);
    const std::u16string &header = run.output;
    // Line ends are part of what is searched, so entries of several lines also check that nothing
    // stands between them. That is how limit is seen to go straight from its getter to the next
    // one, and foo to return a plain pointer while its setter takes the std::unique_ptr by value.
    for (const std::u16string_view line : {
             u"    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)\r\n",
             u"    Q_PROPERTY(int limit READ limit CONSTANT)\r\n",
             u"    Q_PROPERTY(Foo* foo READ foo NOTIFY fooChanged)\r\n",
             u"    int limit() const;\r\n    Foo* foo() const;\r\n"
             u"    void setFoo(std::unique_ptr<Foo> foo);\r\n",
             u"    int m_count = 0; // shown\r\n    const int m_limit = 3;\r\n"
             u"    std::unique_ptr<Foo> m_foo{};\r\n",
         })
        EXPECT_NE(header.find(line), std::u16string::npos) << Printable(line) << Printable(header);
    // A const member can never change, so it has neither a setter nor a signal; its property says
    // CONSTANT instead.
    EXPECT_EQ(header.find(u"setLimit"), std::u16string::npos);
    EXPECT_EQ(header.find(u"limitChanged"), std::u16string::npos);
    const std::u16string &source = run.source;
    // The fragments show three ways to guard a setter: "==" for foo, qFuzzyCompare for the double,
    // and nothing for the std::function, which has no "==" between two functions. For done, the
    // assignment must follow the opening brace directly.
    for (const std::u16string_view lines : {
             u"Foo* TSample::foo() const\r\n{\r\n    return m_foo.get();\r\n}\r\n",
             u"    if (m_foo == foo) return;\r\n    m_foo = std::move(foo);\r\n",
             u"    if (qFuzzyCompare(m_ratio, ratio)) return;\r\n",
             u"void TSample::setDone(const std::function<void()> &done)\r\n{\r\n"
             u"    m_done = done;\r\n",
         })
        EXPECT_NE(source.find(lines), std::u16string::npos)
            << Printable(lines) << Printable(source);
}

}  // namespace
}  // namespace brelvane
