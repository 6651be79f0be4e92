/*
 * Reads at most a given number of bytes from a regular file into memory and hands every outcome
 * back in the result. One descriptor serves the type check and the reads, so both concern the same
 * file even if the path is replaced meanwhile. A file longer than the limit yields its first
 * bytes, with no error.
 */
#include "brelvane/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brelvane {
namespace {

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

RegularFileRead Failed(int error) {
    RegularFileRead result;
    result.error = error;
    return result;
}

}  // namespace

RegularFileRead ReadRegularFile(const std::string &path, std::size_t maxBytes) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type check then
    // turns it away.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) return Failed(errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return Failed(errno);
    RegularFileRead result;
    if (!S_ISREG(status.st_mode)) {
        result.notRegular = true;
        return result;
    }
    // The size the file says it has is only a first guess: it may grow or
    // shrink while it is read.
    const auto sizeGuess = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    // The spare byte lets the end show without growing: for 10 bytes the buffer is 11, one read
    // gets 10, the next 0.
    result.bytes.resize(std::min(maxBytes, sizeGuess + 1));
    std::size_t size = 0;
    while (size < maxBytes) {
        // Growing here keeps the requested count above zero, since a zero-byte read would look
        // like the end.
        if (size == result.bytes.size())
            result.bytes.resize(std::min(maxBytes, std::max<std::size_t>(size * 2, 65536)));
        const ssize_t got =
            ::read(file.Get(), result.bytes.data() + size, result.bytes.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failed(errno);
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    result.bytes.resize(size);
    return result;
}

}  // namespace brelvane
