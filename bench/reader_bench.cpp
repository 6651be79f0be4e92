// The reader of declarations written as C++ alone, per line, against the copy
// of the text it reads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench_inputs.h"
#include "cpp/member_declarations.h"

namespace brelvane::bench {
namespace {

// The Qt preset's rules of reading.
constexpr CppReadingRules kQtRules{u"m_", true, true, false, true, {}, {}};

void BM_ReadMemberDeclarations(benchmark::State &state) {
    const std::u16string text = MakeCppDeclarations(static_cast<std::size_t>(state.range(0)));
    NameStore names;
    CppReading reading;
    ReadMemberDeclarations(text, kQtRules, names, reading);
    for (auto _ : state) {
        names.Clear();
        ReadMemberDeclarations(text, kQtRules, names, reading);
        benchmark::DoNotOptimize(reading.members.data());
    }
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), u'\n'));
    state.counters["members"] = static_cast<double>(reading.members.size());
}

// Copying the bytes of the text the reader reads, once.
void BM_MemcpyCppDeclarations(benchmark::State &state) {
    const std::size_t bytes =
        MakeCppDeclarations(static_cast<std::size_t>(state.range(0))).size() * sizeof(char16_t);
    std::vector<char> source(bytes, 'x'), target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_ReadMemberDeclarations)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyCppDeclarations)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brelvane::bench
