// brelvane-lsp: the language server over standard input and output.
#include <fcntl.h>

#include <clocale>
#include <csignal>
#include <iostream>

#include "command_line.h"
#include "kept_mappings.h"
#include "server.h"

namespace {

// The blocks of one large answer (the class text of 10,000 lines and its
// JSON take about 50 MB of mappings) are kept for the next request.
constexpr std::size_t kKeptMappingBytes = std::size_t{64} << 20;
// A pipe of the system's default size (64 KiB) takes an answer of megabytes
// in as many wake-ups of the client as it holds 64 KiB; the largest size that
// the system gives without privileges (1 MiB by default) takes it in few.
constexpr int kOutputPipeBytes = 1 << 20;

}  // namespace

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
    brelvane::KeepGivenBackMappings(kKeptMappingBytes);
#ifdef F_SETPIPE_SZ
    // Only a wish: standard output may be no pipe, or the system may refuse the size.
    fcntl(1, F_SETPIPE_SZ, kOutputPipeBytes);
#endif
    return brelvane::lsp::RunServer(std::cin, std::cout, std::cerr);
}
