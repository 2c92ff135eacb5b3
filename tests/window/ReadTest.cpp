// Read against the simulated radio through a pseudo-terminal: what each reply puts into the
// window, how far a failing radio gets, and the status report.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/app/MainWindowFixture.h"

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
        for (int i = 1; i <= 8; ++i) dlg.m_pChannelEdits[i]->SetText("400.0000" + std::to_string(i));
        dlg.m_pFirmwareEdit->SetText("old-fw");
        dlg.m_pSubFirmwareEdit->SetText("old-sub");
    }
};

TEST_F(ReadTest, FullReadShowsEveryValueAndReportsSuccess) {
    CSimProcess& sim = StartSim({"--current-channel", "3"});
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(dlg.m_pReadButton);

    EXPECT_EQ(dlg.m_pCurrentChannelList->GetCurSel(), 2);
    EXPECT_EQ(dlg.m_pProtocolList->GetText(), " SATEL");
    EXPECT_EQ(dlg.m_pPortBaudList->GetText(), " 115200");
    EXPECT_EQ(Entries(dlg.m_pLinkBaudList), (std::vector<std::string>{" 9600", " 19200"}));
    EXPECT_EQ(dlg.m_pLinkBaudList->GetText(), " 19200");
    EXPECT_EQ(dlg.m_pFirmwareEdit->GetText(), "V1.2.0");
    EXPECT_EQ(dlg.m_pHardwareEdit->GetText(), "H2.1");
    EXPECT_EQ(dlg.m_pSnEdit->GetText(), "QR1234567");
    EXPECT_EQ(dlg.m_pSubFirmwareEdit->GetText(), "S0.9");
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(dlg.m_pChannelEdits[i]->GetText(), kSimChannels[i - 1]) << "channel " << i;
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取成功");
    EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), 0xFF99FF99u);

    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{
                                  "cfg_ch_n\\r", "cfg_prtl\\r", "cfg_sbau\\r", "cfg_baud\\r", "cfg_firm\\r",
                                  "cfg_hard\\r", "cfg_sern\\r", "SREV\\r", "cfg_ch_1\\r", "cfg_ch_2\\r",
                                  "cfg_ch_3\\r", "cfg_ch_4\\r", "cfg_ch_5\\r", "cfg_ch_6\\r", "cfg_ch_7\\r",
                                  "cfg_ch_8\\r"}));
    // The port is open only for the operation.
    EXPECT_FALSE(dlg.GetSerialPort().IsOpen());
}

TEST_F(ReadTest, EnglishReadShowsLongValuesCut) {
    StartSim({"--reply", "cfg_sern=ABCDEFGHIJKL", "--reply", "cfg_hard=HW2.10"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pSnEdit->GetText(), "ABCDEFGHI");
    EXPECT_EQ(dlg.m_pHardwareEdit->GetText(), "HW2.");
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "Read Success");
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
};

class ReadReplyTest : public ReadTest, public ::testing::WithParamInterface<ReadCase> {};

const std::vector<std::string> kSatelRates = {" 9600", " 19200"};
const std::vector<std::string> kAllRates = {" 4800", " 9600", " 19200"};

const ReadCase kReadCases[] = {
    {"ChannelOneSelectsFirst", {"--reply", "cfg_ch_n=current channel 1"}, 0, 8, 4, kSatelRates, 1},
    // A channel the radio does not have keeps the selection (none in a new window).
    {"ChannelZeroKeepsTheSelection", {"--reply", "cfg_ch_n=current channel 0"}, -1, 8, 4, kSatelRates, 1},
    {"ChannelNineKeepsTheSelection", {"--reply", "cfg_ch_n=current channel 9"}, -1, 8, 4, kSatelRates, 1},
    {"TrimaIsTrimMk3", {"--reply", "cfg_prtl=TRIMA"}, 0, 3, 4, {" 19200"}, 0},
    {"SothIsSouth", {"--reply", "cfg_prtl=SOTH"}, 0, 4, 4, kSatelRates, 1},
    {"TrimtalkBeforeTrima", {"--reply", "cfg_prtl=TRIMTALK TRIMA"}, 0, 0, 4, {" 9600"}, 0},
    // The protocol stays as it was (none); the default rate list stays and gets 19200.
    {"UnknowProtocolReadsOn", {"--unknown-protocol"}, 0, -1, 4, kAllRates, 2},
    {"PortRate115200Alone", {"--reply", "cfg_sbau=115200"}, 0, 8, 4, kSatelRates, 1},
    {"PortRateFirstInTableOrder", {"--reply", "cfg_sbau=38400/9600"}, 0, 8, 0, kSatelRates, 1},
    {"LinkRate19200WinsOver9600", {"--reply", "cfg_baud=9600 19200"}, 0, 8, 4, kSatelRates, 1},
    {"LinkRate9600", {"--reply", "cfg_baud=9600"}, 0, 8, 4, kSatelRates, 0},
    // 4800 is not offered with SATEL: the walk ends on the last entry.
    {"LinkRateNotOfferedEndsOnLast", {"--reply", "cfg_baud=4800"}, 0, 8, 4, kSatelRates, 1},
    {"NoAirRateShowsUnknow", {"--no-air-rate"}, 0, 8, 4, {"UNKNOW"}, -1},
    {"SilentAirRateShowsUnknow", {"--silent", "cfg_baud"}, 0, 8, 4, {"UNKNOW"}, -1},
    // A failed port rate fills UNKNOW and selects it when the reply in hand names it.
    {"UnknowPortRateSelectsUnknow", {"--reply", "cfg_sbau=UNKNOW"}, 0, 8, -1, {"UNKNOW"}, 0},
};

TEST_P(ReadReplyTest, ShowsTheValueAndReadsOn) {
    const ReadCase& c = GetParam();
    StartSim(c.args);
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pReadButton);

    EXPECT_EQ(dlg.m_pCurrentChannelList->GetCurSel(), c.currentChannel);
    EXPECT_EQ(dlg.m_pProtocolList->GetCurSel(), c.protocol);
    EXPECT_EQ(dlg.m_pPortBaudList->GetCurSel(), c.portBaud);
    EXPECT_EQ(Entries(dlg.m_pLinkBaudList), c.linkEntries);
    EXPECT_EQ(dlg.m_pLinkBaudList->GetCurSel(), c.link);
    // Every case still reads the values after the one it changes.
    EXPECT_EQ(dlg.m_pFirmwareEdit->GetText(), "V1.2.0");
    EXPECT_EQ(dlg.m_pChannelEdits[8]->GetText(), "469.99000");
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取成功");
}

INSTANTIATE_TEST_SUITE_P(Replies, ReadReplyTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST_F(ReadTest, UnknownProtocolIsNamedOnTheProtocolList) {
    StartSim({"--unknown-protocol"});
    DlgMain& dlg = CreateWindow();
    dlg.m_pProtocolList->SelectItem(2);
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pProtocolList->GetCurSel(), 2);
    EXPECT_NE(dlg.m_pProtocolList->GetToolTip().find("UNKNOW"), std::string::npos);
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取成功");
}

// As with an unknown protocol, a current channel the radio does not have keeps the
// selection and is named on the list; a later Read of a good one clears that again.
TEST_F(ReadTest, CurrentChannelOutsideOneToEightIsNamedOnTheList) {
    StartSim({"--reply", "cfg_ch_n=current channel:9"}, 5);
    StartSim({"--current-channel", "6"}, 6);
    DlgMain& dlg = CreateWindow();
    dlg.m_pCurrentChannelList->SelectItem(3);
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pCurrentChannelList->GetCurSel(), 3);
    EXPECT_EQ(dlg.m_pCurrentChannelList->GetToolTip(), "电台当前频道: current channel:9");
    EXPECT_EQ(dlg.m_pChannelEdits[8]->GetText(), "469.99000");
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取成功");

    dlg.m_pPortList->SelectItem(1);
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pCurrentChannelList->GetCurSel(), 5);
    EXPECT_EQ(dlg.m_pCurrentChannelList->GetToolTip(), "");
}

TEST_F(ReadTest, ChannelIsCutAfterTheFirstDigitAndBlank) {
    StartSim({"--reply", "cfg_ch_3=3 460.3 1"});
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pChannelEdits[3]->GetText(), "460.3 1");
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取成功");
}

TEST_F(ReadTest, ChannelWithoutItsDigitFails) {
    StartSim({"--reply", "cfg_ch_2=455.00000"});
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pChannelEdits[1]->GetText(), "450.12500");
    EXPECT_EQ(dlg.m_pChannelEdits[2]->GetText(), "400.00002");
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取失败");
}

TEST_F(ReadTest, SilentChannelFourLeavesTheRestAndFails) {
    CSimProcess& sim = StartSim({"--silent", "cfg_ch_4"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(dlg.m_pReadButton);

    EXPECT_EQ(dlg.m_pSubFirmwareEdit->GetText(), "S0.9");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(dlg.m_pChannelEdits[i]->GetText(), kSimChannels[i - 1]);
    for (int i = 4; i <= 8; ++i) EXPECT_EQ(dlg.m_pChannelEdits[i]->GetText(), "400.0000" + std::to_string(i));
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "Read Failure");
    EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), 0xFFFF9999u);
    EXPECT_EQ(sim.Commands().back(), "cfg_ch_4\\r");
}

TEST_F(ReadTest, SilentSubFirmwareReadsNoChannel) {
    CSimProcess& sim = StartSim({"--silent", "SREV"});
    DlgMain& dlg = CreateWindow();
    MarkFields();
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pSubFirmwareEdit->GetText(), "old-sub");
    EXPECT_EQ(dlg.m_pChannelEdits[1]->GetText(), "400.00001");
    EXPECT_EQ(sim.Commands().back(), "SREV\\r");
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取失败");
}

TEST_F(ReadTest, PortThatCannotBeOpenedFailsAndShowsUnknow) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    ASSERT_EQ(dlg.m_pPortList->GetText(), " COM5");
    MarkFields();
    dlg.m_pProtocolList->SelectItem(1);
    sim.Stop();  // the device goes, the entry stays

    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pProtocolList->GetCurSel(), 1);
    EXPECT_EQ(Entries(dlg.m_pLinkBaudList), (std::vector<std::string>{"UNKNOW"}));
    EXPECT_EQ(dlg.m_pLinkBaudList->GetCurSel(), -1);
    EXPECT_EQ(dlg.m_pFirmwareEdit->GetText(), "old-fw");
    EXPECT_EQ(dlg.m_pChannelEdits[1]->GetText(), "400.00001");
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取失败");
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
}

TEST_F(ReadTest, ScreenshotAfterRead) {
    StartSim();
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pReadButton);
    PumpEvents(50);
    const QImage image = Grab();
    ASSERT_FALSE(image.isNull());
    // The status box shows the light green of a success at its left end.
    const CDuiRect& rc = dlg.m_pStatusLabel->GetPos();
    EXPECT_EQ(image.pixel(rc.left + 3, (rc.top + rc.bottom) / 2) & 0xFFFFFF, 0x99FF99u);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(SaveScreenshot("screenshots/read_after.png"));
}

}  // namespace
