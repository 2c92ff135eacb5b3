// Start-up of the main window on Qt's offscreen platform: the time from main() (and from the
// process start, at the kernel's 10 ms resolution) to the first painted frame, the resident
// memory afterwards, and the cost of building, painting and destroying the window again.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "kit/qt/QtPlatform.h"
#include "kit/UIContainer.h"
#include "kit/qt/QtRenderer.h"
#include "kit/qt/QtWindowHost.h"
#include "radio_link/SerialPort.h"
#include "resources/Resources.h"
#include "tests/support/app/DesktopFake.h"
#include "tests/support/core/SimProcess.h"
#include "ui/DlgMain.h"

namespace {

using Clock = std::chrono::steady_clock;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Seconds since this process started, from /proc (clock ticks since boot).
double SecondsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 22 (starttime) is the 20th after the command name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    const double start = std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return uptime - start;
}

// Paints one frame of the window's host, as the first expose would.
bool PaintFrame(DlgMain& dlg) {
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    if (!host || !host->Widget()) return false;
    return !host->Widget()->grab().toImage().isNull();
}

void BM_MainWindowBuildPaintDestroy(benchmark::State& state) {
    for (auto _ : state) {
        auto dlg = std::make_unique<DlgMain>();
        benchmark::DoNotOptimize(PaintFrame(*dlg));
        dlg.reset();
        QCoreApplication::processEvents();
    }
    state.counters["rss_MiB"] = ResidentMiB();
}
BENCHMARK(BM_MainWindowBuildPaintDestroy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the window with that many extra comN links in the ports folder: the port list is
// made from one look at the system, and only the selected port is described, so a link
// costs little (compare Arg 0 and Arg 64).
void BM_MainWindowWithPortLinks(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    const std::filesystem::path folder = SerialPortLinkFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int i = 0; i < links; ++i) std::filesystem::create_symlink("/dev/null", folder / ("com" + std::to_string(100 + i)), ec);
    for (auto _ : state) {
        auto dlg = std::make_unique<DlgMain>();
        benchmark::DoNotOptimize(dlg->m_pPortList->GetCount());
        dlg.reset();
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < links; ++i) std::filesystem::remove(folder / ("com" + std::to_string(100 + i)), ec);
}
BENCHMARK(BM_MainWindowWithPortLinks)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LanguageSwitch(benchmark::State& state) {
    DlgMain dlg;
    for (auto _ : state) {
        dlg.SwitchLanguage();
        benchmark::DoNotOptimize(PaintFrame(dlg));
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full layout and a full paint of the main window (about 150 controls) with the Qt
// renderer into an image of the window's size: the cost of one frame, which should stay
// well under 16 ms.
void BM_MainWindowFullLayoutAndPaint(benchmark::State& state) {
    DlgMain dlg;
    CPaintManagerUI& pm = dlg.GetManager();
    const CDuiSize size = pm.GetClientSize();
    QImage image(size.cx, size.cy, QImage::Format_ARGB32_Premultiplied);
    int controls = 0;
    std::function<void(CControlUI*)> count = [&](CControlUI* c) {
        ++controls;
        if (auto* box = dynamic_cast<IContainerUI*>(c))
            for (int i = 0; i < box->GetCount(); ++i) count(box->GetItemAt(i));
    };
    count(pm.GetRoot());
    for (auto _ : state) {
        pm.NeedUpdate();
        pm.UpdateLayout();
        QPainter painter(&image);
        CQtRenderer renderer(painter);
        pm.Paint(renderer, CDuiRect{0, 0, size.cx, size.cy});
    }
    state.counters["controls"] = controls;
}
BENCHMARK(BM_MainWindowFullLayoutAndPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point t0 = Clock::now();
    const double sinceStartAtMain = SecondsSinceProcessStart();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A private settings folder and a simulated port, so that the run touches no user file.
    CScopedConfigHome home;
    CSimProcess sim({}, 5);
    const bool simUp = sim.Start();
    const Clock::time_point tSim = Clock::now();

    const Clock::time_point tApp0 = Clock::now();
    CQtApplication app(argc, argv);
    RegisterProgramResources();
    CDesktopFake desktop;
    const double rssBefore = ResidentMiB();
    double firstFrameMs = 0;
    double rssAfter = 0;
    Clock::time_point tFrame;
    {
        DlgMain dlg;
        const bool painted = PaintFrame(dlg);
        tFrame = Clock::now();
        firstFrameMs = std::chrono::duration<double, std::milli>(tFrame - tApp0).count();
        rssAfter = ResidentMiB();
        if (!painted) std::fprintf(stderr, "no frame was painted\n");
    }
    const double mainToFrameMs = std::chrono::duration<double, std::milli>(tFrame - t0).count() -
                                 std::chrono::duration<double, std::milli>(tSim - t0).count();
    std::printf("start-up (simulator %s, excluded from the times):\n", simUp ? "up" : "NOT up");
    std::printf("  QApplication to first painted frame: %.1f ms\n", firstFrameMs);
    std::printf("  main() to first painted frame:       %.1f ms\n", mainToFrameMs);
    std::printf("  process start to main():             %.0f ms (10 ms resolution)\n", sinceStartAtMain * 1000.0);
    std::printf("  resident memory: %.1f MiB before the window, %.1f MiB after start-up\n", rssBefore, rssAfter);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
