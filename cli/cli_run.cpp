#include "cli_run.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "brelvane/utf8.h"
#include "cli_options.h"
#include "output_file.h"

namespace brelvane::cli {
namespace {

constexpr const char *kProgram = "brelvane-cli : ";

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
        input.error = "impossible de lire " + Quoted(*path) + " : " + DescribeError(errno ? errno : EIO);
        return input;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        input.error = "impossible de lire " + Quoted(*path) + " : " + DescribeError(errno ? errno : EIO);
        return input;
    }
    input.bytes = std::move(content).str();
    return input;
}

// The text with each CR LF written as `lineBreak`, in UTF-8.
std::string EncodeWithLineBreaks(std::u16string_view text, const std::string &lineBreak) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u"\r\n", start);
        const bool hasBreak = end != std::u16string_view::npos;
        if (!hasBreak) end = text.size();
        bytes += EncodeUtf8(text.substr(start, end - start));
        if (hasBreak) bytes += lineBreak;
        start = hasBreak ? end + 2 : end;
    }
    return bytes;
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
        return Fail(err, kExitUsageOrInputOutput,
                    *parsed.error + " (voir brelvane-cli --help)");
    const CliOptions &options = parsed.options;
    if (options.help || options.version) {
        if (options.help) out << kUsage;
        else out << "brelvane-cli " << BRELVANE_VERSION << '\n';
        out.flush();
        return out ? kExitSuccess : Fail(err, kExitUsageOrInputOutput,
                                         "impossible d'écrire sur la sortie standard");
    }

    std::string bytes;
    try {
        InputText input = ReadInput(options.inputPath, in);
        if (input.error) return Fail(err, kExitUsageOrInputOutput, *input.error);

        const std::string_view byteOrderMark = "\xEF\xBB\xBF";
        const std::size_t skipped = std::string_view(input.bytes).starts_with(byteOrderMark) ? 3 : 0;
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
            return Fail(err, kExitGenerationFailed,
                        std::string(error.what()) + " (ligne de déclaration " +
                            std::to_string(line) + ")");
        }
        bytes = EncodeWithLineBreaks(options.cleaned ? std::u16string_view(run.cleanedDeclarations)
                                                     : std::u16string_view(run.output.Text()),
                                     options.lineBreak);
    } catch (const std::bad_alloc &) {
        return Fail(err, kExitGenerationFailed, "Mémoire insuffisante");
    }

    if (options.outputPath) {
        if (std::optional<std::string> error = WriteFileAtomically(*options.outputPath, bytes))
            return Fail(err, kExitUsageOrInputOutput,
                        "impossible d'écrire " + Quoted(*options.outputPath) + " : " + *error);
        return kExitSuccess;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return Fail(err, kExitUsageOrInputOutput, "impossible d'écrire sur la sortie standard");
    return kExitSuccess;
}

}  // namespace brelvane::cli
