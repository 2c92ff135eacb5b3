// The window's resident memory over many Write+Read cycles driven as a screen reader drives
// them: through Qt's accessibility interfaces (what the AT-SPI bridge calls), a channel's
// text set, then Write and Read pressed, on Qt's offscreen platform against simulated radios.
// Each cycle picks a protocol at random (whose link rates refill their list), and about one
// in twenty (--fault-percent) goes to a radio that never answers cfg_prtl, so that Write and
// Read fail half-way. Prints the resident memory and Qt's count of accessible interfaces
// every --every cycles: a leak grows to the end, a cache levels off.
//
//   build/bench/bench_write_read_memory [--cycles 400] [--every 25] [--fault-percent 5]
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "ResidentMemory.h"
#include "kit/UIPlatform.h"
#include "kit/qt/QtPlatform.h"
#include "kit/qt/QtWindowHost.h"
#include "resources/Resources.h"
#include "tests/support/app/DesktopFake.h"
#include "tests/support/app/MainPage.h"
#include "tests/support/core/SimProcess.h"
#include "ui/DlgMain.h"

namespace {

QAccessibleInterface* Find(QAccessibleInterface* parent, QAccessible::Role role, const QString& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* c = parent->child(i);
        if (!c) continue;
        if (c->role() == role && c->text(QAccessible::Name) == name) return c;
        if (QAccessibleInterface* found = Find(c, role, name)) return found;
    }
    return nullptr;
}

// The interfaces Qt's cache holds: each one registered and not yet deleted has an id, and
// Qt hands the ids out in a row from 2^31, so the live ones are counted by asking the ids
// up to a fresh one.
int LiveInterfaces() {
    // A throwaway interface gives the newest id; it is deleted again at once.
    QWidget probe;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&probe);
    const QAccessible::Id newest = QAccessible::uniqueId(iface);
    int live = 0;
    for (QAccessible::Id id = QAccessible::Id(1) << 31; id < newest; ++id)
        if (QAccessible::accessibleInterface(id)) ++live;
    return live;
}

void Pump(DlgMain& dlg) {
    QElapsedTimer timer;
    timer.start();
    // The press runs after the call has returned: wait for it to start, then for its end.
    while (!dlg.IsOperationRunning() && timer.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (IPlatform* platform = GetUIPlatform()) platform->ProcessPendingCalls();
    }
    while (dlg.IsOperationRunning() && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (IPlatform* platform = GetUIPlatform()) platform->ProcessPendingCalls();
    }
    QCoreApplication::processEvents();
    if (IPlatform* platform = GetUIPlatform()) platform->ProcessPendingCalls();
}

bool Press(QAccessibleInterface* window, const QString& name) {
    QAccessibleInterface* button = Find(window, QAccessible::Button, name);
    if (!button || !button->actionInterface()) return false;
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int cycles = 400;
    int every = 25;
    int faultPercent = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cycles") == 0) cycles = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--every") == 0) every = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--fault-percent") == 0) faultPercent = std::atoi(argv[i + 1]);
    }
    if (cycles <= 0 || every <= 0) {
        std::fprintf(stderr, "usage: %s [--cycles N] [--every K] [--fault-percent P]\n", argv[0]);
        return 64;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    CScopedConfigHome home;
    CSimProcess good({}, 5);
    CSimProcess faulty({"--silent", "cfg_prtl"}, 6);
    if (!good.Start() || !faulty.Start()) {
        std::fprintf(stderr, "the simulators did not start\n");
        return 1;
    }
    CQtApplication app(argc, argv);
    RegisterProgramResources();
    CDesktopFake desktop;

    DlgMain dlg;
    CMainPage page(dlg);
    page.FillValid();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    QAccessibleInterface* window = host ? QAccessible::queryAccessibleInterface(host->Widget()) : nullptr;
    QAccessibleInterface* channel1 = window ? Find(window, QAccessible::EditableText, "频道1") : nullptr;
    if (!channel1 || !channel1->editableTextInterface()) {
        std::fprintf(stderr, "the window's interface has no Channel1\n");
        return 1;
    }

    std::mt19937 random(30);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> khz(0, 59999);
    CComboBoxUI* ports = page.List("PortList");
    CComboBoxUI* protocols = page.List("ProtocolList");
    CComboBoxUI* linkRates = page.List("LinkBaudList");
    int failed = 0;
    std::printf("cycle  resident_MiB  accessible_interfaces  failed_cycles\n");
    std::printf("%5d  %12.1f  %21d  %13d\n", 0, ResidentMiB(), LiveInterfaces(), failed);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const bool fault = percent(random) < faultPercent;
        ports->SelectItem(fault ? 1 : 0);
        protocols->SelectItem(std::uniform_int_distribution<int>(0, protocols->GetCount() - 1)(random));
        linkRates->SelectItem(0);
        const int f = 410000 + khz(random);
        char text[16];
        std::snprintf(text, sizeof text, "%d.%03d00", f / 1000, f % 1000);
        channel1->editableTextInterface()->replaceText(0, -1, QString::fromLatin1(text));
        if (!Press(window, "写入")) return 1;
        Pump(dlg);
        if (!Press(window, "读取")) return 1;
        Pump(dlg);
        if (page.Status().find("成功") == std::string::npos) ++failed;
        if (cycle % every == 0)
            std::printf("%5d  %12.1f  %21d  %13d\n", cycle, ResidentMiB(), LiveInterfaces(), failed);
        std::fflush(stdout);
    }
    return 0;
}
