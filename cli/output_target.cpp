#include "output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <system_error>

namespace brelvane::cli {
namespace {

namespace fs = std::filesystem;

// As many links in a row as the kernel follows itself.
constexpr int kMaxLinksFollowed = 40;

// The name that `path` leads to once every symbolic link it ends in is
// followed, a relative link from the folder that holds it; `path` itself when
// it is no link, and the missing target of a dangling link. 0 or an errno.
int FollowLinks(const std::string &path, std::string &finalPath) {
    finalPath = path;
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(finalPath.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode)) return 0;
        if (followed == kMaxLinksFollowed) return ELOOP;
        std::error_code ec;
        const fs::path target = fs::read_symlink(finalPath, ec);
        if (ec) return ec.value();
        finalPath = target.is_absolute() ? target.string()
                                         : (fs::path(finalPath).parent_path() / target).string();
    }
}

// Creates a file that did not exist before, beside `path`, with `mode` less
// the umask, and names it in `temporaryPath`; -1 with errno set and an empty
// name when it cannot.
int CreateTemporaryBeside(const std::string &path, mode_t mode, std::string &temporaryPath) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporaryPath = path;
        temporaryPath += ".tmp-";
        temporaryPath += std::to_string(random() % 1000000000u);
        const int descriptor =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) return descriptor;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    temporaryPath.clear();
    errno = error;
    return -1;
}

// Writes all of `chunk`, through interrupted and partial writes; 0 or an errno.
int WriteAll(int descriptor, std::string_view chunk) {
    while (!chunk.empty()) {
        const ssize_t written = ::write(descriptor, chunk.data(), chunk.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        chunk.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

OutputTarget::OutputTarget(std::ostream &standardOutput) : standardOutput_(standardOutput) {}

OutputTarget::~OutputTarget() { Abandon(); }

std::optional<std::string> OutputTarget::Failure(int errorNumber) const {
    std::string message = "impossible d'écrire ";
    message += kind_ == Kind::StandardOutput ? "sur la sortie standard" : "« " + path_ + " »";
    if (errorNumber > 0) {
        message += " : ";
        message += std::strerror(errorNumber);
    }
    return message;
}

std::optional<std::string> OutputTarget::Open(const std::string &path) {
    if (path == "-") return std::nullopt;
    path_ = path;
    kind_ = Kind::ReplacedFile;

    // The kernel follows the links here, even those of /proc that name a
    // pipe or a terminal rather than a file.
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return Failure(errno);
    if (exists && S_ISDIR(status.st_mode)) return Failure(EISDIR);
    if (exists && !S_ISREG(status.st_mode)) {
        // A FIFO, a device or a socket: it is written itself, never replaced.
        kind_ = Kind::NodeWrittenInPlace;
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return descriptor_ < 0 ? Failure(errno) : std::nullopt;
    }
    if (const int error = FollowLinks(path, finalPath_)) return Failure(error);

    // Only the owner may read the temporary copy of an existing file until it
    // has the file's own owner, group and mode.
    descriptor_ = CreateTemporaryBeside(finalPath_, exists ? 0600 : 0666, temporaryPath_);
    if (descriptor_ < 0) return Failure(errno);
    if (exists) {
        // Changing the owner may clear the set-id bits, so the mode comes last;
        // a process that may not give the file away still keeps its group.
        if (::fchown(descriptor_, status.st_uid, status.st_gid) != 0) {
            // Without the owner the group alone is tried; failing that too, the
            // copy keeps the process's own owner and group.
            const int groupOnly = ::fchown(descriptor_, static_cast<uid_t>(-1), status.st_gid);
            static_cast<void>(groupOnly);
        }
        if (::fchmod(descriptor_, status.st_mode & 07777) != 0) {
            const int error = errno;
            Abandon();
            return Failure(error);
        }
    }
    return std::nullopt;
}

bool OutputTarget::Write(std::string_view chunk) {
    if (writeError_ != 0) return false;
    if (kind_ == Kind::StandardOutput) {
        errno = 0;
        standardOutput_.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (!standardOutput_) writeError_ = errno != 0 ? errno : -1;
    } else {
        writeError_ = WriteAll(descriptor_, chunk);
    }
    return writeError_ == 0;
}

std::optional<std::string> OutputTarget::Prepare() {
    if (prepared_) return std::nullopt;
    if (writeError_ == 0 && kind_ == Kind::StandardOutput) {
        errno = 0;
        standardOutput_.flush();
        if (!standardOutput_) writeError_ = errno != 0 ? errno : -1;
    }
    if (writeError_ != 0) {
        Abandon();
        return Failure(writeError_);
    }
    if (finished_) return std::nullopt;
    prepared_ = true;
    switch (kind_) {
        case Kind::StandardOutput:
            finished_ = true;
            return std::nullopt;
        case Kind::NodeWrittenInPlace: {
            finished_ = true;
            const int descriptor = descriptor_;
            descriptor_ = -1;
            return ::close(descriptor) != 0 ? Failure(errno) : std::nullopt;
        }
        case Kind::ReplacedFile: {
            int error = ::fsync(descriptor_) != 0 ? errno : 0;
            if (::close(descriptor_) != 0 && error == 0) error = errno;
            descriptor_ = -1;
            if (error == 0) return std::nullopt;
            Abandon();
            return Failure(error);
        }
    }
    return std::nullopt;
}

std::optional<std::string> OutputTarget::Commit() {
    if (std::optional<std::string> error = Prepare()) return error;
    if (finished_) return std::nullopt;
    // Only a replaced file is left: its temporary file takes its name.
    finished_ = true;
    if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) == 0) return std::nullopt;
    const int error = errno;
    ::unlink(temporaryPath_.c_str());
    return Failure(error);
}

void OutputTarget::Abandon() {
    if (finished_) return;
    finished_ = true;
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (kind_ == Kind::ReplacedFile && !temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
}

}  // namespace brelvane::cli
