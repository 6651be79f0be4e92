/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target, and puts
 * errno values into words. The temporary shares the target's folder because a rename cannot cross
 * file systems. The first error number met while writing is kept until the stream is closed, then
 * decides the message.
 */
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace brelvane::cli {

std::string DescribeError(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return "fichier ou dossier introuvable";
        case EACCES:
            return "permission refusée";
        case EISDIR:
            return "c'est un dossier";
        case ENOTDIR:
            return "un élément du chemin n'est pas un dossier";
        case ENOSPC:
            return "plus de place sur le périphérique";
        case EROFS:
            return "système de fichiers en lecture seule";
        default:
            return std::strerror(errorNumber);
    }
}

namespace {

namespace fs = std::filesystem;

// Opens a file that did not exist before, next to `path`.
std::FILE *CreateTemporaryBeside(const std::string &path, std::string &temporaryPath, int &error) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    // Only a name already taken leads to another draw; after 16 of them the caller is left with
    // EEXIST.
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporaryPath = path + ".tmp-" + std::to_string(random() % 1000000000u);
        errno = 0;
        // The "x" makes the call fail on an existing file rather than truncate it.
        if (std::FILE *file = std::fopen(temporaryPath.c_str(), "wbx")) return file;
        error = errno;
        if (error != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(
    const std::string &path, const std::function<bool(const ChunkWriter &)> &writeContent) {
    std::error_code ec;
    // Checked first, so that no content is produced for a target that the final rename could not
    // replace.
    if (fs::is_directory(path, ec)) return DescribeError(EISDIR);

    std::string temporaryPath;
    int error = 0;
    std::FILE *file = CreateTemporaryBeside(path, temporaryPath, error);
    if (!file) return DescribeError(error);

    errno = 0;
    bool written = false;
    try {
        written = writeContent([file, &error](std::string_view chunk) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size()) return true;
            error = errno;
            return false;
        });
    } catch (...) {
        // A content that fails before it is whole leaves no file behind.
        std::fclose(file);
        fs::remove(temporaryPath, ec);
        throw;
    }
    // The flush stands left of `&&`, as the close does below, so both run even after a failed
    // chunk.
    written = std::fflush(file) == 0 && written;
    // Taken before fclose can change errno; a chunk's own error has priority.
    if (error == 0) error = errno;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        // EIO serves when nothing set errno, as when `writeContent` itself returns false.
        if (error == 0) error = errno ? errno : EIO;
        fs::remove(temporaryPath, ec);
        return DescribeError(error);
    }

    // A file that is replaced keeps its permissions.
    if (const fs::file_status status = fs::status(path, ec); !ec && fs::exists(status))
        fs::permissions(temporaryPath, status.permissions(), ec);

    fs::rename(temporaryPath, path, ec);
    if (ec) {
        // A separate code, so that the removal does not overwrite the rename's reason.
        std::error_code ignored;
        fs::remove(temporaryPath, ignored);
        return DescribeError(ec.value());
    }
    return std::nullopt;
}

}  // namespace brelvane::cli
