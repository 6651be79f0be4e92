// brelvane-cli --source and --header-name: the two files of a class, the
// name the source includes, and the one output of a source-file style.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brelvane/brelvane.h"
#include "cli_run.h"

namespace brelvane::cli {
namespace {

namespace fs = std::filesystem;

// Every run and every expected text in these tests is made from this one input, so the two sides
// cannot drift apart.
const std::string kMembers = "int Count;\r\nTStrings *Items;\r\n";

// A file that was not written reads as an empty string, so it fails the comparison with generated
// text.
std::string ReadFile(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The header and the source of the library, in UTF-8 with LF breaks.
struct ClassFiles {
    std::string header, source;
};

// Builds what the tool should write by calling the library directly. headerName is the text that
// the source puts in its #include.
ClassFiles LibraryFiles(const GenerationStyle &style, std::u16string_view headerName) {
    GenerationStyle sourceFile = style;
    // Forced for every preset, because asking the tool for a source file has the same effect even
    // on a style that would keep everything in one text.
    sourceFile.Definitions = DefinitionsStyle::SourceFile;
    GenerationRun run;
    GenerateClassFiles(u"TSample", DecodeUtf8(kMembers).text, sourceFile, headerName, run);
    std::string header = EncodeUtf8(run.output), source = EncodeUtf8(run.source);
    // The tool is run with LF breaks, so each CR is removed from both texts before they are
    // compared.
    for (std::string *text : {&header, &source})
        for (std::size_t at; (at = text->find('\r')) != std::string::npos;) text->erase(at, 1);
    return {header, source};
}

// Each test works in a folder of its own, and Run gives every call the same class name, line
// breaks and members, so that cases differ only in the options under test.
class BrelvaneCliSource : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("brelvane-cli-source-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an interrupted run would otherwise show up in the folder listing that one
        // test compares.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path(const std::string &name) const { return (folder_ / name).string(); }

    int Run(std::vector<std::string> args, std::string &out, std::string &err) const {
        // The shared options go at the end, so the positions within a case's own list stay valid.
        // The list is taken by value, which leaves the case unchanged.
        args.insert(args.end(), {"--class", "TSample", "--eol", "lf"});
        std::istringstream in(kMembers);
        std::ostringstream outStream, errStream;
        const int code = RunCli(args, in, outStream, errStream);
        // Assigned rather than appended, so the strings can be reused from one call to the next.
        out = outStream.str();
        err = errStream.str();
        return code;
    }

    fs::path folder_;
};

TEST_F(BrelvaneCliSource, SourceNamesTheHeaderByItsFileOrByTheOption) {
    // The first argument must be the style in its "--style=" form, and where the header goes to a
    // file, the third must be its path, because the loop reads both by position. With a header
    // file its name is included, without one TSample.h, and --header-name overrides either.
    const struct {
        std::vector<std::string> args;
        std::u16string_view included;
        bool headerToStandardOutput;
    } cases[] = {
        {{"--style=qt", "-o", Path("TSample.h"), "--source", Path("TSample.cpp")},
         u"TSample.h",
         false},
        {{"--style=standard", "-o", Path("sample.hpp"), "--source", Path("TSample.cpp")},
         u"sample.hpp",
         false},
        {{"--style=qt", "--source", Path("TSample.cpp")}, u"TSample.h", true},
        {{"--style=qt", "-o", "-", "--source", Path("TSample.cpp")}, u"TSample.h", true},
        {{"--style=builder", "-o", Path("a.h"), "--source", Path("TSample.cpp"),
          "--header-name=include/Échantillon.h"},
         u"include/Échantillon.h",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        // Emptied for each case, so that a file written by an earlier one cannot pass for the
        // result of this one.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::string out, err;
        ASSERT_EQ(0, Run(c.args, out, err)) << err;
        EXPECT_EQ("", err);
        // Cuts the eight characters of "--style=" from the first argument, so "--style=qt" looks
        // up "qt".
        const ClassFiles expected = LibraryFiles(
            GenerationStyle(*ParsePresetName(c.args[0].substr(std::string("--style=").size()))),
            c.included);
        const std::string header = c.headerToStandardOutput ? out : ReadFile(c.args[2]);
        EXPECT_EQ(expected.header, header);
        // With the header in a file, standard output has to stay empty.
        if (!c.headerToStandardOutput) {
            EXPECT_EQ("", out);
        }
        EXPECT_EQ(expected.source, ReadFile(Path("TSample.cpp")));
        // Checks the expected text too: the #include must be its first line and name the header as
        // the case says.
        EXPECT_TRUE(expected.source.starts_with("#include \"" + EncodeUtf8(c.included) + "\"\n"));
    }
}

TEST_F(BrelvaneCliSource, WithoutSourceTheHeaderThenTheSourceGoToOneOutput) {
    std::string out, err;
    ASSERT_EQ(0, Run({"--style=qt", "-o", Path("TSample.h")}, out, err)) << err;
    const ClassFiles expected = LibraryFiles(kQtStyle, u"TSample.h");
    // Both texts share one file with nothing between them, and the source part still includes the
    // name of that file.
    EXPECT_EQ(expected.header + expected.source, ReadFile(Path("TSample.h")));
    // The header name changes the #include of the one output too.
    ASSERT_EQ(0, Run({"--style=qt", "--header-name", "t.h"}, out, err)) << err;
    // The header text does not depend on the header name, so its length under the other name marks
    // where the source begins.
    EXPECT_EQ(LibraryFiles(kQtStyle, u"").header, out.substr(0, expected.header.size()));
    EXPECT_EQ(LibraryFiles(kQtStyle, u"t.h").source, out.substr(expected.header.size()));
}

// Each refusal must come before anything is written, so the loop checks the messages and the end
// of the test checks the folder.
TEST_F(BrelvaneCliSource, RefusesWhatWouldLoseOrBreakAFile) {
    const std::string header = Path("TSample.h");
    std::ofstream(header) << "previous";
    // The link target is relative and resolves from the link's own folder, so link.h leads to the
    // header just written.
    fs::create_symlink("TSample.h", Path("link.h"));
    // The first pair is one file through a link. The second names a file that does not exist yet,
    // so the two spellings must be recognised without it. A quotation mark in the header name
    // would end the #include early, and a line break would split it.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-o", header, "--source", Path("link.h")},
         "brelvane-cli: « " + header + " » et « " + Path("link.h") +
             " » désignent le même fichier\n"},
        {{"-o", Path("new.h"), "--source", Path("./new.h")},
         "brelvane-cli: « " + Path("new.h") + " » et « " + Path("./new.h") +
             " » désignent le même fichier\n"},
        {{"--source", Path("s.cpp"), "--cleaned"},
         "brelvane-cli: l'option « --source » ne va pas avec « --cleaned » (voir brelvane-cli "
         "--help)\n"},
        {{"--source", Path("s.cpp"), "--dump-style"},
         "brelvane-cli: l'option « --source » ne va pas avec « --dump-style » (voir "
         "brelvane-cli --help)\n"},
        {{"--source="},
         "brelvane-cli: le nom du fichier source est vide (voir brelvane-cli --help)\n"},
        {{"--header-name", "a\"b.h"},
         "brelvane-cli: le nom de l'en-tête ne peut pas contenir de guillemet ni de caractère de "
         "contrôle (voir brelvane-cli --help)\n"},
        {{"--header-name", "a\nb.h"},
         "brelvane-cli: le nom de l'en-tête ne peut pas contenir de guillemet ni de caractère de "
         "contrôle (voir brelvane-cli --help)\n"},
        {{"--header-name", "\xFF.h"},
         "brelvane-cli: le nom de l'en-tête n'est pas en UTF-8 valide (octet invalide au "
         "décalage 0) (voir brelvane-cli --help)\n"},
    };
    for (const auto &c : cases) {
        std::string out, err;
        EXPECT_EQ(2, Run(c.args, out, err));
        EXPECT_EQ(c.message, err);
        EXPECT_EQ("", out);
    }
    // Both names of the first case lead here, so writing through either would have changed this
    // text.
    EXPECT_EQ("previous", ReadFile(header));
    std::vector<std::string> left;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder_))
        left.push_back(entry.path().filename().string());
    // Directory order is unspecified, hence the sort. Capitals come before small letters, which
    // puts TSample.h ahead of link.h. The absence of s.cpp and new.h shows that the refused runs
    // created nothing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"TSample.h", "link.h"}), left);
}

}  // namespace
}  // namespace brelvane::cli
