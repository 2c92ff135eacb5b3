// The main window inside one process on Qt's offscreen platform: building, painting and
// destroying it, a language switch, and one full layout and paint. The start-up of whole
// processes is bench_startup's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "ResidentMemory.h"
#include "kit/qt/QtPlatform.h"
#include "kit/UIContainer.h"
#include "kit/qt/QtRenderer.h"
#include "kit/qt/QtWindowHost.h"
#include "radio_link/SerialPorts.h"
#include "resources/Resources.h"
#include "tests/support/app/DesktopFake.h"
#include "tests/support/core/SimProcess.h"
#include "tests/support/app/MainPage.h"
#include "ui/DlgMain.h"

namespace {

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
        benchmark::DoNotOptimize(Ui(*dlg).List("PortList")->GetCount());
        dlg.reset();
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < links; ++i) std::filesystem::remove(folder / ("com" + std::to_string(100 + i)), ec);
}
BENCHMARK(BM_MainWindowWithPortLinks)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LanguageSwitch(benchmark::State& state) {
    DlgMain dlg;
    for (auto _ : state) {
        Ui(dlg).SwitchLanguage();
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
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A private settings folder and a simulated port, so that the run touches no user file.
    CScopedConfigHome home;
    CSimProcess sim({}, 5);
    if (!sim.Start()) std::fprintf(stderr, "the simulator did not start\n");
    CQtApplication app(argc, argv);
    RegisterProgramResources();
    CDesktopFake desktop;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
