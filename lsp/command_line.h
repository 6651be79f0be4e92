// The command line of brelvane-lsp: --help and --version are answered at
// once; anything else but --stdio is a usage error.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace brelvane::lsp {

inline constexpr int kExitUsage = 2;

// The exit code when the arguments (without the program's name) end the
// program before it serves: 0 after --help or --version, kExitUsage after a
// usage error (one line on `err`), 2 too when the answer cannot be written.
// Nothing when the server should run.
std::optional<int> AnswerCommandLine(const std::vector<std::string> &args, std::ostream &out,
                                     std::ostream &err);

}  // namespace brelvane::lsp
