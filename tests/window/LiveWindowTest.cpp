// The window while a radio operation runs on its worker: what it locks and shows, that it
// takes no command meanwhile, and how a close request is answered.
#include <QElapsedTimer>

#include <string>
#include <vector>

#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"

namespace {

class LiveWindowTest : public CMainWindowFixture {
protected:
    // A click as the mouse makes it, returning at once: the operation it starts goes on.
    void ClickAndGoOn(CControlUI* control) {
        CPaintManagerUI& pm = Dlg().GetManager();
        if (pm.IsUpdateNeeded()) pm.UpdateLayout();
        Dlg().OnHostMouseMove(Centre(control));
        pm.OnMouseDown(Centre(control));
        pm.OnMouseUp(Centre(control));
    }

    // Pumps the events until the status line shows a text that starts with prefix (at most 10 s).
    bool WaitForStatus(const std::string& prefix) {
        QElapsedTimer timer;
        timer.start();
        while (Page().Status().rfind(prefix, 0) != 0 && timer.elapsed() < 10000) PumpEvents(5);
        return Page().Status().rfind(prefix, 0) == 0;
    }

    // What an operation locks, besides the commands: the values, the port and the buttons
    // that change them.
    std::vector<CControlUI*> Locked() {
        return {Page().Button("ReadButton"), Page().Button("WriteButton"), Page().Button("ConnectButton"),
                Page().Button("ImportButton"), Page().Button("DefaultButton"), Page().Button("SnUnlockButton"),
                Page().List("PortList"), Page().List("RateList"), Page().List("ProtocolList"), Page().Channel(3),
                Page().Button("ReadItem"), Page().Button("WriteItem")};
    }
};

// While the Read runs its commands are counted on the status line, everything it must not
// be disturbed by is locked, and a click on Write sends nothing; the outcome ends it all.
TEST_F(LiveWindowTest, TheBusyStateIsShownAndTakesNoCommand) {
    CSimProcess& sim = StartSim({"--delay", "40"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Page().FillValid();
    ClickAndGoOn(Page().Button("ReadButton"));
    ASSERT_TRUE(dlg.IsOperationRunning());
    ASSERT_TRUE(WaitForStatus("Reading… ")) << Page().Status();
    EXPECT_NE(Page().Status().find("/16"), std::string::npos) << Page().Status();
    EXPECT_NE(Page().StatusColour(), 0xFF99FF99u);
    EXPECT_NE(Page().StatusColour(), 0xFFFF9999u);
    for (CControlUI* c : Locked()) EXPECT_FALSE(c->IsEnabled()) << c->GetName();

    Page().Click("WriteButton");
    ClickAndGoOn(Page().Button("WriteButton"));
    Page().ChooseItem("FileHeader", "WriteItem");
    WaitForOperation();
    EXPECT_EQ(sim.Commands(), radio_seq::kRead) << "only the Read went out";
    EXPECT_EQ(Page().Status(), "Read Success");
    EXPECT_TRUE(Page().Button("ReadButton")->IsEnabled());
    EXPECT_TRUE(Page().Button("DefaultButton")->IsEnabled());
    EXPECT_TRUE(Page().List("PortList")->IsEnabled());
    EXPECT_TRUE(Page().Channel(3)->IsEnabled());
    EXPECT_FALSE(Page().Edit("SnEdit")->IsEnabled()) << "the SN stays locked as before";
}

// The busy text speaks the window's language, also after a switch while it runs.
TEST_F(LiveWindowTest, TheBusyTextFollowsTheLanguage) {
    StartSim({"--delay", "40"});
    WriteSettings("Chinese=1\n");
    CreateWindow();
    ClickAndGoOn(Page().Button("ConnectButton"));
    EXPECT_EQ(Page().Status(), "连接中…");
    Page().SwitchLanguage();
    EXPECT_EQ(Page().Status(), "Connecting…");
    WaitForOperation();
    EXPECT_EQ(Page().Status(), "Connect Success");
}

// A close during a Write asks first, No being the default: No lets it finish; Yes ends it
// after the exchange under way, and the program with it. The settings are saved either way.
TEST_F(LiveWindowTest, ClosingDuringAWriteAsks) {
    for (const int answer : {UIID_NO, UIID_YES}) {
        SCOPED_TRACE(answer == UIID_YES ? "Yes" : "No");
        CSimProcess& sim = StartSim({"--delay", "60"}, answer == UIID_YES ? 6 : 5);
        WriteSettings("Chinese=0\n");
        DlgMain& dlg = CreateWindow();
        if (answer == UIID_YES) Page().List("PortList")->SelectItem(Page().List("PortList")->GetCount() - 1);
        Page().FillValid();
        ClickAndGoOn(Page().Button("WriteButton"));
        ASSERT_TRUE(WaitForStatus("Writing… ")) << Page().Status();
        EXPECT_NE(Page().Status().find("/12"), std::string::npos) << Page().Status();
        Desktop().QueueMessageBoxAnswer(answer);
        Page().Click("CloseButton");
        ASSERT_EQ(Desktop().MessageBoxes().size(), 1u);
        const auto box = Desktop().MessageBoxes().back();
        EXPECT_NE(box.sText.find("The write is still running. Closing now leaves the radio half-written."), std::string::npos);
        EXPECT_EQ(box.sCaption, "Write");
        EXPECT_NE(box.nFlags & UIMB_DEFBUTTON2, 0u) << "No is the default";
        WaitForOperation();
        const std::vector<std::string> sent = sim.Commands();
        if (answer == UIID_NO) {
            EXPECT_EQ(TakeQuit(), -1);
            EXPECT_EQ(sent.size(), 12u);
            EXPECT_EQ(Page().Status(), "Write Success");
        } else {
            EXPECT_EQ(TakeQuit(), 0);
            EXPECT_LT(sent.size(), 12u) << "the write went on past the close";
            EXPECT_EQ(Page().Status(), "Write Failure");
        }
        EXPECT_FALSE(dlg.IsPortOpen());
        DestroyWindow();
        EXPECT_NE(ReadSettings().find("Chinese="), std::string::npos);
        Desktop().Clear();
    }
}

// A close during Connect needs no question: the program ends once the exchange under way
// has ended.
TEST_F(LiveWindowTest, ClosingDuringConnectEndsAfterTheExchange) {
    CSimProcess& sim = StartSim({"--delay", "300"});
    WriteSettings("Chinese=0\n");
    CreateWindow();
    ClickAndGoOn(Page().Button("ConnectButton"));
    QElapsedTimer timer;
    timer.start();
    while (sim.Commands().empty() && timer.elapsed() < 5000) PumpEvents(2);
    Page().Click("CloseButton");
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    EXPECT_EQ(TakeQuit(), -1) << "not before the exchange has ended";
    WaitForOperation();
    EXPECT_EQ(TakeQuit(), 0);
    EXPECT_EQ(sim.Commands(), std::vector<std::string>{radio_seq::kConnect});
    EXPECT_EQ(Page().Status(), "Connect Success");
}

}  // namespace
