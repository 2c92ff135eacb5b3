// Read against the simulated radio through a pseudo-terminal: what each reply puts into the
// window, how far a failing radio gets, and the status report.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"

namespace {

const std::vector<std::string> kSimChannels = {"450.12500", "455.00000", "460.25000", "465.50000",
                                               "412.00000", "420.75000", "430.00000", "469.99000"};

std::vector<std::string> Entries(CComboBoxUI* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItemAt(i)->GetText());
    return texts;
}

class ReadTest : public CMainWindowFixture {
protected:
    // Marks every field the read may fill, so that an untouched one shows.
    void MarkFields() {
        DlgMain& dlg = Dlg();
        for (int i = 1; i <= 8; ++i) Ui(dlg).Channel(i)->SetText("400.0000" + std::to_string(i));
        Ui(dlg).Edit("FirmwareEdit")->SetText("old-fw");
        Ui(dlg).Edit("SubFirmwareEdit")->SetText("old-sub");
    }
};

TEST_F(ReadTest, FullReadShowsEveryValueAndReportsSuccess) {
    CSimProcess& sim = StartSim({"--current-channel", "3"});
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(Ui(dlg).Button("ReadButton"));

    EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetCurSel(), 2);
    EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetText(), " SATEL");
    EXPECT_EQ(Ui(dlg).List("PortBaudList")->GetText(), " 115200");
    EXPECT_EQ(Entries(Ui(dlg).List("LinkBaudList")), (std::vector<std::string>{" 9600", " 19200"}));
    EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetText(), " 19200");
    EXPECT_EQ(Ui(dlg).Edit("FirmwareEdit")->GetText(), "V1.2.0");
    EXPECT_EQ(Ui(dlg).Edit("HardwareEdit")->GetText(), "H2.1");
    EXPECT_EQ(Ui(dlg).Edit("SnEdit")->GetText(), "QR1234567");
    EXPECT_EQ(Ui(dlg).Edit("SubFirmwareEdit")->GetText(), "S0.9");
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(Ui(dlg).Channel(i)->GetText(), kSimChannels[i - 1]) << "channel " << i;
    EXPECT_EQ(Ui(dlg).Status(), "读取成功");
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFF99FF99u);

    EXPECT_EQ(sim.Commands(), radio_seq::kRead);
    // The port is open only for the operation.
    EXPECT_FALSE(dlg.IsPortOpen());
}

TEST_F(ReadTest, EnglishReadShowsLongValuesCut) {
    StartSim({"--reply", "cfg_sern=ABCDEFGHIJKL", "--reply", "cfg_hard=HW2.10"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).Edit("SnEdit")->GetText(), "ABCDEFGHI");
    EXPECT_EQ(Ui(dlg).Edit("HardwareEdit")->GetText(), "HW2.");
    EXPECT_EQ(Ui(dlg).Status(), "Read Success");
}

// One reply changed from the radio's usual one, and what the window shows for it.
struct ReadCase {
    const char* name;
    std::vector<std::string> args;
    int currentChannel;
    int protocol;
    int portBaud;
    std::vector<std::string> linkEntries;
    int link;
    bool ok;  // Read Success: no value a Write sends is left from before
};

class ReadReplyTest : public ReadTest, public ::testing::WithParamInterface<ReadCase> {};

const std::vector<std::string> kSatelRates = {" 9600", " 19200"};
const std::vector<std::string> kAllRates = {" 4800", " 9600", " 19200"};

const ReadCase kReadCases[] = {
    {"ChannelOneSelectsFirst", {"--reply", "cfg_ch_n=current channel 1"}, 0, 8, 4, kSatelRates, 1, true},
    // A channel the radio does not have leaves no entry selected, not the one from before,
    // and the Read fails; the values after it are still read.
    {"ChannelZeroSelectsNone", {"--reply", "cfg_ch_n=current channel 0"}, -1, 8, 4, kSatelRates, 1, false},
    {"ChannelNineSelectsNone", {"--reply", "cfg_ch_n=current channel 9"}, -1, 8, 4, kSatelRates, 1, false},
    {"TrimaIsTrimMk3", {"--reply", "cfg_prtl=TRIMA"}, 0, 3, 4, {" 19200"}, 0, true},
    {"SothIsSouth", {"--reply", "cfg_prtl=SOTH"}, 0, 4, 4, kSatelRates, 1, true},
    {"TrimtalkBeforeTrima", {"--reply", "cfg_prtl=TRIMTALK TRIMA"}, 0, 0, 4, {" 9600"}, 0, true},
    // The protocol stays as it was (none); the default rate list stays and gets 19200.
    {"UnknowProtocolReadsOn", {"--unknown-protocol"}, 0, -1, 4, kAllRates, 2, true},
    {"PortRate115200Alone", {"--reply", "cfg_sbau=115200"}, 0, 8, 4, kSatelRates, 1, true},
    {"PortRateFirstInTableOrder", {"--reply", "cfg_sbau=38400/9600"}, 0, 8, 0, kSatelRates, 1, true},
    {"LinkRate19200WinsOver9600", {"--reply", "cfg_baud=9600 19200"}, 0, 8, 4, kSatelRates, 1, true},
    {"LinkRate9600", {"--reply", "cfg_baud=9600"}, 0, 8, 4, kSatelRates, 0, true},
    // 4800 is not offered with SATEL: the walk ends on the last entry.
    {"LinkRateNotOfferedEndsOnLast", {"--reply", "cfg_baud=4800"}, 0, 8, 4, kSatelRates, 1, true},
    // A radio without the air-rate command is still read whole.
    {"NoAirRateShowsUnknow", {"--no-air-rate"}, 0, 8, 4, {"UNKNOW"}, -1, true},
    {"SilentAirRateShowsUnknow", {"--silent", "cfg_baud"}, 0, 8, 4, {"UNKNOW"}, -1, true},
    // A failed port rate leaves no rate selected and fails the Read; the link rate shows
    // UNKNOW, selected when the reply in hand names it, and the rest is read.
    {"UnknowPortRateFailsAndSelectsUnknow", {"--reply", "cfg_sbau=UNKNOW"}, 0, 8, -1, {"UNKNOW"}, 0, false},
};

TEST_P(ReadReplyTest, ShowsTheValueAndReadsOn) {
    const ReadCase& c = GetParam();
    StartSim(c.args);
    DlgMain& dlg = CreateWindow();
    // Selections from before, so that a list the Read leaves without one shows.
    Ui(dlg).List("CurrentChannelList")->SelectItem(4);
    Ui(dlg).List("PortBaudList")->SelectItem(2);
    Click(Ui(dlg).Button("ReadButton"));

    EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetCurSel(), c.currentChannel);
    EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetCurSel(), c.protocol);
    EXPECT_EQ(Ui(dlg).List("PortBaudList")->GetCurSel(), c.portBaud);
    EXPECT_EQ(Entries(Ui(dlg).List("LinkBaudList")), c.linkEntries);
    EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetCurSel(), c.link);
    // Every case still reads the values after the one it changes.
    EXPECT_EQ(Ui(dlg).Edit("FirmwareEdit")->GetText(), "V1.2.0");
    EXPECT_EQ(Ui(dlg).Channel(8)->GetText(), "469.99000");
    EXPECT_EQ(Ui(dlg).Status(), c.ok ? "读取成功" : "读取失败");
}

INSTANTIATE_TEST_SUITE_P(Replies, ReadReplyTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST_F(ReadTest, UnknownProtocolIsNamedOnTheProtocolList) {
    StartSim({"--unknown-protocol"});
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("ProtocolList")->SelectItem(2);
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetCurSel(), 2);
    EXPECT_NE(Ui(dlg).List("ProtocolList")->GetToolTip().find("UNKNOW"), std::string::npos);
    EXPECT_EQ(Ui(dlg).Status(), "读取成功");
}

// A port-rate reply that names none of the five rates leaves the list without a selection,
// whatever it showed before: the rate shown must be the radio's, never an older one. The
// Read fails and says which value it did not read.
TEST_F(ReadTest, PortRateReplyWithoutARateClearsTheSelection) {
    StartSim({"--reply", "cfg_sbau=4800"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("PortBaudList")->SelectItem(2);
    ASSERT_EQ(Ui(dlg).List("PortBaudList")->GetCurSel(), 2);
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).List("PortBaudList")->GetCurSel(), -1);
    EXPECT_EQ(Ui(dlg).List("PortBaudList")->GetText(), "");
    EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
    EXPECT_EQ(Ui(dlg).StatusTip().rfind("Port BaudRate was not read: ", 0), 0u) << Ui(dlg).StatusTip();
}

// A radio outside its configuration mode answers no setting: the reason names the first
// command that got no reply and says to Connect first, before the rate and the cable.
TEST_F(ReadTest, ARadioOutsideConfigurationModeIsToldToConnectFirst) {
    StartSim({"--need-config"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
    const std::string tip = Ui(dlg).StatusTip();
    EXPECT_NE(tip.find("no reply to \"cfg_ch_n\""), std::string::npos) << tip;
    EXPECT_LT(tip.find("configuration mode: Connect first"), tip.find("Check the rate")) << tip;
    EXPECT_EQ(tip.find("cfg_firm"), std::string::npos) << tip;
    // After a Connect the radio answers, and the reason goes.
    Click(Ui(dlg).Button("ConnectButton"));
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).Status(), "Read Success");
    EXPECT_EQ(Ui(dlg).StatusTip(), "");
}

// A current channel the radio does not have leaves the list with no entry (never the one
// from before), is named on the list and fails the Read; a later Read of a good one clears
// that again.
TEST_F(ReadTest, CurrentChannelOutsideOneToEightIsNamedOnTheList) {
    StartSim({"--reply", "cfg_ch_n=current channel:9"}, 5);
    StartSim({"--current-channel", "6"}, 6);
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("CurrentChannelList")->SelectItem(3);
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetCurSel(), -1);
    EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetToolTip(), "电台当前频道: current channel:9");
    EXPECT_EQ(Ui(dlg).Channel(8)->GetText(), "469.99000");
    EXPECT_EQ(Ui(dlg).Status(), "读取失败");
    EXPECT_EQ(Ui(dlg).StatusTip().rfind("当前频道未读取：", 0), 0u) << Ui(dlg).StatusTip();

    Ui(dlg).List("PortList")->SelectItem(1);
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetCurSel(), 5);
    EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetToolTip(), "");
    EXPECT_EQ(Ui(dlg).Status(), "读取成功");
}

// A channel reply whose frequency breaks the rule is not cut to what looks like a number:
// the edit keeps what it showed, the Read ends there, as at any channel not read, and fails
// naming it with the rule.
TEST_F(ReadTest, ChannelReplyOutsideTheRuleKeepsTheOldTextAndFails) {
    struct Case {
        const char* reply;
        const char* tipStart;
    };
    const Case cases[] = {
        {"cfg_ch_3=3 460.3 1", "Channel3 was not read: "},
        {"cfg_ch_3=3 460.123456", "Channel3 was not read: "},
        {"cfg_ch_3=3 4.6e2", "Channel3 was not read: "},
    };
    WriteSettings("Chinese=0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        CSimProcess& sim = StartSim({"--reply", c.reply});
        DlgMain& dlg = CreateWindow();
        MarkFields();
        Click(Ui(dlg).Button("ReadButton"));
        EXPECT_EQ(Ui(dlg).Channel(3)->GetText(), "400.00003");
        EXPECT_EQ(Ui(dlg).Channel(2)->GetText(), kSimChannels[1]);
        EXPECT_EQ(Ui(dlg).Channel(4)->GetText(), "400.00004");
        EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
        const std::string tip = Ui(dlg).StatusTip();
        EXPECT_EQ(tip.rfind(c.tipStart, 0), 0u) << tip;
        EXPECT_NE(tip.find("410.00000–470.00000, such as 450.12500"), std::string::npos) << tip;
        EXPECT_EQ(sim.Commands(), radio_seq::First(radio_seq::kRead, 11));
        DestroyWindow();
        sim.Stop();
    }
}

TEST_F(ReadTest, ChannelWithoutItsDigitFails) {
    StartSim({"--reply", "cfg_ch_2=455.00000"});
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).Channel(1)->GetText(), "450.12500");
    EXPECT_EQ(Ui(dlg).Channel(2)->GetText(), "400.00002");
    EXPECT_EQ(Ui(dlg).Status(), "读取失败");
}

TEST_F(ReadTest, SilentChannelFourLeavesTheRestAndFails) {
    CSimProcess& sim = StartSim({"--silent", "cfg_ch_4"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(Ui(dlg).Button("ReadButton"));

    EXPECT_EQ(Ui(dlg).Edit("SubFirmwareEdit")->GetText(), "S0.9");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Ui(dlg).Channel(i)->GetText(), kSimChannels[i - 1]);
    for (int i = 4; i <= 8; ++i) EXPECT_EQ(Ui(dlg).Channel(i)->GetText(), "400.0000" + std::to_string(i));
    EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFFFF9999u);
    EXPECT_EQ(sim.Commands().back(), "cfg_ch_4\\r");
}

TEST_F(ReadTest, SilentSubFirmwareReadsNoChannel) {
    CSimProcess& sim = StartSim({"--silent", "SREV"});
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).Edit("SubFirmwareEdit")->GetText(), "old-sub");
    EXPECT_EQ(Ui(dlg).Channel(1)->GetText(), "400.00001");
    EXPECT_EQ(sim.Commands().back(), "SREV\\r");
    EXPECT_EQ(Ui(dlg).Status(), "读取失败");
}

TEST_F(ReadTest, PortThatCannotBeOpenedFailsAndShowsUnknow) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    ASSERT_EQ(Ui(dlg).List("PortList")->GetText(), " COM5");
    MarkFields();
    Ui(dlg).List("ProtocolList")->SelectItem(1);
    sim.Stop();  // the device goes, the entry stays

    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetCurSel(), 1);
    EXPECT_EQ(Entries(Ui(dlg).List("LinkBaudList")), (std::vector<std::string>{"UNKNOW"}));
    EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetCurSel(), -1);
    EXPECT_EQ(Ui(dlg).Edit("FirmwareEdit")->GetText(), "old-fw");
    EXPECT_EQ(Ui(dlg).Channel(1)->GetText(), "400.00001");
    EXPECT_EQ(Ui(dlg).Status(), "读取失败");
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
}

TEST_F(ReadTest, ScreenshotAfterRead) {
    StartSim();
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("ReadButton"));
    PumpEvents(50);
    const QImage image = Grab();
    ASSERT_FALSE(image.isNull());
    // The status box shows the light green of a success at its left end.
    const CDuiRect& rc = Ui(dlg).Label("StatusLabel")->GetPos();
    EXPECT_EQ(image.pixel(rc.left + 3, (rc.top + rc.bottom) / 2) & 0xFFFFFF, 0x99FF99u);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(SaveScreenshot("screenshots/read_after.png"));
}

}  // namespace
