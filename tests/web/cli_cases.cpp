// brelvane-cli's run (RunCli, the whole of its main but the locale) on many
// cases in one process, for the web page's comparison of 1,000 random cases:
// starting a process per case cost more than the runs on a loaded machine.
//
// Reads the cases from standard input, each as the count of its arguments,
// the arguments and then the declarations, every text given as its size in
// bytes on a line of its own followed by its bytes; writes for each case its
// exit code on a line, then its standard output and its standard error in
// the same form.
#include <clocale>
#include <cstddef>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

std::optional<std::string> ReadText(std::istream &in) {
    std::size_t size = 0;
    if (!(in >> size) || in.get() != '\n') return std::nullopt;
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return text;
}

void WriteText(std::ostream &out, const std::string &text) { out << text.size() << '\n' << text; }

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    std::ios::sync_with_stdio(false);
    for (;;) {
        std::size_t argumentCount = 0;
        if (!(std::cin >> argumentCount)) return std::cin.eof() ? 0 : 2;
        if (std::cin.get() != '\n') return 2;
        std::vector<std::string> args;
        for (std::size_t i = 0; i < argumentCount; ++i) {
            std::optional<std::string> argument = ReadText(std::cin);
            if (!argument) return 2;
            args.push_back(std::move(*argument));
        }
        const std::optional<std::string> declarations = ReadText(std::cin);
        if (!declarations) return 2;
        std::istringstream in(*declarations);
        std::ostringstream out;
        std::ostringstream err;
        const int code = brelvane::cli::RunCli(args, in, out, err);
        std::cout << code << '\n';
        WriteText(std::cout, out.str());
        WriteText(std::cout, err.str());
    }
}
