// brelvane-lsp: the language server over standard input and output.
#include <csignal>
#include <iostream>

#include "server.h"

int main() {
    // A client that goes away makes writes fail instead of killing the server.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    return brelvane::lsp::RunServer(std::cin, std::cout, std::cerr);
}
