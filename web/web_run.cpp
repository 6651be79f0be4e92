#include "web_run.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "line_breaks.h"

namespace brelvane::web {
namespace {

constexpr std::string_view kOutOfMemoryMessage = "Mémoire insuffisante";

std::u16string DecodeInput(std::string_view bytes) {
    Utf8DecodeResult decoded = DecodeUtf8(bytes);
    if (decoded.invalidByteOffset)
        throw Exception(u"Texte UTF-8 non valide à l'octet " +
                        DecodeUtf8(std::to_string(*decoded.invalidByteOffset)).text);
    return std::move(decoded.text);
}

// Indexes the lines of `text` as LineStarts and LongestLine give them.
void IndexLines(std::u16string_view text, std::vector<std::uint32_t> &starts,
                std::size_t &longestLine) {
    starts.clear();
    starts.push_back(0);
    AppendLineStarts(text, starts);
    // The last line ends at the end of the text, as if a CR LF followed it.
    starts.push_back(static_cast<std::uint32_t>(text.size() + 2));
    longestLine = 0;
    std::uint32_t longest = 0;
    for (std::size_t line = 0; line + 1 < starts.size(); ++line) {
        const std::uint32_t length = starts[line + 1] - starts[line];
        if (length > longest) {
            longest = length;
            longestLine = line;
        }
    }
}

}  // namespace

char *WebRun::InputBuffer(std::size_t size) {
    input_.resize(size);
    return input_.data();
}

bool WebRun::Generate(std::size_t classNameBytes, std::size_t declarationBytes,
                      std::size_t styleBytes) {
    message_.clear();
    styleRefused_ = false;
    failedStyleLine_ = -1;
    failedStyleColumn_ = -1;
    failedMemberColumn_ = -1;
    // A run refused before it starts leaves no text of an earlier one.
    run_.cleanedDeclarations.clear();
    run_.output.clear();
    run_.source.clear();
    run_.failedMemberLine.reset();
    bool succeeded = false;
    try {
        const std::string_view input = input_;
        if (classNameBytes > input.size() || declarationBytes > input.size() - classNameBytes ||
            styleBytes > input.size() - classNameBytes - declarationBytes)
            throw Exception(u"Entrée plus longue que sa mémoire");
        const std::string_view styleName =
            input.substr(classNameBytes + declarationBytes, styleBytes);
        const std::optional<GenerationStyle> style = ReadStyle(styleName);
        if (style) {
            const std::u16string className = DecodeInput(input.substr(0, classNameBytes));
            const std::u16string declarations =
                DecodeInput(input.substr(classNameBytes, declarationBytes));
            // The header and the source apart, the #include naming the class
            // name and ".h"; in any other placement, the one text.
            GenerateClassFiles(className, declarations, *style, {}, run_);
            succeeded = true;
        }
    } catch (const EDeclarationError &error) {
        message_ = EncodeUtf8(error.Message());
        // A refused class name has no place.
        if (error.Line() > 0) {
            message_ += " (ligne de déclaration " + std::to_string(error.Line()) + ", colonne " +
                        std::to_string(error.Column()) + ")";
            failedMemberColumn_ = static_cast<std::int32_t>(error.Column() - 1);
        }
    } catch (const Exception &error) {
        message_ = EncodeUtf8(error.Message());
    } catch (const std::bad_alloc &) {
        message_ = kOutOfMemoryMessage;
    }
    try {
        IndexOutputLines();
    } catch (const std::bad_alloc &) {
        // What the run wrote cannot be shown: the views show nothing rather
        // than lines that the indexes lack. Each index keeps the room of its
        // two first entries.
        run_.output.clear();
        run_.source.clear();
        headerLines_.starts.assign({0, 2});
        headerLines_.longest = 0;
        sourceLines_.starts.assign({0, 2});
        sourceLines_.longest = 0;
        message_ = kOutOfMemoryMessage;
        succeeded = false;
    }
    return succeeded;
}

std::optional<GenerationStyle> WebRun::ReadStyle(std::string_view style) {
    if (const std::optional<StylePreset> preset = ParsePresetName(style))
        return GenerationStyle{*preset};
    StyleFileResult result = ParseStyleFile(style, kStyleFileName);
    if (result.style) return std::move(result.style);
    const StyleFileError &error = *result.error;
    message_ = error.Message();
    styleRefused_ = true;
    if (error.line > 0) {
        failedStyleLine_ = static_cast<std::int32_t>(error.line - 1);
        failedStyleColumn_ = static_cast<std::int32_t>(error.column - 1);
    }
    return std::nullopt;
}

std::int32_t WebRun::FailedMemberLine() const noexcept {
    return run_.failedMemberLine ? static_cast<std::int32_t>(*run_.failedMemberLine) : -1;
}

const std::string &WebRun::EncodeText(RunText text, LineBreak lineBreak) {
    encoded_.clear();
    Utf8Writer writer(lineBreak == LineBreak::kCrLf ? "\r\n" : "\n",
                      [this](std::string_view bytes) { encoded_ += bytes; });
    switch (text) {
        case RunText::kCleanedDeclarations:
            writer.Write(run_.cleanedDeclarations);
            break;
        case RunText::kOutput:
            // The header ends with its line break: the source follows it.
            writer.Write(run_.output);
            writer.Write(run_.source);
            break;
        case RunText::kHeader:
            if (HasSource()) writer.Write(run_.output);
            break;
        case RunText::kSource:
            writer.Write(run_.source);
            break;
    }
    writer.Finish();
    return encoded_;
}

void WebRun::ReleaseEncodedText() noexcept { std::string().swap(encoded_); }

void WebRun::IndexOutputLines() {
    IndexLines(run_.output, headerLines_.starts, headerLines_.longest);
    IndexLines(run_.source, sourceLines_.starts, sourceLines_.longest);
}

}  // namespace brelvane::web
