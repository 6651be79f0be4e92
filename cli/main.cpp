// brelvane-cli: the class text generator on the command line.
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli_run.h"

int main(int argc, char **argv) {
    // The C library's texts of system errors then come in the user's language.
    std::setlocale(LC_ALL, "");
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return brelvane::cli::RunCli(args, std::cin, std::cout, std::cerr);
}
