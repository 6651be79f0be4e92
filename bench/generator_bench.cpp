// Generation against the cost of writing its output once, and the
// pathological inputs at two sizes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_inputs.h"
#include "brelvane/brelvane.h"

namespace brelvane::bench {
namespace {

// A style file that turns every option on.
constexpr std::string_view kEveryOptionStyleFile =
    "BasedOnStyle: standard\n"
    "FieldPrefix: m_\n"
    "GetterPrefix: get\n"
    "SetterPrefix: set\n"
    "ParameterPrefix: a\n"
    "NameCase: LowerFirst\n"
    "AccessorAccess: public\n"
    "ConstGetters: true\n"
    "ParameterPassing: ConstReference\n"
    "GetterReturn: ConstReference\n"
    "EqualityGuard: true\n"
    "GetterAttributes: '[[nodiscard]]'\n"
    "Noexcept: true\n"
    "CallingConvention: __cdecl\n"
    "IndentWidth: 4\n"
    "SpacesAroundAssignment: true\n"
    "Events: Signal\n"
    "Properties: QProperty\n";

// The Qt preset reading C++ with every option that goes with that reading on.
constexpr std::string_view kEveryOptionCppStyleFile =
    "BasedOnStyle: qt\n"
    "Declarations: Cpp\n"
    "FieldPrefix: m_\n"
    "GetterPrefix: get\n"
    "ParameterPrefix: a\n"
    "ParameterPassing: ConstReference\n"
    "GetterReturn: ConstReference\n"
    "EqualityGuard: true\n"
    "GetterAttributes: '[[nodiscard]]'\n"
    "Noexcept: true\n"
    "IndentWidth: 2\n"
    "Definitions: Inline\n"
    "ValueTypes: 'QPointF, std::uint32_t'\n"
    "NoEqualityTypes: 'QList<QString>'\n"
    "FloatComparison: Fuzzy\n";

// The style of a benchmark's second argument: 0 the "C++Builder" style, 1 the
// "Standard" style, 2 the Qt style, 3 the style file with every option on; 4
// the Qt style and 5 the style file with every option of its C++ reading on,
// both on declarations written as C++.
GenerationStyle StyleOf(std::int64_t argument) {
    switch (argument) {
        case 0:
            return kCppBuilderStyle;
        case 1:
            return kStandardStyle;
        case 2:
        case 4:
            return kQtStyle;
        case 3:
            return *ParseStyleFile(kEveryOptionStyleFile, ".brelvane").style;
        default:
            return *ParseStyleFile(kEveryOptionCppStyleFile, ".brelvane").style;
    }
}

// The declarations a benchmark of that style generates from.
std::u16string DeclarationsOf(std::int64_t members, std::int64_t style) {
    const auto count = static_cast<std::size_t>(members);
    return style >= 4 ? MakeCppDeclarations(count) : MakeRealisticDeclarations(count);
}

std::size_t OutputBytes(const std::u16string &declarations, const GenerationStyle &style) {
    GenerationRun run;
    GenerateClassText(u"TSample", declarations, style, run);
    return run.output.size() * sizeof(char16_t);
}

void BM_Generate(benchmark::State &state) {
    const std::u16string declarations = DeclarationsOf(state.range(0), state.range(1));
    const GenerationStyle style = StyleOf(state.range(1));
    std::size_t outputBytes = 0;
    // The run object is reused, as the window reuses its own: its memory is
    // already there, as the copy's target is.
    GenerationRun run;
    GenerateClassText(u"TSample", declarations, style, run);
    for (auto _ : state) {
        GenerateClassText(u"TSample", declarations, style, run);
        outputBytes = run.output.size() * sizeof(char16_t);
        benchmark::DoNotOptimize(run.output.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * outputBytes));
    state.counters["members"] = static_cast<double>(state.range(0));
}

// A run that starts with no memory of its own: the public call that returns
// the cleaned declarations and the output.
void BM_GenerateFresh(benchmark::State &state) {
    const std::u16string declarations = DeclarationsOf(state.range(0), state.range(1));
    const GenerationStyle style = StyleOf(state.range(1));
    for (auto _ : state) {
        const GeneratedClassText result = GenerateClassText(u"TSample", declarations, style);
        benchmark::DoNotOptimize(result.output.data());
    }
}

// The baseline: copying `bytes` bytes once per iteration.
void CopyBytes(benchmark::State &state, std::size_t bytes) {
    std::vector<char> source(bytes, 'x'), target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Writing as many bytes as the run's output holds, once.
void BM_MemcpyOutput(benchmark::State &state) {
    CopyBytes(state,
              OutputBytes(DeclarationsOf(state.range(0), state.range(1)), StyleOf(state.range(1))));
}

// The same copy into memory allocated for it, as a fresh output is.
void BM_MemcpyOutputFresh(benchmark::State &state) {
    const std::size_t bytes =
        OutputBytes(DeclarationsOf(state.range(0), state.range(1)), StyleOf(state.range(1)));
    const std::vector<char> source(bytes, 'x');
    for (auto _ : state) {
        const std::unique_ptr<char[]> target(new char[bytes]);
        std::memcpy(target.get(), source.data(), bytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Pathological(benchmark::State &state) {
    const std::u16string input = MakePathologicalInput(static_cast<Pathology>(state.range(0)),
                                                       static_cast<int>(state.range(1)));
    GenerationRun run;
    GenerateClassText(u"TSample", input, kCppBuilderStyle, run);
    for (auto _ : state) {
        GenerateClassText(u"TSample", input, kCppBuilderStyle, run);
        benchmark::DoNotOptimize(run.output.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size() * 2));
    state.SetLabel(PathologyName(static_cast<Pathology>(state.range(0))));
}

// Copying the pathological input's bytes once.
void BM_MemcpyInput(benchmark::State &state) {
    const std::u16string input = MakePathologicalInput(static_cast<Pathology>(state.range(0)),
                                                       static_cast<int>(state.range(1)));
    CopyBytes(state, input.size() * sizeof(char16_t));
}

// Copying as many bytes as the pathological input's output holds, once: the
// least a run can cost that must write that output.
void BM_MemcpyPathologicalOutput(benchmark::State &state) {
    const std::u16string input = MakePathologicalInput(static_cast<Pathology>(state.range(0)),
                                                       static_cast<int>(state.range(1)));
    GenerationRun run;
    GenerateClassText(u"TSample", input, kCppBuilderStyle, run);
    CopyBytes(state, run.output.size() * sizeof(char16_t));
}

const std::vector<std::int64_t> kMemberCounts = {1000, 10000, 100000};
const std::vector<std::int64_t> kStyles = {0, 1, 2, 3, 4, 5};
const std::vector<std::int64_t> kPathologies = {0, 1, 2, 3, 4};
const std::vector<std::int64_t> kScales = {1, 2};

BENCHMARK(BM_Generate)->ArgsProduct({kMemberCounts, kStyles})->Unit(benchmark::kMicrosecond);
// The fresh runs and their baseline, five times each: each first touch of new
// memory is a page fault, whose cost follows the load of the machine.
BENCHMARK(BM_GenerateFresh)
    ->ArgsProduct({kMemberCounts, kStyles})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MemcpyOutput)->ArgsProduct({kMemberCounts, kStyles})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOutputFresh)
    ->ArgsProduct({kMemberCounts, kStyles})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Pathological)->ArgsProduct({kPathologies, kScales})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyInput)->ArgsProduct({kPathologies, kScales})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPathologicalOutput)
    ->ArgsProduct({kPathologies, {1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvane::bench
