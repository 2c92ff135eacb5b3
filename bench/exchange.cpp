// The command exchange against the simulated radio on a pseudo-terminal: the time from
// SendCommand to its return when the radio answers at once, with and without an answer
// delay, and the CPU that an idle open port (monitor thread waiting) costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include <time.h>

#include "radio_link/CommandExchange.h"
#include "tests/support/core/SimProcess.h"

namespace {

struct CBenchRig {
    explicit CBenchRig(std::vector<std::string> args) : sim(std::move(args), 5) {
        bOk = sim.Start() && x.GetSerialPort().Open(5, CSimProcess::kDefaultRate) && x.GetSerialPort().StartMonitor();
    }
    CScopedConfigHome home;
    CSimProcess sim;
    CCommandExchange x;
    bool bOk = false;
};

void BM_SendCommand(benchmark::State& state) {
    const int delay = static_cast<int>(state.range(0));
    CBenchRig rig({"--delay", std::to_string(delay)});
    if (!rig.bOk) {
        state.SkipWithError("simulator did not come up");
        return;
    }
    for (auto _ : state) {
        if (!rig.x.SendText("cfg_firm\r")) state.SkipWithError("no reply");
    }
    state.SetLabel("radio answers after " + std::to_string(delay) + " ms");
}
BENCHMARK(BM_SendCommand)->Arg(0)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

double ProcessCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void BM_IdleOpenPort(benchmark::State& state) {
    CBenchRig rig({});
    if (!rig.bOk) {
        state.SkipWithError("simulator did not come up");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMs();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        cpu = ProcessCpuMs() - before;
    }
    state.counters["cpu_ms_per_3s"] = cpu;
}
BENCHMARK(BM_IdleOpenPort)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
