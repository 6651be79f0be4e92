#include "cli_run.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>

#include "brelvane/brelvane.h"
#include "cli_options.h"
#include "output_file.h"

namespace brelvane::cli {
namespace {

constexpr const char *kProgram = "brelvane-cli : ";
constexpr std::u16string_view kLineBreak = u"\r\n";

std::string Quoted(const std::string &text) { return "« " + text + " »"; }

struct InputText {
    std::string bytes;
    std::optional<std::string> error;
};

InputText ReadInput(const std::optional<std::string> &path, std::istream &in) {
    InputText input;
    if (!path || *path == "-") {
        input.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) input.error = "impossible de lire l'entrée standard";
        return input;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) {
        input.error = "impossible de lire " + Quoted(*path) + " : " + DescribeError(EISDIR);
        return input;
    }
    errno = 0;
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        input.error =
            "impossible de lire " + Quoted(*path) + " : " + DescribeError(errno ? errno : EIO);
        return input;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        input.error =
            "impossible de lire " + Quoted(*path) + " : " + DescribeError(errno ? errno : EIO);
        return input;
    }
    input.bytes = std::move(content).str();
    return input;
}

// Hands the text to `write` as UTF-8 in slices of a bounded size, each CR LF
// written as `lineBreak`, so that a large output is never held twice. A slice
// never ends between the two halves of a surrogate pair or of a CR LF.
// False as soon as `write` fails.
bool WriteEncoded(std::u16string_view text, const std::string &lineBreak,
                  const ChunkWriter &write) {
    constexpr std::size_t kSlice = 1 << 16;
    std::string bytes;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kSlice);
        if (end < text.size() &&
            (text[end - 1] == u'\r' || (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)))
            ++end;
        bytes.clear();
        const std::u16string_view slice = text.substr(start, end - start);
        std::size_t from = 0;
        for (std::size_t at = slice.find(kLineBreak); at != std::u16string_view::npos;
             at = slice.find(kLineBreak, from)) {
            AppendUtf8(slice.substr(from, at - from), bytes);
            bytes += lineBreak;
            from = at + kLineBreak.size();
        }
        AppendUtf8(slice.substr(from), bytes);
        if (!write(bytes)) return false;
        start = end;
    }
    return true;
}

int Fail(std::ostream &err, int code, const std::string &message) {
    err << kProgram << message << '\n';
    return code;
}

}  // namespace

int RunCli(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
           std::ostream &err) {
    const ParsedOptions parsed = ParseOptions(args);
    if (parsed.error)
        return Fail(err, kExitUsageOrInputOutput, *parsed.error + " (voir brelvane-cli --help)");
    const CliOptions &options = parsed.options;
    if (options.help || options.version) {
        if (options.help)
            out << kUsage;
        else
            out << "brelvane-cli " << BRELVANE_VERSION << '\n';
        out.flush();
        return out ? kExitSuccess
                   : Fail(err, kExitUsageOrInputOutput,
                          "impossible d'écrire sur la sortie standard");
    }

    try {
        InputText input = ReadInput(options.inputPath, in);
        if (input.error) return Fail(err, kExitUsageOrInputOutput, *input.error);

        const std::string_view byteOrderMark = "\xEF\xBB\xBF";
        const std::size_t skipped =
            std::string_view(input.bytes).starts_with(byteOrderMark) ? 3 : 0;
        Utf8DecodeResult decoded = DecodeUtf8(std::string_view(input.bytes).substr(skipped));
        if (decoded.invalidByteOffset) {
            const std::string source = options.inputPath && *options.inputPath != "-"
                                           ? Quoted(*options.inputPath)
                                           : std::string("l'entrée standard");
            return Fail(err, kExitUsageOrInputOutput,
                        source + " n'est pas en UTF-8 valide (octet invalide au décalage " +
                            std::to_string(*decoded.invalidByteOffset + skipped) + ")");
        }
        input.bytes = std::string();

        GenerationRun run;
        try {
            GenerateClassText(options.className, decoded.text, options.style, run);
        } catch (const ERangeError &error) {
            const std::size_t line = run.failedMemberLine.value_or(0) + 1;
            return Fail(
                err, kExitGenerationFailed,
                std::string(error.what()) + " (ligne de déclaration " + std::to_string(line) + ")");
        }
        const std::u16string_view result = options.cleaned
                                               ? std::u16string_view(run.cleanedDeclarations)
                                               : std::u16string_view(run.output);
        if (options.outputPath) {
            const std::optional<std::string> error =
                WriteFileAtomically(*options.outputPath, [&](const ChunkWriter &writeChunk) {
                    return WriteEncoded(result, options.lineBreak, writeChunk);
                });
            if (error)
                return Fail(err, kExitUsageOrInputOutput,
                            "impossible d'écrire " + Quoted(*options.outputPath) + " : " + *error);
            return kExitSuccess;
        }
        WriteEncoded(result, options.lineBreak, [&out](std::string_view chunk) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            return static_cast<bool>(out);
        });
        out.flush();
        if (!out)
            return Fail(err, kExitUsageOrInputOutput, "impossible d'écrire sur la sortie standard");
        return kExitSuccess;
    } catch (const std::bad_alloc &) {
        return Fail(err, kExitGenerationFailed, "Mémoire insuffisante");
    }
}

}  // namespace brelvane::cli
