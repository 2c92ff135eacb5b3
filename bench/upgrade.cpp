// Time of a firmware upgrade of a 64 KB file through the radio link against a simulated radio
// that answers at once, next to the time the upload's own steps add up to, and its throughput
// next to the line's. No window is involved.
//
// Per program page the upload makes two exchanges, each at least one 15 ms sleep step of the
// reply wait, puts 258 bytes on the line (22.4 ms at 115200 baud, 10 bits per byte) and pauses
// 50 ms. A pseudo-terminal ignores the line rate, so the measured time holds no line time: the
// bound below includes it as a real cable would, and the ratio shows how close the tool comes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "radio_link/RadioLink.h"
#include "tests/support/core/SimProcess.h"

namespace {

constexpr size_t kFileSize = 64 * 1024;
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;  // 11,520 bytes per second

constexpr size_t ProgramPages() { return (kFileSize - 4096) / 256; }
// A remainder would be refused before anything is sent, and nothing measured.
static_assert((kFileSize - 4096) % 256 == 0, "the benchmark's file must hold whole program pages");

// Header: boot_start, write page, header packet (three exchanges and its line time); per page:
// two exchanges, 258 bytes on the line, the 50 ms pause; the end: the 100 ms after ISP finish
// and the 300 ms of closing the port.
double BoundSeconds(bool withLine = true) {
    const double packetLine = withLine ? 258.0 / kLineBytesPerSecond : 0.0;
    const double header = 3 * 0.015 + packetLine;
    const double page = 2 * 0.015 + packetLine + 0.050;
    return header + static_cast<double>(ProgramPages()) * page + 0.100 + 0.300;
}

class CNoObserver : public IUpgradeObserver {
public:
    void OnUpgradeProgress(uint32_t, uint64_t, uint64_t) override {}
    bool IsUpgradeStopRequested() override { return false; }
};

void BM_Upgrade64K(benchmark::State& state) {
    CScopedConfigHome home;
    CTempDir dir;
    const std::string image = dir.Path() + "/image.dwn";
    const std::string received = dir.Path() + "/received.bin";
    {
        std::ofstream out(image, std::ios::binary);
        for (size_t i = 0; i < kFileSize; ++i) out.put(static_cast<char>((i * 7 + i / 256) & 0xFF));
    }
    CSimProcess sim({"--firmware-out", received});
    if (!sim.Start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    CRadioLink link;
    CNoObserver observer;
    double seconds = 0;
    bool ok = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ok = link.Upgrade({5, "", 38400}, image, observer).bOk && ok;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds = took.count();
        state.SetIterationTime(seconds);
    }
    if (!ok) {
        state.SkipWithError("upgrade failed");
        return;
    }
    const double sentBytes = static_cast<double>((ProgramPages() + 1) * 258);
    state.counters["bound_s"] = BoundSeconds();
    state.counters["measured_s"] = seconds;
    state.counters["ratio"] = seconds / BoundSeconds();
    // What a pseudo-terminal can reach at best: the same steps without the line time.
    state.counters["bound_pty_s"] = BoundSeconds(false);
    state.counters["ratio_pty"] = seconds / BoundSeconds(false);
    state.counters["bytes_per_s"] = sentBytes / seconds;
    state.counters["line_limit_bytes_per_s"] = kLineBytesPerSecond;
}
BENCHMARK(BM_Upgrade64K)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
