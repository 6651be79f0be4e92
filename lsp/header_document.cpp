#include "header_document.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "brelvane/regular_file.h"
#include "brelvane/utf8.h"
#include "file_uri.h"

namespace brelvane::lsp {
namespace {

constexpr std::string_view kHeaderExtensions[] = {".h", ".hpp", ".hh"};

bool IsHeaderExtension(std::string_view extension) {
    for (std::string_view known : kHeaderExtensions)
        if (extension == known) return true;
    return false;
}

std::string SystemError(int error) { return std::strerror(error); }

}  // namespace

std::optional<HeaderDocument> FindHeaderDocument(std::string_view uri) {
    const std::optional<std::string> path = FilePathOfUri(uri);
    if (!path || uri.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    // The source's URI is the header's with another extension, so that it
    // names the folder exactly as the client does: the extension must be
    // spelt out in the URI's text.
    const std::string_view segment = uri.substr(uri.rfind('/') + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view extension = segment.substr(dot);
    if (!IsHeaderExtension(extension)) return std::nullopt;

    HeaderDocument header;
    header.fileName = PercentDecoded(segment);
    // An encoded "/" would put the source in another folder; a double quote
    // or a line break would end the #include early; the title must be UTF-8.
    if (header.fileName.find_first_of("/\"\r\n") != std::string::npos ||
        FindInvalidUtf8(header.fileName))
        return std::nullopt;
    header.stem = header.fileName.substr(0, header.fileName.size() - extension.size());
    header.sourceUri = std::string(uri.substr(0, uri.size() - extension.size())) + ".cpp";
    header.sourcePath = path->substr(0, path->size() - extension.size()) + ".cpp";
    return header;
}

std::string ClassFilesTitle(const HeaderDocument &header) {
    return "Générer " + header.fileName + " et " + header.stem + ".cpp";
}

SourceOnDisk ReadSourceFile(const std::string &path) {
    // Only a regular file is opened, so that a device is never touched; it
    // is opened without blocking and checked again by ReadRegularFile, so
    // that one that became a pipe meanwhile cannot hold the server.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        const int error = errno;
        struct stat link {};
        if (error != ENOENT) return {std::nullopt, path + " : " + SystemError(error)};
        // A link to nowhere: a file created there would be written where it
        // points.
        if (lstat(path.c_str(), &link) == 0)
            return {std::nullopt, path + " : lien vers un fichier absent"};
        return {};
    }
    if (!S_ISREG(status.st_mode)) return {std::nullopt, path + " n'est pas un fichier ordinaire"};
    RegularFileRead file = ReadRegularFile(path, std::numeric_limits<std::size_t>::max());
    if (file.error != 0) return {std::nullopt, path + " : " + SystemError(file.error)};
    if (file.notRegular) return {std::nullopt, path + " n'est pas un fichier ordinaire"};
    std::string text = std::move(file.bytes);
    if (const std::optional<std::size_t> invalid = FindInvalidUtf8(text))
        return {std::nullopt,
                path + " n'est pas en UTF-8 (octet " + std::to_string(*invalid) + ")"};
    return {std::move(text), std::nullopt};
}

}  // namespace brelvane::lsp
