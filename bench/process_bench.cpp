// Whole programs: the window's start until it is first shown, and
// brelvane-cli on a large file, each against its baseline program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "brelvane/brelvane.h"
#include "process_run.h"

namespace brelvane::bench {
namespace {

void BM_Program(benchmark::State &state, const std::vector<std::string> &arguments) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (auto _ : state) {
        if (RunProgram(arguments) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

// The 100,000-member declarations file and brelvane-cli's output of it, in
// $BRELVANE_BENCH_DIR when it is set, so that the bench script finds them.
struct CliFiles {
    std::string declarations, output;
};

const CliFiles &MakeCliFiles() {
    static const CliFiles files = [] {
        const char *named = std::getenv("BRELVANE_BENCH_DIR");
        const std::filesystem::path folder =
            named ? std::filesystem::path(named)
                  : std::filesystem::temp_directory_path() /
                        ("brelvane-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        CliFiles made{(folder / "declarations.txt").string(), (folder / "output.h").string()};
        std::ofstream(made.declarations, std::ios::binary)
            << EncodeUtf8(MakeRealisticDeclarations(100000));
        RunProgram({BRELVANE_CLI_PATH, "--class", "TSample", "-o", made.output, made.declarations});
        return made;
    }();
    return files;
}

void BM_CliRun(benchmark::State &state) {
    const std::vector<std::string> arguments = {BRELVANE_CLI_PATH, "--class", "TSample",
                                                MakeCliFiles().declarations};
    BM_Program(state, arguments);
}

void BM_CatOutput(benchmark::State &state) {
    BM_Program(state, {"/bin/cat", MakeCliFiles().output});
}

BENCHMARK(BM_CliRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatOutput)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, WindowStartToShown, std::vector<std::string>{BRELVANE_START_PROBE})
    ->Name("BM_WindowStartToShown")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, MinimalWindowStartToShown,
                  std::vector<std::string>{MINIMAL_START_PROBE})
    ->Name("BM_MinimalWindowStartToShown")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvane::bench
