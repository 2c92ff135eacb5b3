// The firmware upgrade on its worker thread against the simulated radio's loader: what
// reaches the radio, the messages the window gets and in which order, and failures.
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "kit/UIManager.h"
#include "tests/support/app/MainWindowFixture.h"

namespace {

// The main window, recording every WM_OPERATION it handles and the lock state right after.
class CRecordingDlgMain : public DlgMain {
public:
    // One handled message with the enabled state of two buttons and a menu item at that moment, so
    // a test can check the lock at a step that is long past when it looks.
    struct COperation {
        UILPARAM nKind;
        UIWPARAM nValue;
        bool bConnectEnabled;
        bool bImportEnabled;
        bool bExportItemEnabled;
    };

    // The base class handles the message first, so the flags show the state it left behind: the
    // entry for OPERATION_LOCK with value 1 already has the buttons disabled. The kind travels in
    // l and the value in w. OPERATION_RESET_MENU_ITEM is handled but not recorded, so the
    // sequences the tests expect leave it out.
    bool HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) override {
        const bool handled = DlgMain::HandleCustomMessage(msg, w, l, result);
        if (msg == WM_OPERATION && l != OPERATION_RESET_MENU_ITEM) {
            std::lock_guard<std::mutex> lock(m_mutex);
            const CMainPage page(*this);
            m_ops.push_back({l, w, page.Button("ConnectButton")->IsEnabled(), page.Button("ImportButton")->IsEnabled(),
                             page.Button("ExportItem")->IsEnabled()});
        }
        return handled;
    }
    // Returns a copy made under the lock, so a test can index it while later messages are still
    // being added. It has to be fetched again to see those.
    std::vector<COperation> Operations() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ops;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<COperation> m_ops;
};

// A file that cannot be opened gives an empty string, so a missing upload shows up as a mismatch
// in the comparison.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A firmware image whose bytes tell their place; the area the upload skips holds 0xEE.
std::string MakeImage(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // The term i / 256 shifts the pattern by one from page to page, so a swapped or repeated
        // page shows. Byte 4096 is 126976 + 16, which is 0x10 after the mask, and byte 4352, the
        // same place one page later, is 0x11.
        bytes[i] = (i >= 256 && i < 4096) ? '\xEE' : static_cast<char>((i * 31 + i / 256) & 0xFF);
    }
    return bytes;
}

// What the radio should have received: the header page, then every program page.
std::string ExpectedUpload(const std::string& image) { return image.substr(0, 256) + image.substr(4096); }

class FirmwareTest : public CMainWindowFixture {
protected:
    // Destroys the window in the destructor's body, before m_dir and the base fixture's members
    // go.
    ~FirmwareTest() override { m_pWindow.reset(); }

    // Call it once per test and before the helpers below, which use m_pWindow unchecked. The
    // settings are written before the window is built, so that it starts with them. Baud=0 selects
    // 9600, which differs from the loader's rate and so lets a test tell the two apart.
    CRecordingDlgMain& Window(Language language = Language::English) {
        WriteSettings(std::string("Port=0\nBaud=0\nChinese=") + (language == Language::Chinese ? "1" : "0") + "\n");
        m_pWindow = std::make_unique<CRecordingDlgMain>();
        PumpEvents();
        return *m_pWindow;
    }

    std::string WriteImage(const std::string& bytes) {
        const std::string path = m_dir.Path() + "/image.dwn";
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is handed out. A second call overwrites the same file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Requests the upgrade as the menu item does and waits (a generous hang guard) until the
    // worker has returned from it.
    void RunUpgrade(const std::string& answer) {
        // The answer must be queued before the item is chosen, since the dialog takes it from
        // there. An empty answer cancels the dialog.
        Desktop().QueueFileAnswer(answer);
        Ui(*m_pWindow).ChooseItem("FileHeader", "UpgradeItem");
        EXPECT_TRUE(WaitFor([&] { return !m_pWindow->IsOperationRunning(); }, 60000)) << "the upgrade did not end";
        // Handles what is still queued after the worker ended, so that the closing unlock is in
        // the record when the test reads it.
        PumpEvents();
    }

    // Pumps events while it waits, because the window's messages are handled on this thread and a
    // plain sleep would hold them up. The condition is tested before the clock, so one that is
    // already true succeeds whatever the timeout.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            PumpEvents(5);
        }
        return true;
    }

    std::vector<std::string> Commands(CSimProcess& sim) const { return sim.Commands(); }

    // The success or failure message carries the menu item's address as its value, so this is what
    // the tests compare it with.
    UIWPARAM Item() const { return reinterpret_cast<UIWPARAM>(Ui(*m_pWindow).Button("UpgradeItem")); }
    std::string Status() const { return Ui(*m_pWindow).Status(); }
    std::string Reason() const { return Ui(*m_pWindow).StatusTip(); }

    CTempDir m_dir;
    std::unique_ptr<CRecordingDlgMain> m_pWindow;
};

// Drops the button states so that a whole sequence can be compared in one step.
std::vector<std::pair<UILPARAM, UIWPARAM>> KindsAndValues(const std::vector<CRecordingDlgMain::COperation>& ops) {
    std::vector<std::pair<UILPARAM, UIWPARAM>> out;
    for (const auto& op : ops) out.emplace_back(op.nKind, op.nValue);
    return out;
}

struct SizeCase {
    const char* name;
    size_t size;
    bool ok;
    // One value per program page, in ten-thousandths. The values fit a count that includes the
    // header page: with two program pages there are three in all, so 2 * 10000 / 3 gives 6666 and
    // 3 * 10000 / 3 gives 10000. The header itself has no entry.
    std::vector<UIWPARAM> progress;
    const char* reason = "";  // in the tooltip of a file refused
};

class FirmwareSizeTest : public FirmwareTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FirmwareSizeTest, UploadsHeaderAndWholePagesOnly) {
    const SizeCase& c = GetParam();
    const std::string out = m_dir.Path() + "/received.bin";
    CSimProcess& sim = StartSim({"--firmware-out", out});
    CRecordingDlgMain& dlg = Window();
    const std::string image = MakeImage(c.size);
    RunUpgrade(WriteImage(image));

    // lock, progress per program page, report with the item, unlock: in this order.
    std::vector<std::pair<UILPARAM, UIWPARAM>> expected = {{OPERATION_LOCK, 1}};
    for (UIWPARAM p : c.progress) expected.emplace_back(OPERATION_PROGRESS, p);
    expected.emplace_back(c.ok ? OPERATION_SUCCESS : OPERATION_FAILURE, Item());
    expected.emplace_back(OPERATION_LOCK, 0);
    const auto ops = dlg.Operations();
    EXPECT_EQ(KindsAndValues(ops), expected);
    EXPECT_EQ(Status(), c.ok ? "Upgrade Firmware Success" : "Upgrade Firmware Failure");
    EXPECT_TRUE(Ui(dlg).Button("ConnectButton")->IsEnabled());
    EXPECT_FALSE(dlg.IsPortOpen());

    if (!c.ok) {
        // Not even "boot_start", nor the line set to the loader's rate.
        EXPECT_TRUE(sim.Transcript().empty()) << "a refused file must send nothing";
        EXPECT_NE(Reason().find(c.reason), std::string::npos) << Reason();
        return;
    }
    // Each page takes two entries, the command and then a packet of 258 bytes, two more than the
    // page's 256. With two program pages that makes 1 + 2 + 4 + 1 = 8 commands.
    std::vector<std::string> commands = {"boot_start", "write page", "<page 258 bytes sum ok>"};
    for (size_t i = 0; i < c.progress.size(); ++i) {
        commands.push_back("write page");
        commands.push_back("<page 258 bytes sum ok>");
    }
    commands.push_back("ISP finish");
    // The transcript also holds the "@rate" line, which Commands() leaves out, hence one more than
    // the commands. The wait lets the simulator note the last command before the lists are
    // compared.
    ASSERT_TRUE(sim.WaitForTranscript(commands.size() + 1, 5000));
    EXPECT_EQ(sim.Commands(), commands);
    // The loader line runs at 115200 although the rate list shows 9600.
    EXPECT_EQ(Ui(dlg).List("RateList")->GetText(), " 9600");
    EXPECT_EQ(sim.Transcript().front(), "@rate 115200");
    // Header page, then the program pages: nothing of 256..4095.
    EXPECT_EQ(ReadBytes(out), ExpectedUpload(image));
}

// Sizes count from 4096, where the program pages begin: 4396 - 4096 = 300, which is one page of
// 256 and 44 left over. The names become part of the test names, so they must be unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FirmwareSizeTest,
    ::testing::Values(SizeCase{"Exactly4096IsRefused", 4096, false, {}, "too short"},
                      SizeCase{"OneByteOverIsRefused", 4097, false, {}, "(4097 bytes in the file, 1 left over): nothing was sent"},
                      SizeCase{"OnePage", 4096 + 256, true, {10000}},
                      SizeCase{"TwoPages", 4096 + 512, true, {6666, 10000}},
                      SizeCase{"RemainderIsRefused", 4096 + 300, false, {},
                               "not a whole number of 256-byte pages (4396 bytes in the file, 44 left over)"}),
    [](const ::testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

// Through the File menu, with the commands and the configuration file locked meanwhile.
TEST_F(FirmwareTest, MenuItemStartsTheUpgradeWithTheCommandsLocked) {
    StartSim();
    CRecordingDlgMain& dlg = Window();
    Desktop().QueueFileAnswer(WriteImage(MakeImage(4096 + 3 * 256)));
    CPaintManagerUI& pm = dlg.GetManager();
    // The layout is brought up to date first because Centre needs the control's current position,
    // and a menu that has just opened changes it.
    auto press = [&](CControlUI* c) {
        pm.UpdateLayout();
        dlg.OnHostMouseMove(Centre(c));
        pm.OnMouseDown(Centre(c));
        pm.OnMouseUp(Centre(c));
    };
    press(Ui(dlg).Button("FileHeader"));
    dlg.OnHostMouseMove(Centre(Ui(dlg).Button("FileHeader")));
    press(Ui(dlg).Button("UpgradeItem"));
    // Three program pages give six messages: the lock, three of progress, the report and the
    // unlock.
    ASSERT_TRUE(WaitFor([&] { return dlg.Operations().size() >= 6; }, 60000));
    PumpEvents();

    const auto ops = dlg.Operations();
    ASSERT_EQ(ops.size(), 6u);
    // Entries 0 to 3 are the lock and the progress. Entry 4, the report, is not checked for its
    // button states; entry 5 is the unlock.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(ops[i].bConnectEnabled) << "operation " << i;
        EXPECT_FALSE(ops[i].bImportEnabled) << "operation " << i;
        EXPECT_FALSE(ops[i].bExportItemEnabled) << "operation " << i;
    }
    EXPECT_TRUE(ops[5].bConnectEnabled);
    EXPECT_TRUE(ops[5].bImportEnabled);
    EXPECT_EQ(Status(), "Upgrade Firmware Success");

    const auto dialogs = Desktop().FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].bSave);
    EXPECT_EQ(dialogs[0].sTitle, "Select File");
    EXPECT_EQ(dialogs[0].filter.sName, "Firmware File(*.dwn)");
    EXPECT_EQ(dialogs[0].filter.sPattern, "*.dwn");
}

TEST_F(FirmwareTest, CancelledDialogDoesNothing) {
    CSimProcess& sim = StartSim();
    CRecordingDlgMain& dlg = Window(Language::Chinese);
    // A marker text: if it is still there afterwards, the cancelled upgrade wrote no status.
    Ui(dlg).Label("StatusLabel")->SetText("before");
    RunUpgrade("");
    EXPECT_TRUE(dlg.Operations().empty());
    EXPECT_EQ(Status(), "before");
    EXPECT_TRUE(sim.Transcript().empty());
    const auto dialogs = Desktop().FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].sTitle, "选择文件");
    EXPECT_EQ(dialogs[0].filter.sName, "程序文件(*.dwn)");
    EXPECT_EQ(dialogs[0].filter.sPattern, "*.dwn");
}

// A file gone between the dialog and the upload: a failure like a file that is too small.
TEST_F(FirmwareTest, FileThatCannotBeOpenedFailsAndUnlocks) {
    CSimProcess& sim = StartSim();
    CRecordingDlgMain& dlg = Window();
    // Only the path is given and no file is created there, so the dialog succeeds and the opening
    // fails.
    RunUpgrade(m_dir.Path() + "/gone.dwn");
    EXPECT_EQ(KindsAndValues(dlg.Operations()),
              (std::vector<std::pair<UILPARAM, UIWPARAM>>{{OPERATION_LOCK, 1}, {OPERATION_FAILURE, Item()}, {OPERATION_LOCK, 0}}));
    EXPECT_EQ(Status(), "Upgrade Firmware Failure");
    EXPECT_TRUE(sim.Transcript().empty());
}

// The radio goes away after two program pages: failure, no "ISP finish", commands unlocked.
TEST_F(FirmwareTest, RadioThatStopsAnsweringFailsWithoutFinish) {
    const std::string out = m_dir.Path() + "/received.bin";
    // boot_start, write page, header, then two program pages of two commands each.
    CSimProcess& sim = StartSim({"--firmware-out", out, "--hangup-after", "7"});
    CRecordingDlgMain& dlg = Window();
    // Six program pages, so that four are still unsent when the radio hangs up after its seventh
    // command.
    const std::string image = MakeImage(4096 + 6 * 256);
    RunUpgrade(WriteImage(image));

    const auto ops = dlg.Operations();
    // Guards the index ops.size() - 2 below. How many progress messages came before the failure is
    // left open.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(KindsAndValues(ops).front(), (std::pair<UILPARAM, UIWPARAM>{OPERATION_LOCK, 1}));
    EXPECT_EQ(ops[ops.size() - 2].nKind, OPERATION_FAILURE);
    EXPECT_EQ(ops.back().nKind, OPERATION_LOCK);
    EXPECT_EQ(ops.back().nValue, 0u);
    EXPECT_EQ(Status(), "Upgrade Firmware Failure");
    EXPECT_TRUE(Ui(dlg).Button("ConnectButton")->IsEnabled());
    EXPECT_TRUE(Ui(dlg).Button("ReadItem")->IsEnabled());
    for (const std::string& line : sim.Commands()) EXPECT_NE(line, "ISP finish");
    // The header and two program pages, 768 bytes.
    EXPECT_EQ(ReadBytes(out), ExpectedUpload(image).substr(0, 3 * 256));
    // The header counts as page 0 and the two program pages that arrived as 1 and 2, so page 3 is
    // the one that was lost.
    EXPECT_NE(Reason().find("The line was lost at page 3"), std::string::npos) << Reason();
}

// A reply without the expected text stops the upload at that step.
TEST_F(FirmwareTest, RefusedPageStopsTheUpload) {
    CSimProcess& sim = StartSim({"--refuse", "page"});
    CRecordingDlgMain& dlg = Window();
    RunUpgrade(WriteImage(MakeImage(4096 + 512)));
    EXPECT_EQ(KindsAndValues(dlg.Operations()),
              (std::vector<std::pair<UILPARAM, UIWPARAM>>{{OPERATION_LOCK, 1}, {OPERATION_FAILURE, Item()}, {OPERATION_LOCK, 0}}));
    // The packet arrived whole, with a good sum, and was still refused. As it was the header's, no
    // progress message came before the failure, and neither a further page nor "ISP finish"
    // follows.
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"boot_start", "write page", "<page 258 bytes sum ok>"}));
    EXPECT_EQ(Reason(), "Page 0 was refused: the loader answered \"ERROR\"");
}

TEST_F(FirmwareTest, SilentLoaderIsNamedInTheLanguageInForce) {
    StartSim({"--silent", "boot_start"});
    Window(Language::Chinese);
    // A reason left from before, which the new failure has to replace.
    Ui(*m_pWindow).Label("StatusLabel")->SetToolTip("an earlier reason");
    RunUpgrade(WriteImage(MakeImage(4096 + 256)));
    EXPECT_EQ(Status(), "升级程序失败");
    EXPECT_NE(Reason().find("引导程序没有应答"), std::string::npos) << Reason();
    EXPECT_NE(Reason().find("boot_start"), std::string::npos) << Reason();
}

}  // namespace
