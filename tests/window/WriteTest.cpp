// Write against the simulated radio: the exact commands on the line and their order, the
// checks that send nothing, the unlocked fields and the locking after every write.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

using Lines = std::vector<std::string>;

// Drives the real window against a simulated radio and compares what reached the radio, the status
// and the message boxes with what a Write should give. A test starts the simulator, creates the
// window, brings its fields to a known state, clicks Write, and builds the expected commands by
// changing a copy of CMainPage::ValidWritten and passing it to radio_seq::Write. Language settings
// have to be written before the window is created. The simulator's command list grows over its
// whole life, so a second Write is compared with both sequences joined.
class WriteTest : public CMainWindowFixture {
protected:
    // Takes the first list by value, so the caller's list stays as it was and can be the base of a
    // later expectation.
    static Lines Concat(Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(WriteTest, SendsEveryValueInOrderAndLocksTheUnlockedFields) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Page().FillValid();
    Click(Ui(dlg).Button("SnUnlockButton"));
    Click(Ui(dlg).Button("HardwareUnlockButton"));
    Ui(dlg).Edit("SnEdit")->SetText("AB1234567");
    Ui(dlg).Edit("HardwareEdit")->SetText("H3.0");

    Click(Ui(dlg).Button("WriteButton"));
    // ValidWritten carries neither a serial number nor a hardware version, because both fields are
    // normally locked; only an unlocked field adds its command.
    radio_seq::CWrite unlocked = CMainPage::ValidWritten();
    unlocked.serialNumber = "AB1234567";
    unlocked.hardware = "H3.0";
    const Lines first = radio_seq::Write(unlocked);
    EXPECT_EQ(sim.Commands(), first);
    // No settings are written in this test, and the window answers in Chinese; tests that expect
    // English write Chinese=0 first.
    EXPECT_EQ(Ui(dlg).Status(), "写入成功");
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFF99FF99u);
    // The lock has to show however it is asked for: on the row as a plain control, on the row as
    // CLabelAndEditUI, and on the edit itself.
    EXPECT_FALSE(Ui(dlg).Get("SnRow")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Get("HardwareRow")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Get<CLabelAndEditUI>("SnRow")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Edit("SnEdit")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Get<CLabelAndEditUI>("HardwareRow")->IsEnabled());

    // Locked again: the second write sends neither, until Unlock is clicked once more.
    Click(Ui(dlg).Button("WriteButton"));
    const Lines second = Concat(first, radio_seq::Write(CMainPage::ValidWritten()));
    EXPECT_EQ(sim.Commands(), second);

    // Only the serial number is unlocked this time. Its text is not typed again: the edit still
    // holds AB1234567 from the first write, and the hardware version stays off the line.
    Click(Ui(dlg).Button("SnUnlockButton"));
    Click(Ui(dlg).Button("WriteButton"));
    radio_seq::CWrite snOnly = CMainPage::ValidWritten();
    snOnly.serialNumber = "AB1234567";
    EXPECT_EQ(sim.Commands(), Concat(second, radio_seq::Write(snOnly)));
}

// A radio without an air rate leaves "UNKNOW": chosen, it is not written as code 0; a later
// Read of a radio with a rate (the same protocol) gives the protocol's rates back to write.
TEST_F(WriteTest, UnknowIsNotWrittenAndTheNextReadOfARateReplacesIt) {
    // Both simulators run together. The first Read and Write go to noRate; selecting item 1 of
    // PortList below moves the window to the other one.
    CSimProcess& noRate = StartSim({"--no-air-rate"}, 5);
    CSimProcess& radio = StartSim({}, 6);
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("ReadButton"));
    // The list must hold the single entry UNKNOW here, or selecting item 0 would pick a real rate
    // and the test would prove nothing.
    ASSERT_EQ(Ui(dlg).List("LinkBaudList")->GetCount(), 1);
    Ui(dlg).List("LinkBaudList")->SelectItem(0);
    ASSERT_EQ(Ui(dlg).List("LinkBaudList")->GetText(), "UNKNOW");
    Click(Ui(dlg).Button("WriteButton"));
    EXPECT_EQ(Ui(dlg).Status(), "写入成功");
    // rfind with position 0 tests only the start of the line, and the space after the name limits
    // the match to a command that carries a value.
    for (const std::string& line : noRate.Commands()) EXPECT_EQ(line.rfind("cfg_baud ", 0), std::string::npos) << line;

    Ui(dlg).List("PortList")->SelectItem(1);
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetText(), " 19200");
    // Two entries mean UNKNOW is gone and was not merely joined by the protocol's two rates.
    EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetCount(), 2);
    Click(Ui(dlg).Button("WriteButton"));
    const Lines sent = radio.Commands();
    // The doubled backslash is deliberate: the simulator lists a carriage return as a backslash
    // and an r, and std::find needs the whole line to be equal.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "cfg_baud 3\\r"), sent.end());
}

TEST_F(WriteTest, ListsWithoutSelectionAreSkippedAndLinkRateSendsItsCode) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Page().FillValid();
    // SATEL: " 9600" / " 19200"; " 19200" is code 3, not its index.
    Ui(dlg).List("ProtocolList")->SelectItem(8);
    // The expected link code 3 rests on this selection, which the test does not make itself after
    // choosing the protocol.
    ASSERT_EQ(Ui(dlg).List("LinkBaudList")->GetText(), " 19200");
    Click(Ui(dlg).Button("WriteButton"));
    radio_seq::CWrite satel = CMainPage::ValidWritten();
    satel.linkRate = "3";
    // The protocol's code is one more than its list index: item 8 is sent as 9.
    satel.protocol = "9";
    EXPECT_EQ(sim.Commands(), radio_seq::Write(satel));
}

TEST_F(WriteTest, RefusedChannelThreeEndsTheWrite) {
    CSimProcess& sim = StartSim({"--refuse", "cfg_ch_3"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Page().FillValid();
    Click(Ui(dlg).Button("SnUnlockButton"));
    Ui(dlg).Edit("SnEdit")->SetText("X1");

    Click(Ui(dlg).Button("WriteButton"));
    // The refused command is itself on the line, so three commands are expected: channels 1 and 2,
    // then the refused channel 3. Nothing follows it, so the unlocked serial number is not sent.
    EXPECT_EQ(sim.Commands(), radio_seq::First(radio_seq::Write(CMainPage::ValidWritten()), 3));
    EXPECT_EQ(Ui(dlg).Status(), "Write Failure");
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFFFF9999u);
    EXPECT_FALSE(Ui(dlg).Get("SnRow")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Get<CLabelAndEditUI>("SnRow")->IsEnabled());
    // A refusal by the radio shows in the status alone; boxes are for values that fail the
    // window's own checks.
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
}

// A value in channel 5 and what the radio is sent for it; none: the write is refused.
struct FrequencyCase {
    const char* text;
    const char* sent;
};

// WriteTest is already a gtest fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class WriteFrequencyTest : public WriteTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(WriteFrequencyTest, OnlyFrom410To470) {
    CSimProcess& sim = StartSim();
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Page().FillValid();
    Ui(dlg).Channel(5)->SetText(GetParam().text);
    Click(Ui(dlg).Button("WriteButton"));

    const auto boxes = Desktop().MessageBoxes();
    if (GetParam().sent != nullptr) {
        EXPECT_TRUE(boxes.empty());
        radio_seq::CWrite expected = CMainPage::ValidWritten();
        // The expected channels count from 0 and the window's from 1, so index 4 is channel 5.
        expected.channels[4] = GetParam().sent;
        EXPECT_EQ(sim.Commands(), radio_seq::Write(expected));
        EXPECT_EQ(Ui(dlg).Status(), "Write Success");
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].sText, "Channel5: Invalid!\n410.00000–470.00000, such as 450.12500");
        EXPECT_EQ(boxes[0].sCaption, "Error");
        EXPECT_EQ(boxes[0].nFlags, UIMB_ICONERROR);
        // Channels 1 to 4 are valid and come before the bad one, yet they are not sent either: the
        // checks finish before the first command.
        EXPECT_TRUE(sim.Transcript().empty());
        EXPECT_EQ(Ui(dlg).Status(), "Write Failure");
    }
}

// The radio is always sent the nine-character form, whatever was typed.
INSTANTIATE_TEST_SUITE_P(Bounds, WriteFrequencyTest,
                         ::testing::Values(FrequencyCase{"410", "410.00000"}, FrequencyCase{"470", "470.00000"},
                                           FrequencyCase{"470.00000", "470.00000"},
                                           FrequencyCase{" 451.5 ", "451.50000"},
                                           FrequencyCase{"409.99999", nullptr}, FrequencyCase{"470.00001", nullptr},
                                           FrequencyCase{"", nullptr}, FrequencyCase{"abc", nullptr},
                                           FrequencyCase{"4.5e2", nullptr}, FrequencyCase{"450.123456", nullptr},
                                           // A CR in a frequency would end the command early.
                                           FrequencyCase{"450\rcfg", nullptr}));

TEST_F(WriteTest, ChineseMessageNamesOnlyTheFirstBadChannel) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Page().FillValid();
    Click(Ui(dlg).Button("SnUnlockButton"));
    // Both values lie outside 410 to 470, so a single box naming channel 3 shows that checking
    // stops at the first.
    Ui(dlg).Channel(3)->SetText("400");
    Ui(dlg).Channel(6)->SetText("480");
    Click(Ui(dlg).Button("WriteButton"));

    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "频道3: 无效！\n应为 410.00000–470.00000，例如 450.12500");
    EXPECT_EQ(boxes[0].sCaption, "错误");
    EXPECT_EQ(boxes[0].nFlags, UIMB_ICONERROR);
    EXPECT_TRUE(sim.Transcript().empty());
    EXPECT_EQ(Ui(dlg).Status(), "写入失败");
    // A write that sent nothing still locks the fields.
    EXPECT_FALSE(Ui(dlg).Get<CLabelAndEditUI>("SnRow")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Get("SnRow")->IsEnabled());
}

// A serial number the radio's code page cannot hold (it would arrive as '?') is refused as
// invalid with the reason, and nothing is sent.
TEST_F(WriteTest, SerialNumberOutsideTheRadiosCodePageIsRefused) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    // The literals are split before the 1 because a hex escape takes every hex digit that follows;
    // unsplit, the 1 would become part of the last escape.
    for (const char* sn : {"QR\xF0\x9F\x98\x80" "1", "QR\xE2\x80\xAE" "1", "QR\xC2\x9B" "1"}) {
        Page().FillValid();
        // Has to be clicked in each round, since the refused write before it locked the field
        // again and a locked serial number is not checked.
        Click(Ui(dlg).Button("SnUnlockButton"));
        Ui(dlg).Edit("SnEdit")->SetText(sn);
        Click(Ui(dlg).Button("WriteButton"));
        const auto boxes = Desktop().MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << sn;
        EXPECT_EQ(boxes[0].sText, "序列号:无效！\n含有控制字符或电台无法保存的字符") << sn;
        EXPECT_TRUE(sim.Transcript().empty()) << sn;
        // Boxes pile up on the desktop, so without this the next round would count two.
        Desktop().Clear();
    }
}

// The first empty field in check order is reported with its label's caption.
struct EmptyCase {
    const char* name;
    bool chinese;
    bool clearProtocol, clearCurrent, clearPort, clearLink, unlockSn, unlockHardware;
    // The whole text of the expected box; an empty string means that the write goes through.
    const char* message;
};

class WriteEmptyFieldTest : public WriteTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(WriteEmptyFieldTest, ReportsTheFirstAndSendsNothing) {
    const EmptyCase& c = GetParam();
    CSimProcess& sim = StartSim();
    WriteSettings(c.chinese ? "Chinese=1\n" : "Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Page().FillValid();
    if (c.clearCurrent) Ui(dlg).List("CurrentChannelList")->SelectItem(-1);
    if (c.clearPort) Ui(dlg).List("PortBaudList")->SelectItem(-1);
    if (c.clearLink) Ui(dlg).List("LinkBaudList")->SelectItem(-1);
    if (c.clearProtocol) Ui(dlg).List("ProtocolList")->SelectItem(-1);
    if (c.unlockSn) Click(Ui(dlg).Button("SnUnlockButton"));
    if (c.unlockHardware) Click(Ui(dlg).Button("HardwareUnlockButton"));
    // Both edits are emptied in every case, locked or not, so only the unlocking decides whether
    // the empty text is reported.
    Ui(dlg).Edit("SnEdit")->SetText("");
    Ui(dlg).Edit("HardwareEdit")->SetText("");

    Click(Ui(dlg).Button("WriteButton"));
    const auto boxes = Desktop().MessageBoxes();
    if (c.message[0] == '\0') {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(sim.Commands(), radio_seq::Write(CMainPage::ValidWritten()));
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, c.message);
    EXPECT_EQ(boxes[0].sCaption, c.chinese ? "错误" : "Error");
    EXPECT_EQ(boxes[0].nFlags, UIMB_ICONERROR);
    EXPECT_TRUE(sim.Transcript().empty());
}

// Most rows break a field together with the one checked after it, which pins the order: PortBaud
// also clears the link rate, yet the port rate is named. The order is protocol, current channel,
// port rate, link rate, serial number, hardware version. The row's name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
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
    Page().FillValid();
    // Stopped only after the window is up and filled with valid values, so the failure comes from
    // the port and not from a check, and no box appears.
    sim.Stop();
    Click(Ui(dlg).Button("WriteButton"));
    EXPECT_EQ(Ui(dlg).Status(), "写入失败");
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
}

}  // namespace
