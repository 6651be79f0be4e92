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
#include <iterator>
#include <memory>
#include <new>
#include <optional>

#include "brelvane/brelvane.h"
#include "cli_options.h"
#include "output_target.h"

namespace brelvane::cli {
namespace {

constexpr const char *kProgram = "brelvane-cli: ";
constexpr std::u16string_view kLineBreak = u"\r\n";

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

struct InputText {
    std::string bytes;
    std::optional<std::string> error;
};

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Reads `descriptor` to its end into `bytes`, straight into a buffer of
// `expectedSize` bytes (the size of a regular file, 0 when nothing tells it),
// which grows only when there is more; 0 or the errno of the read that failed.
int ReadToEnd(int descriptor, std::size_t expectedSize, std::string &bytes) {
    bytes.resize(expectedSize);
    std::size_t used = 0;
    std::array<char, 16384> spare{};
    for (;;) {
        const bool intoBytes = used < bytes.size();
        const ssize_t got = intoBytes ? ::read(descriptor, bytes.data() + used, bytes.size() - used)
                                      : ::read(descriptor, spare.data(), spare.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        if (!intoBytes) bytes.append(spare.data(), static_cast<std::size_t>(got));
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return 0;
}

InputText ReadInput(const std::optional<std::string> &path, std::istream &in) {
    InputText input;
    if (!path || *path == "-") {
        input.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) input.error = "impossible de lire l'entrée standard";
        return input;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) {
        input.error = CannotRead(*path, EISDIR);
        return input;
    }
    const Descriptor file(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        input.error = CannotRead(*path, errno);
        return input;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        input.error = CannotRead(*path, errno);
        return input;
    }
    if (S_ISDIR(status.st_mode)) {
        input.error = CannotRead(*path, EISDIR);
        return input;
    }
    // A pipe, a FIFO or a device tells no size: it is read as it comes.
    const std::size_t expectedSize = S_ISREG(status.st_mode) && status.st_size > 0
                                         ? static_cast<std::size_t>(status.st_size)
                                         : 0;
    if (const int error = ReadToEnd(file.get(), expectedSize, input.bytes)) {
        input.error = CannotRead(*path, error);
        input.bytes = std::string();
    }
    return input;
}

struct DecodedInput {
    std::u16string text;
    std::optional<std::string> error;
};

// Reads the input and decodes it, less a leading byte-order mark; its bytes
// are freed before the run starts.
DecodedInput ReadDeclarations(const CliOptions &options, std::istream &in) {
    DecodedInput decodedInput;
    InputText input = ReadInput(options.inputPath, in);
    if (input.error) {
        decodedInput.error = std::move(input.error);
        return decodedInput;
    }
    const std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::size_t skipped = std::string_view(input.bytes).starts_with(byteOrderMark) ? 3 : 0;
    Utf8DecodeResult decoded = DecodeUtf8(std::string_view(input.bytes).substr(skipped));
    if (decoded.invalidByteOffset) {
        const std::string source = options.inputPath && *options.inputPath != "-"
                                       ? Quoted(*options.inputPath)
                                       : std::string("l'entrée standard");
        decodedInput.error = source + " n'est pas en UTF-8 valide (octet invalide au décalage " +
                             std::to_string(*decoded.invalidByteOffset + skipped) + ")";
        return decodedInput;
    }
    decodedInput.text = std::move(decoded.text);
    return decodedInput;
}

// A write that failed part-way through the output.
struct WriteFailed {};

// Encodes text as UTF-8, each CR LF written as `lineBreak`, into a buffer of
// fixed size that goes to `output` each time it fills, so that the output is
// never held whole. The text comes in chunks that never end inside a CR LF
// or a surrogate pair.
class Utf8Output {
public:
    Utf8Output(const std::string &lineBreak, OutputTarget &output)
        : lineBreak_(lineBreak), output_(output), buffer_(new char[kBufferSize]) {}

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
        if (!output_.Write(std::string_view(buffer_.get(), used_))) throw WriteFailed();
        used_ = 0;
    }

    const std::string &lineBreak_;
    OutputTarget &output_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// Runs the generation and streams its output (or, with --cleaned, the
// cleaned declarations) into `output`. The range error and memory running
// out are raised before the first byte; false when a write failed.
bool WriteRun(const CliOptions &options, std::u16string_view declarations, GenerationRun &run,
              OutputTarget &output) {
    Utf8Output encoded(options.lineBreak, output);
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

const char *const kVersionText =
    "brelvane-cli (Brelvane) " BRELVANE_VERSION
    "\n"
    "Copyright (C) 2026 les développeurs de Brelvane\n"
    "Licence MIT : logiciel libre, fourni tel quel, sans aucune garantie.\n";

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
        out << (options.help ? kUsage : kVersionText);
        out.flush();
        return out ? kExitSuccess
                   : Fail(err, kExitUsageOrInputOutput,
                          "impossible d'écrire sur la sortie standard");
    }

    // The target is opened first, as a shell opens a redirection: a FIFO's
    // reader then sees the end of the file, and nothing else, when the run
    // fails.
    OutputTarget output(out);
    if (options.outputPath)
        if (std::optional<std::string> error = output.Open(*options.outputPath))
            return Fail(err, kExitUsageOrInputOutput, *error);

    try {
        const DecodedInput declarations = ReadDeclarations(options, in);
        if (declarations.error) return Fail(err, kExitUsageOrInputOutput, *declarations.error);

        GenerationRun run;
        try {
            // A write that failed stops the run; Commit gives its reason.
            WriteRun(options, declarations.text, run, output);
            if (std::optional<std::string> error = output.Commit())
                return Fail(err, kExitUsageOrInputOutput, *error);
            return kExitSuccess;
        } catch (const ERangeError &error) {
            output.Abandon();
            const std::size_t line = run.failedMemberLine.value_or(0) + 1;
            return Fail(
                err, kExitGenerationFailed,
                std::string(error.what()) + " (ligne de déclaration " + std::to_string(line) + ")");
        }
    } catch (const std::bad_alloc &) {
        output.Abandon();
        return Fail(err, kExitGenerationFailed, "Mémoire insuffisante");
    }
}

}  // namespace brelvane::cli
