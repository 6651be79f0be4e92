/*
 * Runs the command-line tool inside the test process through RunCli, giving it string streams in
 * place of standard input, output and error, and checks exit codes, output bytes and messages.
 * Status 0 goes with success, 1 with a range error in a member line, and 2 with bad usage, bad
 * encoding or failed input and output. Expected class text comes from calling the library
 * directly, or from a second run that must agree. Tests that need real files derive from a fixture
 * with a fresh folder per test, and a threaded writer feeds the one input that is a FIFO.
 */
#include "cli_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <thread>

#include "brelvane/brelvane.h"

namespace brelvane::cli {
namespace {

namespace fs = std::filesystem;

// Output and error are kept apart so that a test can require a failed run to leave standard output
// empty.
struct CliResult {
    int exitCode;
    std::string out;
    std::string err;
};

// The arguments start at the first option, without a program name. Both texts are copied out only
// once RunCli has returned, so they hold all that the run wrote.
CliResult RunTool(const std::vector<std::string> &args, const std::string &input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Opened in binary so that CR LF pairs reach the comparison unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadFile(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The search resumes one character after each match, not after its end, so overlapping matches
// count too: "aa" is found twice in "aaa".
std::size_t CountOf(const std::string &text, const std::string &piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// Gives each test a folder of its own, created before the body and deleted after it. Several tests
// count the entries of this folder to prove that no temporary file stays behind, so a test should
// put nothing in it that its count leaves out.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps differently named tests apart. current_test_info() is set only while
        // a test runs, so the path has to be built here and not in a static initialiser.
        folder_ = fs::temp_directory_path() /
                  ("brelvane-cli-test-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, since leftovers would
        // upset the entry counts. Removing a folder that does not exist is no error.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path Path(const std::string &name) const { return folder_ / name; }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // next line can already read the file. Earlier content is replaced.
    void Write(const fs::path &path, const std::string &bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

// One plain value and one pointer, with CR LF breaks. The line counts expected below, 62 for
// builder and 45 for standard, hold for these two members and change with them.
const std::string kTwoMembers = "int Count;\r\nTStrings *Items;\r\n";

// These styles split a declaration into type and name by their own rule. Where C++ would split it
// elsewhere, the tool keeps its output and adds a note on standard error.
TEST(BrelvaneCli, SplittingStylesNoteTheLinesCppReadsOtherwise) {
    const std::string input = "int Count;\nunsigned int Size\nTStrings *Items\nint count = 0\n";
    for (const std::string style : {"builder", "standard"}) {
        SCOPED_TRACE(style);
        const CliResult noted = RunTool({"--style=" + style, "--class", "T"}, input);
        // Only the notes differ from a run of the same lines that nothing misreads.
        const CliResult plain = RunTool({"--style=" + style, "--class", "T"},
                                        "int Count;\nunsigned Size\nTStrings *Items\nint count\n");
        // A note is advice, so the status stays that of a successful run.
        EXPECT_EQ(noted.exitCode, 0);
        EXPECT_TRUE(plain.err.empty()) << plain.err;
        EXPECT_EQ(CountOf(noted.err, "brelvane-cli: note : "), 2u) << noted.err;
        // The search text stops inside the parenthesis, so the rest of the advice may change
        // without failing this test.
        EXPECT_NE(
            noted.err.find("ligne de déclaration 2 : la découpe lit le type « unsigned » et le "
                           "nom « int Size », C++ le type « unsigned int » et le nom « Size » "
                           "(« Declarations: Cpp » dans un .brelvane"),
            std::string::npos)
            << noted.err;
        EXPECT_NE(
            noted.err.find("ligne de déclaration 4 : la découpe lit le type « int » et le nom "
                           "« count = 0 »"),
            std::string::npos)
            << noted.err;
        // The class is the library's, byte for byte.
        const GenerationStyle &preset = style == "builder" ? kCppBuilderStyle : kStandardStyle;
        // The expected text is generated from the same misread input, which shows that a note
        // changes nothing in the class itself.
        EXPECT_EQ(noted.out,
                  EncodeUtf8(GenerateClassText(u"T", DecodeUtf8(input).text, preset).output));
    }
    // A range error keeps its status and message after the notes.
    const CliResult failed = RunTool({"--class", "T"}, "unsigned int Size\nint *\n");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("note : ligne de déclaration 1"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("Erreur de vérification d'étendue (ligne de déclaration 2)"),
              std::string::npos)
        << failed.err;
    // Eleven misread lines: ten notes and one that says there are more; none in a style reading
    // C++.
    std::string many;
    // Gives "int n0 = 0" up to "int n10 = 0", one line more than the number of notes the tool
    // prints.
    for (int i = 0; i < 11; ++i) many += "int n" + std::to_string(i) + " = 0\n";
    const CliResult capped = RunTool({"--class", "T"}, many);
    // The closing line carries the same prefix as the notes, which is why the count is 11 and not
    // 10.
    EXPECT_EQ(CountOf(capped.err, "brelvane-cli: note : "), 11u) << capped.err;
    EXPECT_NE(capped.err.find("d'autres lignes encore"), std::string::npos) << capped.err;
    EXPECT_TRUE(RunTool({"--style=qt", "--class", "T"}, many).err.empty());
}

// Pins the size, the start and the end of the class text, so that a dropped or added line shows
// even when the part around it still looks right.
TEST(BrelvaneCli, WritesTheCompleteRunInEitherStyle) {
    const CliResult builder = RunTool({"--class", "TSample"}, kTwoMembers);
    EXPECT_EQ(0, builder.exitCode);
    EXPECT_EQ("", builder.err);
    EXPECT_EQ(62u, CountOf(builder.out, "\r\n"));
    // Expecting position 0, and not merely a match, proves that nothing comes before the separator
    // line.
    EXPECT_EQ(
        0u, builder.out.find(
                "//---------------------------------------------------------------------------\r\n"
                "class TSample\r\n{\r\nprivate:\r\n    int FCount;\r\n"));
    // The text ends with the event call of the last member, Items, and a final line break after
    // the closing brace.
    EXPECT_TRUE(builder.out.ends_with("if (FAfterItemsChange) FAfterItemsChange(this);\r\n}\r\n"));

    const CliResult standard = RunTool({"-c", "TSample", "--style", "standard"}, kTwoMembers);
    EXPECT_EQ(0, standard.exitCode);
    EXPECT_EQ(45u, CountOf(standard.out, "\r\n"));
    EXPECT_EQ(std::string::npos, standard.out.find("__fastcall"));
    // Short and long options, joined or separate values, and either order must select the same
    // run.
    EXPECT_EQ(standard.out, RunTool({"--class=TSample", "-s", "standard"}, kTwoMembers).out);
}

TEST(BrelvaneCli, LineBreakOptionAppliesToOutputAndCleanedText) {
    const CliResult lf = RunTool({"--eol", "lf", "-c", "T"}, kTwoMembers);
    EXPECT_EQ(0, lf.exitCode);
    // The input has CR LF breaks, so a CR here would mean that input breaks leak into the output
    // instead of following the option.
    EXPECT_EQ(std::string::npos, lf.out.find('\r'));
    EXPECT_EQ(62u, CountOf(lf.out, "\n"));

    struct Case {
        std::string input, eol, expected;
    };
    // Cleaning reduces the double space to one, drops the semicolon and moves the last star to the
    // name. LF, CR and CR LF each end a line, and a final break appears only if the input had one.
    // In the third case the blank first line becomes empty, " x" becomes "x", and the blanks after
    // the last break leave nothing: "\nx\n".
    const Case cases[] = {
        {"int  a;\nchar** b", "crlf", "int a\r\nchar* *b"},
        {"int  a;\rchar** b\r\n", "lf", "int a\nchar* *b\n"},
        {"  \r\n x\r\n  ", "lf", "\nx\n"},
        {"", "crlf", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const CliResult cleaned = RunTool({"--cleaned", "--eol", c.eol}, c.input);
        EXPECT_EQ(0, cleaned.exitCode);
        EXPECT_EQ(c.expected, cleaned.out);
    }
}

TEST(BrelvaneCli, ALoneLineBreakIsOneEmptyMemberLine) {
    // CR LF has to count as one break: read as two, it would give two empty lines and fail the
    // comparison below.
    for (const std::string input : {"\r", "\n", "\r\n"}) {
        const CliResult cleaned = RunTool({"--cleaned"}, input);
        EXPECT_EQ(0, cleaned.exitCode);
        EXPECT_EQ("\r\n", cleaned.out);
        // An empty line adds no member, so the class text equals that of an empty input.
        EXPECT_EQ(RunTool({}, "").out, RunTool({}, input).out);
    }
}

TEST(BrelvaneCli, ClassNameIsUsedUntrimmed) {
    // The first of the two spaces after "class" belongs to the generated text and the second to
    // the name, whose trailing space is kept as well.
    const CliResult result = RunTool({"-c", " Été ", "-s", "standard"}, "");
    EXPECT_NE(std::string::npos, result.out.find("\r\nclass  Été \r\n"));
    // Without --class the name is empty, and the space after the keyword stays.
    EXPECT_NE(std::string::npos, RunTool({}, "").out.find("\r\nclass \r\n"));
}

TEST(BrelvaneCli, RangeErrorExitsOneAndNamesTheMemberLine) {
    // Both paths are tried because cleaning alone must refuse the same line as a full generation.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{}, std::vector<std::string>{"--cleaned"}}) {
        const CliResult result = RunTool(args, "int Count;\nint *;\nbool Flag;\n");
        EXPECT_EQ(1, result.exitCode);
        // The first line is valid, yet nothing of it may appear: a failed run leaves standard
        // output empty.
        EXPECT_EQ("", result.out);
        EXPECT_EQ("brelvane-cli: Erreur de vérification d'étendue (ligne de déclaration 2)\n",
                  result.err);
    }
}

// The offset is a zero-based byte position in the raw input, and it names the first byte of the
// broken sequence, not the byte at which the fault shows.
TEST(BrelvaneCli, RefusesInvalidUtf8NamingTheOffset) {
    struct Case {
        std::string input;
        std::string offset;
    };
    // In the second case "int a;" and its LF take bytes 0 to 6, so the lead byte sits at 7,
    // although it is the "(" at 8 that breaks it. In the fourth, three bytes of mark and four of
    // "int " give 7. In the last, 7 bytes for the first line and 8 for the second give 15.
    const Case cases[] = {
        {"\xFFint a", "0"},
        {"int a;\n\xC3(b", "7"},
        {"int a\xE2\x82", "5"},
        {"\xEF\xBB\xBFint \x80", "7"},              // the offset counts the skipped byte-order mark
        {"int a\r\nint b;\r\n\xF0\x9F\x98", "15"},  // cut at the very end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const CliResult result = RunTool({}, c.input);
        EXPECT_EQ(2, result.exitCode);
        EXPECT_EQ("", result.out);
        EXPECT_EQ(
            "brelvane-cli: l'entrée standard n'est pas en UTF-8 valide (octet invalide au "
            "décalage " +
                c.offset + ")\n",
            result.err);
    }
    // A leading byte-order mark is dropped before the text is read; kept, it would become part of
    // the first type.
    EXPECT_EQ(RunTool({}, "int a").out, RunTool({}, "\xEF\xBB\xBFint a").out);
}

TEST(BrelvaneCli, UsageErrorsExitTwo) {
    // Covers an unknown option, unknown values, a missing value, a second input file, a class name
    // that is not UTF-8 or holds a line break, and an empty output name.
    const std::vector<std::string> cases[] = {
        {"--bogus"},        {"--style", "delphi"}, {"--eol", "cr"},      {"--class"},
        {"a.txt", "b.txt"}, {"-c", "Bad\xFFName"}, {"-c", "Two\nLines"}, {"-o", ""},
    };
    for (const std::vector<std::string> &args : cases) {
        SCOPED_TRACE(args.front());
        const CliResult result = RunTool(args, "int a");
        EXPECT_EQ(2, result.exitCode);
        EXPECT_EQ("", result.out);
        EXPECT_TRUE(result.err.starts_with("brelvane-cli: ")) << result.err;
        // One line break means one message, even for the class name that itself contains a break.
        EXPECT_EQ(1u, CountOf(result.err, "\n")) << result.err;
    }
}

TEST(BrelvaneCli, HelpAndVersionExitZero) {
    const CliResult help = RunTool({"--help"});
    EXPECT_EQ(0, help.exitCode);
    EXPECT_NE(std::string::npos, help.out.find("--style"));
    // These are the less obvious ways to write an option, which a user can learn only from the
    // help text.
    for (const char *spelling : {"--", "-o -", "--class=NOM", "-cNOM", "--cla"})
        EXPECT_NE(std::string::npos, help.out.find(spelling)) << spelling;
    const CliResult version = RunTool({"--version"});
    EXPECT_EQ(0, version.exitCode);
    EXPECT_TRUE(version.out.starts_with("brelvane-cli (Brelvane) ")) << version.out;
    // Three breaks make three lines. The leading "\n" in the two searches below ties each text to
    // the start of a line.
    EXPECT_EQ(3u, CountOf(version.out, "\n"));
    EXPECT_NE(std::string::npos, version.out.find("\nCopyright (C) "));
    EXPECT_NE(std::string::npos, version.out.find("\nLicence MIT"));
}

// A standard output whose every write fails, as on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    // Both overrides are needed: a stream sends single characters through overflow, as this buffer
    // has no room of its own, and blocks through xsputn. Returning end-of-file or a count of 0
    // makes the stream record the failure.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
};

TEST(BrelvaneCli, FailedWriteToStandardOutputExitsTwo) {
    FailingBuffer buffer;
    std::ostream out(&buffer);
    // The input is valid, so the failed write is the only thing that can change the status.
    std::istringstream in("int a");
    std::ostringstream err;
    EXPECT_EQ(2, RunCli({}, in, out, err));
    EXPECT_EQ("brelvane-cli: impossible d'écrire sur la sortie standard\n", err.str());
}

using BrelvaneCliFiles = TemporaryFolder;

TEST_F(BrelvaneCliFiles, ReadsTheInputFileAndWritesTheOutputFile) {
    Write(Path("in.txt"), kTwoMembers);
    const std::string out = Path("out.h").string();
    const CliResult result = RunTool({"-c", "TSample", "-o", out, Path("in.txt").string()});
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ("", result.out);
    EXPECT_EQ(RunTool({"-c", "TSample"}, kTwoMembers).out, ReadFile(out));
    // The two entries are in.txt and out.h.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(folder_),
                               fs::directory_iterator()));  // no temporary left
}

// Writes `bytes` into a FIFO from its own thread once a reader has opened it,
// then closes it; gives up after ten seconds without a reader.
class FifoWriter {
public:
    // The thread starts here, while the object is still being built. The lambda owns its copy of
    // the bytes, so the caller's string may go away, but it also holds this, so the object must
    // stay at one address.
    FifoWriter(const fs::path &fifo, std::string bytes)
        : thread_([this, fifo, content = std::move(bytes)] { Write(fifo, content); }) {}
    // A copy could not take over the thread, which writes its result into this very object.
    FifoWriter(const FifoWriter &) = delete;
    FifoWriter &operator=(const FifoWriter &) = delete;
    // Destroying a std::thread that is still joinable ends the process, so the join must also
    // happen when a test leaves early.
    ~FifoWriter() { Finish(); }

    // Whether every byte went into the FIFO.
    bool Finish() {
        // The check lets the destructor call this again after the test has. The join also makes
        // the thread's write to written_ visible here, so the flag needs no atomic.
        if (thread_.joinable()) thread_.join();
        return written_;
    }

private:
    void Write(const fs::path &fifo, std::string_view content) {
        int descriptor = -1;
        // 10000 attempts with a pause of one millisecond make the ten seconds.
        for (int attempt = 0; descriptor < 0 && attempt < 10000; ++attempt) {
            // Opening a FIFO for writing without blocking fails while nobody has it open for
            // reading. A blocking open would instead wait forever if the tool never opened its
            // input, and the join would hang with it.
            descriptor = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (descriptor < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // written_ is still false here, which is how the test learns that no reader came.
        if (descriptor < 0) return;
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        // With O_NONBLOCK cleared, a write now waits for room in the pipe instead of failing when
        // it is full. A write may still take only part of the bytes, so the rest is offered again.
        while (!content.empty()) {
            const ssize_t put = ::write(descriptor, content.data(), content.size());
            // A signal arrived before any byte was taken, so the same bytes are tried again.
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) break;
            content.remove_prefix(static_cast<std::size_t>(put));
        }
        // Also true for empty content: the loop does not run, and opening and closing the FIFO is
        // enough to give the reader its end of file.
        written_ = content.empty();
        ::close(descriptor);
    }

    // Must stay declared before thread_. Members are initialised in declaration order, so the
    // other way round this false could overwrite the result of a thread that had already finished.
    bool written_ = false;
    std::thread thread_;
};

// An input file is read whole, whatever its size, and a FIFO, whose size
// nothing tells, as it comes: each gives the output of the same bytes on
// standard input.
TEST_F(BrelvaneCliFiles, ReadsEveryKindOfInputWhole) {
    std::string many;
    // Each line has 12 bytes besides its number, 126890 bytes in all. The two-byte letters make it
    // possible for a read to end in the middle of one.
    for (int i = 0; i < 8000; ++i) many += "int \xC3\x89t\xC3\xA9" + std::to_string(i) + ";\r\n";
    ASSERT_GT(many.size(), 100000u);  // more than a pipe holds and than one read
    // The empty input comes first because a FIFO closed without a byte must give an empty run, not
    // an error.
    const std::string inputs[] = {"", "int a", kTwoMembers, "\xEF\xBB\xBF" + kTwoMembers, many};
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        const CliResult expected = RunTool({"-c", "TSample"}, input);
        ASSERT_EQ(0, expected.exitCode);

        Write(Path("in.txt"), input);
        const CliResult fromFile = RunTool({"-c", "TSample", Path("in.txt").string()});
        EXPECT_EQ(0, fromFile.exitCode);
        EXPECT_EQ("", fromFile.err);
        // Compared whole, as the diff of two long texts takes minutes.
        EXPECT_EQ(expected.out.size(), fromFile.out.size());
        EXPECT_TRUE(expected.out == fromFile.out);

        const fs::path fifo = Path("in.fifo");
        // The previous round left a FIFO of this name, and mkfifo refuses an existing one, which
        // would skip the remaining inputs.
        fs::remove(fifo);
        if (::mkfifo(fifo.c_str(), 0600) != 0) GTEST_SKIP() << "this machine cannot make a FIFO";
        // The writer has to run on another thread and start first. RunTool reads on this one, and
        // the largest input does not fit in a pipe, so writing it from here would block with
        // nobody reading.
        FifoWriter writer(fifo, input);
        const CliResult fromFifo = RunTool({"-c", "TSample", fifo.string()});
        // Joins the writer and shows that the tool took the input to its end rather than closing
        // early.
        EXPECT_TRUE(writer.Finish());
        EXPECT_EQ(0, fromFifo.exitCode);
        EXPECT_EQ("", fromFifo.err);
        EXPECT_EQ(expected.out.size(), fromFifo.out.size());
        EXPECT_TRUE(expected.out == fromFifo.out);
    }
}

// The input is decoded a block at a time: a sequence that two blocks share
// decodes whole, and a bad one is named at its own offset, in a file and on
// standard input, with or without a byte-order mark.
TEST_F(BrelvaneCliFiles, DecodesSequencesThatStraddleInputBlocks) {
    // One sequence of each length above one byte: two, three and four.
    const std::string_view goodSequences[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    // Holds stray bytes, an overlong form, sequences cut short by "(", a surrogate and a value
    // above the Unicode range. Some are wrong from the first byte, others only once a later byte
    // is seen, possibly in the next block.
    const std::string_view badSequences[] = {
        "\x80",      "\xFF",          "\xC0\xAF",     "\xC3(",
        "\xE2\x82(", "\xF0\x9F\x98(", "\xED\xA0\x80", "\xF4\x90\x80\x80",
    };
    const std::string path = Path("in.txt").string();
    // The second boundary checks that the offset and any carried bytes stay right after a block
    // has already been consumed.
    for (const std::size_t blockEnd : {kInputBlockSize, 2 * kInputBlockSize}) {
        // For a four-byte sequence the first offset ends it exactly at the boundary, the next
        // three split it 3+1, 2+2 and 1+3, and the last two start it at the boundary and one byte
        // past it.
        for (std::size_t at = blockEnd - 4; at <= blockEnd + 1; ++at) {
            for (const std::string_view prefix : {"", "\xEF\xBB\xBF"}) {
                // Lines that clean to nothing, which keeps the run short, up
                // to the offset of the sequence.
                std::string filler(prefix);
                while (filler.size() < at) filler += ";;;\r\n";
                // The five-byte lines can overshoot by up to four bytes. Cutting back puts the
                // sequence exactly at the wanted offset, with the byte-order mark included in the
                // count.
                filler.resize(at);
                for (const std::string_view good : goodSequences) {
                    SCOPED_TRACE(std::to_string(at) + " " + std::string(good));
                    // The sequence becomes the type and x the name, so the text passes through
                    // generation and can be looked for in the result.
                    const std::string bytes = filler + std::string(good) + " x;\r\n";
                    // The library is given the bytes without the mark, so a run that kept the mark
                    // would differ from this text.
                    const std::string expected = EncodeUtf8(
                        GenerateClassText(u"T", DecodeUtf8(bytes.substr(prefix.size())).text,
                                          kCppBuilderStyle)
                            .output);
                    // The member line shows in the class text.
                    ASSERT_NE(std::string::npos, expected.find(std::string(good) + " F"));
                    Write(path, bytes);
                    EXPECT_EQ(expected, RunTool({"-c", "T", path}).out);
                    EXPECT_EQ(expected, RunTool({"-c", "T"}, bytes).out);
                }
                for (const std::string_view bad : badSequences) {
                    SCOPED_TRACE(std::to_string(at) + " " + std::string(bad));
                    const std::string bytes = filler + std::string(bad) + "x;\r\n";
                    // Only the name of the input differs between the two sources, so the rest of
                    // the message is built once.
                    const std::string message =
                        " n'est pas en UTF-8 valide (octet invalide au décalage " +
                        std::to_string(at) + ")\n";
                    Write(path, bytes);
                    const CliResult fromFile = RunTool({"-c", "T", path});
                    EXPECT_EQ(2, fromFile.exitCode);
                    std::string expected = "brelvane-cli: « " + path;
                    expected += " »";
                    expected += message;
                    EXPECT_EQ(expected, fromFile.err);
                    EXPECT_EQ("brelvane-cli: l'entrée standard" + message,
                              RunTool({"-c", "T"}, bytes).err);
                }
            }
        }
    }
}

TEST_F(BrelvaneCliFiles, FailuresLeaveAnExistingOutputUntouched) {
    const fs::path out = Path("out.h");
    Write(out, "previous");
    Write(Path("bad.txt"), "int \xFF");
    Write(Path("range.txt"), "int *");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string error;
    };
    // The system messages come from strerror, so they match the wording of the machine. In bad.txt
    // the four bytes of "int " put the bad one at offset 4. Only the range error exits with 1.
    const Case cases[] = {
        {{Path("missing.txt").string()}, 2, std::strerror(ENOENT)},
        {{folder_.string()}, 2, std::strerror(EISDIR)},
        {{Path("bad.txt").string()}, 2, "n'est pas en UTF-8 valide (octet invalide au décalage 4)"},
        {{Path("range.txt").string()},
         1,
         "Erreur de vérification d'étendue (ligne de déclaration 1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = c.args;
        // Inserted at the front, which leaves the input path as the last argument.
        args.insert(args.begin(), {"-o", out.string()});
        const CliResult result = RunTool(args);
        EXPECT_EQ(c.exitCode, result.exitCode);
        EXPECT_NE(std::string::npos, result.err.find(c.error)) << result.err;
        EXPECT_EQ("previous", ReadFile(out));
    }
    // out.h, bad.txt and range.txt are all that may remain; a fourth entry would be a temporary
    // left by a failed run.
    EXPECT_EQ(3, std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
}

// A file size limit makes the write fail once part of the output is out: the
// streamed output stops there, and the target keeps its old content.
TEST_F(BrelvaneCliFiles, WriteErrorPartWayLeavesTheTargetUntouched) {
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "int Count" + std::to_string(i) + ";\r\n";
    const fs::path out = Path("out.h");
    Write(out, "previous");
    rlimit saved{};
    // The old limit has to be known before it is changed, since it applies to the whole process
    // and must be put back.
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // tool can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. A process without privileges may raise it again up to the
    // hard limit, which is what makes the restore possible.
    limited.rlim_cur = 200000;  // less than the class text, more than one buffer
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    const CliResult result = RunTool({"-c", "TSample", "-o", out.string()}, many);
    // Restored before the checks, so that a failing one can still write its report and later tests
    // run without the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(2, result.exitCode);
    EXPECT_NE(std::string::npos, result.err.find("impossible d'écrire « " + out.string() + " »"))
        << result.err;
    EXPECT_EQ("previous", ReadFile(out));
    // The one entry is out.h, so the partly written output has been removed.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    // Proves that the class text really exceeds the limit; if it shrank below that, the write
    // above would succeed and the test would no longer cover a failure part way.
    EXPECT_GT(RunTool({"-c", "TSample"}, many).out.size(), 200000u);
}

TEST_F(BrelvaneCliFiles, UnreadableInputExitsTwo) {
    // Permission bits do not stop root, so the read would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Write(Path("secret.txt"), "int a");
    // TearDown can still delete the file, as that depends on the rights of the folder.
    fs::permissions(Path("secret.txt"), fs::perms::none);
    const CliResult result = RunTool({Path("secret.txt").string()});
    EXPECT_EQ(2, result.exitCode);
    EXPECT_NE(std::string::npos, result.err.find(std::strerror(EACCES))) << result.err;
}

TEST_F(BrelvaneCliFiles, UnwritableOutputExitsTwo) {
    // The parent folder does not exist, and the tool is expected to fail rather than create it.
    const std::string intoMissingFolder = Path("missing/out.h").string();
    const CliResult result = RunTool({"-o", intoMissingFolder}, "int a");
    EXPECT_EQ(2, result.exitCode);
    EXPECT_NE(std::string::npos,
              result.err.find("impossible d'écrire « " + intoMissingFolder + " »"));
    // A folder as the target has to be refused and, as the next line checks, still be a folder
    // afterwards.
    EXPECT_EQ(2, RunTool({"-o", folder_.string()}, "int a").exitCode);
    EXPECT_TRUE(fs::is_directory(folder_));
}

}  // namespace
}  // namespace brelvane::cli

namespace brelvane::cli {
namespace {

TEST(BrelvaneCliStyles, QtPresetWritesAQObject) {
    const CliResult result =
        RunTool({"--style=qt", "--class", "TSample", "--eol", "lf"}, kTwoMembers);
    EXPECT_EQ(0, result.exitCode) << result.err;
    // The property, its accessors and its signal all start in lower case although the member is
    // typed "Count".
    EXPECT_EQ(0u,
              result.out.find(
                  "#pragma once\n\n#include <QObject>\n\n"
                  "//---------------------------------------------------------------------------\n"
                  "class TSample : public QObject\n{\n    Q_OBJECT\n"
                  "    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)\n"))
        << result.out;
    // Each spelling of the option, abbreviations included, names the same style.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"-s", "qt"}, {"-sqt"}, {"--st", "qt"}, {"--s=qt"}})
        EXPECT_EQ(result.out, RunTool(
                                  [&] {
                                      // The shared options are added to a copy, as the list itself
                                      // is const. "--st" and "--s" also begin "--style-file", and
                                      // "--s" begins "--source", yet both must be taken as
                                      // "--style".
                                      std::vector<std::string> all = args;
                                      all.insert(all.end(), {"--class", "TSample", "--eol", "lf"});
                                      return all;
                                  }(),
                                  kTwoMembers)
                                  .out);
}

TEST(BrelvaneCliStyles, StyleOptionsRefuseWhatTheyCannotUse) {
    // Whole messages are compared. "--style-file" with nothing after it lacks a value, while
    // "--style-file=" has an empty one, and the two are told apart.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--style=delphi"},
         "brelvane-cli: style inconnu « delphi » (builder, standard, qt ou file) "
         "(voir brelvane-cli --help)\n"},
        {{"--style-file"},
         "brelvane-cli: l'option « --style-file » demande une valeur "
         "(voir brelvane-cli --help)\n"},
        {{"--style-file="},
         "brelvane-cli: le nom du fichier de style est vide "
         "(voir brelvane-cli --help)\n"},
        {{"--dump-style=yes"},
         "brelvane-cli: l'option « --dump-style » ne prend pas de valeur "
         "(voir brelvane-cli --help)\n"},
    };
    for (const auto &[args, message] : cases) {
        SCOPED_TRACE(args.front());
        const CliResult result = RunTool(args, "int a");
        EXPECT_EQ(2, result.exitCode);
        EXPECT_EQ("", result.out);
        EXPECT_EQ(message, result.err);
    }
}

TEST_F(BrelvaneCliFiles, StyleFileIsFoundFromTheInputsFolderUpward) {
    fs::create_directories(Path("project/src/deep"));
    // Placed two folders above the input, so the search has to pass "deep" and "src" before it
    // finds this file.
    Write(Path("project/.brelvane"), "BasedOnStyle: standard\nGetterPrefix: get\n");
    Write(Path("project/src/deep/members.txt"), "int Count;\n");
    const std::string input = Path("project/src/deep/members.txt").string();
    const CliResult result = RunTool({"--style=file", "-c", "T", "--eol", "lf", input});
    EXPECT_EQ(0, result.exitCode) << result.err;
    // The lower-case "get" can only come from the file, since the standard style on its own writes
    // "GetCount".
    EXPECT_NE(std::string::npos, result.out.find("\n    int getCount();\n")) << result.out;
    // A nearer file wins, and its faults are reported with their place.
    Write(Path("project/src/.brelvane"), "BasedOnStyle: qt\nNameCase: lowerFirst\n");
    const CliResult refused = RunTool({"--style=file", input});
    EXPECT_EQ(2, refused.exitCode);
    EXPECT_EQ("", refused.out);
    EXPECT_EQ("brelvane-cli: " + Path("project/src/.brelvane").string() +
                  ":2:11: « NameCase » : valeur inconnue « lowerFirst » (« AsTyped » ou "
                  "« LowerFirst »)\n",
              refused.err);
}

TEST_F(BrelvaneCliFiles, StyleFileOptionReadsThatFileAndTheLastStyleOptionWins) {
    Write(Path("style.yaml"), "BasedOnStyle: standard\nConstGetters: true\n");
    const std::string style = "--style-file=" + Path("style.yaml").string();
    // "GetCount" comes from the base style and "const" from the one setting that the file changes.
    EXPECT_NE(std::string::npos,
              RunTool({style, "-c", "T"}, "int Count").out.find("    int GetCount() const;\r\n"));
    // The later -s standard replaces the file's style completely, so the "const" of its getters is
    // gone.
    EXPECT_EQ(RunTool({"-c", "T", "-s", "standard"}, "int Count").out,
              RunTool({style, "-c", "T", "-s", "standard"}, "int Count").out);
    // A bad style file leaves the output file as it was.
    Write(Path("bad.yaml"), "Events: [Signal]\n");
    Write(Path("out.h"), "kept");
    const CliResult refused = RunTool(
        {"--style-file", Path("bad.yaml").string(), "-o", Path("out.h").string()}, "int Count");
    EXPECT_EQ(2, refused.exitCode);
    EXPECT_EQ("brelvane-cli: " + Path("bad.yaml").string() +
                  ":1:9: « Events » : la valeur doit être simple, pas une liste ni une table\n",
              refused.err);
    EXPECT_EQ("kept", ReadFile(Path("out.h")));
}

TEST_F(BrelvaneCliFiles, DumpedStyleReadsBackToTheSameOutput) {
    for (const std::vector<std::string> &style :
         {std::vector<std::string>{"--style=builder"}, {"--style=standard"}, {"--style=qt"}}) {
        SCOPED_TRACE(style.front());
        std::vector<std::string> dump = style;
        // Each round overwrites the same file, so the next one reads only the style it has just
        // dumped.
        dump.insert(dump.end(), {"--dump-style", "-o", Path(".brelvane").string()});
        const CliResult dumped = RunTool(dump);
        ASSERT_EQ(0, dumped.exitCode) << dumped.err;
        EXPECT_EQ("", dumped.out);
        // The leading break means that the setting is not on the first line of the dump.
        EXPECT_EQ(1u, CountOf(ReadFile(Path(".brelvane")), "\nBasedOnStyle: "));
        std::vector<std::string> direct = style;
        direct.insert(direct.end(), {"-c", "TSample"});
        const CliResult fromFile =
            RunTool({"--style-file", Path(".brelvane").string(), "-c", "TSample"}, kTwoMembers);
        EXPECT_EQ(0, fromFile.exitCode) << fromFile.err;
        // Equal output for both members shows that the dump keeps what this input depends on; the
        // dumped text itself is not compared here.
        EXPECT_EQ(RunTool(direct, kTwoMembers).out, fromFile.out);
    }
    // Without any style option the dump is the default style's.
    const CliResult builder = RunTool({"--dump-style"});
    EXPECT_EQ(0, builder.exitCode);
    EXPECT_EQ(DumpStyle(kCppBuilderStyle), builder.out);
}

}  // namespace
}  // namespace brelvane::cli
