// Connect and Disconnect against the simulated radio on a real pseudo-terminal: the status
// texts and colours, and why a port could not be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"

namespace {

constexpr UIColor kGreen = 0xFF99FF99;
constexpr UIColor kRed = 0xFFFF9999;

class Connect : public CMainWindowFixture {
protected:
    void ExpectStatus(const std::string& text, UIColor colour) {
        EXPECT_EQ(Ui(Dlg()).Status(), text);
        EXPECT_EQ(Ui(Dlg()).StatusColour(), colour);
        EXPECT_EQ(Ui(Dlg()).Label("StatusLabel")->GetPadding(), (CDuiRect{}));
        // Every operation ends with the port closed.
        EXPECT_FALSE(Dlg().IsPortOpen());
    }
};

}  // namespace

TEST_F(Connect, ConnectAndDisconnectReportSuccessInBothLanguages) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Ui(dlg).Label("StatusLabel")->SetPadding({0, 0, 120, 0});  // as a progress display leaves it
    Ui(dlg).Click("ConnectButton");
    ExpectStatus("连接成功", kGreen);
    EXPECT_EQ(Ui(dlg).StatusTip(), "");

    Ui(dlg).SwitchLanguage();
    Ui(dlg).Click("DisconnectButton");
    ExpectStatus("Disconnect Success", kGreen);
    Ui(dlg).Click("ConnectButton");
    ExpectStatus("Connect Success", kGreen);

    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{radio_seq::kConnect, radio_seq::kDisconnect, radio_seq::kConnect}));
    // The line rate is the rate list's.
    const std::vector<std::string> transcript = sim.Transcript();
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "@rate 38400"), transcript.end());
}

TEST_F(Connect, TheStatusColourIsPainted) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    Ui(dlg).Click("ConnectButton");
    const QImage ok = Grab();
    ASSERT_FALSE(ok.isNull());
    // Near the left end of the label, clear of the centred text.
    const CDuiRect& rc = Ui(dlg).Label("StatusLabel")->GetPos();
    const QPoint probe(rc.left + 3, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(ok.pixel(probe), kGreen);
    Ui(dlg).List("PortList")->RemoveAll();
    Ui(dlg).Click("ConnectButton");
    EXPECT_EQ(Grab().pixel(probe), kRed);
}

TEST_F(Connect, TheRateListsNumberOpensThePort) {
    CSimProcess& sim = StartSim({"--rate", "115200"});  // a radio that hears 115200 only
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("RateList")->SelectItem(4);
    Ui(dlg).Click("ConnectButton");
    ExpectStatus("连接成功", kGreen);
    const std::vector<std::string> transcript = sim.Transcript();
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "@rate 115200"), transcript.end());
}

// After the port opened, the tooltip says which command got no reply or what the radio
// answered instead, with the rate in use and the cable to check.
TEST_F(Connect, ARadioFailureNamesTheCommandAndTheReply) {
    struct Case {
        std::vector<std::string> args;
        bool chinese;
        const char* button;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {{"--silent", "control"}, true, "ConnectButton", {"COM5", "\"control\"", "没有应答", "38400", "连线"}},
        {{"--refuse", "exitcnt"}, false, "DisconnectButton",
         {"COM5", "\"exitcnt\" was answered with \"ERROR\"", "rate (38400 now)", "cable"}},
        {{"--silent", "cfg_ch_4"}, false, "ReadButton", {"no reply to \"cfg_ch_4\"", "rate", "cable"}},
    };
    for (const Case& c : cases) {
        CSimProcess& sim = StartSim(c.args);
        WriteSettings(c.chinese ? "Chinese=1\n" : "Chinese=0\n");
        DlgMain& dlg = CreateWindow();
        Ui(dlg).Click(c.button);
        EXPECT_EQ(Ui(dlg).StatusColour(), kRed) << c.args[1];
        const std::string tip = Ui(dlg).StatusTip();
        for (const std::string& text : c.said) EXPECT_NE(tip.find(text), std::string::npos) << text << " in: " << tip;
        DestroyWindow();
        sim.Stop();
    }
}

TEST_F(Connect, AMissingPortFailsAndSaysWhy) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    sim.Stop();  // its link goes with it
    Ui(dlg).Click("ConnectButton");
    ExpectStatus("连接失败", kRed);
    EXPECT_NE(Ui(dlg).StatusTip().find("不存在"), std::string::npos) << Ui(dlg).StatusTip();
    Ui(dlg).SwitchLanguage();
    Ui(dlg).Click("DisconnectButton");
    ExpectStatus("Disconnect Failure", kRed);
    EXPECT_NE(Ui(dlg).StatusTip().find("does not exist"), std::string::npos);
}

TEST_F(Connect, ABusyPortFailsAndNamesTheLikelyHolders) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Ui(dlg).SwitchLanguage();
    const int fd = open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    Ui(dlg).Click("ConnectButton");
    close(fd);
    ExpectStatus("Connect Failure", kRed);
    const std::string tip = Ui(dlg).StatusTip();
    EXPECT_NE(tip.find("busy"), std::string::npos) << tip;
    EXPECT_NE(tip.find("ModemManager"), std::string::npos) << tip;
    EXPECT_NE(tip.find(sim.DevicePath()), std::string::npos) << tip;

    // Once the holder lets go, the next Connect succeeds and the reason goes.
    Ui(dlg).Click("ConnectButton");
    ExpectStatus("Connect Success", kGreen);
    EXPECT_EQ(Ui(dlg).StatusTip(), "");
}

TEST_F(Connect, WithoutAPortEntryTheOpenFails) {
    DlgMain& dlg = CreateWindow();
    // The buttons that need a port are disabled; the File menu's item still runs.
    EXPECT_FALSE(Ui(dlg).Button("ConnectButton")->IsEnabled());
    Ui(dlg).ChooseItem("FileHeader", "ConnectItem");
    ExpectStatus("连接失败", kRed);
}

// A language switch shows the last outcome again in the new language: caption, colour and
// reason.
TEST_F(Connect, ALanguageSwitchShowsTheLastOutcomeAgain) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Ui(dlg).Click("ConnectButton");
    ExpectStatus("连接成功", kGreen);
    Ui(dlg).SwitchLanguage();
    ExpectStatus("Connect Success", kGreen);

    sim.Stop();
    Ui(dlg).Click("DisconnectButton");
    ExpectStatus("Disconnect Failure", kRed);
    EXPECT_NE(Ui(dlg).StatusTip().find("does not exist"), std::string::npos) << Ui(dlg).StatusTip();
    Ui(dlg).SwitchLanguage();
    ExpectStatus("断开失败", kRed);
    EXPECT_NE(Ui(dlg).StatusTip().find("不存在"), std::string::npos) << Ui(dlg).StatusTip();
}

// A QUORIN_TRACE file the window refuses is named on standard error with the reason, in one
// line, and the window starts without a trace: a pipe nobody reads (which must not hang the
// start) and, as root, a link another user planted in a shared folder.
TEST_F(Connect, ARefusedTraceFileIsNamedWithTheReason) {
    const std::string fifo = ConfigHome().Path() + "/trace.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::pair<std::string, std::string>> cases = {{fifo, "it is not a plain file"}};
    if (geteuid() == 0) {
        const std::string sticky = ConfigHome().Path() + "/tmp", link = sticky + "/trace.log";
        ASSERT_EQ(mkdir(sticky.c_str(), 01777), 0);
        ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
        ASSERT_EQ(symlink((ConfigHome().Path() + "/victim").c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
        cases.emplace_back(link, "the name is a link another user put in a shared folder");
    }
    setenv("LC_ALL", "C", 1);
    for (const auto& [path, reason] : cases) {
        setenv("QUORIN_TRACE", path.c_str(), 1);
        testing::internal::CaptureStderr();
        CreateWindow();
        const std::string err = testing::internal::GetCapturedStderr();
        unsetenv("QUORIN_TRACE");
        DestroyWindow();
        EXPECT_EQ(err, "quorin-config: cannot open the trace file " + path + ": " + reason + "\n");
    }
    unsetenv("LC_ALL");
    EXPECT_FALSE(std::filesystem::exists(ConfigHome().Path() + "/victim"));
}

// For support, QUORIN_TRACE names a file that gets every byte of the window's exchanges.
TEST_F(Connect, TheEnvironmentTurnsTheTraceOn) {
    StartSim({"--refuse", "control"});
    const std::string path = ConfigHome().Path() + "/trace.log";
    setenv("QUORIN_TRACE", path.c_str(), 1);
    DlgMain& dlg = CreateWindow();
    unsetenv("QUORIN_TRACE");
    Ui(dlg).Click("ConnectButton");
    DestroyWindow();
    std::ifstream in(path);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("> \"control\\r\""), std::string::npos) << log;
    EXPECT_NE(log.find("< \"\\rERROR\\r\""), std::string::npos) << log;
    EXPECT_NE(log.find("connect failed"), std::string::npos) << log;
}
