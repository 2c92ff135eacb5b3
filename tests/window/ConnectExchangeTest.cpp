// Connect and Disconnect against the simulated radio on a real pseudo-terminal: the status
// texts and colours, and why a port could not be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/app/MainWindowFixture.h"

namespace {

constexpr UIColor kGreen = 0xFF99FF99;
constexpr UIColor kRed = 0xFFFF9999;

class Connect : public CMainWindowFixture {
protected:
    void ExpectStatus(const std::string& text, UIColor colour) {
        EXPECT_EQ(Dlg().m_pStatusLabel->GetText(), text);
        EXPECT_EQ(Dlg().m_pStatusLabel->GetBkColor(), colour);
        EXPECT_EQ(Dlg().m_pStatusLabel->GetPadding(), (CDuiRect{}));
        // The status report closes the port in every case.
        EXPECT_FALSE(Dlg().GetSerialPort().IsOpen());
    }
};

}  // namespace

TEST_F(Connect, ConnectAndDisconnectReportSuccessInBothLanguages) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    dlg.m_pStatusLabel->SetPadding({0, 0, 120, 0});  // as a progress display leaves it
    dlg.ConnectRadio();
    ExpectStatus("连接成功", kGreen);
    EXPECT_EQ(dlg.m_pStatusLabel->GetToolTip(), "");

    dlg.SwitchLanguage();
    dlg.DisconnectRadio();
    ExpectStatus("Disconnect Success", kGreen);
    dlg.ConnectRadio();
    ExpectStatus("Connect Success", kGreen);

    const std::vector<std::string> commands = sim.Commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], "control\\r");
    EXPECT_EQ(commands[1], "exitcnt\\r");
    // The line rate is the rate list's.
    const std::vector<std::string> transcript = sim.Transcript();
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "@rate 38400"), transcript.end());
}

TEST_F(Connect, TheStatusColourIsPainted) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    dlg.ConnectRadio();
    const QImage ok = Grab();
    ASSERT_FALSE(ok.isNull());
    // Near the left end of the label, clear of the centred text.
    const CDuiRect& rc = dlg.m_pStatusLabel->GetPos();
    const QPoint probe(rc.left + 3, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(ok.pixel(probe), kGreen);
    dlg.m_pPortList->RemoveAll();
    dlg.ConnectRadio();
    EXPECT_EQ(Grab().pixel(probe), kRed);
}

TEST_F(Connect, EndingTheProgramWithAnOpenPortClosesIt) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    ASSERT_TRUE(dlg.OpenRadioPort(false));
    DestroyWindow();
    // Nobody holds the device any more.
    const int fd = open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
}

TEST_F(Connect, TheRateListsNumberOpensThePort) {
    CSimProcess& sim = StartSim({"--rate", "115200"});  // a radio that hears 115200 only
    DlgMain& dlg = CreateWindow();
    dlg.m_pRateList->SelectItem(4);
    dlg.ConnectRadio();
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
        void (DlgMain::*operation)();
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {{"--silent", "control"}, true, &DlgMain::ConnectRadio, {"COM5", "\"control\"", "没有应答", "38400", "连线"}},
        {{"--refuse", "exitcnt"}, false, &DlgMain::DisconnectRadio,
         {"COM5", "\"exitcnt\" was answered with \"ERROR\"", "rate (38400 now)", "cable"}},
        {{"--silent", "cfg_ch_4"}, false, &DlgMain::ReadParameters, {"no reply to \"cfg_ch_4\"", "rate", "cable"}},
    };
    for (const Case& c : cases) {
        CSimProcess& sim = StartSim(c.args);
        WriteSettings(c.chinese ? "Chinese=1\n" : "Chinese=0\n");
        DlgMain& dlg = CreateWindow();
        (dlg.*c.operation)();
        EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), kRed) << c.args[1];
        const std::string tip = dlg.m_pStatusLabel->GetToolTip();
        for (const std::string& text : c.said) EXPECT_NE(tip.find(text), std::string::npos) << text << " in: " << tip;
        DestroyWindow();
        sim.Stop();
    }
}

TEST_F(Connect, AMissingPortFailsAndSaysWhy) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    sim.Stop();  // its link goes with it
    dlg.ConnectRadio();
    ExpectStatus("连接失败", kRed);
    EXPECT_NE(dlg.m_pStatusLabel->GetToolTip().find("不存在"), std::string::npos) << dlg.m_pStatusLabel->GetToolTip();
    dlg.SwitchLanguage();
    dlg.DisconnectRadio();
    ExpectStatus("Disconnect Failure", kRed);
    EXPECT_NE(dlg.m_pStatusLabel->GetToolTip().find("does not exist"), std::string::npos);
}

TEST_F(Connect, ABusyPortFailsAndNamesTheLikelyHolders) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    dlg.SwitchLanguage();
    const int fd = open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    dlg.ConnectRadio();
    close(fd);
    ExpectStatus("Connect Failure", kRed);
    const std::string tip = dlg.m_pStatusLabel->GetToolTip();
    EXPECT_NE(tip.find("busy"), std::string::npos) << tip;
    EXPECT_NE(tip.find("ModemManager"), std::string::npos) << tip;
    EXPECT_NE(tip.find(sim.DevicePath()), std::string::npos) << tip;

    // Once the holder lets go, the next Connect succeeds and the reason goes.
    dlg.ConnectRadio();
    ExpectStatus("Connect Success", kGreen);
    EXPECT_EQ(dlg.m_pStatusLabel->GetToolTip(), "");
}

TEST_F(Connect, WithoutAPortEntryTheOpenFails) {
    DlgMain& dlg = CreateWindow();
    EXPECT_FALSE(dlg.OpenRadioPort(false));
    dlg.ConnectRadio();
    ExpectStatus("连接失败", kRed);
}

TEST_F(Connect, TheFirmwareFlagOpensAt115200) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    ASSERT_TRUE(dlg.OpenRadioPort(true));
    EXPECT_EQ(dlg.GetSerialPort().GetRate(), 115200u);
    EXPECT_EQ(dlg.GetSerialPort().GetPortNumber(), sim.Com());
    dlg.ReportStatus(true, dlg.m_pUpgradeItem);
    ExpectStatus("升级程序成功", kGreen);
}

// For support, QUORIN_TRACE names a file that gets every byte of the window's exchanges.
TEST_F(Connect, TheEnvironmentTurnsTheTraceOn) {
    StartSim({"--refuse", "control"});
    const std::string path = ConfigHome().Path() + "/trace.log";
    setenv("QUORIN_TRACE", path.c_str(), 1);
    DlgMain& dlg = CreateWindow();
    unsetenv("QUORIN_TRACE");
    dlg.ConnectRadio();
    DestroyWindow();
    std::ifstream in(path);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("> \"control\\r\""), std::string::npos) << log;
    EXPECT_NE(log.find("< \"\\rERROR\\r\""), std::string::npos) << log;
    EXPECT_NE(log.find("connect failed"), std::string::npos) << log;
}
