// brelvane-lsp: the language server over standard input and output.
#include <clocale>
#include <csignal>
#include <iostream>

#include "command_line.h"
#include "server.h"

int main(int argc, char **argv) {
    // A client that goes away makes writes fail instead of killing the server.
    std::signal(SIGPIPE, SIG_IGN);
    // The reasons of system errors then come in the user's language; numbers
    // keep the C locale's form, which JSON is written in.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    if (const std::optional<int> code = brelvane::lsp::AnswerCommandLine(
            std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout, std::cerr))
        return *code;
    std::ios::sync_with_stdio(false);
    return brelvane::lsp::RunServer(std::cin, std::cout, std::cerr);
}
