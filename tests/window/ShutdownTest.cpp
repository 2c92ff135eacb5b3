// The end of the program in the middle of an operation: a close request during a Read, and
// the window going while the firmware worker is busy. The window goes away cleanly, the
// worker stops without touching it again, the port is closed and the settings are saved.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <atomic>
#include <csignal>
#include <functional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/UIManager.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/KitTestWindow.h"
#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"

namespace fs = std::filesystem;

namespace {

QPoint At(CDuiPoint pt) { return {pt.x, pt.y}; }

QMouseEvent* MouseEvent(QEvent::Type type, CDuiPoint pt, Qt::MouseButtons buttons) {
    const QPointF local(pt.x, pt.y);
    return new QMouseEvent(type, local, local, local, Qt::LeftButton, buttons, Qt::NoModifier);
}

// The ways a user asks the program to end, as the host receives them.
enum class CloseBy { CloseButton, SystemClose, Escape };

// The input events of a request, made on the UI thread (Qt creates its default input devices
// on first use, and they belong there). Posting them is safe from any thread: they are
// delivered when the UI thread next processes its events, as the window system's would be.
std::vector<std::unique_ptr<QEvent>> CloseRequest(CloseBy by, CDuiPoint closeButton) {
    std::vector<std::unique_ptr<QEvent>> events;
    switch (by) {
    case CloseBy::CloseButton:
        events.emplace_back(MouseEvent(QEvent::MouseButtonPress, closeButton, Qt::LeftButton));
        events.emplace_back(MouseEvent(QEvent::MouseButtonRelease, closeButton, Qt::NoButton));
        break;
    case CloseBy::SystemClose: events.emplace_back(new QCloseEvent); break;
    case CloseBy::Escape:
        events.emplace_back(new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        events.emplace_back(new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        break;
    }
    return events;
}

void PostAll(QWidget* w, std::vector<std::unique_ptr<QEvent>>& events) {
    for (std::unique_ptr<QEvent>& e : events) QCoreApplication::postEvent(w, e.release());
}

// How many descriptors of this process refer to the device.
int DescriptorsOn(const std::string& device) {
    int n = 0;
    std::error_code ec;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (fs::read_symlink(fd.path(), linkError) == device) ++n;
    }
    return n;
}

class ShutdownTest : public CMainWindowFixture {
protected:
    std::string WriteImage(size_t size) {
        const std::string path = m_dir.Path() + "/big.dwn";
        std::ofstream(path, std::ios::binary) << std::string(size, '\x5A');
        return path;
    }

    QWidget* HostWidget() {
        auto* host = dynamic_cast<CQtWindowHost*>(Dlg().GetHost());
        return host ? host->Widget() : nullptr;
    }

    // A window whose upgrade is under way: some program pages of a long image went out, and
    // late answers keep the upload busy in its reply waits.
    DlgMain& StartLongUpload(CSimProcess& sim) {
        WriteSettings("Port=0\nBaud=1\nChinese=0\n");
        DlgMain& dlg = CreateWindow();
        Desktop().QueueFileAnswer(WriteImage(4096 + 256 * 200));
        Ui(dlg).ChooseItem("FileHeader", "UpgradeItem");
        for (int i = 0; i < 1000 && sim.Commands().size() < 8; ++i) PumpEvents(5);
        EXPECT_GE(sim.Commands().size(), 8u) << "the upload did not start";
        return dlg;
    }

    // After the window went mid-upload: settings saved, port closed, nothing more goes out,
    // and the upload never finished.
    void ExpectEndedMidUpload(CSimProcess& sim) {
        EXPECT_FALSE(HasWindow());
        const std::string settings = ReadSettings();
        EXPECT_NE(settings.find("Baud=1"), std::string::npos) << settings;
        EXPECT_NE(settings.find("Chinese=0"), std::string::npos) << settings;
        EXPECT_EQ(DescriptorsOn(sim.DevicePath()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto commands = sim.Commands();
        for (const std::string& c : commands) EXPECT_NE(c, "ISP finish");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(sim.Commands().size(), commands.size());
    }

    // Destroys the window and says how long it took (a generous hang guard, not a goal).
    double DestroyTimed() {
        const auto start = std::chrono::steady_clock::now();
        DestroyWindow();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    CTempDir m_dir;
};

// Mid-upload: the worker is between pages or waiting for a reply when the window goes.
TEST_F(ShutdownTest, WindowDestroyedDuringUploadStopsTheWorkerAndSavesSettings) {
    CSimProcess& sim = StartSim({"--delay", "20"});
    StartLongUpload(sim);
    EXPECT_LT(DestroyTimed(), 10.0);
    ExpectEndedMidUpload(sim);
}

// Import and Export, buttons and File menu items, tried through the host while pages go out:
// locked, they ask for no file and leave the upgrade's port open. Exit from the same menu
// then ends the loop with 0, and the end of the program stops the worker.
TEST_F(ShutdownTest, LockedFileCommandsDuringUploadDoNothingAndExitStillEnds) {
    CSimProcess& sim = StartSim({"--delay", "20"});
    DlgMain& dlg = StartLongUpload(sim);
    QWidget* w = HostWidget();
    ASSERT_NE(w, nullptr);
    auto expectUntouched = [&](const char* what) {
        PumpEvents(20);
        EXPECT_EQ(Desktop().FileDialogs().size(), 1u) << what << " asked for a file";
        EXPECT_TRUE(dlg.IsPortOpen()) << what << " closed the upgrade's port";
        EXPECT_EQ(Ui(dlg).Status(), "") << what << " reported instead of the progress";
    };
    for (CControlUI* button : {static_cast<CControlUI*>(Ui(dlg).Button("ImportButton")), static_cast<CControlUI*>(Ui(dlg).Button("ExportButton"))}) {
        EXPECT_FALSE(button->IsEnabled());
        KitMove(w, At(Centre(button)));
        KitClick(w, At(Centre(button)));
        expectUntouched(button->GetText().c_str());
    }
    KitClick(w, At(Centre(Ui(dlg).Button("FileHeader"))));
    KitMove(w, At(Centre(Ui(dlg).Button("FileHeader"))));
    ASSERT_TRUE(Ui(dlg).Get<CVerticalLayoutUI>("FileDropDown")->IsVisible()) << "the File menu did not open";
    for (CControlUI* item : {static_cast<CControlUI*>(Ui(dlg).Button("ImportItem")), static_cast<CControlUI*>(Ui(dlg).Button("ExportItem"))}) {
        EXPECT_FALSE(item->IsEnabled());
        KitMove(w, At(Centre(item)));
        ASSERT_EQ(dlg.GetManager().FindControl(Centre(item)), item) << "the press would miss the item";
        KitClick(w, At(Centre(item)));
        expectUntouched(item->GetText().c_str());
    }

    // Exit asks first during the upgrade; Yes ends the program.
    Desktop().QueueMessageBoxAnswer(UIID_YES);
    KitMove(w, At(Centre(Ui(dlg).Button("ExitItem"))));
    KitClick(w, At(Centre(Ui(dlg).Button("ExitItem"))));
    EXPECT_EQ(Desktop().MessageBoxes().size(), 1u);
    EXPECT_EQ(TakeQuit(), 0);
    EXPECT_TRUE(dlg.IsPortOpen()) << "the upload must still be running when the program ends";
    EXPECT_EQ(DescriptorsOn(sim.DevicePath()), 1);
    EXPECT_LT(DestroyTimed(), 10.0);
    ExpectEndedMidUpload(sim);
}

// The ways a user closes the window, through the host, during an upgrade: each asks in
// the language in force with a warning, No by default. No (or Enter) keeps the program and
// the upload running; only Yes ends it.
TEST_F(ShutdownTest, ClosingDuringAnUpgradeAsksFirst) {
    CSimProcess& sim = StartSim({"--delay", "20"});
    DlgMain& dlg = StartLongUpload(sim);
    QWidget* w = HostWidget();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* name;
        std::function<void()> request;
    } ways[] = {
        {"close button", [&] { KitClick(w, At(Centre(Ui(dlg).Button("CloseButton")))); }},
        {"File > Exit",
         [&] {
             KitClick(w, At(Centre(Ui(dlg).Button("FileHeader"))));
             KitMove(w, At(Centre(Ui(dlg).Button("ExitItem"))));
             KitClick(w, At(Centre(Ui(dlg).Button("ExitItem"))));
         }},
        {"Escape", [&] { KitKey(w, Qt::Key_Escape); }},
        {"Alt+F4", [&] { KitKey(w, Qt::Key_F4, Qt::AltModifier); }},
        {"window manager's close",
         [&] {
             QCloseEvent close;
             QCoreApplication::sendEvent(w, &close);
         }},
    };
    size_t boxes = 0;
    for (Language language : {Language::English, Language::Chinese}) {
        const bool chinese = language == Language::Chinese;
        if (Ui(dlg).LanguageShown() != language) Ui(dlg).SwitchLanguage();
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (chinese ? " (Chinese)" : " (English)"));
            for (const int answer : {int{UIID_NO}, 0, int{UIID_YES}}) {
                if (answer != 0) Desktop().QueueMessageBoxAnswer(answer);  // 0: Enter, the default
                const size_t pagesBefore = sim.Commands().size();
                way.request();
                PumpEvents(20);
                const auto shown = Desktop().MessageBoxes();
                ASSERT_EQ(shown.size(), ++boxes);
                EXPECT_EQ(shown.back().sText, chinese ? "程序升级仍在进行，现在关闭会使电台停留在引导程序中。\n确定要关闭吗？"
                                                      : "The firmware upgrade is still running. Closing now leaves "
                                                        "the radio in its loader.\nClose anyway?");
                EXPECT_EQ(shown.back().sCaption, chinese ? "升级程序" : "Upgrade Firmware");
                EXPECT_EQ(shown.back().nFlags, UIMB_YESNO | UIMB_ICONWARNING | UIMB_DEFBUTTON2);
                if (answer == UIID_YES) {
                    EXPECT_EQ(TakeQuit(), 0);
                } else {
                    EXPECT_EQ(TakeQuit(), -1);
                    for (int i = 0; i < 200 && sim.Commands().size() == pagesBefore; ++i) PumpEvents(5);
                    EXPECT_GT(sim.Commands().size(), pagesBefore) << "the upload stopped";
                }
            }
        }
    }
    EXPECT_TRUE(dlg.IsPortOpen()) << "the upload ended before the test did";
    EXPECT_LT(DestroyTimed(), 10.0);
    EXPECT_EQ(DescriptorsOn(sim.DevicePath()), 0);
    for (const std::string& c : sim.Commands()) EXPECT_NE(c, "ISP finish");
}

// The system's requests to end (SIGTERM here) still end the program at once, without asking.
TEST_F(ShutdownTest, TerminationDuringAnUpgradeDoesNotAsk) {
    CSimProcess& sim = StartSim({"--delay", "20"});
    StartLongUpload(sim);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    int code = -1;
    for (int i = 0; i < 200 && code == -1; ++i) {
        PumpEvents(5);
        code = TakeQuit();
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    EXPECT_LT(DestroyTimed(), 10.0);
    ExpectEndedMidUpload(sim);
}

struct CloseCase {
    const char* name;
    CloseBy by;
};

class ShutdownDuringRead : public ShutdownTest, public ::testing::WithParamInterface<CloseCase> {};

// The Read runs on the worker, so a close request made meanwhile is answered at once: the
// Read ends after the exchange under way, without a question, then the loop ends with 0,
// and the end of the program leaves the port closed and saves the settings.
TEST_P(ShutdownDuringRead, EndsTheProgramOnceTheReadIsDone) {
    CSimProcess& sim = StartSim({"--delay", "60", "--rate", "115200"});
    WriteSettings("Port=0\nBaud=1\nChinese=0\n");
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("RateList")->SelectItem(4);
    QWidget* w = HostWidget();
    ASSERT_NE(w, nullptr);
    std::vector<std::unique_ptr<QEvent>> read;
    read.emplace_back(MouseEvent(QEvent::MouseButtonPress, Centre(Ui(dlg).Button("ReadButton")), Qt::LeftButton));
    read.emplace_back(MouseEvent(QEvent::MouseButtonRelease, Centre(Ui(dlg).Button("ReadButton")), Qt::NoButton));
    PostAll(w, read);
    std::vector<std::unique_ptr<QEvent>> close = CloseRequest(GetParam().by, Centre(Ui(dlg).Button("CloseButton")));

    // The request comes from another thread as soon as the radio has the Read's first command.
    // Should the loop not end, a late quit with another code ends it (a hang guard).
    std::atomic<size_t> commandsAtRequest{0};
    std::atomic<bool> loopEnded{false};
    std::thread requester([&] {
        for (int i = 0; i < 2000 && sim.Commands().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        commandsAtRequest = sim.Commands().size();
        PostAll(w, close);
        for (int i = 0; i < 3000 && !loopEnded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!loopEnded) GetUIPlatform()->PostQuit(99);
    });
    const int code = CPaintManagerUI::MessageLoop();
    loopEnded = true;
    requester.join();

    EXPECT_EQ(code, 0);
    EXPECT_GE(commandsAtRequest.load(), 1u);
    EXPECT_LT(commandsAtRequest.load(), 16u) << "the request came only after the Read";
    const std::vector<std::string> sent = sim.Commands();
    EXPECT_LE(sent.size(), commandsAtRequest.load() + 2) << "more than the exchange under way went out";
    EXPECT_EQ(sent, radio_seq::First(radio_seq::kRead, sent.size()));
    EXPECT_TRUE(Desktop().MessageBoxes().empty()) << "a Read is closed without a question";
    EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
    EXPECT_FALSE(dlg.IsPortOpen());

    DestroyWindow();  // what main() does once the loop has ended
    EXPECT_EQ(DescriptorsOn(sim.DevicePath()), 0);
    EXPECT_EQ(ReadSettings(), "Port=0\nBaud=4\nChinese=0\nPortName=COM5\n");
}

INSTANTIATE_TEST_SUITE_P(CloseRequests, ShutdownDuringRead,
                         ::testing::Values(CloseCase{"CloseButton", CloseBy::CloseButton},
                                           CloseCase{"SystemClose", CloseBy::SystemClose},
                                           CloseCase{"Escape", CloseBy::Escape}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

// The upgrade asks for its file on the UI thread before the worker starts: the dialog is
// over when the item's press returns, and a window that goes right then ends the upload it
// started without another dialog.
TEST_F(ShutdownTest, TheUpgradeAsksForItsFileBeforeItStarts) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    Desktop().QueueFileAnswer(WriteImage(4096 + 512));
    Ui(dlg).ChooseItem("FileHeader", "UpgradeItem");
    EXPECT_EQ(Desktop().FileDialogs().size(), 1u);
    EXPECT_TRUE(dlg.IsOperationRunning());
    EXPECT_LT(DestroyTimed(), 10.0);
    EXPECT_EQ(Desktop().FileDialogs().size(), 1u);
    EXPECT_NE(ReadSettings().find("Chinese="), std::string::npos);
}

// The context switches so far of this process's thread with the given name (-1: none).
long long ThreadSwitches(const std::string& name) {
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) continue;
        long long total = 0;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("voluntary_ctxt_switches:") != std::string::npos)
                total += std::stoll(line.substr(line.find(':') + 1));
        return total;
    }
    return -1;
}

// The idle worker sleeps until it is asked (it does not poll), and a window destroyed then
// ends it right away.
TEST_F(ShutdownTest, IdleWorkerStopsAtOnce) {
    CreateWindow();
    PumpEvents(50);
    const long long before = ThreadSwitches("operations");
    ASSERT_GE(before, 0) << "no worker thread";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ThreadSwitches("operations"), before) << "the idle worker woke up";
    EXPECT_LT(DestroyTimed(), 10.0);
    EXPECT_NE(ReadSettings().find("Port="), std::string::npos);
}

}  // namespace
