// Time of a full Read and a full Write of the radio link against a simulated radio that
// answers at once, next to the bound that the reply polling gives. No window is involved.
//
// Each command waits in 15 ms sleeps until its reply is complete; an answer that comes at once
// is seen after the first sleep, so a command costs its answer time rounded up to 15 ms. The
// operation then closes the port, which pauses 300 ms. A Read is 16 commands, a Write with the
// serial number and the hardware version unlocked is 14.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "radio_link/RadioLink.h"
#include "tests/support/core/SimProcess.h"

namespace {

constexpr double kPollStep = 0.015;
constexpr double kClose = 0.300;

double BoundSeconds(int commands) { return commands * kPollStep + kClose; }

struct CBenchRadio {
    CScopedConfigHome home;
    CSimProcess sim{{"--rate", "115200"}};
    CRadioLink link;
    const CPortChoice port{5, "", 115200};
    bool bOk = sim.Start();
};

template <typename Operation>
void Measure(benchmark::State& state, int commands, Operation op) {
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const CRadioResult result = op();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        total += took.count();
        ++runs;
        if (!result.bOk) {
            state.SkipWithError(("failed at " + result.sCommand).c_str());
            return;
        }
    }
    const double mean = total / runs;
    state.counters["commands"] = commands;
    state.counters["bound_s"] = BoundSeconds(commands);
    state.counters["measured_s"] = mean;
    state.counters["ratio"] = mean / BoundSeconds(commands);
}

void BM_Read(benchmark::State& state) {
    CBenchRadio r;
    if (!r.bOk) {
        state.SkipWithError("simulator did not come up");
        return;
    }
    Measure(state, 16, [&r] {
        RadioParameters p;
        return r.link.Read(r.port, p);
    });
}
BENCHMARK(BM_Read)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    CBenchRadio r;
    if (!r.bOk) {
        state.SkipWithError("simulator did not come up");
        return;
    }
    // The radio's own values make a valid set to send back.
    RadioParameters p;
    if (!r.link.Read(r.port, p).bOk) {
        state.SkipWithError("the first read failed");
        return;
    }
    Measure(state, 14, [&r, &p] { return r.link.Write(r.port, p, {true, true}); });
}
BENCHMARK(BM_Write)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
