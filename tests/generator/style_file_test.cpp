/*
 * Checks the style file from its text to the disk: parsing keys into a GenerationStyle, refusing
 * bad input with a place and a reason, dumping a style as a file, finding the nearest file and
 * reading it. A parse gives either a style or an error, and most tests compare the whole style or
 * the whole message. The tests on disk share a fixture that gives each one a folder tree of its
 * own.
 */
#include "brelvane/style_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "brelvane/regular_file.h"

namespace brelvane {
namespace {

namespace fs = std::filesystem;

// For files that must be accepted. A refusal is recorded as a failure with its message, and the
// default style is returned so that the caller can still compare instead of reading an empty
// optional.
GenerationStyle Parsed(std::string_view text) {
    const StyleFileResult result = ParseStyleFile(text, ".brelvane");
    EXPECT_FALSE(result.error) << result.error->Message();
    return result.style.value_or(GenerationStyle{});
}

// One key of a file, and what it changes in the preset the file is based on.
struct KeyCase {
    // A plain C string, so a row here cannot hold a zero byte; ErrorCase uses std::string for
    // that.
    const char *file;
    // Stated by the row, not taken from the file. A file that names no preset starts from the
    // builder one.
    StylePreset basedOn;
    std::function<void(GenerationStyle &)> change;
};

// Starts from a preset, applies the row's change and compares the whole style, so a key that also
// touched another option would fail.
TEST(ParseStyleFile, ReadsEveryKey) {
    // A row proves something only if its value differs from the preset's. That is why some are
    // based on qt: ConstGetters is already true there, so reading false has a visible effect, and
    // NameCase is LowerFirst, so AsTyped has one too. A key with nothing after it gives the empty
    // text, just as '' does.
    const KeyCase cases[] = {
        {"FieldPrefix: m_", StylePreset::Builder,
         [](GenerationStyle &s) { s.FieldPrefix = u"m_"; }},
        {"GetterPrefix: ''", StylePreset::Builder,
         [](GenerationStyle &s) { s.GetterPrefix = u""; }},
        {"GetterPrefix:", StylePreset::Builder, [](GenerationStyle &s) { s.GetterPrefix = u""; }},
        {"SetterPrefix: set", StylePreset::Builder,
         [](GenerationStyle &s) { s.SetterPrefix = u"set"; }},
        {"ParameterPrefix: \"a_\"", StylePreset::Builder,
         [](GenerationStyle &s) { s.ParameterPrefix = u"a_"; }},
        {"NameCase: LowerFirst", StylePreset::Builder,
         [](GenerationStyle &s) { s.NameCase = NameCaseStyle::LowerFirst; }},
        {"BasedOnStyle: qt\nNameCase: AsTyped", StylePreset::Qt,
         [](GenerationStyle &s) { s.NameCase = NameCaseStyle::AsTyped; }},
        {"AccessorAccess: public", StylePreset::Builder,
         [](GenerationStyle &s) { s.AccessorAccess = AccessLevel::Public; }},
        {"BasedOnStyle: qt\nAccessorAccess: protected", StylePreset::Qt,
         [](GenerationStyle &s) { s.AccessorAccess = AccessLevel::Protected; }},
        {"ConstGetters: true", StylePreset::Builder,
         [](GenerationStyle &s) { s.ConstGetters = true; }},
        {"BasedOnStyle: qt\nConstGetters: false", StylePreset::Qt,
         [](GenerationStyle &s) { s.ConstGetters = false; }},
        {"ParameterPassing: ConstReference", StylePreset::Builder,
         [](GenerationStyle &s) { s.ParameterPassing = PassingStyle::ConstReference; }},
        {"BasedOnStyle: qt\nParameterPassing: Value", StylePreset::Qt,
         [](GenerationStyle &s) { s.ParameterPassing = PassingStyle::Value; }},
        {"GetterReturn: ConstReference", StylePreset::Builder,
         [](GenerationStyle &s) { s.GetterReturn = PassingStyle::ConstReference; }},
        {"EqualityGuard: true", StylePreset::Builder,
         [](GenerationStyle &s) { s.EqualityGuard = true; }},
        {"GetterAttributes: '[[nodiscard]] Q_INVOKABLE'", StylePreset::Builder,
         [](GenerationStyle &s) { s.GetterAttributes = u"[[nodiscard]] Q_INVOKABLE"; }},
        {"Noexcept: true", StylePreset::Builder, [](GenerationStyle &s) { s.Noexcept = true; }},
        {"CallingConvention: __stdcall", StylePreset::Builder,
         [](GenerationStyle &s) { s.CallingConvention = u"__stdcall"; }},
        {"IndentWidth: 16", StylePreset::Builder, [](GenerationStyle &s) { s.IndentWidth = 16; }},
        {"BasedOnStyle: qt\nIndentWidth: 0", StylePreset::Qt,
         [](GenerationStyle &s) { s.IndentWidth = 0; }},
        {"SpacesAroundAssignment: true", StylePreset::Builder,
         [](GenerationStyle &s) { s.SpacesAroundAssignment = true; }},
        {"BasedOnStyle: qt\nSpacesAroundAssignment: false", StylePreset::Qt,
         [](GenerationStyle &s) { s.SpacesAroundAssignment = false; }},
        {"Events: None", StylePreset::Builder,
         [](GenerationStyle &s) { s.Events = EventsStyle::None; }},
        {"Events: Signal", StylePreset::Builder,
         [](GenerationStyle &s) { s.Events = EventsStyle::Signal; }},
        {"BasedOnStyle: standard\nEvents: BeforeOnAfter", StylePreset::Standard,
         [](GenerationStyle &s) { s.Events = EventsStyle::BeforeOnAfter; }},
        {"Properties: None", StylePreset::Builder,
         [](GenerationStyle &s) { s.Properties = PropertiesStyle::None; }},
        {"Properties: QProperty", StylePreset::Builder,
         [](GenerationStyle &s) { s.Properties = PropertiesStyle::QProperty; }},
        {"Properties: QPropertyBindable", StylePreset::Builder,
         [](GenerationStyle &s) { s.Properties = PropertiesStyle::QPropertyBindable; }},
        {"BasedOnStyle: standard\nProperties: Published", StylePreset::Standard,
         [](GenerationStyle &s) { s.Properties = PropertiesStyle::Published; }},
        // The preset comes first wherever it stands.
        {"FieldPrefix: f_\nBasedOnStyle: qt", StylePreset::Qt,
         [](GenerationStyle &s) { s.FieldPrefix = u"f_"; }},
        {"FieldPrefix: é", StylePreset::Builder, [](GenerationStyle &s) { s.FieldPrefix = u"é"; }},
        {"\xEF\xBB\xBF# a comment\n---\nNoexcept: true\n...\n", StylePreset::Builder,
         [](GenerationStyle &s) { s.Noexcept = true; }},
        {"{Noexcept: true, ConstGetters: true}", StylePreset::Builder,
         [](GenerationStyle &s) { s.Noexcept = s.ConstGetters = true; }},
        {"", StylePreset::Builder, [](GenerationStyle &) {}},
        {"# nothing but a comment\n", StylePreset::Builder, [](GenerationStyle &) {}},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.file);
        GenerationStyle expected = PresetStyle(c.basedOn);
        c.change(expected);
        EXPECT_EQ(expected, Parsed(c.file));
    }
}

TEST(ParseStyleFile, BasedOnStyleGivesEachPreset) {
    EXPECT_EQ(PresetStyle(StylePreset::Builder), Parsed("BasedOnStyle: builder"));
    EXPECT_EQ(PresetStyle(StylePreset::Standard), Parsed("BasedOnStyle: standard"));
    EXPECT_EQ(PresetStyle(StylePreset::Qt), Parsed("BasedOnStyle: qt"));
    // A default-constructed style is the builder preset, which is also what Parsed falls back to.
    // For a refused builder file the comparison would therefore still hold, and the failure would
    // come from the check inside Parsed.
    EXPECT_EQ(GenerationStyle{}, PresetStyle(StylePreset::Builder));
}

// A refused text with the fields expected in its error. The key is empty when the fault belongs to
// the file and not to one key, such as a syntax error or a second document.
struct ErrorCase {
    // Owns its bytes and knows their number, which the row with a zero byte and the one built by
    // concatenation need.
    std::string file;
    std::size_t line, column;
    const char *key;
    const char *reason;
};

// Checks the fields of the error one by one, then the message put together from them.
TEST(ParseStyleFile, RefusesWithThePlaceAndTheReason) {
    // A bad value is reported where the value starts: in "NameCase: lowerFirst" that is column 11.
    // A missing value has no place, so the key's is used, column 1. A key given twice is reported
    // at its second place, with the line of the first in the text. Names and values are matched
    // with their case, so "indentwidth" and "True" are refused. A suggestion comes even for a key
    // that resembles none: "éé" gets "Events".
    const ErrorCase cases[] = {
        {"ConstGetters: true\nFieldPrefx: m_", 2, 1, "FieldPrefx",
         "clé inconnue « FieldPrefx » (voulez-vous dire « FieldPrefix » ?)"},
        {"indentwidth: 4", 1, 1, "indentwidth",
         "clé inconnue « indentwidth » (voulez-vous dire « IndentWidth » ?)"},
        {"NameCase: lowerFirst", 1, 11, "NameCase",
         "« NameCase » : valeur inconnue « lowerFirst » (« AsTyped » ou « LowerFirst »)"},
        {"BasedOnStyle: llvm", 1, 15, "BasedOnStyle",
         "« BasedOnStyle » : valeur inconnue « llvm » (« builder », « standard » ou « qt »)"},
        {"Events: signal", 1, 9, "Events",
         "« Events » : valeur inconnue « signal » (« None », « BeforeOnAfter » ou « Signal »)"},
        {"Properties: Q_PROPERTY", 1, 13, "Properties",
         "« Properties » : valeur inconnue « Q_PROPERTY » (« None », « Published », "
         "« QProperty » ou « QPropertyBindable »)"},
        {"AccessorAccess: private", 1, 17, "AccessorAccess",
         "« AccessorAccess » : valeur inconnue « private » (« protected » ou « public »)"},
        {"GetterReturn: Reference", 1, 15, "GetterReturn",
         "« GetterReturn » : valeur inconnue « Reference » (« Value » ou « ConstReference »)"},
        {"ParameterPassing: ", 1, 1, "ParameterPassing",
         "« ParameterPassing » : valeur manquante (« Value » ou « ConstReference »)"},
        {"Noexcept: yes", 1, 11, "Noexcept",
         "« Noexcept » : valeur inconnue « yes » (« false » ou « true »)"},
        {"EqualityGuard: True", 1, 16, "EqualityGuard",
         "« EqualityGuard » : valeur inconnue « True » (« false » ou « true »)"},
        {"Definitions: Source", 1, 14, "Definitions",
         "« Definitions » : valeur inconnue « Source » (« AfterClass », « Inline » ou "
         "« SourceFile »)"},
        {"HeaderGuard:", 1, 1, "HeaderGuard",
         "« HeaderGuard » : valeur manquante (« PragmaOnce » ou « Define »)"},
        {"Definition: Inline", 1, 1, "Definition",
         "clé inconnue « Definition » (voulez-vous dire « Definitions » ?)"},
        {"headerguards: Define", 1, 1, "headerguards",
         "clé inconnue « headerguards » (voulez-vous dire « HeaderGuard » ?)"},
        {"ConstGetters:", 1, 1, "ConstGetters",
         "« ConstGetters » : valeur manquante (« false » ou « true »)"},
        {"IndentWidth: 17", 1, 14, "IndentWidth",
         "« IndentWidth » : valeur « 17 » refusée : un nombre de 0 à 16 est attendu"},
        {"IndentWidth: -1", 1, 14, "IndentWidth",
         "« IndentWidth » : valeur « -1 » refusée : un nombre de 0 à 16 est attendu"},
        {"IndentWidth: 1e9", 1, 14, "IndentWidth",
         "« IndentWidth » : valeur « 1e9 » refusée : un nombre de 0 à 16 est attendu"},
        {"IndentWidth:", 1, 1, "IndentWidth",
         "« IndentWidth » : valeur «  » refusée : un nombre de 0 à 16 est attendu"},
        {"FieldPrefix: 'm '", 1, 14, "FieldPrefix",
         "« FieldPrefix » : valeur « m  » refusée : seuls des lettres, des chiffres et « _ » "
         "sont admis"},
        {"CallingConvention: __fastcall;", 1, 20, "CallingConvention",
         "« CallingConvention » : valeur « __fastcall; » refusée : seuls des lettres, des "
         "chiffres et « _ » sont admis"},
        {"GetterAttributes: \"a\\nb\"", 1, 19, "GetterAttributes",
         "« GetterAttributes » : valeur refusée : elle contient un caractère de contrôle"},
        {"GetterPrefix: " + std::string(65, 'x'), 1, 15, "GetterPrefix",
         "« GetterPrefix » : texte trop long (64 octets au plus)"},
        {"Noexcept: true\nNoexcept: false", 2, 1, "Noexcept",
         "clé « Noexcept » déjà donnée ligne 1"},
        {"GetterAttributes: [nodiscard]", 1, 19, "GetterAttributes",
         "« GetterAttributes » : la valeur doit être simple, pas une liste ni une table"},
        {"Events:\n  Signal: true", 2, 3, "Events",
         "« Events » : la valeur doit être simple, pas une liste ni une table"},
        {"[1, [2, [3]]]", 1, 1, "", "le fichier doit être une suite de lignes « Clé: valeur »"},
        {"just text", 1, 1, "", "le fichier doit être une suite de lignes « Clé: valeur »"},
        {"? [a]\n: b", 1, 3, "", "une clé doit être un nom simple"},
        {"FieldPrefix: &p m_\nGetterPrefix: *p", 2, 15, "GetterPrefix",
         "les alias ne sont pas admis"},
        {"Noexcept: true\n---\nNoexcept: false", 2, 1, "", "un seul document est admis"},
        {"Noexcept: true\n  ConstGetters: true", 2, 15, "",
         "erreur de syntaxe YAML : illegal map value"},
        {"Noexcept: 'true", 1, 16, "", "erreur de syntaxe YAML : illegal EOF in scalar"},
        {"FieldPrefix: é\nIndentWidth: \xC3", 2, 14, "", "le fichier n'est pas en UTF-8 valide"},
        {std::string("Noexcept: true\nIndentWidth: 4\0", 30), 2, 15, "",
         "caractère de contrôle refusé"},
        {"FieldPrefix: é\n\x1B[31m", 2, 1, "", "caractère de contrôle refusé"},
        {"éé: x", 1, 1, "éé", "clé inconnue « éé » (voulez-vous dire « Events » ?)"},
    };
    // The length 30 in the row with "\0" counts the zero byte: 14 characters, a line feed, 14
    // more, then the zero. Without an explicit length the string would stop before it, and the row
    // would be a valid file.
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.file);
        const StyleFileResult result = ParseStyleFile(c.file, "projet/.brelvane");
        // Stops the test here if nothing was refused, since the lines below read through the
        // error.
        ASSERT_TRUE(result.error);
        EXPECT_FALSE(result.style);
        EXPECT_EQ(c.reason, result.error->reason);
        EXPECT_EQ(c.line, result.error->line);
        EXPECT_EQ(c.column, result.error->column);
        EXPECT_EQ(c.key, result.error->key);
        // The path is repeated as it was given, followed by line, column and reason, the form
        // compilers use for their messages.
        EXPECT_EQ("projet/.brelvane:" + std::to_string(c.line) + ":" + std::to_string(c.column) +
                      ": " + c.reason,
                  result.error->Message());
    }
}

// The limit is on bytes and includes its last value: 65536 are accepted, more are not.
TEST(ParseStyleFile, RefusesALargeFileWithoutParsingIt) {
    // One long comment, which would be valid at a smaller size, so only its 65538 bytes can be the
    // cause of the refusal.
    const std::string large = "# " + std::string(kStyleFileMaxBytes, 'x');
    const StyleFileResult result = ParseStyleFile(large, "grand/.brelvane");
    ASSERT_TRUE(result.error);
    // The fault has no place within the file. The line is 0, and the message then goes from the
    // path straight to the reason.
    EXPECT_EQ(0u, result.error->line);
    EXPECT_EQ("grand/.brelvane: fichier de style trop grand (65536 octets au plus)",
              result.error->Message());
    std::string exact(kStyleFileMaxBytes, ' ');
    // The key takes exactly the 14 spaces it replaces, so the size stays at the limit; the spaces
    // left after the value do no harm.
    exact.replace(0, 14, "Noexcept: true");
    EXPECT_TRUE(ParseStyleFile(exact, ".brelvane").style);
}

// Nested collections are refused as they open, so no depth reaches the parser's
// recursion.
TEST(ParseStyleFile, RefusesDeepNestingAtOnce) {
    // Exactly at the size limit, so the size check lets it through and the refusal has to come
    // from the first bracket, at column 1.
    const std::string deep(kStyleFileMaxBytes, '[');
    EXPECT_EQ(1u, ParseStyleFile(deep, ".brelvane").error->column);
    std::string deepValue = "Events: ";
    // The same for a value: "Events: " takes 8 characters, so the first brace is at column 9, and
    // the filling is shortened by 8 to stay at the limit.
    deepValue.append(kStyleFileMaxBytes - deepValue.size(), '{');
    EXPECT_EQ(9u, ParseStyleFile(deepValue, ".brelvane").error->column);
}

// Compares the whole text, so the order of the keys, the comment at the top and the quoting are
// fixed too. Texts are written in single quotes even when empty; names, numbers and true or false
// are bare. A new option needs its line here.
TEST(DumpStyle, WritesEveryKeyOfThePreset) {
    EXPECT_EQ(
        "# Style de Brelvane : chaque clé avec sa valeur (man 5 brelvane-style).\n"
        "BasedOnStyle: qt\n"
        "FieldPrefix: 'm_'\n"
        "GetterPrefix: ''\n"
        "SetterPrefix: 'set'\n"
        "ParameterPrefix: ''\n"
        "NameCase: LowerFirst\n"
        "AccessorAccess: public\n"
        "ConstGetters: true\n"
        "ParameterPassing: ConstReference\n"
        "GetterReturn: Value\n"
        "EqualityGuard: true\n"
        "GetterAttributes: ''\n"
        "Noexcept: false\n"
        "CallingConvention: ''\n"
        "IndentWidth: 4\n"
        "SpacesAroundAssignment: true\n"
        "Events: Signal\n"
        "Properties: QProperty\n"
        "Definitions: SourceFile\n"
        "HeaderGuard: PragmaOnce\n"
        "Declarations: Cpp\n"
        "FloatComparison: Fuzzy\n"
        "ValueTypes: ''\n"
        "NoEqualityTypes: ''\n",
        DumpStyle(PresetStyle(StylePreset::Qt)));
}

// What is dumped must parse to an equal style, for the three presets and for one style with values
// chosen to be hard to write.
TEST(DumpStyle, ReadsBackToTheSameStyle) {
    GenerationStyle everyOption = PresetStyle(StylePreset::Standard);
    // Without quotes YAML would see a null here and a boolean on the next line. Both must come
    // back as plain text.
    everyOption.FieldPrefix = u"null";
    everyOption.GetterPrefix = u"true";
    everyOption.SetterPrefix = u"é_";
    everyOption.ParameterPrefix = u"";
    everyOption.NameCase = NameCaseStyle::LowerFirst;
    everyOption.AccessorAccess = AccessLevel::Public;
    everyOption.ConstGetters = true;
    everyOption.ParameterPassing = PassingStyle::ConstReference;
    everyOption.GetterReturn = PassingStyle::ConstReference;
    everyOption.EqualityGuard = true;
    // Holds what could end or change a YAML value: an opening bracket, both kinds of quote, and a
    // "#" after a space, which starts a comment outside quotes. Inside single quotes the
    // apostrophe has to be doubled.
    everyOption.GetterAttributes = u"[[nodiscard(\"it's a getter\")]] # not a comment";
    everyOption.Noexcept = true;
    everyOption.CallingConvention = u"__cdecl";
    everyOption.Declarations = DeclarationsStyle::Cpp;
    everyOption.FloatComparison = FloatComparisonStyle::Fuzzy;
    // Commas and colons inside the text must stay part of one value and not be taken for YAML's
    // own signs.
    everyOption.ValueTypes = u"Color, Qt::Alignment, QFlags<Qt::AlignmentFlag>";
    everyOption.NoEqualityTypes = u"Callback";
    everyOption.IndentWidth = 2;
    everyOption.SpacesAroundAssignment = true;
    everyOption.Events = EventsStyle::Signal;
    everyOption.Properties = PropertiesStyle::QPropertyBindable;
    everyOption.Definitions = DefinitionsStyle::Inline;
    everyOption.HeaderGuard = HeaderGuardStyle::Define;
    for (const GenerationStyle &style :
         {PresetStyle(StylePreset::Builder), PresetStyle(StylePreset::Standard),
          PresetStyle(StylePreset::Qt), everyOption}) {
        // The dump is added to the trace, so a failure shows the very file that did not read back.
        const std::string dump = DumpStyle(style);
        SCOPED_TRACE(dump);
        EXPECT_EQ(style, Parsed(dump));
    }
}

// Gives each test an empty tree a/b/c under the system's temporary folder and removes it
// afterwards, also when an assertion has ended the test early.
class StyleFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so two tests of this fixture do not meet in the
        // same folder.
        folder_ = fs::temp_directory_path() /
                  ("brelvane-style-test-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was cut short may have left; an old style file there would change
        // what the lookup finds.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "a" / "b" / "c");
    }
    void TearDown() override { fs::remove_all(folder_); }
    void Write(const fs::path &path, const std::string &bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the test reads them. Binary mode keeps line ends as they are given.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

// The steps build on each other: the file in a stays in place while a folder, then a nearer file,
// is added below it. Changing their order changes what each lookup should find.
TEST_F(StyleFileOnDisk, LooksUpFromTheFolderToItsParents) {
    const fs::path c = folder_ / "a" / "b" / "c";
    Write(folder_ / "a" / kStyleFileName, "BasedOnStyle: qt\n");
    EXPECT_EQ(folder_ / "a" / kStyleFileName, FindStyleFile(c));
    // The folder the lookup starts from counts too, not only its parents.
    EXPECT_EQ(folder_ / "a" / kStyleFileName, FindStyleFile(folder_ / "a"));
    // A folder of that name is passed over.
    fs::create_directory(folder_ / "a" / "b" / kStyleFileName);
    EXPECT_EQ(folder_ / "a" / kStyleFileName, FindStyleFile(c));
    // The nearest file wins, even one that is not valid.
    Write(c / kStyleFileName, "Nope: 1\n");
    // The lookup goes by name and kind and does not read the content. Going on to a parent's file
    // would hide the mistake from the user.
    EXPECT_EQ(c / kStyleFileName, FindStyleFile(c));
    // A relative folder is taken from the current one.
    const fs::path current = fs::current_path();
    // The current folder belongs to the whole process, so it is put back below, before TearDown
    // removes the tree it points into.
    fs::current_path(folder_ / "a" / "b");
    EXPECT_EQ(folder_ / "a" / kStyleFileName, FindStyleFile("."));
    fs::current_path(current);
    // Above the tree the lookup goes on to the root; nothing of the tree is found.
    const std::optional<fs::path> above = FindStyleFile(folder_);
    // The machine running the test may have a style file of its own higher up, so finding one is
    // allowed as long as it does not come from this folder. The lookup climbs and does not go down
    // into a.
    EXPECT_TRUE(!above || above->parent_path() != folder_);
}

// The link is followed to the file it names, so a shared style can be linked into a project.
TEST_F(StyleFileOnDisk, ReadsARegularFileOrALinkToOne) {
    Write(folder_ / "style", "BasedOnStyle: standard\nNoexcept: true\n");
    fs::create_symlink(folder_ / "style", folder_ / kStyleFileName);
    GenerationStyle expected = PresetStyle(StylePreset::Standard);
    expected.Noexcept = true;
    const StyleFileResult result = ReadStyleFile(folder_ / kStyleFileName);
    ASSERT_TRUE(result.style);
    EXPECT_EQ(expected, *result.style);

    Write(folder_ / "bad", "BasedOnStyle: standard\nNoexcpt: true\n");
    EXPECT_EQ((folder_ / "bad").string() +
                  ":2:1: clé inconnue « Noexcpt » (voulez-vous dire « Noexcept » ?)",
              ReadStyleFile(folder_ / "bad").error->Message());
}

// Covers a FIFO, a folder, a missing file and one that is too large. Each has to give an error
// with a message, not an exception or an endless wait.
TEST_F(StyleFileOnDisk, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // A FIFO without a writer would hold a blocking open for ever.
    auto read = std::async(std::launch::async, [&] { return ReadStyleFile(fifo); });
    ASSERT_EQ(std::future_status::ready, read.wait_for(std::chrono::seconds(10)));
    EXPECT_EQ(fifo.string() + ": ce n'est pas un fichier ordinaire", read.get().error->Message());
    EXPECT_EQ(folder_.string() + ": ce n'est pas un fichier ordinaire",
              ReadStyleFile(folder_).error->Message());
    // The end of the message is the system's own text for the error, here the one for ENOENT.
    EXPECT_EQ((folder_ / "none").string() + ": lecture impossible : No such file or directory",
              ReadStyleFile(folder_ / "none").error->Message());

    // One byte over the limit. The content is a single comment, so nothing but the size can be
    // refused.
    Write(folder_ / "large", std::string(kStyleFileMaxBytes + 1, '#'));
    EXPECT_EQ((folder_ / "large").string() + ": fichier de style trop grand (65536 octets au plus)",
              ReadStyleFile(folder_ / "large").error->Message());
}

// The reader under ReadStyleFile, which brelvane-lsp also reads a source with:
// the limit is exact, and a file larger than its first buffer comes whole.
TEST_F(StyleFileOnDisk, ReadRegularFileStopsAtItsLimitAndReadsALargeFileWhole) {
    std::string bytes(300000, 'x');
    // Puts a letter every 997 bytes, each 9 places further in the alphabet than the last: a, j, s,
    // b. With x alone, a piece that was dropped, repeated or moved could go unnoticed.
    for (std::size_t i = 0; i < bytes.size(); i += 997) bytes[i] = static_cast<char>('a' + i % 26);
    Write(folder_ / "large", bytes);
    const std::string path = (folder_ / "large").string();
    // Takes the edges on both sides: nothing, one byte, a round size well inside the file, then
    // one less than the file, its exact size and one more.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{65536},
                                    bytes.size() - 1, bytes.size(), bytes.size() + 1}) {
        SCOPED_TRACE(limit);
        const RegularFileRead read = ReadRegularFile(path, limit);
        // A file cut at the limit is not an error, and notRegular stays false as well. A caller
        // that must refuse larger files has to ask for one byte more than it accepts and look at
        // the size it gets.
        EXPECT_EQ(0, read.error);
        EXPECT_FALSE(read.notRegular);
        // substr stops at the end of the string, so the limit one past the file expects the whole
        // file.
        EXPECT_EQ(bytes.substr(0, limit), read.bytes);
    }
    const RegularFileRead none = ReadRegularFile((folder_ / "none").string(), 10);
    // The error is the errno value itself, 0 on success. A folder is told apart by notRegular
    // instead, as the next line checks.
    EXPECT_EQ(ENOENT, none.error);
    EXPECT_TRUE(ReadRegularFile(folder_.string(), 10).notRegular);
}

}  // namespace
}  // namespace brelvane
