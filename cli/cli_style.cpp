/*
 * Settles which style the run uses: `options.style` is overwritten only once a style file has been
 * found and read without error, so a returned message leaves it as it was.
 */
#include "cli_style.h"

#include <filesystem>
#include <system_error>

#include "brelvane/style_file.h"

namespace brelvane::cli {

std::optional<std::string> ResolveStyle(CliOptions &options) {
    if (!options.styleFromFile) return std::nullopt;
    std::filesystem::path path;
    if (options.styleFilePath) {
        path = *options.styleFilePath;
    } else {
        const bool standardInput = !options.inputPath || *options.inputPath == "-";
        std::error_code error;
        // The path is made absolute before its parent is taken, since a bare "a.txt" has an empty
        // parent: from /work it becomes /work/a.txt, and the search starts in /work.
        const std::filesystem::path folder =
            standardInput ? std::filesystem::current_path(error)
                          : std::filesystem::absolute(*options.inputPath, error).parent_path();
        const std::optional<std::filesystem::path> found =
            error ? std::nullopt : FindStyleFile(folder);
        if (!found)
            return "aucun fichier " + std::string(kStyleFileName) + " dans « " + folder.string() +
                   " » ni dans un dossier au-dessus";
        path = *found;
    }
    StyleFileResult result = ReadStyleFile(path);
    if (result.error) return result.error->Message();
    options.style = std::move(*result.style);
    return std::nullopt;
}

}  // namespace brelvane::cli
