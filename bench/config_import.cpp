// Import's reading of a configuration file: the split into the reader's pieces and the whole
// application to a record, for an ordinary file and for files without line ends up to the
// 1 MiB that the window reads at most. The time per byte should stay flat (linear).
#include <benchmark/benchmark.h>

#include <string>

#include "parameters/ConfigFile.h"
#include "parameters/RadioParameters.h"

namespace {

void BM_SplitWithoutLineEnds(benchmark::State& state) {
    const std::string file(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(SplitConfigPieces(file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitWithoutLineEnds)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Complexity(benchmark::oN);

void BM_ApplyWithoutLineEnds(benchmark::State& state) {
    const std::string file(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        RadioParameters p;
        benchmark::DoNotOptimize(ImportConfigFile(file, p).nKeys);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ApplyWithoutLineEnds)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Complexity(benchmark::oN);

void BM_ApplyExportedFile(benchmark::State& state) {
    const std::string file = FormatConfigFile(RadioParameters{});
    for (auto _ : state) {
        RadioParameters p;
        benchmark::DoNotOptimize(ImportConfigFile(file, p).nKeys);
    }
}
BENCHMARK(BM_ApplyExportedFile);

}  // namespace

BENCHMARK_MAIN();
