// The check of a typed channel frequency, the Default command and the protocol's link rates,
// called directly (the routing of the notifications is the behaviour's own test), and once
// the way out of a typed channel with Qt's real message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/UIManager.h"
#include "tests/support/app/MainWindowFixture.h"

namespace {

class Channel : public CMainWindowFixture {
protected:
    // Leaves slot with text typed and validates it as the setfocus of sender would.
    bool Leave(int slot, const std::string& text, CControlUI* sender) {
        DlgMain& dlg = Dlg();
        Ui(dlg).Channel(slot)->SetText(text);
        dlg.MarkChannelPending(Ui(dlg).Channel(slot));
        return dlg.ValidatePendingChannel(sender);
    }
};

}  // namespace

TEST_F(Channel, TypedFrequenciesAreNormalisedOrRejected) {
    struct Case {
        const char* typed;
        bool ok;
        const char* result;  // the edit's text afterwards
    };
    const Case cases[] = {
        {"450.1", true, "450.10000"},
        {" 410 ", true, "410.00000"},
        {"470", true, "470.00000"},
        {"   ", true, "   "},
        {"", true, ""},
        {"409.99999", false, "409.99999"},
        {"470.00001", false, "470.00001"},
        {"-450", false, "-450"},
        {"abc", false, "abc"},
        {"0x1C2", false, "0x1C2"},
        // Refused whole rather than cut to the leading number.
        {"4.5e2", false, "4.5e2"},
        {"450abc", false, "450abc"},
        {"450,125", false, "450,125"},
        {"450MHz", false, "450MHz"},
        {"450.123456", false, "450.123456"},
    };
    DlgMain& dlg = CreateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Desktop().Clear();
        EXPECT_EQ(Leave(3, c.typed, Ui(dlg).Channel(5)), c.ok);
        EXPECT_EQ(Ui(dlg).Channel(3)->GetText(), c.result);
        const auto boxes = Desktop().MessageBoxes();
        if (c.ok) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].sText, "频道3: 无效！\n应为 410.00000–470.00000，例如 450.12500");
            EXPECT_EQ(boxes[0].sCaption, "错误");
            EXPECT_EQ(boxes[0].nFlags, static_cast<unsigned>(UIMB_ICONERROR));
            // The focus went back to the rejected edit.
            EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Channel(3));
        }
        // Checked once: nothing is pending any more.
        EXPECT_TRUE(dlg.ValidatePendingChannel(nullptr));
        EXPECT_EQ(Desktop().MessageBoxes().size(), boxes.size());
    }
}

// The way out of a typed channel with the real modal message box: while the box runs its own
// loop the window loses the keyboard focus to it, which must neither check again nor lose
// the typed text, and closing the box gives the edit its focus back.
TEST_F(Channel, LeavingABadChannelShowsTheRealBoxOnce) {
    DlgMain& dlg = CreateWindow();
    SetDesktopServicesOverride(nullptr);  // the host's own desktop, with Qt's message box
    std::vector<QString> shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back(box->text());
            box->accept();
        }
    });
    closer.start(20);
    TypeInto(Ui(dlg).Channel(2), "500");
    Click(Ui(dlg).Channel(5));
    PumpEvents(100);
    closer.stop();
    SetDesktopServicesOverride(&Desktop());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromUtf8("频道2: 无效！\n应为 410.00000–470.00000，例如 450.12500"));
    EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Channel(2));
    EXPECT_EQ(Ui(dlg).Channel(2)->GetText(), "500");
    EXPECT_FALSE(dlg.IsChannelPending(2));
}

TEST_F(Channel, TheMessageNamesTheSlotInTheLanguageInForce) {
    DlgMain& dlg = CreateWindow();
    Ui(dlg).SwitchLanguage();
    EXPECT_FALSE(Leave(7, "500", Ui(dlg).Button("DefaultButton")));
    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "Channel7: Invalid!\n410.00000–470.00000, such as 450.12500");
    EXPECT_EQ(boxes[0].sCaption, "Error");
    EXPECT_EQ(Ui(dlg).Channel(7)->GetText(), "500");
}

TEST_F(Channel, OnlyOneEditIsPendingAndTheSenderItselfIsNotChecked) {
    DlgMain& dlg = CreateWindow();
    CEditUI* two = Ui(dlg).Channel(2);
    CEditUI* five = Ui(dlg).Channel(5);
    two->SetText("1");
    five->SetText("450");
    dlg.MarkChannelPending(two);
    dlg.MarkChannelPending(five);  // one is pending already: nothing changes
    EXPECT_TRUE(dlg.IsChannelPending(2));
    EXPECT_FALSE(dlg.IsChannelPending(5));

    // Coming back to the pending edit itself checks nothing and keeps it pending.
    EXPECT_TRUE(dlg.ValidatePendingChannel(two));
    EXPECT_TRUE(dlg.IsChannelPending(2));
    EXPECT_TRUE(Desktop().MessageBoxes().empty());

    EXPECT_FALSE(dlg.ValidatePendingChannel(five));
    EXPECT_FALSE(dlg.IsChannelPending(2));
    EXPECT_EQ(Desktop().MessageBoxes().size(), 1u);
    EXPECT_EQ(five->GetText(), "450");

    // Something that is not a channel edit marks nothing.
    dlg.MarkChannelPending(Ui(dlg).Edit("SnEdit"));
    for (int slot = 0; slot < kChannelSlots; ++slot) EXPECT_FALSE(dlg.IsChannelPending(slot)) << slot;
}

TEST_F(Channel, DefaultFillsSlotsZeroToEightAndNothingElse) {
    DlgMain& dlg = CreateWindow();
    Ui(dlg).Channel(9)->SetText("466.00000");
    Ui(dlg).Edit("SnEdit")->SetText("SN1");
    Ui(dlg).Click("DefaultButton");
    // Each slot shows a frequency of the band with five decimals, as a check would leave it.
    for (int i = 0; i <= 8; ++i) {
        const std::string text = Ui(dlg).Channel(i)->GetText();
        EXPECT_EQ(text.size(), 9u) << i;
        EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        EXPECT_EQ(text.find('.'), 3u) << text;
        const double mhz = std::atof(text.c_str());
        EXPECT_GE(mhz, 410.0) << text;
        EXPECT_LE(mhz, 470.0) << text;
    }
    EXPECT_EQ(Ui(dlg).Channel(9)->GetText(), "466.00000");
    EXPECT_EQ(Ui(dlg).Edit("SnEdit")->GetText(), "SN1");
    for (int slot = 0; slot < kChannelSlots; ++slot) EXPECT_FALSE(dlg.IsChannelPending(slot)) << slot;
}

TEST_F(Channel, AProtocolOffersItsLinkRates) {
    struct Case {
        const char* name;  // the protocol list's entry
        std::vector<std::string> rates;
        int selected;
    };
    const Case cases[] = {
        {" TRIMTALK", {" 9600"}, 0},
        {" TRANSMDS", {" 4800", " 9600", " 19200"}, 1},
        {" HUACE", {" 4800", " 9600", " 19200"}, 1},
        {" TRIMMK3", {" 19200"}, 0},
        {" SOUTH", {" 9600", " 19200"}, 0},
        {" HI-TARGET", {" 4800", " 9600", " 19200"}, 1},
        {" BURN-IN", {}, -1},
        {" TRANSEOT", {" 4800", " 9600", " 19200"}, 1},
        {" SATEL", {" 9600", " 19200"}, 1},
    };
    DlgMain& dlg = CreateWindow();
    ASSERT_EQ(Ui(dlg).List("ProtocolList")->GetCount(), static_cast<int>(std::size(cases)));
    for (int p = 0; p < static_cast<int>(std::size(cases)); ++p) {
        const Case& c = cases[p];
        SCOPED_TRACE(c.name);
        // The selection's notification refills the link-rate list.
        Ui(dlg).List("ProtocolList")->SelectItem(p);
        EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetText(), c.name);
        std::vector<std::string> rates;
        for (int i = 0; i < Ui(dlg).List("LinkBaudList")->GetCount(); ++i) rates.push_back(Ui(dlg).List("LinkBaudList")->GetItemAt(i)->GetText());
        EXPECT_EQ(rates, c.rates);
        EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetCurSel(), c.selected);
    }
}
