// Write against the simulated radio: the exact commands on the line and their order, the
// checks that send nothing, the unlocked fields and the locking after every write.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/app/MainWindowFixture.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

using Lines = std::vector<std::string>;

class WriteTest : public CMainWindowFixture {
protected:
    // Valid values in every field that a write checks; TRANSMDS offers 4800/9600/19200.
    void FillValid() {
        DlgMain& dlg = Dlg();
        for (int i = 1; i <= 8; ++i) dlg.m_pChannelEdits[i]->SetText("45" + std::to_string(i) + ".12500");
        dlg.m_pProtocolList->SelectItem(1);
        dlg.m_pCurrentChannelList->SelectItem(2);
        dlg.m_pPortBaudList->SelectItem(1);
        dlg.m_pLinkBaudList->SelectItem(1);  // " 9600"
    }

    static Lines ChannelCommands(int last) {
        Lines lines;
        for (int i = 1; i <= last; ++i) {
            lines.push_back("cfg_ch_" + std::to_string(i) + " 45" + std::to_string(i) + ".12500\\r");
        }
        return lines;
    }

    static Lines Concat(Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

const Lines kSettings = {"cfg_ch_n 3\\r", "cfg_sbau 2\\r", "cfg_baud 2\\r", "cfg_prtl 2\\r"};

TEST_F(WriteTest, SendsEveryValueInOrderAndLocksTheUnlockedFields) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    FillValid();
    Click(dlg.m_pSnUnlockButton);
    Click(dlg.m_pHardwareUnlockButton);
    dlg.m_pSnEdit->SetText("AB1234567");
    dlg.m_pHardwareEdit->SetText("H3.0");

    Click(dlg.m_pWriteButton);
    const Lines first = Concat(Concat(ChannelCommands(8), kSettings), {"cfg_sern AB1234567\\r", "cfg_hard H3.0\\r"});
    EXPECT_EQ(sim.Commands(), first);
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "写入成功");
    EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), 0xFF99FF99u);
    EXPECT_FALSE(dlg.m_bSnUnlocked);
    EXPECT_FALSE(dlg.m_bHardwareUnlocked);
    EXPECT_FALSE(dlg.m_pSnRow->IsEnabled());
    EXPECT_FALSE(dlg.m_pSnEdit->IsEnabled());
    EXPECT_FALSE(dlg.m_pHardwareRow->IsEnabled());

    // Locked again: the second write sends neither, until Unlock is clicked once more.
    Click(dlg.m_pWriteButton);
    const Lines second = Concat(first, Concat(ChannelCommands(8), kSettings));
    EXPECT_EQ(sim.Commands(), second);

    Click(dlg.m_pSnUnlockButton);
    Click(dlg.m_pWriteButton);
    EXPECT_EQ(sim.Commands(), Concat(second, Concat(Concat(ChannelCommands(8), kSettings), {"cfg_sern AB1234567\\r"})));
}

// A radio without an air rate leaves "UNKNOW": chosen, it is not written as code 0; a later
// Read of a radio with a rate (the same protocol) gives the protocol's rates back to write.
TEST_F(WriteTest, UnknowIsNotWrittenAndTheNextReadOfARateReplacesIt) {
    CSimProcess& noRate = StartSim({"--no-air-rate"}, 5);
    CSimProcess& radio = StartSim({}, 6);
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pReadButton);
    ASSERT_EQ(dlg.m_pLinkBaudList->GetCount(), 1);
    dlg.m_pLinkBaudList->SelectItem(0);
    ASSERT_EQ(dlg.m_pLinkBaudList->GetText(), "UNKNOW");
    Click(dlg.m_pWriteButton);
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "写入成功");
    for (const std::string& line : noRate.Commands()) EXPECT_EQ(line.rfind("cfg_baud ", 0), std::string::npos) << line;

    dlg.m_pPortList->SelectItem(1);
    Click(dlg.m_pReadButton);
    EXPECT_EQ(dlg.m_pLinkBaudList->GetText(), " 19200");
    EXPECT_EQ(dlg.m_pLinkBaudList->GetCount(), 2);
    Click(dlg.m_pWriteButton);
    const Lines sent = radio.Commands();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "cfg_baud 3\\r"), sent.end());
}

TEST_F(WriteTest, ListsWithoutSelectionAreSkippedAndLinkRateSendsItsCode) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    FillValid();
    // SATEL: " 9600" / " 19200"; " 19200" is code 3, not its index.
    dlg.m_pProtocolList->SelectItem(8);
    ASSERT_EQ(dlg.m_pLinkBaudList->GetText(), " 19200");
    Click(dlg.m_pWriteButton);
    EXPECT_EQ(sim.Commands(), Concat(ChannelCommands(8), {"cfg_ch_n 3\\r", "cfg_sbau 2\\r", "cfg_baud 3\\r", "cfg_prtl 9\\r"}));
}

TEST_F(WriteTest, RefusedChannelThreeEndsTheWrite) {
    CSimProcess& sim = StartSim({"--refuse", "cfg_ch_3"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    FillValid();
    Click(dlg.m_pSnUnlockButton);
    dlg.m_pSnEdit->SetText("X1");

    Click(dlg.m_pWriteButton);
    EXPECT_EQ(sim.Commands(), ChannelCommands(3));
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "Write Failure");
    EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), 0xFFFF9999u);
    EXPECT_FALSE(dlg.m_bSnUnlocked);
    EXPECT_FALSE(dlg.m_pSnRow->IsEnabled());
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
}

// A value in channel 5 and whether the write goes ahead.
struct FrequencyCase {
    const char* text;
    bool valid;
};

class WriteFrequencyTest : public WriteTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(WriteFrequencyTest, OnlyFrom410To470) {
    CSimProcess& sim = StartSim();
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    FillValid();
    dlg.m_pChannelEdits[5]->SetText(GetParam().text);
    Click(dlg.m_pWriteButton);

    const auto boxes = Desktop().MessageBoxes();
    if (GetParam().valid) {
        EXPECT_TRUE(boxes.empty());
        ASSERT_EQ(sim.Commands().size(), 12u);
        EXPECT_EQ(sim.Commands()[4], "cfg_ch_5 " + std::string(GetParam().text) + "\\r");
        EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "Write Success");
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].sText, "Channel5: Invalid!");
        EXPECT_EQ(boxes[0].sCaption, "Error");
        EXPECT_EQ(boxes[0].nFlags, UIMB_ICONERROR);
        EXPECT_TRUE(sim.Transcript().empty());
        EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "Write Failure");
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, WriteFrequencyTest,
                         ::testing::Values(FrequencyCase{"410", true}, FrequencyCase{"470", true},
                                           FrequencyCase{"470.00000", true}, FrequencyCase{"409.99999", false},
                                           FrequencyCase{"470.00001", false}, FrequencyCase{"", false},
                                           FrequencyCase{"abc", false},
                                           // A CR in a frequency would end the command early.
                                           FrequencyCase{"450\rcfg", false}));

TEST_F(WriteTest, ChineseMessageNamesOnlyTheFirstBadChannel) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    FillValid();
    Click(dlg.m_pSnUnlockButton);
    dlg.m_pChannelEdits[3]->SetText("400");
    dlg.m_pChannelEdits[6]->SetText("480");
    Click(dlg.m_pWriteButton);

    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "频道3: 无效！");
    EXPECT_EQ(boxes[0].sCaption, "错误");
    EXPECT_EQ(boxes[0].nFlags, UIMB_ICONERROR);
    EXPECT_TRUE(sim.Transcript().empty());
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "写入失败");
    // A write that sent nothing still locks the fields.
    EXPECT_FALSE(dlg.m_pSnRow->IsEnabled());
    EXPECT_FALSE(dlg.m_bSnUnlocked);
}

// The first empty field in check order is reported with its label's caption.
struct EmptyCase {
    const char* name;
    bool chinese;
    bool clearProtocol, clearCurrent, clearPort, clearLink, unlockSn, unlockHardware;
    const char* message;
};

class WriteEmptyFieldTest : public WriteTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(WriteEmptyFieldTest, ReportsTheFirstAndSendsNothing) {
    const EmptyCase& c = GetParam();
    CSimProcess& sim = StartSim();
    WriteSettings(c.chinese ? "Chinese=1\n" : "Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    FillValid();
    if (c.clearCurrent) dlg.m_pCurrentChannelList->SelectItem(-1);
    if (c.clearPort) dlg.m_pPortBaudList->SelectItem(-1);
    if (c.clearLink) dlg.m_pLinkBaudList->SelectItem(-1);
    if (c.clearProtocol) dlg.m_pProtocolList->SelectItem(-1);
    if (c.unlockSn) Click(dlg.m_pSnUnlockButton);
    if (c.unlockHardware) Click(dlg.m_pHardwareUnlockButton);
    dlg.m_pSnEdit->SetText("");
    dlg.m_pHardwareEdit->SetText("");

    Click(dlg.m_pWriteButton);
    const auto boxes = Desktop().MessageBoxes();
    if (c.message[0] == '\0') {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(sim.Commands().size(), 12u);
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, c.message);
    EXPECT_EQ(boxes[0].sCaption, c.chinese ? "错误" : "Error");
    EXPECT_EQ(boxes[0].nFlags, UIMB_ICONERROR);
    EXPECT_TRUE(sim.Transcript().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WriteEmptyFieldTest,
    ::testing::Values(EmptyCase{"ProtocolFirst", false, true, true, true, true, true, true, "Protocol Type:Invalid!"},
                      EmptyCase{"ProtocolChinese", true, true, false, false, false, false, false, "协议类型:无效！"},
                      EmptyCase{"CurrentChannel", false, false, true, true, false, false, false, "Current Channel:Invalid!"},
                      EmptyCase{"PortBaud", true, false, false, true, true, false, false, "串口波特率:无效！"},
                      EmptyCase{"LinkBaud", false, false, false, false, true, true, false, "Link BaudRate:Invalid!"},
                      EmptyCase{"SnWhenUnlocked", false, false, false, false, false, true, true, "SN:Invalid!"},
                      EmptyCase{"HardwareWhenUnlocked", true, false, false, false, false, false, true, "硬件版本:无效！"},
                      // Locked fields are not checked: empty ones pass.
                      EmptyCase{"LockedFieldsPass", false, false, false, false, false, false, false, ""}),
    [](const ::testing::TestParamInfo<EmptyCase>& p) { return std::string(p.param.name); });

TEST_F(WriteTest, PortThatCannotBeOpenedFails) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    FillValid();
    sim.Stop();
    Click(dlg.m_pWriteButton);
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "写入失败");
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
}

}  // namespace
