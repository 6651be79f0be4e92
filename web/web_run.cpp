#include "web_run.h"

#include <new>
#include <optional>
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
    // A run refused before it starts leaves no text of an earlier one.
    run_.cleanedDeclarations.clear();
    run_.output.clear();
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
            GenerateClassText(className, declarations, *style, run_);
            succeeded = true;
        }
    } catch (const Exception &error) {
        message_ = EncodeUtf8(error.Message());
    } catch (const std::bad_alloc &) {
        message_ = kOutOfMemoryMessage;
    }
    try {
        IndexOutputLines();
    } catch (const std::bad_alloc &) {
        // What the run wrote cannot be shown: the view shows nothing rather
        // than lines that the index lacks. The index keeps the room of its
        // two first entries.
        run_.output.clear();
        lineStarts_.assign({0, 2});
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
    const std::u16string_view source =
        text == RunText::kOutput ? run_.output : run_.cleanedDeclarations;
    encoded_.clear();
    Utf8Writer writer(lineBreak == LineBreak::kCrLf ? "\r\n" : "\n",
                      [this](std::string_view bytes) { encoded_ += bytes; });
    writer.Write(source);
    writer.Finish();
    return encoded_;
}

void WebRun::ReleaseEncodedText() noexcept { std::string().swap(encoded_); }

void WebRun::IndexOutputLines() {
    lineStarts_.clear();
    lineStarts_.push_back(0);
    AppendLineStarts(run_.output, lineStarts_);
    // The last line ends at the end of the output, as if a CR LF followed it.
    lineStarts_.push_back(static_cast<std::uint32_t>(run_.output.size() + 2));
    longestLine_ = 0;
    std::uint32_t longest = 0;
    for (std::size_t line = 0; line + 1 < lineStarts_.size(); ++line) {
        const std::uint32_t length = lineStarts_[line + 1] - lineStarts_[line];
        if (length > longest) {
            longest = length;
            longestLine_ = line;
        }
    }
}

}  // namespace brelvane::web
