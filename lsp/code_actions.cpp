/*
 * Turns a selection in a document into the texts, titles, failures and notes behind the code
 * actions. FindDeclarationLines widens the selection to whole lines; the byte offsets it yields
 * let the other functions cut out the declarations and decode them to UTF-16 for the generator.
 * Generated chunks return through a Utf8Writer into the result, and the generator's exceptions
 * become a GenerationFailure placed on a line of the document. FindGenerationFailure makes the
 * same run but discards the output.
 */
#include "code_actions.h"

#include "brelvane/brelvane.h"
#include "file_uri.h"

namespace brelvane::lsp {
namespace {

// The offsets count bytes of this same document text, so lines found for an earlier state of the
// document must not be used with a later one.
std::u16string DeclarationsOf(const TextDocument &document, const DeclarationLines &lines) {
    const std::string_view bytes =
        std::string_view(document.Text())
            .substr(lines.startOffset, lines.endOffset - lines.startOffset);
    // Document texts come from JSON strings, which are valid UTF-8.
    return DecodeUtf8(bytes).text;
}

GenerationFailure FailureOf(const ERangeError &error, const DeclarationLines &lines,
                            const GenerationRun &run) {
    return {error.what(), lines.firstLine + run.failedMemberLine.value_or(0)};
}

// A refused declaration names its column; a refused class name, the first line.
GenerationFailure FailureOf(const EDeclarationError &error, const DeclarationLines &lines) {
    if (error.Line() == 0) return {error.what(), lines.firstLine};
    return {error.what(), lines.firstLine + error.Line() - 1, error.Column()};
}

}  // namespace

DeclarationLines FindDeclarationLines(const TextDocument &document, std::size_t startOffset,
                                      std::size_t endOffset, PositionEncoding encoding) {
    DeclarationLines lines;
    lines.firstLine = document.LineOf(startOffset);
    std::size_t lastLine = document.LineOf(endOffset);
    if (lastLine > lines.firstLine && document.LineStart(lastLine) == endOffset) --lastLine;
    lines.startOffset = document.LineStart(lines.firstLine);
    // After the document's last line this asks for the start of a line that does not exist, and
    // relies on LineStart giving the end of the text there.
    lines.endOffset = document.LineStart(lastLine + 1);
    // The lines end at the start of the next one, or at the end of the text.
    const Position end = lastLine + 1 < document.LineCount()
                             ? Position{lastLine + 1, 0}
                             : document.PositionOf(lines.endOffset, encoding);
    // Column 0 is the same in every encoding, so the encoding matters just for an end on the last
    // line, which has no following line to point to.
    lines.range = {{lines.firstLine, 0}, end};
    return lines;
}

std::string ClassNameOfUri(std::string_view uri) {
    std::string_view path = uri;
    // A colon that comes after a slash, question mark or hash belongs to the path or what follows
    // it, so it does not end a scheme.
    const std::size_t scheme = path.find(':');
    if (scheme != std::string_view::npos &&
        path.substr(0, scheme).find_first_of("/?#") == std::string_view::npos)
        path.remove_prefix(scheme + 1);
    if (path.starts_with("//")) {
        path.remove_prefix(2);
        const std::size_t authorityEnd = path.find('/');
        path =
            authorityEnd == std::string_view::npos ? std::string_view() : path.substr(authorityEnd);
    }
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);

    // Decoding waits until the path has been split, so an encoded slash (%2F) stays part of the
    // name instead of cutting it.
    std::string name = PercentDecoded(path);
    // A name whose decoded bytes are not UTF-8 is kept as the URI spells it.
    if (DecodeUtf8(name).invalidByteOffset) name = std::string(path);
    // The extension is what follows the last dot, unless that dot starts the name.
    const std::size_t dot = name.rfind('.');
    // "Unit1.test.cpp" becomes "Unit1.test", while ".hidden" stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string ActionTitle(ActionKind kind, std::string_view className) {
    switch (kind) {
        case ActionKind::GenerateCppBuilder:
            return "Générer la classe " + std::string(className) + " (C++Builder)";
        case ActionKind::GenerateStandard:
            return "Générer la classe " + std::string(className) + " (Standard)";
        case ActionKind::GenerateProjectStyle:
            return "Générer la classe " + std::string(className) + " (style du projet)";
        case ActionKind::GenerateQt:
            return "Générer la classe " + std::string(className) + " (Qt)";
        case ActionKind::CleanDeclarations:
            return "Nettoyer les déclarations";
        case ActionKind::GenerateClassFiles:
            // Titled by the header document's file names (ClassFilesTitle).
            break;
    }
    return {};
}

std::string GenerationFailure::Reason() const {
    if (column == 0) return message + " (ligne " + std::to_string(line + 1) + ")";
    return message + " (ligne " + std::to_string(line + 1) + ", colonne " + std::to_string(column) +
           ")";
}

std::string FailureTitle(const GenerationFailure &failure, std::string_view className) {
    return "Impossible de générer la classe " + std::string(className) + " : " + failure.Reason();
}

// A null style selects the clean-up, which ignores the class name. Otherwise the caller must look
// at failure before using newText.
ActionText RunAction(const GenerationStyle *style, const TextDocument &document,
                     const DeclarationLines &lines, std::u16string_view className) {
    const std::u16string declarations = DeclarationsOf(document, lines);
    // Declared before the writer, whose callback appends to it by reference, so it outlives the
    // writer.
    ActionText result;
    // The text is written in the document's own line break.
    Utf8Writer newText(document.LineBreak(),
                       [&result](std::string_view bytes) { result.newText += bytes; });
    if (!style) {
        newText.Write(CleanDeclarations(declarations));
        newText.Finish();
        return result;
    }
    // The class text goes from the run's chunks straight into UTF-8: it is
    // never held whole in UTF-16. A run that fails hands over nothing.
    GenerationRun run;
    try {
        GenerateClassText(className, declarations, *style, run,
                          [&newText](std::u16string_view chunk) { newText.Write(chunk); });
    } catch (const ERangeError &error) {
        result.failure = FailureOf(error, lines, run);
        return result;
    } catch (const EDeclarationError &error) {
        result.failure = FailureOf(error, lines);
        return result;
    }
    newText.Finish();
    return result;
}

ClassFilesText RunClassFilesAction(const GenerationStyle &style, const TextDocument &document,
                                   const DeclarationLines &lines, std::u16string_view className,
                                   std::u16string_view headerName,
                                   std::string_view sourceLineBreak) {
    const std::u16string declarations = DeclarationsOf(document, lines);
    ClassFilesText result;
    Utf8Writer header(document.LineBreak(),
                      [&result](std::string_view bytes) { result.header += bytes; });
    // Each text has its own line break: the header goes into the open document, while the source
    // follows the file it is meant for.
    Utf8Writer source(sourceLineBreak,
                      [&result](std::string_view bytes) { result.source += bytes; });
    // Kept outside the try block so that the handler can still read which member line the run had
    // reached.
    GenerationRun run;
    try {
        GenerateClassFiles(
            className, declarations, style, headerName, run,
            [&header](std::u16string_view chunk) { header.Write(chunk); },
            [&source](std::u16string_view chunk) { source.Write(chunk); });
    } catch (const ERangeError &error) {
        result.failure = FailureOf(error, lines, run);
        return result;
    } catch (const EDeclarationError &error) {
        result.failure = FailureOf(error, lines);
        return result;
    }
    header.Finish();
    source.Finish();
    return result;
}

// Runs with an empty class name and the standard style; failures that depend on a given name or
// style are for the overload below.
std::optional<GenerationFailure> FindGenerationFailure(const TextDocument &document,
                                                       const DeclarationLines &lines) {
    // Whether the run fails is all that is asked: its output is not kept.
    GenerationRun run;
    try {
        GenerateClassText(u"", DeclarationsOf(document, lines), kStandardStyle, run,
                          [](std::u16string_view) {});
    } catch (const ERangeError &error) {
        return FailureOf(error, lines, run);
    }
    return std::nullopt;
}

std::optional<GenerationFailure> FindGenerationFailure(const TextDocument &document,
                                                       const DeclarationLines &lines,
                                                       const GenerationStyle &style,
                                                       std::u16string_view className) {
    GenerationRun run;
    try {
        GenerateClassText(className, DeclarationsOf(document, lines), style, run,
                          [](std::u16string_view) {});
    } catch (const ERangeError &error) {
        return FailureOf(error, lines, run);
    } catch (const EDeclarationError &error) {
        return FailureOf(error, lines);
    }
    return std::nullopt;
}

std::vector<std::string> FindSplitNotes(const TextDocument &document,
                                        const DeclarationLines &lines) {
    constexpr std::size_t kShownNotes = 10;
    const std::vector<SplitMisreading> misreadings =
        FindSplitMisreadings(DeclarationsOf(document, lines), kShownNotes);
    std::vector<std::string> notes;
    // A misreading's line counts from 1 within the selection, so adding the zero-based firstLine
    // already gives the number to show: 4 and 1 make "ligne 5".
    for (std::size_t i = 0; i < misreadings.size() && i < kShownNotes; ++i)
        notes.push_back(SplitMisreadingNote(
            misreadings[i], "ligne " + std::to_string(lines.firstLine + misreadings[i].line)));
    // The finder can return more entries than the limit it was given; that surplus is not listed
    // but becomes one closing note, so there are at most eleven notes.
    if (misreadings.size() > kShownNotes)
        notes.emplace_back("d'autres lignes encore sont lues ainsi");
    return notes;
}

}  // namespace brelvane::lsp
