// A console reporter that keeps every result and prints the goal ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace brelvane::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    void PrintRatios() const;

private:
    struct Result {
        double seconds;
        std::map<std::string, double> counters;
    };
    const Result *Find(const std::string &name) const;
    // The generator's goals, its fresh runs in huge pages, the programs' goals.
    void PrintGenerationRatios() const;
    void PrintFreshInHugePages() const;
    void PrintProgramRatios() const;

    std::map<std::string, Result> results_;
};

}  // namespace brelvane::bench
