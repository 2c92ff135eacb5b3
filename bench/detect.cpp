// quorin-cli detect over 4 simulated radios, each answering at another rate, none at the
// first rate tried: the wall time of the whole search against the sum of the reply waits its
// exchanges took (from the trace: each send to the note of its outcome). The ports run in
// parallel, so the wall time is near the longest port's share, not the sum.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/core/CliProcess.h"
#include "tests/support/core/SimProcess.h"

namespace {

constexpr unsigned kFirstCom = 5;
const unsigned kRates[] = {115200, 57600, 19200, 9600};

// Seconds since midnight of a trace line's stamp ("2026-12-25 09:10:00.123456").
double StampSeconds(const std::smatch& m) {
    return std::stod(m[1]) * 3600 + std::stod(m[2]) * 60 + std::stod(m[3]);
}

// The sum of the reply waits in a trace: each send to the next note of the same port.
double ReplyWaits(const std::string& path) {
    const std::regex line(R"(^\S+ (\d\d):(\d\d):(\d\d\.\d{6}) (\S+) ([<>-]) .*)");
    std::map<std::string, double> pending;
    double sum = 0;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue;
        const std::string port = m[4];
        if (m[5] == ">") {
            pending[port] = StampSeconds(m);
        } else if (m[5] == "-" && pending.count(port)) {
            sum += StampSeconds(m) - pending[port];
            pending.erase(port);
        }
    }
    return sum;
}

void BM_DetectFourRadiosAtFourRates(benchmark::State& state) {
    CScopedConfigHome home;
    CTempDir dir;
    std::vector<std::unique_ptr<CSimProcess>> sims;
    std::vector<std::string> args = {"detect"};
    for (unsigned i = 0; i < 4; ++i) {
        sims.push_back(
            std::make_unique<CSimProcess>(std::vector<std::string>{"--rate", std::to_string(kRates[i])}, kFirstCom + i));
        if (!sims.back()->Start()) {
            state.SkipWithError("simulator did not come up");
            return;
        }
        args.push_back("--port");
        args.push_back(std::to_string(kFirstCom + i));
    }
    const std::string trace = dir.Path() + "/trace.txt";
    args.push_back("--trace");
    args.push_back(trace);
    double wall = 0, waits = 0;
    int runs = 0;
    for (auto _ : state) {
        std::remove(trace.c_str());
        const auto start = std::chrono::steady_clock::now();
        const CCliOutcome out = RunCli(args);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (out.nExit != 0) {
            state.SkipWithError("detect found no radio");
            return;
        }
        state.SetIterationTime(took.count());
        wall += took.count();
        waits += ReplyWaits(trace);
        ++runs;
    }
    state.counters["wall_s"] = wall / runs;
    state.counters["reply_waits_s"] = waits / runs;
    state.counters["ratio"] = wall / waits;
}
BENCHMARK(BM_DetectFourRadiosAtFourRates)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
