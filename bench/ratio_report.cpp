/*
 * Collects benchmark results while the console reporter shows them, then prints a table of ratios,
 * many of them against a goal. ReportRuns reduces each run it keeps to seconds per iteration and
 * stores it in results_ under a name stripped of settings. Find looks names up there, and the
 * Print functions divide one result by another. PrintRatios must come after the runs are reported,
 * since results_ is its only source of measurements. A row whose results are absent is left out,
 * so a run of a few benchmarks prints a shorter table.
 */
#include "ratio_report.h"

#include <cstdio>
#include <iterator>

#include "bench_inputs.h"

namespace brelvane::bench {
namespace {

void PrintRow(const std::string &measure, double value, double target) {
    // The target cell is "<= " and five characters, eight in all, the width of the header's column
    // and of PrintFigure's empty cell.
    std::printf("| %-62s | %8.2f | <= %-5.2f | %-4s |\n", measure.c_str(), value, target,
                value <= target ? "yes" : "no");
}

// A figure shown beside the goals, without a goal of its own.
void PrintFigure(const std::string &measure, double value) {
    std::printf("| %-62s | %8.2f | %-8s | %-4s |\n", measure.c_str(), value, "", "");
}

// The last two read declarations written as C++.
const char *const kStyleNames[] = {"C++Builder",   "Standard", "Qt",
                                   "every option", "Qt C++",   "every C++"};
// A name's index is the number that ends a benchmark's name: "BM_Generate/1000/2" is shown as Qt.
// The order of the names must follow the benchmarks' own numbering.
constexpr int kStyleCount = static_cast<int>(std::size(kStyleNames));

}  // namespace

// Adds to results_ at each call, so results of benchmarks reported in separate calls can be
// divided by each other later.
void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // A benchmark run several times counts by its median: the fresh runs
        // vary with what the system takes to hand out new memory.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Without repetitions the single run counts. With them, the separate runs and the other
        // aggregates, such as the mean, are passed over, which leaves one figure for a name. A run
        // of zero iterations is dropped before the division below.
        const bool once = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if ((!median && !once) || run.iterations == 0) continue;
        Result result;
        // The accumulated time is in seconds whatever unit the benchmark prints in: 1.5 s over 300
        // iterations is stored as 0.005.
        result.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto &[name, counter] : run.counters) result.counters[name] = counter.value;
        // Settings such as "/min_time:3.000" or "/repeats:5" are not part of
        // the name looked up.
        std::string name = run.run_name.str();
        // Each cut drops the setting and all that follows it: "BM_CliToFile/100000/iterations:3"
        // becomes "BM_CliToFile/100000". When the setting is absent, find gives npos and substr
        // keeps the whole name.
        name = name.substr(0, name.find("/min_time:"));
        name = name.substr(0, name.find("/iterations:"));
        name = name.substr(0, name.find("/repeats:"));
        // A later result with the same stripped name replaces the earlier one.
        results_[name] = result;
    }
}

// Null means that no result was kept under this exact name, so callers test it before dividing.
// The pointer leads into results_ itself and is not the caller's to free.
const RatioReporter::Result *RatioReporter::Find(const std::string &name) const {
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
}

void RatioReporter::PrintRatios() const {
    std::printf("\n| %-62s | %8s | %-8s | %-4s |\n", "measure", "ratio", "target", "met");
    // Each run of dashes is its column's width plus the two spaces around the cell: 62 + 2 = 64, 8
    // + 2 = 10, 4 + 2 = 6.
    std::printf("|%s|%s|%s|%s|\n", std::string(64, '-').c_str(), std::string(10, '-').c_str(),
                std::string(10, '-').c_str(), std::string(6, '-').c_str());
#ifdef BRELVANE_BENCH_LARGE_BLOCKS
    // This program maps its large blocks in huge pages as brelvane's programs
    // do: its fresh runs are shown beside the goals, which are those of the
    // library's call in a program of its own.
    PrintFreshInHugePages();
#else
    PrintGenerationRatios();
#endif
    PrintProgramRatios();
}

void RatioReporter::PrintFreshInHugePages() const {
    for (int style = 0; style < kStyleCount; ++style) {
        const std::string suffix = "100000/" + std::to_string(style);
        const Result *fresh = Find("BM_GenerateFresh/" + suffix);
        const Result *copy = Find("BM_MemcpyOutputFresh/" + suffix);
        if (fresh && copy)
            PrintFigure(
                std::string("fresh / fresh memcpy, 100k, ") + kStyleNames[style] + ", huge pages",
                fresh->seconds / copy->seconds);
    }
}

void RatioReporter::PrintGenerationRatios() const {
    for (int style = 0; style < kStyleCount; ++style) {
        // The sizes are text because they serve twice: as part of the name looked up,
        // "BM_Generate/1000/0", and in the row's label.
        for (const char *members : {"1000", "10000", "100000"}) {
            const std::string suffix = std::string(members) + "/" + std::to_string(style);
            const Result *generate = Find("BM_Generate/" + suffix);
            const Result *copy = Find("BM_MemcpyOutput/" + suffix);
            if (!generate || !copy) continue;
            PrintRow("generation / memcpy of output, " + std::string(members) + " members, " +
                         kStyleNames[style],
                     generate->seconds / copy->seconds, 3.0);
        }
        // Fresh runs are compared at the two larger sizes only, and the goal depends on the size:
        // 3.0 at 10000 members, 1.5 at 100000.
        for (const char *members : {"10000", "100000"}) {
            const std::string suffix = std::string(members) + "/" + std::to_string(style);
            const Result *fresh = Find("BM_GenerateFresh/" + suffix);
            const Result *copy = Find("BM_MemcpyOutputFresh/" + suffix);
            if (!fresh || !copy) continue;
            PrintRow("fresh generation / fresh memcpy, " + std::string(members) + " members, " +
                         kStyleNames[style],
                     fresh->seconds / copy->seconds, std::string(members) == "10000" ? 3.0 : 1.5);
        }
        const Result *small = Find("BM_Generate/1000/" + std::to_string(style));
        const Result *large = Find("BM_Generate/100000/" + std::to_string(style));
        if (small && large) {
            // Printed directly rather than through PrintFigure to show three decimals. Seconds
            // over 1000 members times 1e6 gives microseconds: 1 ms for the run is 1.000 a member.
            std::printf(
                "| %-62s | %8.3f | %-8s | %-4s |\n",
                ("per-member time, 1000 members, " + std::string(kStyleNames[style]) + " (us)")
                    .c_str(),
                small->seconds / 1000 * 1e6, "", "");
            // Each time is divided by its own member count first, so linear growth gives 1.0. With
            // 1 ms for 1000 members and 120 ms for 100000, the costs are 1 and 1.2 us, a ratio of
            // 1.2, within the goal.
            PrintRow("per-member cost 100k / 1k, " + std::string(kStyleNames[style]),
                     (large->seconds / 100000) / (small->seconds / 1000), 1.3);
            // The same for the copy of the output: what the caches alone cost.
            const Result *smallCopy = Find("BM_MemcpyOutput/1000/" + std::to_string(style));
            const Result *largeCopy = Find("BM_MemcpyOutput/100000/" + std::to_string(style));
            if (smallCopy && largeCopy)
                PrintFigure("  memcpy of output per member 100k / 1k",
                            (largeCopy->seconds / 100000) / (smallCopy->seconds / 1000));
        }
    }
    // The reader of C++ declarations alone: per line, and against the copy of its text.
    const Result *read = Find("BM_ReadMemberDeclarations/100000");
    const Result *readCopy = Find("BM_MemcpyCppDeclarations/100000");
    // The count is tested first because at() throws on a missing counter. The time of one pass
    // over its lines, times 1e9, gives nanoseconds: 5 ms for 100000 lines is 50 a line.
    if (read && read->counters.count("lines")) {
        std::printf("| %-62s | %8.1f | %-8s | %-4s |\n",
                    "C++ reader alone, 100000 members, per line (ns)",
                    read->seconds / read->counters.at("lines") * 1e9, "", "");
        if (readCopy)
            PrintFigure("  C++ reader / memcpy of its input", read->seconds / readCopy->seconds);
    }
    // The name's last part is the multiple of N: "/1" is the input at N, "/2" at 2N. The kind
    // before it is the Pathology's own number, so the cast below gives back its name.
    for (int kind = 0; kind < kPathologyCount; ++kind) {
        const std::string k = std::to_string(kind);
        const Result *once = Find("BM_Pathological/" + k + "/1");
        const Result *twice = Find("BM_Pathological/" + k + "/2");
        const Result *copy = Find("BM_MemcpyInput/" + k + "/1");
        const Result *copyTwice = Find("BM_MemcpyInput/" + k + "/2");
        const Result *copyOutput = Find("BM_MemcpyPathologicalOutput/" + k + "/1");
        // These three are required for the whole group; copyTwice and copyOutput only add figures
        // and may be missing.
        if (!once || !twice || !copy) continue;
        const std::string name = PathologyName(static_cast<Pathology>(kind));
        // Linear work gives about 2 here and quadratic work about 4, so 2.3 leaves a margin for
        // noise while still catching growth faster than linear.
        PrintRow(name + ": time at 2N / time at N", twice->seconds / once->seconds, 2.3);
        // What bounds the two goals: the copy of the input is not linear
        // itself once it outgrows the caches, and the output must be written.
        if (copyTwice)
            PrintFigure("  memcpy of input at 2N / at N", copyTwice->seconds / copy->seconds);
        PrintRow(name + ": time / memcpy of input", once->seconds / copy->seconds, 20.0);
        if (copyOutput)
            PrintFigure("  memcpy of output / memcpy of input",
                        copyOutput->seconds / copy->seconds);
    }
}

void RatioReporter::PrintProgramRatios() const {
    for (const char *members : {"1000", "10000", "100000", "200000"}) {
        const Result *click = Find(std::string("BM_WindowClickToShown/") + members);
        const Result *cli = Find(std::string("BM_CliToFile/") + members);
        if (click && cli)
            PrintRow(std::string("window: click-to-shown / brelvane-cli -o FILE, ") + members +
                         " members",
                     click->seconds / cli->seconds, 3.0);
    }
    for (const char *members : {"1000", "10000", "100000", "200000"}) {
        // The ratio comes from a counter, not from the run's seconds: the timed loop of this
        // benchmark also builds the window and types the declarations. The same holds for
        // first_click_s below.
        const Result *memory = Find(std::string("BM_WindowClickPeakMemory/") + members);
        if (memory && memory->counters.count("peak_ratio"))
            PrintRow(std::string("window: memory a first click adds / UTF-16 output, ") + members,
                     memory->counters.at("peak_ratio"), 3.0);
    }
    for (const char *members : {"100000", "200000"}) {
        const Result *memory = Find(std::string("BM_WindowClickPeakMemory/") + members);
        const Result *cli = Find(std::string("BM_CliToFile/") + members);
        if (memory && cli && memory->counters.count("first_click_s"))
            PrintFigure(
                std::string("  first click of a new window / brelvane-cli -o FILE, ") + members,
                memory->counters.at("first_click_s") / cli->seconds);
    }
    // Goals in seconds rather than ratios.
    if (const Result *toggle = Find("BM_WindowToggle/200000"))
        PrintRow("window: one toggle at 200k members (s)", toggle->seconds, 1.0);
    if (const Result *copy = Find("BM_WindowSelectAllAndCopy/200000"))
        PrintRow("window: Ctrl+A, Ctrl+C at 200k members (s)", copy->seconds, 1.0);
    if (const Result *paste = Find("BM_WindowCopyAndPaste/200000"))
        PrintFigure("  the same and the paste that writes the text (s)", paste->seconds);
    // This array, processNames and processTargets are read with one index. An entry added here
    // needs its label and goal at the same place in the other two, and the loop's bound of 3
    // raised.
    const std::pair<const char *, const char *> processRatios[] = {
        {"BM_WindowStartToShown", "BM_MinimalWindowStartToShown"},
        {"BM_CliRun", "BM_CatOutput"},
        {"BM_LspCodeActionResolved", "BM_LspCliSameLines"},
    };
    const char *processNames[] = {"window: start-to-shown / minimal Qt window",
                                  "brelvane-cli, 100k members / cat of its output",
                                  "lsp: code action + resolve, 10k lines / brelvane-cli"};
    const double processTargets[] = {1.5, 4.0, 2.0};
    for (int i = 0; i < 3; ++i) {
        const Result *measured = Find(processRatios[i].first);
        const Result *baseline = Find(processRatios[i].second);
        if (measured && baseline)
            PrintRow(processNames[i], measured->seconds / baseline->seconds, processTargets[i]);
    }
    // The changes of one message cost their size, not the document's for each.
    const std::pair<const char *, const char *> changeOrders[] = {{"0", "top down"},
                                                                  {"1", "bottom up"}};
    // The first part of the name is the number of changes, 10000 or 20000, the second their order.
    // Each order gets its own row, as one may grow linearly and the other not.
    for (const auto &[order, orderName] : changeOrders) {
        const Result *once = Find(std::string("BM_LspManyChanges/10000/") + order);
        const Result *twice = Find(std::string("BM_LspManyChanges/20000/") + order);
        if (once && twice)
            PrintRow(
                std::string("lsp: didChange of N one-character changes, ") + orderName + ", 2N / N",
                twice->seconds / once->seconds, 2.3);
    }
    // A client without resolve gets the three edits in one answer: about three
    // times brelvane-cli's output, shown without a goal.
    const Result *inlined = Find("BM_LspCodeActionWithEdits");
    // The same baseline as the last pair of processRatios, so the two answers of the server can be
    // compared with each other.
    const Result *cli = Find("BM_LspCliSameLines");
    if (inlined && cli)
        PrintFigure("lsp: code action, 3 edits inline, 10k lines / brelvane-cli",
                    inlined->seconds / cli->seconds);
}

}  // namespace brelvane::bench
