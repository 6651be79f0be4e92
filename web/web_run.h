// A generation run kept in the generator's memory for the web page: its input
// and texts cross as UTF-8, and its output stays in UTF-16 with an index of
// its lines, so that the page reads only the lines that it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brelvane/brelvane.h"

namespace brelvane::web {

// The texts of a run that the page encodes: the cleaned declarations, the
// class text as one text (in a style with its definitions in a source file,
// the header followed by the source, as brelvane-cli writes it without
// --source), and the header and the source of a run that gives two texts
// (both empty otherwise).
enum class RunText { kCleanedDeclarations = 0, kOutput = 1, kHeader = 2, kSource = 3 };

// The parts of a run's output kept in the generator's memory, each with the
// index of its lines: the class text, which is the header when the run also
// gave a source, and that source.
enum class OutputPart { kHeader = 0, kSource = 1 };

// The line break written for each CR LF of an encoded text.
enum class LineBreak { kCrLf = 0, kLf = 1 };

class WebRun {
public:
    // Room for `size` bytes of UTF-8 input: the class name, the declarations,
    // then the name of the style.
    char *InputBuffer(std::size_t size);

    // Runs the generation on the input buffer's first `classNameBytes` bytes
    // as the class name, the `declarationBytes` that follow as the
    // declarations and the `styleBytes` after them as the style: the name of
    // a preset ("builder", "standard", "qt") or else the text of a .brelvane.
    // A style with its definitions in a source file gives two texts, the
    // header and the source, whose #include names the class name and ".h".
    // False when the run failed: Message() then says why.
    bool Generate(std::size_t classNameBytes, std::size_t declarationBytes, std::size_t styleBytes);

    // The message of the last failure, in UTF-8 and closed by a zero byte;
    // for a style text that was refused, "FILE:LINE:COLUMN: reason" as
    // brelvane-cli says it of a .brelvane.
    const std::string &Message() const noexcept { return message_; }
    // The member line (from 0) that ended the last run, or -1; for a
    // declaration that a style reading C++ refused, the message is
    // brelvane-cli's, "reason (ligne de déclaration LINE, colonne COLUMN)",
    // and FailedMemberColumn the column (from 0, in characters), else -1.
    std::int32_t FailedMemberLine() const noexcept;
    std::int32_t FailedMemberColumn() const noexcept { return failedMemberColumn_; }
    // Whether the style text of the last run was refused, and where: its
    // line and column (from 0, the column in characters), or -1 when it was
    // not refused or the refusal concerns the whole text.
    bool StyleRefused() const noexcept { return styleRefused_; }
    std::int32_t FailedStyleLine() const noexcept { return failedStyleLine_; }
    std::int32_t FailedStyleColumn() const noexcept { return failedStyleColumn_; }

    // Encodes one text of the last run as UTF-8, with `lineBreak` for each
    // CR LF; the bytes stay until the next call.
    const std::string &EncodeText(RunText text, LineBreak lineBreak);
    const std::string &EncodedText() const noexcept { return encoded_; }
    // Frees the bytes of the last encoded text.
    void ReleaseEncodedText() noexcept;

    // Whether the last run gave two texts, a header and a source.
    bool HasSource() const noexcept { return !run_.source.empty(); }

    // A part of the output, in UTF-16.
    const std::u16string &Output(OutputPart part = OutputPart::kHeader) const noexcept {
        return part == OutputPart::kSource ? run_.source : run_.output;
    }
    // Where each line of a part starts, and then where a line after the
    // last one would start, so that line i is [starts[i], starts[i + 1] - 2):
    // the lines are the pieces between the CR LFs, the last one possibly
    // empty.
    const std::vector<std::uint32_t> &LineStarts(
        OutputPart part = OutputPart::kHeader) const noexcept {
        return Index(part).starts;
    }
    std::size_t LineCount(OutputPart part = OutputPart::kHeader) const noexcept {
        return Index(part).starts.size() - 1;
    }
    // The line of a part with the most code units, the first of them on a tie.
    std::size_t LongestLine(OutputPart part = OutputPart::kHeader) const noexcept {
        return Index(part).longest;
    }

private:
    // The lines of one part of the output.
    struct LineIndex {
        std::vector<std::uint32_t> starts{0, 2};
        std::size_t longest = 0;
    };

    // The style that `style` names or describes; none, with the message and
    // the place of the refusal, when its text is refused.
    std::optional<GenerationStyle> ReadStyle(std::string_view style);
    const LineIndex &Index(OutputPart part) const noexcept {
        return part == OutputPart::kSource ? sourceLines_ : headerLines_;
    }
    void IndexOutputLines();

    GenerationRun run_;
    std::string input_;
    std::string message_;
    std::string encoded_;
    LineIndex headerLines_;
    LineIndex sourceLines_;
    std::int32_t failedMemberColumn_ = -1;
    bool styleRefused_ = false;
    std::int32_t failedStyleLine_ = -1;
    std::int32_t failedStyleColumn_ = -1;
};

}  // namespace brelvane::web
