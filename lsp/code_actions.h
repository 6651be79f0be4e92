// The Brelvane actions on the declaration lines of a document: what they
// are called, and the text that replaces the lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "action_kind.h"
#include "text_document.h"

namespace brelvane::lsp {

// The whole lines an action replaces, line breaks included.
struct DeclarationLines {
    std::size_t firstLine = 0;
    std::size_t startOffset = 0;
    std::size_t endOffset = 0;
    // The same bytes as a range of the protocol.
    Range range;
};

// The lines from the range's start line to its end line, without the end
// line when the range ends at its character 0 after its start line. The range
// is given as byte offsets of the document; `encoding` counts the characters
// of the lines' range.
DeclarationLines FindDeclarationLines(const TextDocument &document, std::size_t startOffset,
                                      std::size_t endOffset, PositionEncoding encoding);

// The file name of a URI without its extension, percent-decoded; empty when
// the URI names no file.
std::string ClassNameOfUri(std::string_view uri);

// The title of an action offered to the user.
std::string ActionTitle(ActionKind kind, std::string_view className);

// Why a generation failed: the error's message and the line of the document
// (0-based) that raised it.
struct GenerationFailure {
    std::string message;
    std::size_t line = 0;
    // The column counted from 1, in characters, of a refused declaration;
    // 0 for a failure of the whole line.
    std::size_t column = 0;
    // The message and the line counted from 1: "… (ligne 2)", or "… (ligne
    // 2, colonne 5)".
    std::string Reason() const;
};

// The title of the action that explains a failure to a client that cannot
// show a disabled action.
std::string FailureTitle(const GenerationFailure &failure, std::string_view className);

struct ActionText {
    // The text that replaces the declaration lines, written with the
    // document's line break.
    std::string newText;
    // Why the generation failed; newText is empty then.
    std::optional<GenerationFailure> failure;
};

// Runs an action on the declaration lines: the generation in `style`, or
// the clean-up without one; the class name serves the generation.
ActionText RunAction(const GenerationStyle *style, const TextDocument &document,
                     const DeclarationLines &lines, std::u16string_view className);

struct ClassFilesText {
    // The header's text, which replaces the declaration lines, written with
    // the document's line break.
    std::string header;
    // The source's text, its #include of `headerName` first, written with the
    // source's line break.
    std::string source;
    // Why the generation failed; both texts are empty then.
    std::optional<GenerationFailure> failure;
};

// Runs the two-file action on the declaration lines in `style`, which puts
// its definitions in a source file.
ClassFilesText RunClassFilesAction(const GenerationStyle &style, const TextDocument &document,
                                   const DeclarationLines &lines, std::u16string_view className,
                                   std::u16string_view headerName,
                                   std::string_view sourceLineBreak);

// Whether the declaration lines make the generation fail, and why; the class
// name and the style do not change the outcome.
std::optional<GenerationFailure> FindGenerationFailure(const TextDocument &document,
                                                       const DeclarationLines &lines);

// The notes on the lines that the styles that split read otherwise than
// C++, ten at most, each naming its line of the document, and one more
// when there are more.
std::vector<std::string> FindSplitNotes(const TextDocument &document,
                                        const DeclarationLines &lines);

// The same in a style that reads the declarations as C++, which refuses
// lines and class names of its own.
std::optional<GenerationFailure> FindGenerationFailure(const TextDocument &document,
                                                       const DeclarationLines &lines,
                                                       const GenerationStyle &style,
                                                       std::u16string_view className);

}  // namespace brelvane::lsp
