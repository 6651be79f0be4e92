#include "cli_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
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

// A write that failed part-way through the output.
struct WriteFailed {};

// Encodes text as UTF-8, each CR LF written as `lineBreak`, into a buffer of
// fixed size that goes to `write` each time it fills, so that the output is
// never held whole. The text comes in chunks that never end inside a CR LF
// or a surrogate pair.
class Utf8Output {
public:
    Utf8Output(const std::string &lineBreak, const ChunkWriter &write)
        : lineBreak_(lineBreak), write_(write), buffer_(new char[kBufferSize]) {}

    void Add(std::u16string_view text) {
        if (lineBreak_ == "\r\n") {
            Encode(text);
            return;
        }
        std::size_t from = 0;
        for (std::size_t at = text.find(kLineBreak); at != std::u16string_view::npos;
             at = text.find(kLineBreak, from)) {
            Encode(text.substr(from, at - from));
            if (kBufferSize - used_ < lineBreak_.size()) Drain();
            std::memcpy(buffer_.get() + used_, lineBreak_.data(), lineBreak_.size());
            used_ += lineBreak_.size();
            from = at + kLineBreak.size();
        }
        Encode(text.substr(from));
    }
    // Writes what the buffer still holds.
    void Finish() { Drain(); }

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    void Encode(std::u16string_view text) {
        while (!text.empty()) {
            std::size_t count = std::min(text.size(), (kBufferSize - used_) / 3);
            // A surrogate pair is encoded whole.
            if (count < text.size() && count > 0 && text[count - 1] >= 0xD800 &&
                text[count - 1] <= 0xDBFF)
                --count;
            if (count == 0) {
                Drain();
                continue;
            }
            used_ += EncodeUtf8(text.substr(0, count), buffer_.get() + used_);
            text.remove_prefix(count);
        }
    }
    void Drain() {
        if (used_ == 0) return;
        if (!write_(std::string_view(buffer_.get(), used_))) throw WriteFailed();
        used_ = 0;
    }

    const std::string &lineBreak_;
    const ChunkWriter &write_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// Runs the generation and streams its output (or, with --cleaned, the
// cleaned declarations) through `write`. The range error and memory running
// out are raised before the first byte; false when a write failed.
bool WriteRun(const CliOptions &options, std::u16string_view declarations, GenerationRun &run,
              const ChunkWriter &write) {
    Utf8Output encoded(options.lineBreak, write);
    try {
        if (options.cleaned) {
            // The whole run still decides the exit code, as without --cleaned.
            GenerateClassText(options.className, declarations, options.style, run,
                              [](std::u16string_view) {});
            encoded.Add(run.cleanedDeclarations);
        } else {
            GenerateClassText(options.className, declarations, options.style, run,
                              [&encoded](std::u16string_view chunk) { encoded.Add(chunk); });
        }
        encoded.Finish();
    } catch (const WriteFailed &) {
        return false;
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
            if (options.outputPath) {
                const std::optional<std::string> error =
                    WriteFileAtomically(*options.outputPath, [&](const ChunkWriter &writeChunk) {
                        return WriteRun(options, decoded.text, run, writeChunk);
                    });
                if (error)
                    return Fail(
                        err, kExitUsageOrInputOutput,
                        "impossible d'écrire " + Quoted(*options.outputPath) + " : " + *error);
                return kExitSuccess;
            }
            const bool written =
                WriteRun(options, decoded.text, run, [&out](std::string_view chunk) {
                    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                    return static_cast<bool>(out);
                });
            out.flush();
            if (!written || !out)
                return Fail(err, kExitUsageOrInputOutput,
                            "impossible d'écrire sur la sortie standard");
            return kExitSuccess;
        } catch (const ERangeError &error) {
            const std::size_t line = run.failedMemberLine.value_or(0) + 1;
            return Fail(
                err, kExitGenerationFailed,
                std::string(error.what()) + " (ligne de déclaration " + std::to_string(line) + ")");
        }
    } catch (const std::bad_alloc &) {
        return Fail(err, kExitGenerationFailed, "Mémoire insuffisante");
    }
}

}  // namespace brelvane::cli
