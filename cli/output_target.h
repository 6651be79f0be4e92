// Where brelvane-cli writes its output, by one rule for every kind of target.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace brelvane::cli {

// The output of one run: opened before the first chunk, written chunk by
// chunk, then committed when the run succeeded or abandoned when it failed.
// - Standard output (no -o, or -o -) is written as it comes.
// - A regular file, or a name that does not exist yet, is written into a new
//   temporary file beside it, which is flushed, synced and renamed over it
//   only on commit; an existing file keeps its mode (and its owner and group
//   where the process may set them), a new one gets 0666 less the umask.
//   Abandoning removes the temporary file and leaves the file as it was.
// - A symbolic link, or a chain of them, stays: the file it finally names is
//   the target, by the rules above (a dangling link creates its target).
// - An existing FIFO, device or socket is opened for writing and written in
//   place; it is never created, replaced or removed.
// - A directory, or a folder that does not exist, cannot be opened.
// Every failure is returned as one message in French, whose system part is
// the C library's text in the user's locale.
class OutputTarget {
public:
    // A target that is standard output until Open names a file.
    explicit OutputTarget(std::ostream &standardOutput);
    OutputTarget(const OutputTarget &) = delete;
    OutputTarget &operator=(const OutputTarget &) = delete;
    // Abandons the target unless it was committed.
    ~OutputTarget();

    // Opens `path` ("-" is standard output); the reason when it cannot be
    // written.
    std::optional<std::string> Open(const std::string &path);
    // Writes the next chunk; false once a write has failed, whose reason
    // Commit gives.
    bool Write(std::string_view chunk);
    // Completes all but the last step of a successful run's output: after
    // it, only the rename of a replaced file is left, so that two targets
    // can be made ready before either replaces its file. On failure the
    // reason, and the target is abandoned.
    std::optional<std::string> Prepare();
    // Completes the output of a successful run (preparing it first when
    // Prepare was not called); on failure the reason, and the target is
    // abandoned.
    std::optional<std::string> Commit();
    // Ends a failed run: nothing written to a temporary file ever reaches
    // its target.
    void Abandon();

private:
    enum class Kind { StandardOutput, ReplacedFile, NodeWrittenInPlace };

    std::optional<std::string> Failure(int errorNumber) const;

    std::ostream &standardOutput_;
    Kind kind_ = Kind::StandardOutput;
    bool finished_ = false;
    // Prepared: a replaced file's temporary file is synced and closed.
    bool prepared_ = false;
    // The path as the user gave it, for the messages.
    std::string path_;
    // The file that a replaced file's links lead to, and its temporary file.
    std::string finalPath_;
    std::string temporaryPath_;
    int descriptor_ = -1;
    // The errno of the first write that failed; -1 for standard output
    // failing without one.
    int writeError_ = 0;
};

}  // namespace brelvane::cli
