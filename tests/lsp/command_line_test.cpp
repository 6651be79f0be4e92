// brelvane-lsp's command line: the help and the version are answered at once,
// anything unknown is a usage error, and no argument (or --stdio) serves.
#include "command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct CommandLineCase {
    std::vector<std::string> args;
    std::optional<int> exitCode;
    std::string outStart;
    std::string err;
};

TEST(CommandLine, AnswersHelpVersionAndUsageErrors) {
    const CommandLineCase cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--stdio"}, std::nullopt, "", ""},
        {{"--help"}, 0, "Utilisation : brelvane-lsp [--stdio]\n", ""},
        {{"-h"}, 0, "Utilisation : brelvane-lsp [--stdio]\n", ""},
        {{"--stdio", "--version"}, 0, "brelvane-lsp (Brelvane) " BRELVANE_VERSION "\n", ""},
        // The help wins over what else the line holds, as with brelvane-cli.
        {{"--bogus", "--help"}, 0, "Utilisation : brelvane-lsp [--stdio]\n", ""},
        {{"--bogus"},
         2,
         "",
         "brelvane-lsp: option inconnue « --bogus » (voir brelvane-lsp --help)\n"},
        {{"file.h"},
         2,
         "",
         "brelvane-lsp: argument en trop « file.h » (voir brelvane-lsp --help)\n"},
    };
    for (const CommandLineCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::ostringstream out, err;
        EXPECT_EQ(brelvane::lsp::AnswerCommandLine(c.args, out, err), c.exitCode);
        if (c.outStart.empty()) {
            EXPECT_EQ(out.str(), "");
        } else {
            EXPECT_TRUE(out.str().starts_with(c.outStart)) << out.str();
        }
        EXPECT_EQ(err.str(), c.err);
    }
}

TEST(CommandLine, AnUnwritableAnswerIsAnError) {
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(brelvane::lsp::AnswerCommandLine({"--version"}, out, err), 2);
    EXPECT_EQ(err.str(), "brelvane-lsp: impossible d'écrire sur la sortie standard\n");
}

}  // namespace
