// Finding and reading a style file on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "brelvane/style_file.h"

namespace brelvane {
namespace {

StyleFileResult Refused(const std::filesystem::path &path, std::string reason) {
    StyleFileResult result;
    result.error = StyleFileError{path.string(), 0, 0, "", std::move(reason)};
    return result;
}

StyleFileResult CannotRead(const std::filesystem::path &path, int errorNumber) {
    return Refused(path, std::string("lecture impossible : ") + std::strerror(errorNumber));
}

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int Get() const noexcept { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

StyleFileResult ReadStyleFile(const std::filesystem::path &path) {
    // Opened without waiting: a FIFO named .brelvane would otherwise hold the
    // reader until someone writes to it. What is not a regular file is refused.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) return CannotRead(path, errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return CannotRead(path, errno);
    if (!S_ISREG(status.st_mode)) return Refused(path, "ce n'est pas un fichier ordinaire");

    // One byte past the limit tells a file that is too large, whatever its
    // size says.
    std::string bytes(kStyleFileMaxBytes + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t read = ::read(file.Get(), bytes.data() + size, bytes.size() - size);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return CannotRead(path, errno);
        if (read == 0) break;
        size += static_cast<std::size_t>(read);
    }
    bytes.resize(size);
    return ParseStyleFile(bytes, path.string());
}

std::optional<std::filesystem::path> FindStyleFile(const std::filesystem::path &folder) {
    std::error_code error;
    std::filesystem::path current = std::filesystem::absolute(folder, error);
    if (error) return std::nullopt;
    current = current.lexically_normal();
    while (true) {
        const std::filesystem::path candidate = current / kStyleFileName;
        // A folder of that name is no style file; anything else is: a link is
        // followed, and a FIFO or a device is refused by ReadStyleFile.
        const std::filesystem::file_status status = std::filesystem::status(candidate, error);
        const bool exists =
            std::filesystem::exists(std::filesystem::symlink_status(candidate, error));
        if (exists && !std::filesystem::is_directory(status)) return candidate;
        if (!current.has_relative_path()) return std::nullopt;
        current = current.parent_path();
    }
}

}  // namespace brelvane
