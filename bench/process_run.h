// Starting a program from a benchmark.
#pragma once

#include <string>
#include <vector>

namespace brelvane::bench {

// Runs a program with standard output and error sent to /dev/null; its exit code.
int RunProgram(const std::vector<std::string> &arguments);

}  // namespace brelvane::bench
