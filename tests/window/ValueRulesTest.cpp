// The rules of the radio's values at the window's edges, against the simulated radio: a value
// typed, or set by a screen reader, that breaks its rule is refused whole with the rule in the
// box and nothing goes on the line; a Read that did not take a value says so; a radio whose
// protocol the tool does not know is not sent the protocol shown until the user chooses one.
#include <QLineEdit>
#include <QWidget>

#include <string>
#include <vector>

#include "kit/UIAccessibility.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/KitTestWindow.h"
#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kFrequencyRule = "410.00000–470.00000, such as 450.12500";
const std::string kChannel1Box = "Channel1: Invalid!\n" + kFrequencyRule;

// The simulator's channels 1 to 8, its current channel 1, port rate 115200 (5) and air rate
// 19200 (3).
const std::vector<std::string> kSimChannels = {"450.12500", "455.00000", "460.25000", "465.50000",
                                               "412.00000", "420.75000", "430.00000", "469.99000"};

class ValueRulesTest : public CMainWindowFixture {
protected:
    void SetUp() override { WriteSettings("Chinese=0\n"); }


    QLineEdit* LineEdit() {
        auto* host = dynamic_cast<CQtWindowHost*>(Dlg().GetHost());
        return host ? host->LineEdit() : nullptr;
    }

    // The edit of that accessible name, as a screen reader walks the tree to it.
    CControlUI* AccessibleEdit(const std::string& name, CControlUI* under = nullptr) {
        CAccessibilityUI& model = Dlg().GetManager().GetAccessibility();
        for (CControlUI* node : model.Children(under)) {
            const TAccDescription d = model.Describe(node);
            if (d.role == UIAccRole::EditableText && d.sName == name) return node;
            if (CControlUI* found = AccessibleEdit(name, node)) return found;
        }
        return nullptr;
    }

    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : Desktop().MessageBoxes()) texts.push_back(box.sText);
        return texts;
    }
};

// How the typed channel is left: Write clicked at once (the Write's own check and the check of
// the edit left meet), or Tab to the next channel and then Write.
enum class Leave { ClickWrite, TabThenWrite };

TEST_F(ValueRulesTest, TypedChannelIsRefusedWholeOrSentInTheRadiosForm) {
    struct Case {
        const char* typed;
        const char* sent;  // the radio's form; null: refused
    };
    const Case cases[] = {
        {"450,125", nullptr}, {"450abc", nullptr},     {"450MHz", nullptr},
        {"4.5e2", nullptr},   {"450.123456", nullptr}, {" 451 ", "451.00000"},
    };
    CSimProcess& sim = StartSim();
    for (const Leave leave : {Leave::ClickWrite, Leave::TabThenWrite}) {
        DlgMain& dlg = CreateWindow();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(leave == Leave::ClickWrite ? "Write at once: " : "Tab, then Write: ") + "\"" + c.typed + "\"");
            Desktop().Clear();
            Page().FillValid();
            const Lines before = sim.Commands();
            TypeInto(Ui(dlg).Channel(1), c.typed);
            if (leave == Leave::TabThenWrite) {
                ASSERT_NE(LineEdit(), nullptr);
                KitKey(LineEdit(), Qt::Key_Tab);
                if (c.sent != nullptr) {
                    EXPECT_TRUE(Desktop().MessageBoxes().empty());
                    EXPECT_EQ(Ui(dlg).Channel(1)->GetText(), c.sent);
                    EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Channel(2));
                } else {
                    // Refused on the way out: the text stays as typed and the edit has the focus.
                    EXPECT_EQ(BoxTexts(), Lines{kChannel1Box});
                    EXPECT_EQ(Ui(dlg).Channel(1)->GetText(), c.typed);
                    EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Channel(1));
                }
            }
            Click(Ui(dlg).Button("WriteButton"));
            Lines sent = sim.Commands();
            sent.erase(sent.begin(), sent.begin() + static_cast<long>(before.size()));
            if (c.sent != nullptr) {
                radio_seq::CWrite expected = CMainPage::ValidWritten();
                expected.channels[0] = c.sent;
                EXPECT_EQ(sent, radio_seq::Write(expected));
                EXPECT_TRUE(Desktop().MessageBoxes().empty());
                EXPECT_EQ(Ui(dlg).Status(), "Write Success");
            } else {
                EXPECT_TRUE(sent.empty()) << ::testing::PrintToString(sent);
                // Whichever check saw it, the box says what is taken, and the text is not cut.
                const Lines boxes = BoxTexts();
                ASSERT_FALSE(boxes.empty());
                for (const std::string& box : boxes) EXPECT_EQ(box, kChannel1Box);
                EXPECT_EQ(Ui(dlg).Channel(1)->GetText(), c.typed);
                EXPECT_NE(Ui(dlg).Status(), "Write Success");
            }
        }
    }
}

// Values that do not fit, typed or set by a screen reader (which sets an edit's text whole,
// past its length limit and without leaving it): the Write refuses them with the reason.
TEST_F(ValueRulesTest, TextsThatBreakTheirRuleAreRefusedByTheWrite) {
    enum class How { Typed, ScreenReader };
    struct Case {
        const char* name;
        How how;
        const char* edit;  // the edit's accessible name
        std::string text;
        std::string box;
    };
    const std::string tooLong = "SN:Invalid!\nat most 9 bytes (a Chinese character takes 2)";
    const Case cases[] = {
        {"902 characters in a channel", How::ScreenReader, "Channel1", "450.125" + std::string(895, '0'), kChannel1Box},
        {"36 characters in the SN", How::ScreenReader, "SN", "QR1234567890ABCDEFGHIJKLMNOPQRSTUVWX", tooLong},
        {"ten Chinese characters", How::Typed, "SN", "一二三四五六七八九十", tooLong},
        {"ACK inside", How::Typed, "SN", "BACKUP1",
         "SN:Invalid!\nit may not hold \"ACK\": the radio's reply ends there, so it could not be read back whole"},
        {"a CR", How::ScreenReader, "SN", "QR1\rcfg", "SN:Invalid!\nit holds control characters or characters the radio cannot keep"},
    };
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop().Clear();
        Page().FillValid();
        Click(Ui(dlg).Button("SnUnlockButton"));
        Ui(dlg).Edit("SnEdit")->SetText("QR1234567");
        CControlUI* edit = AccessibleEdit(c.edit);
        ASSERT_NE(edit, nullptr);
        if (c.how == How::ScreenReader) {
            ASSERT_TRUE(Dlg().GetManager().GetAccessibility().SetValue(edit, c.text));
            EXPECT_EQ(static_cast<CEditUI*>(edit)->GetText(), c.text);
        } else {
            TypeInto(static_cast<CEditUI*>(edit), c.text);
        }
        Click(Ui(dlg).Button("WriteButton"));
        EXPECT_EQ(BoxTexts(), Lines{c.box});
        EXPECT_TRUE(sim.Commands().empty()) << ::testing::PrintToString(sim.Commands());
        EXPECT_EQ(Ui(dlg).Status(), "Write Failure");
        Ui(dlg).Channel(1)->SetText("451.12500");
    }
}

// A Read that did not take a value a Write sends fails, names the first such value, and
// leaves what the window showed from before in place, or no entry at all for a list; the
// values after it that the Read goes on to are read.
TEST_F(ValueRulesTest, AReadThatDidNotTakeAValueFailsAndNamesIt) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string tipStart;
        std::string channel8;  // after the Read; "400.00008" before it
        int currentChannel;    // after the Read; 3 before it
        int protocol;          // after the Read; 1 (TRANSMDS) before it
    };
    const Case cases[] = {
        {"channel 8 outside the rule", {"--reply", "cfg_ch_8=8 466>53900"}, "Channel8 was not read: ", "400.00008", 0, 8},
        {"current channel 0", {"--reply", "cfg_ch_n=current channel 0"}, "Current Channel was not read: ", "469.99000", -1, 8},
        {"protocol refused", {"--refuse", "cfg_prtl"}, "Protocol Type was not read: ", "469.99000", 0, 1},
        {"no protocol named", {"--reply", "cfg_prtl=GPS"}, "Protocol Type was not read: ", "469.99000", 0, 1},
        {"port rate refused", {"--refuse", "cfg_sbau"}, "Port BaudRate was not read: ", "469.99000", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimProcess& sim = StartSim(c.args);
        DlgMain& dlg = CreateWindow();
        for (int i = 1; i <= 8; ++i) Ui(dlg).Channel(i)->SetText("400.0000" + std::to_string(i));
        Ui(dlg).List("ProtocolList")->SelectItem(1);
        Ui(dlg).List("CurrentChannelList")->SelectItem(3);
        Click(Ui(dlg).Button("ReadButton"));
        EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
        EXPECT_EQ(Ui(dlg).StatusTip().rfind(c.tipStart, 0), 0u) << Ui(dlg).StatusTip();
        EXPECT_EQ(Ui(dlg).Channel(8)->GetText(), c.channel8);
        EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetCurSel(), c.currentChannel);
        EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetCurSel(), c.protocol);
        DestroyWindow();
        sim.Stop();
    }
}

// After a Read of a SATEL radio, a second radio that refuses to name its protocol: the Read
// fails naming the protocol, and a Write at once does not give that radio the first one's.
TEST_F(ValueRulesTest, AProtocolNotReadIsNotWrittenFromTheRadioBefore) {
    StartSim({}, 5);
    CSimProcess& second = StartSim({"--refuse", "cfg_prtl"}, 6);
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("ReadButton"));
    ASSERT_EQ(Ui(dlg).Status(), "Read Success");
    ASSERT_EQ(Ui(dlg).List("ProtocolList")->GetText(), " SATEL");

    Ui(dlg).List("PortList")->SelectItem(1);
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
    EXPECT_EQ(Ui(dlg).StatusTip().rfind("Protocol Type was not read: ", 0), 0u) << Ui(dlg).StatusTip();
    const size_t afterRead = second.Commands().size();
    Click(Ui(dlg).Button("WriteButton"));
    Lines written = second.Commands();
    written.erase(written.begin(), written.begin() + static_cast<long>(afterRead));
    for (const std::string& line : written) EXPECT_NE(line.rfind("cfg_prtl ", 0), 0u) << line;
    EXPECT_NE(Ui(dlg).Status(), "Write Success");
}

// A radio that answers "UNKNOW" to the protocol: the Read succeeds and the list keeps what it
// showed, but that is not this radio's protocol, so the next Write sends none; once the user
// chooses one, the Write sends it.
TEST_F(ValueRulesTest, AnUnknownProtocolIsNotWrittenUntilOneIsChosen) {
    CSimProcess& sim = StartSim({"--unknown-protocol"});
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("ProtocolList")->SelectItem(8);  // SATEL: 9600 and 19200
    Click(Ui(dlg).Button("ReadButton"));
    EXPECT_EQ(Ui(dlg).Status(), "Read Success");
    EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetCurSel(), 8);
    ASSERT_EQ(sim.Commands(), radio_seq::kRead);

    radio_seq::CWrite asRead;
    for (size_t i = 0; i < kSimChannels.size(); ++i) asRead.channels[i] = kSimChannels[i];
    asRead.currentChannel = "1";
    asRead.portRate = "5";
    asRead.linkRate = "3";
    Lines expected = radio_seq::kRead;
    for (const std::string& line : radio_seq::Write(asRead)) expected.push_back(line);
    Click(Ui(dlg).Button("WriteButton"));
    EXPECT_EQ(Ui(dlg).Status(), "Write Success");
    EXPECT_EQ(sim.Commands(), expected);

    // Another Write still sends none: writing is no choice of a protocol.
    Click(Ui(dlg).Button("WriteButton"));
    for (const std::string& line : radio_seq::Write(asRead)) expected.push_back(line);
    EXPECT_EQ(sim.Commands(), expected);

    // TRANSMDS chosen: its link rates, 9600 (code 2) by default, and the protocol goes out.
    Ui(dlg).List("ProtocolList")->SelectItem(1);
    asRead.protocol = "2";
    asRead.linkRate = "2";
    Click(Ui(dlg).Button("WriteButton"));
    for (const std::string& line : radio_seq::Write(asRead)) expected.push_back(line);
    EXPECT_EQ(sim.Commands(), expected);
}

}  // namespace
