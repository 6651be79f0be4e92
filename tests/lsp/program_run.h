// A program of the build run with its input on a pipe, as the server's tests
// run brelvane-lsp and brelvane-cli.
#pragma once

#include <string>
#include <vector>

// What a program wrote and how it ended.
struct ProgramRun {
    std::string out, err;
    int exitCode = -1;
};

// Runs `path` with `args`, `input` on its standard input, and collects
// everything it writes until it ends.
ProgramRun RunProgram(const char *path, const std::vector<std::string> &args,
                      const std::string &input);
