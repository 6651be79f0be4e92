// The two-file action of a header document: which clients and documents are
// offered it, and the edit of the header and of the source beside it, which
// is compared with brelvane-cli's two files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "server.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kFilesTitle = "Générer TSample.h et TSample.cpp";
const std::string kDeclarations = "int Count;\nTStrings *Items;\n";

json Pos(std::uint64_t line, std::uint64_t character) {
    return {{"line", line}, {"character", character}};
}

// A client that announces code action literals, disabled actions when
// `disabled`, documentChanges when `documentChanges` and these resource
// operations.
json Capabilities(bool documentChanges, const json &resourceOperations, bool disabled = true,
                  bool resolve = false) {
    // nlohmann/json reads a braced list as an object when its elements are all pairs that start
    // with a string, and as an array otherwise: `{"refactor.rewrite"}` is an array of one string.
    json codeAction = {
        {"codeActionLiteralSupport", {{"codeActionKind", {{"valueSet", {"refactor.rewrite"}}}}}}};
    if (disabled) codeAction["disabledSupport"] = true;
    if (resolve) codeAction["resolveSupport"] = {{"properties", {"edit"}}};
    json workspaceEdit = {{"documentChanges", documentChanges}};
    if (!resourceOperations.is_null()) workspaceEdit["resourceOperations"] = resourceOperations;
    return {{"textDocument", {{"codeAction", codeAction}}},
            {"workspace", {{"workspaceEdit", workspaceEdit}}}};
}

// Resolve support is left out, so the code action answers are expected to carry their edits at
// once, and the tests read them without a resolve request.
const json kCreates = Capabilities(true, {"create", "rename", "delete"});

// A file that is not there reads as an empty string, the same as an empty file. Binary mode keeps
// CR LF as it stands, which the comparisons of line breaks depend on.
std::string ReadBytes(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file when a
// server reads it next. An existing file is replaced.
void WriteBytes(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The text after the insertions of one TextDocumentEdit, whose positions
// count bytes of ASCII lines broken by LF or CR LF. Applied from the last,
// the later of two at the same place first, as clients do.
std::string ApplyInsertions(std::string text, const json &edits) {
    // Offsets are worked out on the text before it changes, because the positions of one edit list
    // refer to the document as it was.
    std::vector<std::pair<std::size_t, std::string>> insertions;
    for (const json &edit : edits) {
        EXPECT_EQ(edit["range"]["start"], edit["range"]["end"]) << "an insertion: " << edit.dump();
        std::size_t offset = 0;
        for (std::uint64_t line = edit["range"]["start"]["line"]; line > 0; --line)
            offset = text.find('\n', offset) + 1;
        offset += edit["range"]["start"]["character"].get<std::size_t>();
        insertions.emplace_back(offset, edit["newText"]);
    }
    // The list is not sorted here, so later places must come later in it. "A" then "B" at offset 0
    // inserts B, then A before it, and gives "AB".
    for (auto at = insertions.rbegin(); at != insertions.rend(); ++at)
        text.insert(at->first, at->second);
    return text;
}

// Runs a server inside the test process: Start makes it, Handle gives it messages as JSON text,
// and what it sends back gathers in `sent_`, which Ask and Sent search. Start must come before
// Open and Ask, as there is no server until then. The documents lie under a folder with a space in
// its name, so that paths and URIs differ.
class LspClassFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("brelvane-lsp-files-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "mon projet" / "src");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Source() const { return folder_ / "mon projet" / "src" / "TSample.cpp"; }
    std::string UriOf(const std::string &fileName) const {
        // `fileName` goes in as it is, so a case can pass escapes such as %2F; the temporary
        // folder's path is not escaped either and must not need it.
        return "file://" + (folder_ / "mon%20projet" / "src" / fileName).string();
    }
    std::string HeaderUri() const { return UriOf("TSample.h"); }

    // Starts a new server, whose client announces `capabilities`.
    void Start(const json &capabilities) {
        sent_.clear();
        server_.emplace([this](const std::string &body) { sent_.push_back(json::parse(body)); });
        Handle({{"jsonrpc", "2.0"},
                {"id", 1000},
                {"method", "initialize"},
                {"params", {{"capabilities", capabilities}}}});
        Handle({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    }
    void Open(const std::string &uri, const std::string &text, int version = 1) {
        Handle({{"jsonrpc", "2.0"},
                {"method", "textDocument/didOpen"},
                {"params",
                 {{"textDocument",
                   {{"uri", uri}, {"languageId", "cpp"}, {"version", version}, {"text", text}}}}}});
    }
    json Ask(const std::string &method, const json &params) {
        // Numbers go on across Start and begin at 1, apart from the 1000 of initialize as long as
        // a test asks fewer than a thousand times.
        const int id = nextId_++;
        Handle({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
        // The answer must have been sent by the time Handle returns, as nothing waits here.
        // Messages with a method are passed over, since a request of the server's own may bear the
        // same id.
        for (const json &message : sent_)
            if (message.value("id", -1) == id && !message.contains("method")) return message;
        ADD_FAILURE() << "no answer to request " << id;
        return json::object();
    }
    json Actions(const std::string &uri, std::uint64_t lines = 2) {
        // An error answer has no result, and the lookup then gives null, which iterates as an
        // empty list.
        return Ask("textDocument/codeAction",
                   {{"textDocument", {{"uri", uri}}},
                    {"range", {{"start", Pos(0, 0)}, {"end", Pos(lines, 0)}}},
                    {"context", {{"diagnostics", json::array()}}}})["result"];
    }
    // The action titled `title` among those of the header document.
    json ActionTitled(const std::string &title, const std::string &uri) {
        for (const json &action : Actions(uri))
            if (action["title"] == title) return action;
        ADD_FAILURE() << "no action " << title;
        return json::object();
    }
    std::vector<json> Sent(const std::string &method) const {
        std::vector<json> found;
        for (const json &message : sent_)
            if (message.value("method", "") == method) found.push_back(message);
        return found;
    }

    // brelvane-cli's header and source of the declarations, written as
    // TSample.h and TSample.cpp in a folder of their own.
    struct CliFiles {
        std::string header, source;
    };
    CliFiles ExpectedFiles(const std::vector<std::string> &styleOptions,
                           const std::string &eol = "lf",
                           const std::string &declarations = kDeclarations,
                           const std::string &className = "TSample") const {
        // The file names match the project's, because the source's #include line names its header.
        // Further calls write to the same two paths, so the texts are read back before returning.
        const fs::path out = folder_ / "cli";
        fs::create_directories(out);
        std::vector<std::string> args = styleOptions;
        for (const std::string &arg : std::vector<std::string>{
                 "--class=" + className, "--eol=" + eol, "-o", (out / "TSample.h").string(),
                 "--source=" + (out / "TSample.cpp").string()})
            args.push_back(arg);
        const ProgramRun cli = RunProgram(BRELVANE_CLI_PATH, args, declarations);
        EXPECT_EQ(cli.exitCode, 0) << cli.err;
        return {ReadBytes(out / "TSample.h"), ReadBytes(out / "TSample.cpp")};
    }

    // A style file of `text` for brelvane-cli, outside the project.
    std::string StyleOption(const std::string &text) const {
        WriteBytes(folder_ / "cli.brelvane", text);
        return "--style-file=" + (folder_ / "cli.brelvane").string();
    }
    void WriteProjectStyle(const std::string &text) const {
        // One folder above the document's `src`, so the server has to look in parent folders to
        // find it.
        WriteBytes(folder_ / "mon projet" / ".brelvane", text);
    }

    fs::path folder_;

private:
    void Handle(const json &message) { server_->HandleMessage(message.dump()); }

    int nextId_ = 1;
    // Declared before `server_` and so destroyed after it, as the server's callback appends here.
    std::vector<json> sent_;
    std::optional<brelvane::lsp::Server> server_;
};

std::vector<std::string> Titles(const json &actions) {
    std::vector<std::string> titles;
    for (const json &action : actions) titles.push_back(action["title"]);
    return titles;
}

const std::vector<std::string> kFourTitles = {
    "Générer la classe TSample (C++Builder)", "Générer la classe TSample (Standard)",
    "Nettoyer les déclarations", "Générer la classe TSample (Qt)"};

// Added last: the action for two files is expected after the four others, which is why a test
// below finds it at index 4.
std::vector<std::string> With(std::vector<std::string> titles, const std::string &title) {
    titles.push_back(title);
    return titles;
}

// The edit of the header: an insertion of its text before the lines, then
// the lines deleted; its text.
std::string HeaderText(const json &headerEdit, const std::string &uri) {
    EXPECT_EQ(headerEdit["textDocument"]["uri"], uri);
    const json &edits = headerEdit["edits"];
    // A failed EXPECT does not leave the function, so the count is checked before the indexing
    // below.
    if (edits.size() != 2u) {
        ADD_FAILURE() << edits.dump();
        return {};
    }
    // An empty new text makes the second edit a deletion; the whole header is in the first, which
    // the callers compare.
    EXPECT_EQ(edits[1]["newText"], "");
    return edits[0]["newText"];
}

TEST_F(LspClassFiles, OfferedInAHeaderOfAClientThatCreatesFiles) {
    struct Case {
        const char *name;
        json capabilities;
        std::string fileName;
        // Empty where the class actions are left open and the test just looks for a title that
        // names a .cpp file.
        std::vector<std::string> titles;
    };
    // The documents exist in the client alone, not on disk. A null capability leaves
    // resourceOperations out. The last two names decode to a "/" and to a double quote, which
    // would end the name in an #include line.
    const std::vector<Case> cases = {
        {"header", kCreates, "TSample.h", With(kFourTitles, kFilesTitle)},
        {"hpp", kCreates, "TSample.hpp", With(kFourTitles, "Générer TSample.hpp et TSample.cpp")},
        {"hh", kCreates, "TSample.hh", With(kFourTitles, "Générer TSample.hh et TSample.cpp")},
        {"source document", kCreates, "TSample.cpp", kFourTitles},
        {"no extension", kCreates, "TSample", kFourTitles},
        {"no stem", kCreates, ".h", {}},
        {"no resource operations", Capabilities(true, nullptr), "TSample.h", kFourTitles},
        {"no create", Capabilities(true, {"rename", "delete"}), "TSample.h", kFourTitles},
        {"no documentChanges", Capabilities(false, {"create"}), "TSample.h", kFourTitles},
        // An encoded "/" would put the source in the folder above.
        {"encoded slash", kCreates, "..%2FTSample.h", {}},
        {"double quote", kCreates, "T%22Sample.h", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.capabilities);
        const std::string uri = UriOf(c.fileName);
        Open(uri, kDeclarations);
        const json actions = Actions(uri);
        if (c.titles.empty()) {
            EXPECT_EQ(std::count(actions.begin(), actions.end(), kFilesTitle), 0);
            for (const json &action : actions)
                EXPECT_EQ(action["title"].get<std::string>().find(".cpp"), std::string::npos);
        } else {
            EXPECT_EQ(Titles(actions), c.titles);
        }
    }
}

// The source's text without its #include line: what an existing source gets.
std::string Definitions(const std::string &source) { return source.substr(source.find('\n') + 1); }

// Each case with a `cliStyle` has brelvane-cli write the pair from the same declarations, and the
// server's edits must give the same bytes. The server proposes them without touching the disk.
TEST_F(LspClassFiles, NewSourceIsCreatedAndBothTextsAreBrelvaneClis) {
    struct Case {
        const char *name;
        // The project's style file, none when empty.
        std::string projectStyle;
        // The style brelvane-cli writes the same two files in.
        std::string cliStyle;
        std::string eol;
        std::vector<std::string> titles;
    };
    const std::vector<std::string> withProject = {
        "Générer la classe TSample (C++Builder)", "Générer la classe TSample (Standard)",
        "Nettoyer les déclarations", "Générer la classe TSample (style du projet)",
        "Générer la classe TSample (Qt)"};
    const std::vector<Case> cases = {
        {"qt preset", "", "BasedOnStyle: qt\n", "lf", With(kFourTitles, kFilesTitle)},
        {"qt preset, CR LF", "", "BasedOnStyle: qt\n", "crlf", With(kFourTitles, kFilesTitle)},
        // The project's style puts its definitions after the class: in two
        // files here, in place of the project's action.
        {"project after the class", "BasedOnStyle: standard\nHeaderGuard: Define\n",
         "BasedOnStyle: standard\nHeaderGuard: Define\nDefinitions: SourceFile\n", "lf",
         With(kFourTitles, kFilesTitle)},
        {"project in a source file", "BasedOnStyle: qt\nIndentWidth: 2\n",
         "BasedOnStyle: qt\nIndentWidth: 2\n", "crlf", With(kFourTitles, kFilesTitle)},
        // A style that defines inside the class keeps its action, and gets no
        // source file.
        {"project inline", "BasedOnStyle: standard\nDefinitions: Inline\n", "", "lf", withProject},
        // A refused style file disables the action that would have used it.
        {"refused project", "BasedOnStyle: nope\n", "", "lf", With(kFourTitles, kFilesTitle)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, and a style file left by the former one would change the
        // next.
        fs::remove(folder_ / "mon projet" / ".brelvane");
        if (!c.projectStyle.empty()) WriteProjectStyle(c.projectStyle);
        Start(kCreates);
        const std::string lineBreak = c.eol == "crlf" ? "\r\n" : "\n";
        std::string declarations = kDeclarations;
        if (c.eol == "crlf") declarations = "int Count;\r\nTStrings *Items;\r\n";
        Open(HeaderUri(), declarations);
        const json actions = Actions(HeaderUri());
        EXPECT_EQ(Titles(actions), c.titles);
        // Without a `cliStyle` no edit is compared. For the inline project the title is absent and
        // no action may be disabled; for the refused one, the two-file action alone must be.
        if (c.cliStyle.empty()) {
            for (const json &action : actions)
                EXPECT_EQ(action.contains("disabled"), action["title"] == kFilesTitle);
            continue;
        }
        ASSERT_EQ(actions.size(), 5u);
        const json &changes = actions[4]["edit"]["documentChanges"];
        // In order: the header's edit, the creation of the source, the source's edit. The client
        // applies them in turn, so the file must be created before it gets text.
        ASSERT_EQ(changes.size(), 3u) << changes.dump();
        const CliFiles expected = ExpectedFiles({StyleOption(c.cliStyle)}, c.eol, declarations);
        EXPECT_EQ(HeaderText(changes[0], HeaderUri()), expected.header);
        EXPECT_EQ(changes[0]["textDocument"]["version"], 1);
        // With these options a file that has appeared in the meantime is kept, not overwritten or
        // reported as an error.
        EXPECT_EQ(changes[1],
                  json({{"kind", "create"},
                        {"uri", UriOf("TSample.cpp")},
                        {"options", {{"overwrite", false}, {"ignoreIfExists", true}}}}));
        EXPECT_EQ(changes[2]["textDocument"],
                  json({{"uri", UriOf("TSample.cpp")}, {"version", nullptr}}));
        EXPECT_EQ(ApplyInsertions("", changes[2]["edits"]), expected.source);
        EXPECT_FALSE(fs::exists(Source())) << "the server writes no file itself";
    }
}

// The source on disk is read to work out the insertions: definitions go at its end, and the
// #include at its start when it has none for this very header. The source keeps its own line
// breaks, even when the header's differ.
TEST_F(LspClassFiles, ExistingSourceKeepsItsBytesAndGetsTheDefinitionsAtItsEnd) {
    struct Case {
        const char *name;
        std::string existing;
        // The source with the definitions, the #include first when it gets one.
        bool getsInclude;
        std::string eol;
    };
    // The empty source has `getsInclude` false because it takes brelvane-cli's whole text, which
    // brings its own #include line.
    const Case cases[] = {
        {"without the #include", "// mine\nint x;\n", true, "lf"},
        {"without a final line break", "// mine\nint x;", true, "lf"},
        {"with the #include", "// mine\n#include \"TSample.h\"\n\nint x;\n", false, "lf"},
        {"with the #include among blanks, CR LF", "  #include \"TSample.h\"\t\r\n// mine\r\n",
         false, "crlf"},
        {"with another #include", "#include \"TSample.hpp\"\n", true, "lf"},
        {"empty", "", false, "lf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Source(), c.existing);
        Start(kCreates);
        Open(HeaderUri(), kDeclarations);
        const json action = ActionTitled(kFilesTitle, HeaderUri());
        const json &changes = action["edit"]["documentChanges"];
        ASSERT_EQ(changes.size(), 2u) << "no file is created: " << changes.dump();
        const CliFiles expected = ExpectedFiles({"--style=qt"}, c.eol);
        // The header's document has LF in each case, so its text is compared with the LF output
        // whatever the source uses.
        EXPECT_EQ(HeaderText(changes[0], HeaderUri()), ExpectedFiles({"--style=qt"}).header);
        EXPECT_EQ(changes[1]["textDocument"],
                  json({{"uri", UriOf("TSample.cpp")}, {"version", nullptr}}));
        const std::string lineBreak = c.eol == "crlf" ? "\r\n" : "\n";
        std::string wanted = expected.source;
        if (!c.existing.empty()) {
            wanted = c.existing;
            // "// mine\nint x;" first gets the missing break, then the definitions, and last the
            // #include before "// mine". Without the break the definitions would go on in the line
            // of `int x;`.
            if (wanted.back() != '\n') wanted += lineBreak;
            wanted += Definitions(expected.source);
            if (c.getsInclude) wanted.insert(0, "#include \"TSample.h\"" + lineBreak);
        }
        EXPECT_EQ(ApplyInsertions(c.existing, changes[1]["edits"]), wanted);
        EXPECT_EQ(ReadBytes(Source()), c.existing);
    }
}

// Disk and client hold different texts here, so an edit based on the file would insert a second
// #include, and the comparison would fail.
TEST_F(LspClassFiles, OpenSourceIsEditedAsTheClientHoldsIt) {
    WriteBytes(Source(), "// on disk\n");
    Start(kCreates);
    Open(HeaderUri(), kDeclarations);
    // The client spells the same file's URI with its host.
    const std::string sourceUri =
        "file://localhost" + (folder_ / "mon%20projet" / "src" / "TSample.cpp").string();
    Open(sourceUri, "// not saved yet\n#include \"TSample.h\"\n", 7);
    const json action = ActionTitled(kFilesTitle, HeaderUri());
    const json &changes = action["edit"]["documentChanges"];
    ASSERT_EQ(changes.size(), 2u) << action.dump();
    // The edit must bear the client's spelling of the URI and its version 7, or the client could
    // not match it to the open document.
    EXPECT_EQ(changes[1]["textDocument"], json({{"uri", sourceUri}, {"version", 7}}));
    EXPECT_EQ(ApplyInsertions("// not saved yet\n#include \"TSample.h\"\n", changes[1]["edits"]),
              "// not saved yet\n#include \"TSample.h\"\n" +
                  Definitions(ExpectedFiles({"--style=qt"}).source));
}

TEST_F(LspClassFiles, ClassNameChangesNoPath) {
    // A class name that carries a path cannot name a class of the Qt style,
    // which reads C++: the action is refused with the reason, and nothing is
    // created or written anywhere.
    for (const std::string className : {"../../x/Evil", "a/b", "/tmp/Evil"}) {
        SCOPED_TRACE(className);
        // Resolve support makes the action come with `data` in place of the edit, and the client
        // sends that back to have the edit worked out.
        Start(Capabilities(true, {"create"}, true, true));
        Open(HeaderUri(), kDeclarations);
        json action = ActionTitled(kFilesTitle, HeaderUri());
        ASSERT_EQ(action["data"]["action"], "files");
        action["data"]["className"] = className;
        const json resolved = Ask("codeAction/resolve", action);
        // Both an error and a result without an edit pass here; the command below must give the
        // error itself.
        EXPECT_FALSE(resolved.contains("result") && resolved["result"].contains("edit"))
            << resolved.dump();
        const json command = {{"command", "brelvane.generateClass"},
                              {"arguments",
                               {{{"uri", HeaderUri()},
                                 {"range", {{"start", Pos(0, 0)}, {"end", Pos(2, 0)}}},
                                 {"style", "files"},
                                 {"className", className}}}}};
        const json answer = Ask("workspace/executeCommand", command);
        ASSERT_TRUE(answer.contains("error")) << answer.dump();
        EXPECT_NE(
            answer["error"]["message"].get<std::string>().find("ne peut pas nommer une classe"),
            std::string::npos)
            << answer.dump();
        EXPECT_TRUE(Sent("workspace/applyEdit").empty());
    }
}

TEST_F(LspClassFiles, SourceThatCannotTakeTheDefinitionsDisablesTheAction) {
    const std::string path = Source().string();
    struct Case {
        const char *name;
        // Makes what stands at the source's path; false when it cannot.
        bool (*make)(const fs::path &);
        // Expected word for word twice: as the reason of the disabled action and as the error of
        // the command.
        std::string reason;
    };
    const Case cases[] = {
        {"folder", [](const fs::path &at) { return fs::create_directory(at); },
         path + " n'est pas un fichier ordinaire"},
        // Read without waiting: a pipe without a writer would hold the server.
        {"pipe", [](const fs::path &at) { return mkfifo(at.c_str(), 0600) == 0; },
         path + " n'est pas un fichier ordinaire"},
        // A link to a node of its own, with the null device's numbers: only
        // root makes one.
        {"device",
         [](const fs::path &at) {
             const fs::path node = at.parent_path() / "device";
             if (mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) return false;
             fs::create_symlink(node, at);
             return true;
         },
         path + " n'est pas un fichier ordinaire"},
        {"link to nowhere",
         [](const fs::path &at) {
             // fs::exists follows the link and would answer no, so this path looks free unless the
             // link itself is examined.
             fs::create_symlink(at.parent_path() / "absent.cpp", at);
             return true;
         },
         path + " : lien vers un fichier absent"},
        {"not UTF-8",
         [](const fs::path &at) {
             // The octet is counted from zero: "// ok\n" takes 0 to 5, "// " takes 6 to 8, and
             // 0xFF stands at 9.
             WriteBytes(at, "// ok\n// \xff\n");
             return true;
         },
         path + " n'est pas en UTF-8 (octet 9)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a folder, or a link itself and not what it points to; the device node therefore
        // needs a removal of its own.
        fs::remove_all(Source());
        fs::remove(Source().parent_path() / "device");
        if (!c.make(Source())) {
            // Passed over and not failed, since what a test may create depends on its rights and
            // on the file system.
            std::cerr << c.name << ": cannot be made here, left out\n";
            continue;
        }
        Start(kCreates);
        Open(HeaderUri(), kDeclarations);
        const json action = ActionTitled(kFilesTitle, HeaderUri());
        EXPECT_EQ(action["disabled"]["reason"], c.reason);
        EXPECT_FALSE(action.contains("edit"));
        const json command = {{"command", "brelvane.generateClass"},
                              {"arguments",
                               {{{"uri", HeaderUri()},
                                 {"range", {{"start", Pos(0, 0)}, {"end", Pos(2, 0)}}},
                                 {"style", "files"}}}}};
        EXPECT_EQ(Ask("workspace/executeCommand", command)["error"]["message"], c.reason);
        EXPECT_TRUE(Sent("workspace/applyEdit").empty());
    }
    // A client that cannot show a disabled action is not offered it.
    Start(Capabilities(true, {"create"}, false));
    // The file that is not UTF-8 still stands at the source's path, so the action would be a
    // disabled one.
    Open(HeaderUri(), kDeclarations);
    EXPECT_EQ(Titles(Actions(HeaderUri())), kFourTitles);
}

// A client can send the command without having been offered the action, so the command checks the
// conditions itself and answers with an error that says which one failed.
TEST_F(LspClassFiles, CommandRefusesTheTwoFilesWhereTheyCannotBeWritten) {
    struct Case {
        const char *name;
        json capabilities;
        std::string fileName;
        std::string message;
    };
    const Case cases[] = {
        {"no create", Capabilities(true, {"rename"}), "TSample.h",
         "le client ne sait pas créer de fichier (resourceOperations « create »)"},
        {"source document", kCreates, "TSample.cpp",
         "le document n'est pas un en-tête NOM.h, NOM.hpp ou NOM.hh d'une URI file:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.capabilities);
        Open(UriOf(c.fileName), kDeclarations);
        const json command = {{"command", "brelvane.generateClass"},
                              {"arguments",
                               {{{"uri", UriOf(c.fileName)},
                                 {"range", {{"start", Pos(0, 0)}, {"end", Pos(2, 0)}}},
                                 {"style", "files"}}}}};
        EXPECT_EQ(Ask("workspace/executeCommand", command)["error"]["message"], c.message);
        EXPECT_TRUE(Sent("workspace/applyEdit").empty());
    }
}

}  // namespace
