// One generation run: class name, declarations and style in, class text out.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "brelvane/generation_style.h"

namespace brelvane {

// The declarations as the member steps read them: no semicolon, no tab, no
// space at the start of a line, "* " turned into " *", every break CR LF.
std::u16string CleanDeclarations(std::u16string_view declarations);

// Receives the output of a streamed run, in order, one chunk after another. A
// chunk never ends between the CR and the LF of a line break, nor between the
// two halves of a surrogate pair.
using OutputSink = std::function<void(std::u16string_view chunk)>;

// What a run leaves for its caller, kept from run to run so that a failed run
// still shows what it had produced, and so that its working memory is reused.
//
// After a run that ends normally, `cleanedDeclarations` holds the cleaned
// text, `output` the class text (empty when it went to a sink), `source`
// the source text of a GenerateClassFiles run in SourceFile (empty otherwise,
// and when it went to a sink) and `failedMemberLine` nothing. After the range
// error, `cleanedDeclarations` holds the cleaned text, `output` the class head
// and the field lines of the member lines up to and including the failing
// one, `source` nothing and `failedMemberLine` that line, counted from 0.
// After any other failure (memory running out, or an error thrown by a sink)
// `output` and `source` are empty and `failedMemberLine` holds nothing.
class GenerationRun {
public:
    GenerationRun();
    ~GenerationRun();
    GenerationRun(GenerationRun &&) noexcept;
    GenerationRun &operator=(GenerationRun &&) noexcept;
    GenerationRun(const GenerationRun &) = delete;
    GenerationRun &operator=(const GenerationRun &) = delete;

    std::u16string cleanedDeclarations;
    std::u16string output;
    std::u16string source;
    std::optional<std::size_t> failedMemberLine;

private:
    friend class RunWriter;
    struct Memory;
    std::unique_ptr<Memory> memory_;
};

// Runs the clean-up, the class skeleton, the member lines and the assembly
// into `run`: one text, which in SourceFile is the header followed by the
// source (whose #include names "NAME.h", NAME the class name). The class name is copied once when
// the run starts and the declarations are read only by the clean-up, which writes into the run's
// own memory: either may point into `run.cleanedDeclarations` or
// `run.output`. Raises ERangeError for a member line whose first star is its
// last character, before any of the output is written.
void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       const GenerationStyle &style, GenerationRun &run);

// The same run, handing the output to `sink` instead of `run.output`. A run
// that fails hands nothing to the sink; an error thrown by the sink ends the
// run and propagates. The sink must not start another run on `run`.
void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       const GenerationStyle &style, GenerationRun &run, const OutputSink &sink);

// The same run giving the two texts of a style in SourceFile: the header in
// `run.output`, the source in `run.source`, which starts with
// `#include "headerName"` (the class name and ".h" when `headerName` is
// empty). The header holds the guard of the style's HeaderGuard and the
// includes the style itself needs (<QObject> for a QObject); the source holds
// the definitions of the constructor, the destructor and the accessors. In
// any other placement the run gives one text, as GenerateClassText does, and
// `run.source` stays empty. `headerName` is written as it is: it must hold no
// line break nor double quote.
void GenerateClassFiles(std::u16string_view className, std::u16string_view declarations,
                        const GenerationStyle &style, std::u16string_view headerName,
                        GenerationRun &run);

// The same two texts streamed: the whole header to `headerSink`, then the
// whole source to `sourceSink` (in any other placement, the one text to
// `headerSink`). A run that fails hands nothing to either sink; an error
// thrown by a sink ends the run and propagates, so that a source sink is
// never called after the header sink failed.
void GenerateClassFiles(std::u16string_view className, std::u16string_view declarations,
                        const GenerationStyle &style, std::u16string_view headerName,
                        GenerationRun &run, const OutputSink &headerSink,
                        const OutputSink &sourceSink);

struct GeneratedClassText {
    std::u16string cleanedDeclarations;
    std::u16string output;
};

// The same run for callers that need no partial result on failure.
GeneratedClassText GenerateClassText(std::u16string_view className,
                                     std::u16string_view declarations,
                                     const GenerationStyle &style);

}  // namespace brelvane
