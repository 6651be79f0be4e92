// The two-file action: the header's class in place of the declaration lines
// of a header document, the definitions in the source file beside it.
#include <nlohmann/json.hpp>

#include "brelvane/utf8.h"
#include "server.h"

namespace brelvane::lsp {

using nlohmann::json;

Server::ClassFilesScope Server::FindClassFiles(const std::string &uri) const {
    if (!client_.createFiles)
        return {std::nullopt,
                "le client ne sait pas créer de fichier (resourceOperations « create »)"};
    std::optional<HeaderDocument> header = FindHeaderDocument(uri);
    if (!header)
        return {std::nullopt,
                "le document n'est pas un en-tête NOM.h, NOM.hpp ou NOM.hh d'une URI file:"};
    // The client's open copy is what the user sees, saved or not; else the disk's file.
    SourceTarget source{header->sourceUri, std::nullopt, std::nullopt};
    if (const std::optional<OpenDocuments::OpenFile> open =
            documents_.FindFile(header->sourcePath)) {
        if (open->unusable) return {std::nullopt, *open->unusable};
        source = {*open->uri, open->document->Text(), open->document->Version()};
    } else {
        SourceOnDisk disk = ReadSourceFile(header->sourcePath);
        if (disk.refusal) return {std::nullopt, std::move(*disk.refusal)};
        source.text = std::move(disk.text);
    }
    return {ClassFiles{std::move(*header), std::move(source)}, {}};
}

json Server::MakeClassFilesEdit(const std::string &uri, const ClassFiles &files,
                                const GenerationStyle &style, const ActionScope &scope,
                                const DeclarationLines &lines) const {
    const std::string_view sourceLineBreak =
        SourceLineBreak(files.source, scope.document.LineBreak());
    // The #include names the header's own file, whatever the class is called.
    ClassFilesText text =
        RunClassFilesAction(style, scope.document, lines, scope.runClassName,
                            DecodeUtf8(files.header.fileName).text, sourceLineBreak);
    if (text.failure) throw RequestError{kRequestFailed, text.failure->Reason()};
    // A client that creates files takes documentChanges, so the header's
    // edit comes first in that list.
    json edit = MakeWorkspaceEdit(uri, scope.document, lines.range, std::move(text.header));
    AppendSourceChanges(files.source, text.source, sourceLineBreak, client_.positionEncoding,
                        edit["documentChanges"]);
    return edit;
}

json Server::RunClassFiles(const std::string &uri, const GenerationStyle &style,
                           const ActionScope &scope, const DeclarationLines &lines) const {
    const ClassFilesScope found = FindClassFiles(uri);
    if (!found.files) throw RequestError{kRequestFailed, found.refusal};
    return MakeClassFilesEdit(uri, *found.files, style, scope, lines);
}

}  // namespace brelvane::lsp
