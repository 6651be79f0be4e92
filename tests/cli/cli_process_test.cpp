// brelvane-cli as a process: what each kind of -o target is after a run, the
// spellings of its options, and the language of the system's error texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Starts the built command-line program as a child process and checks its exit code, its output
// and error texts, and the folder it wrote to. The fixture keeps the files of the standard streams
// in one folder and the -o targets in another, so that a snapshot of the second shows what a run
// changed. The target tests cross kinds of target with kinds of input: they take a snapshot, run,
// edit the snapshot by the change a success should make, and compare it with a new one. The
// remaining tests cover a source whose name is taken during the run, option spellings, the locale
// of error texts and a closed standard output. The umask and the locale belong to the whole test
// process, so whatever changes them puts them back.
extern char **environ;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is. A file that cannot be opened gives the empty string, the same
// as an empty file.
std::string ReadFile(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The temporary stream is closed at the end of the statement, so the bytes can be read by another
// process once this returns. Earlier content is truncated.
void WriteFile(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ProcessResult {
    // Stays -1 when the program could not be started; a process that ran gives 0 or more.
    int exitCode = -1;
    // Left empty when the test sent standard output to an entry of its own.
    std::string out;
    std::string err;
};

// How a test starts brelvane-cli: where it runs, what else its standard
// output is, and the variables added to the environment.
struct ProcessSetting {
    // Empty means the test process's own folder for RunCliProcess; CliProcess::Run puts the
    // targets folder there first.
    fs::path workingFolder;
    // Opened without truncation, and not read back into ProcessResult::out.
    std::optional<fs::path> standardOutput;
    std::vector<std::string> environment;
    // The program starts with no standard output at all (as after ">&-").
    bool standardOutputClosed = false;
};

// Runs the built brelvane-cli with `input` on its standard input, keeping its
// standard input, output and error files in `io`.
ProcessResult RunCliProcess(const std::vector<std::string> &args, const std::string &input,
                            const fs::path &io, const ProcessSetting &setting) {
    // Files rather than pipes: the child cannot block on a full pipe, so the parent can simply
    // wait for it to end before reading.
    const fs::path in = io / "stdin", out = io / "stdout", err = io / "stderr";
    WriteFile(in, input);
    const fs::path stdoutPath = setting.standardOutput.value_or(out);
    // Standard output is opened below without O_TRUNC, so a 10-byte output over an earlier 30-byte
    // one would keep 20 old bytes. Removing the file also makes `out` empty when the run starts
    // with standard output closed.
    fs::remove(out);

    std::vector<std::string> argvText = {BRELVANE_CLI_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvText, which must be complete by now and stay
    // unchanged until the spawn: growing the vector could move the strings.
    std::vector<char *> argv;
    argv.reserve(argvText.size() + 1);
    for (std::string &text : argvText) argv.push_back(text.data());
    // posix_spawn finds the end of the array by this null pointer.
    argv.push_back(nullptr);

    // "NAME=value" replaces the variable NAME, "NAME" alone removes it.
    std::vector<std::string> environmentText;
    for (char **variable = environ; *variable; ++variable) {
        const std::string_view inherited = *variable;
        // An entry without "=" is its own name, because substr then takes the whole text.
        const std::string_view name = inherited.substr(0, inherited.find('='));
        // Whole names are compared, so a change to "LANG" leaves an inherited "LANGUAGE" alone.
        bool replaced = false;
        for (const std::string &change : setting.environment)
            replaced = replaced || change.substr(0, change.find('=')) == name;
        if (!replaced) environmentText.emplace_back(inherited);
    }
    // A bare name has done its work above, by keeping the inherited entry out, and adds nothing
    // here.
    for (const std::string &change : setting.environment)
        if (change.find('=') != std::string::npos) environmentText.push_back(change);
    std::vector<char *> environment;
    environment.reserve(environmentText.size() + 1);
    for (std::string &text : environmentText) environment.push_back(text.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added, before the program starts.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    // With descriptor 1 closed its number is free, and open gives the lowest free number: a file
    // the program opens could receive it.
    if (setting.standardOutputClosed)
        posix_spawn_file_actions_addclose(&actions, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Added after the streams, so a relative path among them is still resolved from the test
    // process's folder; only the program itself sees the new one.
    if (!setting.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setting.workingFolder.c_str());
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, which is why strerror is
    // given `spawned` below. It does not search PATH.
    const int spawned =
        posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    // ADD_FAILURE records the failure without leaving the test, so the caller goes on with exit
    // code -1 and empty texts.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return result;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only that case is tried again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with 2 gives 2; a child killed by signal 11 gives 128 + 11 = 139, as a shell reports
    // it, so a crash does not pass for one of the exit codes 0 to 2 expected here.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // An entry chosen by the test may be a device, which has no written text to read back.
    if (!setting.standardOutput) result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

// Reads a FIFO to its end on its own thread, as a program waiting on the
// other side would. The reader holds a write end of its own until Finish, so
// that it ends even when the run never opened the FIFO or replaced it.
class FifoReader {
public:
    // The order of the two opens matters: a non-blocking open for reading succeeds without a
    // writer, while one for writing fails with ENXIO until a reader exists. O_NONBLOCK is then
    // taken off the reading end, so that Read waits for data instead of getting EAGAIN.
    explicit FifoReader(const fs::path &fifo)
        : reader_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)),
          keeper_(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) {
        // No thread is started in this case; Finish then closes whichever end was opened and
        // returns an empty text.
        if (reader_ < 0 || keeper_ < 0) {
            ADD_FAILURE() << "cannot open the FIFO " << fifo;
            return;
        }
        ::fcntl(reader_, F_SETFL, ::fcntl(reader_, F_GETFL) & ~O_NONBLOCK);
        // Started last, when the descriptors and their flags are settled, since the thread uses
        // them at once.
        thread_ = std::thread([this] { Read(); });
    }
    // The thread holds `this`, so the object must stay where it was built. Deleting the copy also
    // rules out a move; the tests build it in place with optional::emplace.
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;
    // Covers a test that leaves early: destroying a thread that is still joinable would end the
    // whole process. After an explicit Finish this call finds nothing left to close or join.
    ~FifoReader() { Finish(); }

    // What the reader got, once the run has ended.
    std::string Finish() {
        // The thread sees the end of the FIFO only when no write end is open, so this one is
        // closed before the join; joining first could wait forever. The reading end is closed
        // after the join, when the thread no longer uses it, and content_ needs no lock for the
        // same reason.
        if (keeper_ >= 0) ::close(keeper_);
        keeper_ = -1;
        if (thread_.joinable()) thread_.join();
        if (reader_ >= 0) ::close(reader_);
        reader_ = -1;
        return content_;
    }

private:
    void Read() {
        char buffer[4096];
        // A read of 0 means that the last writer has closed. An interrupted read is repeated, and
        // another error ends the loop with what was received so far.
        for (ssize_t got; (got = ::read(reader_, buffer, sizeof buffer)) != 0;) {
            if (got > 0)
                content_.append(buffer, static_cast<std::size_t>(got));
            else if (errno != EINTR)
                break;
        }
    }

    // Declared before keeper_ because members are initialised in this order and the write end can
    // be opened only once this one is.
    int reader_;
    int keeper_;
    // Belongs to the thread while it runs; Finish reads it after the join.
    std::string content_;
    std::thread thread_;
};

// One line per entry of `folder` and its subfolders: its type, mode, owner,
// and its link text, device number or content.
using Snapshot = std::map<std::string, std::string>;

// Describes real files for TakeSnapshot and expected ones for the tests, so both sides of a
// comparison have the same form. Eight bytes "previous" with mode 0640 give "file 640 4242:4243 8
// bytes: previous" for that owner and group.
std::string DescribeRegularFile(mode_t mode, uid_t owner, gid_t group, const std::string &content) {
    std::ostringstream line;
    // The mask drops the file type: 0100640 prints as 640. The stream goes back to decimal before
    // the owner, group and size.
    line << "file " << std::oct << (mode & 07777) << std::dec << ' ' << owner << ':' << group << ' '
         << content.size() << " bytes: ";
    line << (content.size() <= 40 ? content : content.substr(0, 40) + "…");
    // A long text is shown by its first 40 bytes only; the hash of the whole makes a difference
    // further on visible even when the sizes agree.
    if (content.size() > 40) line << " #" << std::hash<std::string>{}(content);
    return line.str();
}

// Inode numbers and times are left out, so a file replaced by a new one with the same mode, owner,
// group and content counts as unchanged. Symbolic links are described by lstat as themselves, and
// the iterator does not descend through them.
Snapshot TakeSnapshot(const fs::path &folder) {
    Snapshot snapshot;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0) continue;
        std::ostringstream line;
        // Only regular files are read: opening a FIFO here would wait for a writer.
        if (S_ISREG(status.st_mode)) {
            line << DescribeRegularFile(status.st_mode, status.st_uid, status.st_gid,
                                        ReadFile(entry.path()));
        } else {
            line << (S_ISLNK(status.st_mode)    ? "link"
                     : S_ISFIFO(status.st_mode) ? "fifo"
                     : S_ISCHR(status.st_mode)  ? "character device"
                     : S_ISDIR(status.st_mode)  ? "folder"
                                                : "other")
                 << ' ' << std::oct << (status.st_mode & 07777) << std::dec;
            if (S_ISLNK(status.st_mode)) line << " -> " << fs::read_symlink(entry.path()).string();
            // The numbers show whether the node is still the same device, not just some character
            // device.
            if (S_ISCHR(status.st_mode))
                line << ' ' << major(status.st_rdev) << ',' << minor(status.st_rdev);
        }
        // The key is relative, as in "sub/link2.h", so that TargetCase::writtenFile finds its
        // entry in the map.
        snapshot[entry.path().lexically_relative(folder).string()] = line.str();
    }
    return snapshot;
}

// One line per entry, in the map's order of names, lets a failed comparison point at the entry
// that differs.
std::string Print(const Snapshot &snapshot) {
    std::string text;
    for (const auto &[name, line] : snapshot) {
        text += name;
        text += ": ";
        text += line;
        text += '\n';
    }
    return text;
}

// A device node that behaves as a full disk: every write fails with ENOSPC.
bool MakeFullDevice(const fs::path &path) {
    // Making a device node takes privileges a test run may lack; false makes the test skip the
    // case.
    if (::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 7)) != 0) return false;
    // A folder on a file system mounted without devices refuses to open it.
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    if (descriptor < 0) return false;
    // The behaviour itself is tried out, so the case runs only where a write really gives the
    // ENOSPC it expects.
    const bool full = ::write(descriptor, "x", 1) < 0 && errno == ENOSPC;
    ::close(descriptor);
    return full;
}

// The input that succeeds, and the one from which reference outputs are made. It must be defined
// before kInputs, which copies it during initialisation in the order of this source.
const std::string kDeclarations = "int Count;\r\nTStrings *Items;\r\n";

// Gives each test a root of its own with two sibling folders, "io" for the streams and "targets"
// for what the program is asked to write.
class CliProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a "/".
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Left in, the "/" would act as a path separator: "Test/Missing_Succeeds" becomes
        // "Test-Missing_Succeeds".
        std::replace(name.begin(), name.end(), '/', '-');
        // The process number keeps test processes running at the same time apart, and the name
        // keeps the tests within one process apart.
        root_ = fs::temp_directory_path() /
                ("brelvane-cli-process-" + std::to_string(::getpid()) + "-" + name);
        // An earlier process with the same number may have left a folder of this name.
        fs::remove_all(root_);
        fs::create_directories(Io());
        fs::create_directories(Targets());
        // The child inherits the umask. Fixing it makes the mode of a new file predictable: 0666
        // less 022 is 0644, whatever the user's own setting.
        previousUmask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(previousUmask_);
        fs::remove_all(root_);
    }
    fs::path Io() const { return root_ / "io"; }
    fs::path Targets() const { return root_ / "targets"; }
    // Relative arguments such as "out.h" are resolved in the targets folder unless the test names
    // another. `setting` is a copy, so filling in the folder does not reach the caller's.
    ProcessResult Run(const std::vector<std::string> &args, const std::string &input,
                      ProcessSetting setting = {}) const {
        if (setting.workingFolder.empty()) setting.workingFolder = Targets();
        return RunCliProcess(args, input, Io(), setting);
    }

    fs::path root_;
    // Saved by SetUp and put back by TearDown.
    mode_t previousUmask_ = 022;
};

// The kinds of -o target, made in the test's own folder.
struct TargetCase {
    // Becomes part of a generated test name, where GoogleTest allows only letters, digits and
    // underscores.
    const char *name;
    // Makes the target, and what it leads to, in `folder`; false when this
    // machine does not allow it.
    std::function<bool(const fs::path &folder)> make;
    // The argument of -o.
    std::string outputArgument = {};
    // The regular file a successful run writes, relative to the folder.
    std::string writtenFile = {};
    // The error every run gives (`failsOnOpen`), or only a run that writes.
    int errorNumber = 0;
    // The error then comes before the input matters: a folder as target gives exit code 2 even for
    // the input that would give 1.
    bool failsOnOpen = false;
    // The tests look for the FIFO under the name "fifo", so a case that sets this must make it
    // there.
    bool readFifo = false;
    // Standard output goes to this entry of the folder instead of a file.
    std::string standardOutputEntry = {};
};

// GoogleTest finds this overload by its argument's type and shows the name in place of the
// object's bytes.
void PrintTo(const TargetCase &target, std::ostream *out) { *out << target.name; }

bool MakeRegularFile(const fs::path &path) {
    WriteFile(path, "previous");
    // 0640 differs from the 0644 of a new file, so a run that loses the previous mode shows in the
    // snapshot.
    fs::permissions(path, fs::perms(0640));
    // Only root may give a file away: there, the owner and group are kept too.
    if (::geteuid() == 0 && ::chown(path.c_str(), 4242, 4243) != 0) return false;
    return true;
}

// A case without writtenFile expects its folder to stay the same even after a success, as with the
// FIFO. Designated initialisers must keep the order of TargetCase's fields.
const TargetCase kTargets[] = {
    {.name = "Missing",
     .make = [](const fs::path &) { return true; },
     .outputArgument = "out.h",
     .writtenFile = "out.h"},
    {.name = "Regular",
     .make = [](const fs::path &f) { return MakeRegularFile(f / "out.h"); },
     .outputArgument = "out.h",
     .writtenFile = "out.h"},
    {.name = "SymbolicLink",
     .make =
         [](const fs::path &f) {
             // A relative link text is resolved from the link's own folder.
             fs::create_symlink("out.h", f / "link.h");
             return MakeRegularFile(f / "out.h");
         },
     .outputArgument = "link.h",
     .writtenFile = "out.h"},
    {.name = "ChainOfTwoRelativeLinks",
     .make =
         [](const fs::path &f) {
             fs::create_directory(f / "sub");
             // From "sub" this leads to the out.h beside it; resolved from the working folder
             // instead, it would lead outside the targets.
             fs::create_symlink("../out.h", f / "sub/link2.h");
             fs::create_symlink("sub/link2.h", f / "link1.h");
             return MakeRegularFile(f / "out.h");
         },
     .outputArgument = "link1.h",
     .writtenFile = "out.h"},
    {.name = "DanglingLink",
     .make =
         [](const fs::path &f) {
             // new.h does not exist yet: a successful run should create it and leave the link a
             // link.
             fs::create_symlink("new.h", f / "link.h");
             return true;
         },
     .outputArgument = "link.h",
     .writtenFile = "new.h"},
    {.name = "FifoWithAReader",
     .make = [](const fs::path &f) { return ::mkfifo((f / "fifo").c_str(), 0644) == 0; },
     .outputArgument = "fifo",
     .readFifo = true},
    {.name = "FullCharacterDevice",
     .make = [](const fs::path &f) { return MakeFullDevice(f / "full"); },
     .outputArgument = "full",
     .errorNumber = ENOSPC},
    {.name = "Directory",
     .make = [](const fs::path &f) { return fs::create_directory(f / "folder"); },
     .outputArgument = "folder",
     .errorNumber = EISDIR,
     .failsOnOpen = true},
    {.name = "FileInAMissingFolder",
     .make = [](const fs::path &) { return true; },
     .outputArgument = "missing/out.h",
     .errorNumber = ENOENT,
     .failsOnOpen = true},
    {.name = "DashIsStandardOutput",
     .make = [](const fs::path &) { return true; },
     .outputArgument = "-"},
    {.name = "DashIsStandardOutputOnAFullDevice",
     .make = [](const fs::path &f) { return MakeFullDevice(f / "full"); },
     .outputArgument = "-",
     .errorNumber = ENOSPC,
     .standardOutputEntry = "full"},
};

struct InputCase {
    const char *name;
    std::string declarations;
    // The exit code of a run whose output can be written.
    int exitCode;
};

void PrintTo(const InputCase &input, std::ostream *out) { *out << input.name; }

// Only an exit code of 0 lets a target change. The byte FF occurs in no UTF-8 text; the ";" after
// it also ends the escape, which would take in a following hexadecimal digit.
const InputCase kInputs[] = {
    {"Succeeds", kDeclarations, 0},
    {"RangeError", "int Count;\r\nint *\r\n", 1},
    {"InvalidUtf8", "int Count;\r\nint \xFF;\r\n", 2},
};

// Each TEST_P of this suite runs for every pair: 11 targets by 3 inputs make 33 cases.
class OutputTargets : public CliProcess,
                      public ::testing::WithParamInterface<std::tuple<TargetCase, InputCase>> {};

TEST_P(OutputTargets, NeverReplaceWhatTheyNameAndLeaveNothingBehind) {
    const auto &[target, input] = GetParam();
    if (!target.make(Targets())) GTEST_SKIP() << "this machine cannot make " << target.name;
    // The reference text comes from a run without -o. It is compared only after a success, which
    // only the input used here reaches.
    const std::string classText = Run({"-c", "TSample"}, kDeclarations).out;
    ASSERT_FALSE(classText.empty());
    const Snapshot before = TakeSnapshot(Targets());
    struct stat writtenBefore {};
    // Taken before the run, since replacing the file may lose these values. stat follows links,
    // and a dangling one gives false. The check for an empty name is needed because the path would
    // then be the folder itself, which exists.
    const bool writtenExisted =
        !target.writtenFile.empty() &&
        ::stat((Targets() / target.writtenFile).c_str(), &writtenBefore) == 0;

    // The reader must be there before the run: opening a FIFO for writing waits until someone has
    // it open for reading.
    std::optional<FifoReader> reader;
    if (target.readFifo) reader.emplace(Targets() / "fifo");
    ProcessSetting setting;
    if (!target.standardOutputEntry.empty())
        setting.standardOutput = Targets() / target.standardOutputEntry;
    const ProcessResult result =
        Run({"-c", "TSample", "-o", target.outputArgument}, input.declarations, setting);
    // Only after the run has ended, because Finish gives up the write end that keeps the FIFO from
    // ending early.
    const std::string fifoContent = reader ? reader->Finish() : "";

    const bool writes = !target.failsOnOpen && input.exitCode == 0;
    // A full device with good input gives 2, as the write fails; with the range error nothing is
    // to be written and the input's own 1 remains. A target that cannot be opened gives 2 for each
    // input.
    const int exitCode = target.failsOnOpen ? 2 : writes && target.errorNumber ? 2 : input.exitCode;
    EXPECT_EQ(exitCode, result.exitCode) << result.err;
    if (exitCode == 0) {
        EXPECT_EQ("", result.err);
    } else {
        EXPECT_TRUE(result.err.starts_with("brelvane-cli: ")) << result.err;
        // One line break means one message: a failure is not reported twice.
        EXPECT_EQ(1, std::count(result.err.begin(), result.err.end(), '\n')) << result.err;
    }
    // The system's reason is expected only where the run gets as far as the failing open or write.
    if (target.errorNumber && (target.failsOnOpen || writes)) {
        EXPECT_NE(std::string::npos, result.err.find(std::strerror(target.errorNumber)))
            << result.err;
    }

    const bool succeeded = result.exitCode == 0;
    const bool toStandardOutput =
        target.outputArgument == "-" && setting.standardOutput == std::nullopt;
    // A failed run must print nothing, not even the part of the class it had understood.
    EXPECT_EQ(succeeded && toStandardOutput ? classText : "", result.out);
    if (target.readFifo) {
        EXPECT_EQ(succeeded ? classText : "", fifoContent);
    }

    // At most one entry is edited, so a temporary file left behind, or a link replaced by a file,
    // makes the comparison below fail.
    Snapshot expected = before;
    if (succeeded && !target.writtenFile.empty()) {
        // A file that is replaced keeps its mode, owner and group; a new one has
        // 0666 less the umask (022 here) and belongs to the process.
        expected[target.writtenFile] =
            writtenExisted ? DescribeRegularFile(writtenBefore.st_mode, writtenBefore.st_uid,
                                                 writtenBefore.st_gid, classText)
                           : DescribeRegularFile(0644, ::geteuid(), ::getegid(), classText);
    }
    EXPECT_EQ(Print(expected), Print(TakeSnapshot(Targets())));
}

// Gives names such as "Missing_Succeeds", unique as GoogleTest requires because no two targets and
// no two inputs share a name.
std::string NameTargetAndInput(const ::testing::TestParamInfo<OutputTargets::ParamType> &testCase) {
    return std::string(std::get<0>(testCase.param).name) + "_" + std::get<1>(testCase.param).name;
}

// Applies to the whole suite, including the TEST_P defined after it.
INSTANTIATE_TEST_SUITE_P(CliProcess, OutputTargets,
                         ::testing::Combine(::testing::ValuesIn(kTargets),
                                            ::testing::ValuesIn(kInputs)),
                         NameTargetAndInput);

// --source into each kind of target, the header into a regular file: both
// files are written, or, whatever fails, both stay as they were.
TEST_P(OutputTargets, SourceFollowsTheSameRulesAndFailsWithTheHeader) {
    const auto &[target, input] = GetParam();
    if (!target.make(Targets())) GTEST_SKIP() << "this machine cannot make " << target.name;
    const std::vector<std::string> style = {"-c", "TSample", "--style=qt"};
    // Puts the common options in front of a run's own; `args` is a copy, so `style` stays as it is
    // for the next call.
    auto with = [&style](std::vector<std::string> args) {
        args.insert(args.begin(), style.begin(), style.end());
        return args;
    };
    // Kept under io, outside the snapshots. The reference header needs the same file name as in
    // the tested run, because the source includes it by that name.
    fs::create_directory(Io() / "reference");
    ASSERT_EQ(0, Run(with({"-o", (Io() / "reference/header.h").string(), "--source",
                           (Io() / "reference/source.cpp").string()}),
                     kDeclarations)
                     .exitCode);
    const std::string header = ReadFile(Io() / "reference/header.h");
    const std::string source = ReadFile(Io() / "reference/source.cpp");
    ASSERT_TRUE(source.starts_with("#include \"header.h\"\r\n")) << source;
    // Made after the target and before the snapshot, so that its previous content is part of what
    // a failed run must leave.
    if (!MakeRegularFile(Targets() / "header.h")) GTEST_SKIP() << "cannot give a file away";
    const Snapshot before = TakeSnapshot(Targets());
    struct stat headerBefore {};
    ::stat((Targets() / "header.h").c_str(), &headerBefore);
    struct stat writtenBefore {};
    const bool writtenExisted =
        !target.writtenFile.empty() &&
        ::stat((Targets() / target.writtenFile).c_str(), &writtenBefore) == 0;

    std::optional<FifoReader> reader;
    if (target.readFifo) reader.emplace(Targets() / "fifo");
    ProcessSetting setting;
    if (!target.standardOutputEntry.empty())
        setting.standardOutput = Targets() / target.standardOutputEntry;
    // The roles are turned round here: the header has an ordinary file, and the source goes to the
    // kind of target under test.
    const ProcessResult result = Run(with({"-o", "header.h", "--source", target.outputArgument}),
                                     input.declarations, setting);
    const std::string fifoContent = reader ? reader->Finish() : "";

    const bool writes = !target.failsOnOpen && input.exitCode == 0;
    const int exitCode = target.failsOnOpen ? 2 : writes && target.errorNumber ? 2 : input.exitCode;
    EXPECT_EQ(exitCode, result.exitCode) << result.err;
    const bool succeeded = result.exitCode == 0;
    const bool toStandardOutput =
        target.outputArgument == "-" && setting.standardOutput == std::nullopt;
    EXPECT_EQ(succeeded && toStandardOutput ? source : "", result.out);
    if (target.readFifo) {
        EXPECT_EQ(succeeded ? source : "", fifoContent);
    }
    // After a failure this stays unedited, so header.h must still hold "previous" although its own
    // target could be written.
    Snapshot expected = before;
    if (succeeded) {
        expected["header.h"] = DescribeRegularFile(headerBefore.st_mode, headerBefore.st_uid,
                                                   headerBefore.st_gid, header);
        if (!target.writtenFile.empty())
            expected[target.writtenFile] =
                writtenExisted ? DescribeRegularFile(writtenBefore.st_mode, writtenBefore.st_uid,
                                                     writtenBefore.st_gid, source)
                               : DescribeRegularFile(0644, ::geteuid(), ::getegid(), source);
    }
    EXPECT_EQ(Print(expected), Print(TakeSnapshot(Targets())));
}

using SourceCommit = CliProcess;

// The header is replaced first. When the source cannot then take its name
// (here a folder has taken it since the run opened its files), the header is
// new, the source's place is as it was, no temporary file is left, and the
// message says so.
TEST_F(SourceCommit, ASourceThatCannotBeReplacedLeavesTheNewHeaderAndSaysSo) {
    // A FIFO as the input file stops the run at a known point: it waits there until this test
    // writes the declarations.
    const fs::path fifo = Io() / "declarations";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    WriteFile(Targets() / "TSample.h", "previous");
    ProcessResult result;
    // Run returns only when the program has ended, so it needs a thread of its own while this one
    // acts in the middle of the run.
    std::thread run([&] {
        result =
            Run({"-c", "TSample", "-o", "TSample.h", "--source", "TSample.cpp", fifo.string()}, "");
    });
    // The run opens its two files before its input: once it reads, both are open.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    // The run now waits for input, so the folder takes the name before the source can.
    fs::create_directory(Targets() / "TSample.cpp");
    // Gives the folder a content whose survival can be checked after the run.
    WriteFile(Targets() / "TSample.cpp" / "kept", "kept");
    // The result is kept and asserted after the join: leaving the test here would destroy a
    // joinable thread and end the process. The 30 bytes fit into the FIFO in one write, and
    // closing it then ends the run's input.
    const bool written = ::write(writer, kDeclarations.data(), kDeclarations.size()) ==
                         static_cast<ssize_t>(kDeclarations.size());
    ::close(writer);
    // `result` is written by the other thread and may be read only from here on.
    run.join();
    ASSERT_TRUE(written);
    EXPECT_EQ(2, result.exitCode);
    // The system's reason stands between this beginning and the end checked next, and is left
    // open.
    EXPECT_TRUE(result.err.starts_with("brelvane-cli: impossible d'écrire « TSample.cpp » : "))
        << result.err;
    EXPECT_TRUE(result.err.ends_with(
        " ; l'en-tête « TSample.h » est déjà écrit, le source garde son contenu\n"))
        << result.err;
    EXPECT_TRUE(ReadFile(Targets() / "TSample.h").starts_with("#pragma once\r\n"))
        << "the header is replaced";
    EXPECT_EQ("kept", ReadFile(Targets() / "TSample.cpp" / "kept"));
    std::vector<std::string> entries;
    for (const fs::directory_entry &entry : fs::directory_iterator(Targets()))
        entries.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order. The exact list also shows that no temporary file
    // remains.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ((std::vector<std::string>{"TSample.cpp", "TSample.h"}), entries);
}

// Each spelling gives what its plain spelling gives, or the usage error shown.
struct SpellingCase {
    std::vector<std::string> args;
    std::vector<std::string> plain;
    // Empty for a spelling that is accepted; otherwise the message without the program's name and
    // the hint at --help, which the test adds.
    std::string usageError;
};

SpellingCase Same(std::vector<std::string> args, std::vector<std::string> plain) {
    return {std::move(args), std::move(plain), ""};
}

SpellingCase Refused(std::vector<std::string> args, std::string message) {
    return {std::move(args), {}, std::move(message)};
}

// The quotes keep an empty argument visible: "--class" and "" give '--class' ''.
std::string Join(const std::vector<std::string> &args) {
    std::string text;
    for (const std::string &arg : args) text += (text.empty() ? "'" : " '") + arg + "'";
    return text;
}

using OptionSpellings = CliProcess;

TEST_F(OptionSpellings, MeanWhatThePlainSpellingMeans) {
    // A file whose name looks like an option, to be read after "--".
    WriteFile(Targets() / "-s", kDeclarations);
    // A long option may be shortened as far as it stays clear: "--cla" can only be "--class",
    // while "--cl" also begins "--cleaned". "--s" is accepted as "--style" although "--source"
    // begins with it too. After "--" everything is an input file, so "-c" and "TSample" there are
    // two files and refused.
    const SpellingCase cases[] = {
        Same({"-cTSample"}, {"--class", "TSample"}),
        Same({"-c", "TSample"}, {"--class", "TSample"}),
        Same({"--class=TSample"}, {"--class", "TSample"}),
        Same({"--cla", "TSample"}, {"--class", "TSample"}),
        Same({"--cla=TSample"}, {"--class", "TSample"}),
        Same({"--class="}, {"--class", ""}),
        Same({"-sstandard"}, {"--style", "standard"}),
        Same({"-s", "standard"}, {"--style", "standard"}),
        Same({"--style=standard"}, {"--style", "standard"}),
        Same({"--st", "standard"}, {"--style", "standard"}),
        Same({"--s=standard"}, {"--style", "standard"}),
        Same({"--eol=lf"}, {"--eol", "lf"}),
        Same({"--e", "lf"}, {"--eol", "lf"}),
        Same({"--clea"}, {"--cleaned"}),
        Same({"-o-"}, {}),
        Same({"-o", "-"}, {}),
        Same({"--output=-"}, {}),
        Same({"--out", "-"}, {}),
        Same({"-"}, {}),
        Same({"--", "-"}, {}),
        Same({"--", "-s"}, {}),
        Same({"-", "-cTSample", "--st=standard"}, {"--class", "TSample", "--style", "standard"}),
        Same({"-h"}, {"--help"}),
        Same({"--hel"}, {"--help"}),
        Same({"--hea=t.h"}, {"--header-name", "t.h"}),
        Same({"--so=s.cpp"}, {"--source", "s.cpp"}),
        Same({"--vers"}, {"--version"}),
        Refused({"--c", "TSample"}, "l'option « --c » est ambiguë : « --class » ou « --cleaned »"),
        Refused({"--cl=TSample"}, "l'option « --cl » est ambiguë : « --class » ou « --cleaned »"),
        Refused({"--help=x"}, "l'option « --help » ne prend pas de valeur"),
        Refused({"--hel=x"}, "l'option « --help » ne prend pas de valeur"),
        Refused({"--sou"}, "l'option « --source » demande une valeur"),
        Refused({"--cleaned=yes"}, "l'option « --cleaned » ne prend pas de valeur"),
        Refused({"--bogus"}, "option inconnue « --bogus »"),
        Refused({"--bogus=1"}, "option inconnue « --bogus »"),
        Refused({"-x"}, "option inconnue « -x »"),
        Refused({"--cleaned", "-hx"}, "option inconnue « -x »"),
        Refused({"--class"}, "l'option « --class » demande une valeur"),
        Refused({"--cla"}, "l'option « --class » demande une valeur"),
        Refused({"-c"}, "l'option « -c » demande une valeur"),
        Refused({"--eol"}, "l'option « --eol » demande une valeur"),
        Refused({"--st=delphi"}, "style inconnu « delphi » (builder, standard, qt ou file)"),
        Refused({"--", "-c", "TSample"}, "un seul fichier d'entrée est admis"),
    };
    for (const SpellingCase &c : cases) {
        // Names the spelling in each failure of this round of the loop.
        SCOPED_TRACE(Join(c.args));
        const ProcessResult result = Run(c.args, kDeclarations);
        if (c.usageError.empty()) {
            const ProcessResult plain = Run(c.plain, kDeclarations);
            // Without this check, two runs failing in the same way would count as a match.
            EXPECT_EQ(0, plain.exitCode) << plain.err;
            EXPECT_EQ(plain.exitCode, result.exitCode) << result.err;
            EXPECT_EQ(plain.out, result.out);
            EXPECT_EQ(plain.err, result.err);
        } else {
            EXPECT_EQ(2, result.exitCode);
            EXPECT_EQ("", result.out);
            EXPECT_EQ("brelvane-cli: " + c.usageError + " (voir brelvane-cli --help)\n",
                      result.err);
        }
    }
}

using SystemErrors = CliProcess;

TEST_F(SystemErrors, SpeakTheLanguageOfTheUsersLocale) {
    // A French locale of the test's own, so that nothing of the machine's is
    // changed.
    const fs::path locales = root_ / "locales";
    fs::create_directory(locales);
    // The locale is built into the test's own folder, which goes away with the fixture.
    const std::string build =
        "localedef -i fr_FR -f UTF-8 '" + (locales / "fr_FR.UTF-8").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(build.c_str())) << "localedef could not build fr_FR.UTF-8";
    // LANGUAGE would take over from the locale's language.
    const char *language = std::getenv("LANGUAGE");
    // Copied, because the pointer from getenv need not stay valid once the variable is removed.
    const std::optional<std::string> previousLanguage =
        language ? std::optional<std::string>(language) : std::nullopt;
    ::unsetenv("LANGUAGE");
    ::setenv("LOCPATH", locales.c_str(), 1);
    // A null locale only asks for the current one. The answer is copied, since the next setlocale
    // may overwrite it.
    const std::string previousLocale = std::setlocale(LC_ALL, nullptr);
    // LOCPATH has to be set before this call, which is when the C library looks for the locale's
    // files.
    const bool french = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    // Read while the French locale is in force, as strerror follows the current one.
    const std::string noSuchFile = std::strerror(ENOENT);
    // The locale is put back before the assertion on `french`, which would otherwise leave the
    // test with the French one still set.
    std::setlocale(LC_ALL, previousLocale.c_str());
    ::unsetenv("LOCPATH");
    if (previousLanguage) ::setenv("LANGUAGE", previousLanguage->c_str(), 1);
    ASSERT_TRUE(french);
    // The texts are the C library's own, in French: not those of the C locale.
    EXPECT_NE(std::string(std::strerror(ENOENT)), noSuchFile);

    // The child gets the locale through its environment alone. The bare "LANGUAGE" removes that
    // variable, and the empty folder becomes the targets folder, where "missing" does not exist.
    const ProcessResult result =
        Run({"-o", "missing/out.h"}, kDeclarations,
            {{}, std::nullopt, {"LOCPATH=" + locales.string(), "LC_ALL=fr_FR.UTF-8", "LANGUAGE"}});
    EXPECT_EQ(2, result.exitCode);
    EXPECT_EQ("brelvane-cli: impossible d'écrire « missing/out.h » : " + noSuchFile + "\n",
              result.err);
}

using ClosedStandardOutput = CliProcess;

// Every write to a closed standard output fails with its reason, the help and
// the version as well as the class.
TEST_F(ClosedStandardOutput, FailsWithTheReason) {
    const std::vector<std::vector<std::string>> cases = {{"--help"}, {"--version"}, {"-c", "T"}};
    for (const std::vector<std::string> &args : cases) {
        SCOPED_TRACE(args.front());
        ProcessSetting setting;
        // Keeps the system's reason in the language that strerror uses in this process. The
        // program's own words are expected in French all the same.
        setting.environment = {"LC_ALL=C", "LANGUAGE"};
        setting.standardOutputClosed = true;
        const ProcessResult result = Run(args, kDeclarations, setting);
        EXPECT_EQ(2, result.exitCode);
        // EBADF is what a write to a descriptor that is not open gives.
        EXPECT_EQ(std::string("brelvane-cli: impossible d'écrire sur la sortie standard : ") +
                      std::strerror(EBADF) + "\n",
                  result.err);
    }
}

}  // namespace
