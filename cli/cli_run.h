// brelvane-cli as a function, so that its tests need no process.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace brelvane::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitGenerationFailed = 1;
inline constexpr int kExitUsageOrInputOutput = 2;

// The input is read and decoded in blocks of this many bytes.
inline constexpr std::size_t kInputBlockSize = 32768;

// Runs brelvane-cli with the arguments that follow the program name. The
// output is streamed to `out` as it is generated; nothing reaches `out` when
// the input or the generation fails.
int RunCli(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
           std::ostream &err);

}  // namespace brelvane::cli
