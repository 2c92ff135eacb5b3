// Time of a firmware upgrade of a 64 KB file against a simulated radio that answers at once,
// next to the time the upload's own steps add up to, and its throughput next to the line's.
//
// Per program page the upload makes two exchanges, each at least one 15 ms sleep step of the
// reply wait, puts 258 bytes on the line (22.4 ms at 115200 baud, 10 bits per byte) and pauses
// 50 ms. A pseudo-terminal ignores the line rate, so the measured time holds no line time: the
// bound below includes it as a real cable would, and the ratio shows how close the tool comes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "kit/qt/QtPlatform.h"
#include "parameters/SettingsFile.h"
#include "resources/Resources.h"
#include "tests/support/app/DesktopFake.h"
#include "tests/support/core/SimProcess.h"
#include "ui/DlgMain.h"

namespace {

constexpr size_t kFileSize = 64 * 1024;
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;  // 11,520 bytes per second

constexpr size_t ProgramPages() { return (kFileSize - 4096) / 256; }

// Header: boot_start, write page, header packet (three exchanges and its line time); per page:
// two exchanges, 258 bytes on the line, the 50 ms pause; the end: the 100 ms after ISP finish.
double BoundSeconds(bool withLine = true) {
    const double packetLine = withLine ? 258.0 / kLineBytesPerSecond : 0.0;
    const double header = 3 * 0.015 + packetLine;
    const double page = 2 * 0.015 + packetLine + 0.050;
    return header + static_cast<double>(ProgramPages()) * page + 0.100;
}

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
    WriteSettingsFile(SettingsFilePath(), {{"Port", "0"}, {"Baud", "0"}, {"Chinese", "0"}});
    CDesktopFake desktop;
    auto dlg = std::make_unique<DlgMain>();

    double seconds = 0;
    for (auto _ : state) {
        desktop.QueueFileAnswer(image);
        const auto start = std::chrono::steady_clock::now();
        dlg->m_bUpgradeRequested = true;
        // The worker clears the request once the upgrade has returned; the timer wakes the
        // wait to look at it, so that this thread sleeps instead of spinning.
        QTimer wake;
        wake.start(5);
        while (dlg->m_bUpgradeRequested) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds = took.count();
        state.SetIterationTime(seconds);
    }
    const bool ok = dlg->m_pStatusLabel->GetText() == "Upgrade Firmware Success";
    dlg.reset();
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

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CQtApplication app(argc, argv);
    RegisterProgramResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
