// quorin-cli's read on 8 simulated radios at once against its read on one: a thread and a
// link per port, so the eight take about as long as the one (ratio near 1) as long as the
// machine has a core for each port's monitor thread now and then.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/core/CliProcess.h"
#include "tests/support/core/SimProcess.h"

namespace {

constexpr unsigned kFirstCom = 5;
constexpr unsigned kRadios = 8;

// Seconds the CLI takes to read the first `radios` radios; negative when it failed.
double ReadSeconds(unsigned radios) {
    std::vector<std::string> args;
    for (unsigned i = 0; i < radios; ++i) {
        args.push_back("--port");
        args.push_back(std::to_string(kFirstCom + i));
    }
    args.push_back("read");
    const auto start = std::chrono::steady_clock::now();
    const CCliOutcome out = RunCli(args);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return out.nExit == 0 ? took.count() : -1;
}

void BM_ReadEightAgainstOne(benchmark::State& state) {
    CScopedConfigHome home;
    std::vector<std::unique_ptr<CSimProcess>> sims;
    for (unsigned i = 0; i < kRadios; ++i) {
        sims.push_back(std::make_unique<CSimProcess>(std::vector<std::string>{}, kFirstCom + i));
        if (!sims.back()->Start()) {
            state.SkipWithError("simulator did not come up");
            return;
        }
    }
    double one = 0, eight = 0;
    int runs = 0;
    for (auto _ : state) {
        const double a = ReadSeconds(1);
        const double b = ReadSeconds(kRadios);
        if (a < 0 || b < 0) {
            state.SkipWithError("a read failed");
            return;
        }
        state.SetIterationTime(b);
        one += a;
        eight += b;
        ++runs;
    }
    state.counters["one_s"] = one / runs;
    state.counters["eight_s"] = eight / runs;
    state.counters["ratio"] = eight / one;
}
BENCHMARK(BM_ReadEightAgainstOne)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
