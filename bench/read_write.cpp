// Time of a full Read and a full Write of the main window against a simulated radio that
// answers at once, next to the bound that the reply polling gives.
//
// Each command waits in 15 ms sleeps until its reply is complete; an answer that comes at once
// is seen after the first sleep, so a command costs its answer time rounded up to 15 ms. The
// operation then closes the port, which pauses 300 ms. A Read is 16 commands, a Write with the
// serial number and the hardware version unlocked is 14.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "kit/qt/QtPlatform.h"
#include "parameters/SettingsFile.h"
#include "resources/Resources.h"
#include "tests/support/app/DesktopFake.h"
#include "tests/support/core/SimProcess.h"
#include "ui/DlgMain.h"

namespace {

constexpr double kPollStep = 0.015;
constexpr double kClose = 0.300;

double BoundSeconds(int commands) { return commands * kPollStep + kClose; }

struct CBenchWindow {
    CScopedConfigHome home;
    CSimProcess sim;
    CDesktopFake desktop;
    std::unique_ptr<DlgMain> dlg;
    bool bOk = false;

    CBenchWindow() {
        if (!sim.Start()) return;
        WriteSettingsFile(SettingsFilePath(), {{"Port", "0"}, {"Baud", "4"}, {"Chinese", "0"}});
        dlg = std::make_unique<DlgMain>();
        bOk = dlg->m_pPortList->GetText() == " COM5";
    }
};

template <typename Operation>
void Measure(benchmark::State& state, CBenchWindow& w, int commands, const std::string& success, Operation op) {
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        op();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        total += took.count();
        ++runs;
        if (w.dlg->m_pStatusLabel->GetText() != success) {
            state.SkipWithError(("status: " + w.dlg->m_pStatusLabel->GetText()).c_str());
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
    CBenchWindow w;
    if (!w.bOk) {
        state.SkipWithError("simulator or window did not come up");
        return;
    }
    Measure(state, w, 16, "Read Success", [&w] { w.dlg->ReadParameters(); });
}
BENCHMARK(BM_Read)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    CBenchWindow w;
    if (!w.bOk) {
        state.SkipWithError("simulator or window did not come up");
        return;
    }
    // The radio's own values make a valid set to send back.
    w.dlg->ReadParameters();
    Measure(state, w, 14, "Write Success", [&w] {
        // Unlocking is undone by every write.
        w.dlg->m_bSnUnlocked = true;
        w.dlg->m_bHardwareUnlocked = true;
        w.dlg->WriteParameters();
    });
}
BENCHMARK(BM_Write)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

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
