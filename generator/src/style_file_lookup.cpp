// Finding and reading a style file on disk.
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "brelvane/regular_file.h"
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

}  // namespace

StyleFileResult ReadStyleFile(const std::filesystem::path &path) {
    // A FIFO named .brelvane cannot hold the reader, and what is not a
    // regular file is refused. One byte past the limit tells a file that is
    // too large, which the parser refuses.
    const RegularFileRead file = ReadRegularFile(path.string(), kStyleFileMaxBytes + 1);
    if (file.error != 0) return CannotRead(path, file.error);
    if (file.notRegular) return Refused(path, "ce n'est pas un fichier ordinaire");
    return ParseStyleFile(file.bytes, path.string());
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
