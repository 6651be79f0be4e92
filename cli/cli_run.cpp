#include "cli_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "brelvane/brelvane.h"
#include "cli_options.h"
#include "cli_style.h"
#include "output_target.h"

namespace brelvane::cli {
namespace {

constexpr const char *kProgram = "brelvane-cli: ";

std::string Quoted(const std::string &text) {
    std::string quoted = "« ";
    quoted += text;
    quoted += " »";
    return quoted;
}

std::string CannotRead(const std::string &path, int errorNumber) {
    std::string message = "impossible de lire ";
    message += Quoted(path);
    message += " : ";
    message += std::strerror(errorNumber);
    return message;
}

struct DecodedInput {
    std::u16string text;
    std::optional<std::string> error;
};

std::string InvalidUtf8(const std::string &source, std::size_t offset) {
    return source + " n'est pas en UTF-8 valide (octet invalide au décalage " +
           std::to_string(offset) + ")";
}

// Reads the input to its end and decodes it, less a byte-order mark at its
// start, a block at a time, so that its bytes are never held whole: `reader`
// gives the bytes, `expectedSize` (0 when nothing tells it) sizes the text,
// and `source` names the input in the message of an invalid byte. What comes
// past the expected size is kept block by block and joined once at the end,
// so that the text is never larger than it needs to be.
template <class Reader>
DecodedInput ReadAndDecode(Reader &reader, std::size_t expectedSize, const std::string &source) {
    DecodedInput input;
    input.text.reserve(expectedSize);
    std::vector<std::u16string> pastExpectedSize;
    std::array<char, kInputBlockSize> block{};
    Utf8Reader utf8;
    std::u16string decoded;
    for (bool atEnd = false; !atEnd;) {
        std::size_t filled = 0;
        while (filled < block.size()) {
            const std::ptrdiff_t got = reader.Read(block.data() + filled, block.size() - filled);
            if (got < 0) {
                input.error = reader.Failure();
                return input;
            }
            if (got == 0) {
                atEnd = true;
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        decoded.clear();
        if (!utf8.Read(std::string_view(block.data(), filled), decoded) ||
            (atEnd && !utf8.Finish())) {
            input.error = InvalidUtf8(source, *utf8.InvalidByteOffset());
            return input;
        }
        if (pastExpectedSize.empty() && decoded.size() <= input.text.capacity() - input.text.size())
            input.text += decoded;
        else
            pastExpectedSize.push_back(std::move(decoded));
    }
    if (!pastExpectedSize.empty()) {
        std::size_t size = input.text.size();
        for (const std::u16string &piece : pastExpectedSize) size += piece.size();
        input.text.reserve(size);
        for (const std::u16string &piece : pastExpectedSize) input.text += piece;
    }
    return input;
}

// Standard input, through its stream.
class StreamReader {
public:
    explicit StreamReader(std::istream &in) : in_(in) {}
    // The count of bytes read into `buffer`, 0 at the end, -1 on failure.
    std::ptrdiff_t Read(char *buffer, std::size_t size) {
        in_.read(buffer, static_cast<std::streamsize>(size));
        return in_.bad() ? -1 : static_cast<std::ptrdiff_t>(in_.gcount());
    }
    static std::string Failure() { return "impossible de lire l'entrée standard"; }

private:
    std::istream &in_;
};

// An input file, through its descriptor, which it closes.
class FileReader {
public:
    FileReader(int descriptor, const std::string &path) : descriptor_(descriptor), path_(path) {}
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;
    ~FileReader() { ::close(descriptor_); }

    std::ptrdiff_t Read(char *buffer, std::size_t size) {
        for (;;) {
            const ssize_t got = ::read(descriptor_, buffer, size);
            if (got >= 0) return got;
            if (errno != EINTR) {
                error_ = errno;
                return -1;
            }
        }
    }
    std::string Failure() const { return CannotRead(path_, error_); }

private:
    int descriptor_;
    const std::string &path_;
    int error_ = 0;
};

// Reads the input named by the options, or standard input, and decodes it.
DecodedInput ReadDeclarations(const std::optional<std::string> &path, std::istream &in) {
    DecodedInput input;
    if (!path || *path == "-") {
        StreamReader reader(in);
        return ReadAndDecode(reader, 0, "l'entrée standard");
    }
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) {
        input.error = CannotRead(*path, EISDIR);
        return input;
    }
    const int descriptor = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        input.error = CannotRead(*path, errno);
        return input;
    }
    FileReader reader(descriptor, *path);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        input.error = CannotRead(*path, errno);
        return input;
    }
    if (S_ISDIR(status.st_mode)) {
        input.error = CannotRead(*path, EISDIR);
        return input;
    }
    // A regular file tells its size; a FIFO or a device is read as it comes.
    const std::size_t expectedSize = S_ISREG(status.st_mode) && status.st_size > 0
                                         ? static_cast<std::size_t>(status.st_size)
                                         : 0;
    return ReadAndDecode(reader, expectedSize, Quoted(*path));
}

// A write that failed part-way through the output.
struct WriteFailed {};

// The sink of one target in UTF-8 with the chosen line break.
Utf8Writer EncodedInto(const CliOptions &options, OutputTarget &target) {
    return Utf8Writer(options.lineBreak, [&target](std::string_view bytes) {
        if (!target.Write(bytes)) throw WriteFailed();
    });
}

// Runs the generation and streams its output (or, with --cleaned, the
// cleaned declarations) into `output` in UTF-8 with the chosen line break;
// with --source, the header into `output` and the source into `source`.
// The range error and memory running out are raised before the first byte;
// a write that fails stops the run, and the target's Commit gives its reason.
void WriteRun(const CliOptions &options, std::u16string_view declarations, GenerationRun &run,
              OutputTarget &output, OutputTarget &source) {
    Utf8Writer encoded = EncodedInto(options, output);
    try {
        if (options.cleaned) {
            // The whole run still decides the exit code, as without --cleaned.
            GenerateClassText(options.className, declarations, options.style, run,
                              [](std::u16string_view) {});
            encoded.Write(run.cleanedDeclarations);
        } else if (options.sourcePath) {
            Utf8Writer encodedSource = EncodedInto(options, source);
            GenerateClassFiles(
                options.className, declarations, options.style, options.headerName, run,
                [&encoded](std::u16string_view chunk) { encoded.Write(chunk); },
                [&encodedSource](std::u16string_view chunk) { encodedSource.Write(chunk); });
            encodedSource.Finish();
        } else {
            // A source-file style writes its header, then its source, here.
            const OutputSink sink = [&encoded](std::u16string_view chunk) { encoded.Write(chunk); };
            GenerateClassFiles(options.className, declarations, options.style, options.headerName,
                               run, sink, sink);
        }
        encoded.Finish();
    } catch (const WriteFailed &) {
        // The target keeps the reason of the failed write for its Commit.
    }
}

// Completes both targets of a run: neither replaces its file until both are
// written and synced; the header is then replaced first. The reason of a
// failure, which says when the header was replaced and the source not.
std::optional<std::string> CommitBoth(const CliOptions &options, OutputTarget &output,
                                      OutputTarget &source) {
    if (std::optional<std::string> error = output.Prepare()) {
        source.Abandon();
        return error;
    }
    if (std::optional<std::string> error = source.Prepare()) {
        output.Abandon();
        return error;
    }
    if (std::optional<std::string> error = output.Commit()) {
        source.Abandon();
        return error;
    }
    if (std::optional<std::string> error = source.Commit())
        return *error + " ; l'en-tête " +
               (options.outputPath && *options.outputPath != "-"
                    ? Quoted(*options.outputPath)
                    : std::string("sur la sortie standard")) +
               " est déjà écrit, le source garde son contenu";
    return std::nullopt;
}

// Whether -o and --source lead to the same file: the second would replace
// the first.
bool NameTheSameFile(const std::string &output, const std::string &source) {
    if (output == "-" || source == "-") return false;
    std::error_code ec;
    if (std::filesystem::equivalent(output, source, ec)) return true;
    const std::filesystem::path a = std::filesystem::weakly_canonical(output, ec);
    if (ec) return false;
    const std::filesystem::path b = std::filesystem::weakly_canonical(source, ec);
    return !ec && a == b;
}

// The header's name in the source's #include: --header-name, the base name
// of the -o file, or, on standard output, the class name and ".h".
void ChooseHeaderName(CliOptions &options) {
    if (!options.headerName.empty() || !options.outputPath || *options.outputPath == "-") return;
    options.headerName =
        DecodeUtf8(std::filesystem::path(*options.outputPath).filename().string()).text;
}

const char *const kVersionText =
    "brelvane-cli (Brelvane) " BRELVANE_VERSION
    "\n"
    "Copyright (C) 2026 les développeurs de Brelvane\n"
    "Licence MIT : logiciel libre, fourni tel quel, sans aucune garantie.\n";

// The lines that the style's split reads otherwise than C++, ten at most:
// notes on standard error, which change neither the output nor the status.
void WriteSplitNotes(std::u16string_view declarations, std::ostream &err) {
    constexpr std::size_t kShownNotes = 10;
    const std::vector<SplitMisreading> misreadings =
        FindSplitMisreadings(declarations, kShownNotes);
    for (std::size_t i = 0; i < misreadings.size() && i < kShownNotes; ++i)
        err << kProgram << "note : "
            << SplitMisreadingNote(misreadings[i],
                                   "ligne de déclaration " + std::to_string(misreadings[i].line))
            << '\n';
    if (misreadings.size() > kShownNotes)
        err << kProgram << "note : d'autres lignes encore sont lues ainsi\n";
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
    CliOptions options = parsed.options;
    if (options.help || options.version) {
        // Written as the class is, so that a failed write gives its reason too.
        OutputTarget output(out);
        output.Write(options.help ? kUsage : kVersionText);
        if (std::optional<std::string> error = output.Commit())
            return Fail(err, kExitUsageOrInputOutput, *error);
        return kExitSuccess;
    }

    // The target is opened first, as a shell opens a redirection: a FIFO's
    // reader then sees the end of the file, and nothing else, when the run
    // fails.
    if (options.outputPath && options.sourcePath &&
        NameTheSameFile(*options.outputPath, *options.sourcePath))
        return Fail(err, kExitUsageOrInputOutput,
                    Quoted(*options.outputPath) + " et " + Quoted(*options.sourcePath) +
                        " désignent le même fichier");
    OutputTarget output(out), source(out);
    if (options.outputPath)
        if (std::optional<std::string> error = output.Open(*options.outputPath))
            return Fail(err, kExitUsageOrInputOutput, *error);
    if (options.sourcePath)
        if (std::optional<std::string> error = source.Open(*options.sourcePath))
            return Fail(err, kExitUsageOrInputOutput, *error);

    if (std::optional<std::string> error = ResolveStyle(options))
        return Fail(err, kExitUsageOrInputOutput, *error);
    if (options.sourcePath) {
        options.style.Definitions = DefinitionsStyle::SourceFile;
        ChooseHeaderName(options);
    }
    if (options.dumpStyle) {
        output.Write(DumpStyle(options.style));
        if (std::optional<std::string> error = output.Commit())
            return Fail(err, kExitUsageOrInputOutput, *error);
        return kExitSuccess;
    }

    try {
        const DecodedInput declarations = ReadDeclarations(options.inputPath, in);
        if (declarations.error) return Fail(err, kExitUsageOrInputOutput, *declarations.error);

        if (options.style.Declarations == DeclarationsStyle::Split)
            WriteSplitNotes(declarations.text, err);
        GenerationRun run;
        try {
            WriteRun(options, declarations.text, run, output, source);
            if (std::optional<std::string> error =
                    options.sourcePath ? CommitBoth(options, output, source) : output.Commit())
                return Fail(err, kExitUsageOrInputOutput, *error);
            return kExitSuccess;
        } catch (const ERangeError &error) {
            output.Abandon();
            source.Abandon();
            const std::size_t line = run.failedMemberLine.value_or(0) + 1;
            return Fail(
                err, kExitGenerationFailed,
                std::string(error.what()) + " (ligne de déclaration " + std::to_string(line) + ")");
        } catch (const EDeclarationError &error) {
            output.Abandon();
            source.Abandon();
            // A class name the style cannot write is an error of use.
            if (error.Line() == 0) return Fail(err, kExitUsageOrInputOutput, error.what());
            return Fail(err, kExitGenerationFailed,
                        std::string(error.what()) + " (ligne de déclaration " +
                            std::to_string(error.Line()) + ", colonne " +
                            std::to_string(error.Column()) + ")");
        }
    } catch (const std::bad_alloc &) {
        output.Abandon();
        source.Abandon();
        return Fail(err, kExitGenerationFailed, "Mémoire insuffisante");
    }
}

}  // namespace brelvane::cli
