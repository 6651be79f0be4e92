// The functions that the page's JavaScript calls on a WebRun. Sizes and
// positions are those of the generator's memory: bytes of UTF-8, code units
// of UTF-16.
#include <cstddef>
#include <cstdint>

#include "web_run.h"

using brelvane::web::LineBreak;
using brelvane::web::OutputPart;
using brelvane::web::RunText;
using brelvane::web::WebRun;

extern "C" {

WebRun *brelvane_run_create() { return new WebRun(); }

void brelvane_run_destroy(WebRun *run) { delete run; }

char *brelvane_run_input(WebRun *run, std::size_t size) { return run->InputBuffer(size); }

// 1 when the run succeeded, 0 when it failed.
int brelvane_run_generate(WebRun *run, std::size_t classNameBytes, std::size_t declarationBytes,
                          std::size_t styleBytes) {
    return run->Generate(classNameBytes, declarationBytes, styleBytes) ? 1 : 0;
}

const char *brelvane_run_message(WebRun *run) { return run->Message().c_str(); }

std::int32_t brelvane_run_failed_member_line(WebRun *run) { return run->FailedMemberLine(); }

std::int32_t brelvane_run_failed_member_column(WebRun *run) { return run->FailedMemberColumn(); }

// 1 when the style text of the last run was refused, else 0.
int brelvane_run_style_refused(WebRun *run) { return run->StyleRefused() ? 1 : 0; }

std::int32_t brelvane_run_failed_style_line(WebRun *run) { return run->FailedStyleLine(); }

std::int32_t brelvane_run_failed_style_column(WebRun *run) { return run->FailedStyleColumn(); }

// Encodes a text (0 the cleaned declarations, 1 the output as one text, 2 the
// header and 3 the source of a run that gave both) with a line break (0 CR LF,
// 1 LF) and returns its size; brelvane_run_encoded gives its bytes.
std::size_t brelvane_run_encode(WebRun *run, int text, int lineBreak) {
    return run->EncodeText(static_cast<RunText>(text), static_cast<LineBreak>(lineBreak)).size();
}

const char *brelvane_run_encoded(WebRun *run) { return run->EncodedText().data(); }

void brelvane_run_release_encoded(WebRun *run) { run->ReleaseEncodedText(); }

// 1 when the last run gave a header and a source, else 0.
int brelvane_run_has_source(WebRun *run) { return run->HasSource() ? 1 : 0; }

// A part of the output (0 the class text, or the header of a run that gave a
// source; 1 that source) and the index of its lines.
const char16_t *brelvane_run_output(WebRun *run, int part) {
    return run->Output(static_cast<OutputPart>(part)).data();
}

std::size_t brelvane_run_line_count(WebRun *run, int part) {
    return run->LineCount(static_cast<OutputPart>(part));
}

const std::uint32_t *brelvane_run_line_starts(WebRun *run, int part) {
    return run->LineStarts(static_cast<OutputPart>(part)).data();
}

std::size_t brelvane_run_longest_line(WebRun *run, int part) {
    return run->LongestLine(static_cast<OutputPart>(part));
}

}  // extern "C"
