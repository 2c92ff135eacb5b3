// The main window from the keyboard alone: the Tab order, the focus mark, the lists' keys
// with their side effects, and Space and Enter on the buttons.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "kit/UIManager.h"
#include "kit/qt/QtDropDown.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/KitTestWindow.h"
#include "tests/support/app/MainWindowFixture.h"

namespace {

// WCAG's relative luminance and the contrast of two colours (1 to 21).
double Luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class KeyboardTest : public CMainWindowFixture {
protected:
    QWidget* Widget() {
        auto* host = dynamic_cast<CQtWindowHost*>(Dlg().GetHost());
        return host ? host->Widget() : nullptr;
    }
};

// Tab goes down each column and then to the next column on the right; the status line ends
// the second column; the title bar's buttons, the menu headers and the logo are no stops.
TEST_F(KeyboardTest, TabGoesDownTheColumnsFromLeftToRight) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    std::vector<CControlUI*> order;
    for (int i = 0; i < 40; ++i) {
        KitKey(Widget(), Qt::Key_Tab);
        CControlUI* focus = dlg.GetManager().GetFocus();
        if (!order.empty() && focus == order.front()) break;
        order.push_back(focus);
    }
    std::vector<CControlUI*> expected;
    for (int i = 1; i <= 8; ++i) expected.push_back(Ui(dlg).Channel(static_cast<size_t>(i)));
    expected.push_back(Ui(dlg).Button("DefaultButton"));
    for (CControlUI* c : std::initializer_list<CControlUI*>{
             Ui(dlg).List("ProtocolList"), Ui(dlg).List("CurrentChannelList"), Ui(dlg).List("PortBaudList"), Ui(dlg).List("LinkBaudList"), Ui(dlg).Button("SnUnlockButton"), Ui(dlg).Button("HardwareUnlockButton"),
             Ui(dlg).Label("StatusLabel"), Ui(dlg).List("PortList"), Ui(dlg).List("RateList"), Ui(dlg).Button("ConnectButton"), Ui(dlg).Button("ReadButton"), Ui(dlg).Button("WriteButton"),
             Ui(dlg).Button("DisconnectButton"), Ui(dlg).Button("ImportButton"), Ui(dlg).Button("ExportButton")})
        expected.push_back(c);
    // Only those that take the focus now (Disconnect and the others need a port, which the
    // simulator gives).
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](CControlUI* c) { return !c->IsReallyEnabled() || !c->IsReallyVisible(); }),
                   expected.end());
    std::vector<std::string> got;
    std::vector<std::string> want;
    for (CControlUI* c : order) got.push_back(c->GetName().empty() ? c->GetText() : c->GetName());
    for (CControlUI* c : expected) want.push_back(c->GetName().empty() ? c->GetText() : c->GetName());
    EXPECT_EQ(order, expected) << ::testing::PrintToString(got) << "\nwanted " << ::testing::PrintToString(want);
    // Shift+Tab goes back.
    KitKey(Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dlg.GetManager().GetFocus(), order.back());
}

// The focus mark shows after a key and goes with the next press; the screenshot shows it.
TEST_F(KeyboardTest, TheFocusMarkShowsAfterAKey) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    const QImage before = Grab();
    Ui(dlg).List("PortList")->SetFocus();
    KitKey(Widget(), Qt::Key_Tab);
    ASSERT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).List("RateList"));
    EXPECT_TRUE(dlg.GetManager().IsFocusMarkShown());
    const QImage marked = Grab();
    const CDuiRect& pos = Ui(dlg).List("RateList")->GetPos();
    EXPECT_EQ(marked.pixelColor(pos.left, (pos.top + pos.bottom) / 2).rgba(), CPaintManagerUI::kFocusMarkColor);
    EXPECT_NE(before.pixelColor(pos.left, (pos.top + pos.bottom) / 2).rgba(), CPaintManagerUI::kFocusMarkColor);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(SaveScreenshot("screenshots/keyboard_focus_mark.png"));
    Click(Ui(dlg).Channel(1));
    EXPECT_FALSE(dlg.GetManager().IsFocusMarkShown());
}

// The focus mark stands out on every kind of control: across the middle of each side it is
// at least two pixels wide, 3:1 or more against the pixels on both sides of it.
TEST_F(KeyboardTest, TheFocusMarkIsClearlyVisibleOnEveryKindOfControl) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    std::filesystem::create_directories("screenshots");
    const QColor mark = QColor::fromRgba(CPaintManagerUI::kFocusMarkColor);
    // The status line on the colour of a report.
    Ui(dlg).Click("ReadButton");
    ASSERT_FALSE(Ui(dlg).Status().empty());
    for (const char* name : {"ChannelEdit1", "DefaultButton", "ProtocolList", "SnUnlockButton", "PortList", "ConnectButton", "StatusLabel"}) {
        SCOPED_TRACE(name);
        CControlUI* control = Ui(dlg).Get(name);
        ASSERT_NE(control, nullptr);
        // Tab away and back, so that the mark shows.
        control->SetFocus();
        KitKey(Widget(), Qt::Key_Tab);
        KitKey(Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(dlg.GetManager().GetFocus(), control);
        const QImage marked = Grab();
        EXPECT_TRUE(SaveScreenshot(std::string("screenshots/keyboard_focus_mark_") + name + ".png"));
        const CDuiRect& pos = control->GetPos();
        const int midX = (pos.left + pos.right) / 2, midY = (pos.top + pos.bottom) / 2;
        // From outside inwards across each side: {start x, start y, step x, step y}.
        const int sides[4][4] = {{pos.left - 4, midY, 1, 0}, {pos.right + 3, midY, -1, 0}, {midX, pos.top - 4, 0, 1}, {midX, pos.bottom + 3, 0, -1}};
        for (const auto& side : sides) {
            const QPoint step(side[2], side[3]);
            QPoint p(side[0], side[1]);
            int i = 0;
            while (i < 8 && marked.pixelColor(p) != mark) p += step, ++i;
            const QPoint outside = p - step;
            int width = 0;
            while (width < 8 && marked.pixelColor(p) == mark) p += step, ++width;
            SCOPED_TRACE("side from " + std::to_string(side[0]) + "," + std::to_string(side[1]));
            ASSERT_GE(width, 2);
            EXPECT_GE(Contrast(mark, marked.pixelColor(outside)), 3.0) << "outside";
            EXPECT_GE(Contrast(mark, marked.pixelColor(p)), 3.0) << "inside";
        }
    }
}

// The status line's tooltip, the reason of a failure, shows near it while it has the
// keyboard focus and goes when the focus leaves; the mouse over a control without a tooltip
// does not end it; a report that comes while it has the focus brings its own reason or, after
// a success, none.
TEST_F(KeyboardTest, TheStatusLinesReasonShowsWhileItHasTheFocus) {
    StartSim({"--need-config"});
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    CLabelUI* status = Ui(dlg).Label("StatusLabel");
    auto shown = [] { return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(); };
    Ui(dlg).Click("ReadButton");
    const std::string reason = Ui(dlg).StatusTip();
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(shown(), "") << "a tooltip before the focus came";

    Ui(dlg).Button("HardwareUnlockButton")->SetFocus();
    KitKey(Widget(), Qt::Key_Tab);
    ASSERT_EQ(dlg.GetManager().GetFocus(), status);
    EXPECT_TRUE(KitWaitFor([&] { return shown() == reason; })) << shown();
    // Below the status line's foot, by about a cursor's height.
    const QPoint foot = Widget()->mapToGlobal(QPoint(status->GetPos().left, status->GetPos().bottom));
    const QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_GE(tip->y(), foot.y());
    EXPECT_LE(tip->y(), foot.y() + 40);
    EXPECT_LE(std::abs(tip->x() - foot.x()), 40);
    QHelpEvent help(QEvent::ToolTip, QPoint(8, 300), Widget()->mapToGlobal(QPoint(8, 300)));
    QApplication::sendEvent(Widget(), &help);
    EXPECT_EQ(shown(), reason) << "the mouse over the body ended it";
    KitKey(Widget(), Qt::Key_Tab);
    EXPECT_NE(dlg.GetManager().GetFocus(), status);
    EXPECT_TRUE(KitWaitFor([&] { return shown().empty(); })) << shown();

    // A command by its button's Space, the focus on the status line until it reports.
    auto run = [&](const char* button) {
        Ui(dlg).Button(button)->SetFocus();
        KitKey(Widget(), Qt::Key_Space);
        status->SetFocus();
        WaitForOperation();
        PumpEvents();
    };
    run("ConnectButton");
    EXPECT_EQ(Ui(dlg).Status(), "Connect Success");
    EXPECT_TRUE(KitWaitFor([&] { return shown().empty(); })) << shown();
    run("DisconnectButton");
    run("ReadButton");
    EXPECT_EQ(Ui(dlg).Status(), "Read Failure");
    EXPECT_EQ(dlg.GetManager().GetFocus(), status) << "the report took the focus back to Read";
    EXPECT_TRUE(KitWaitFor([&] { return shown() == reason; })) << shown();
}

// Keys on the protocol list select as the mouse does: the link-rate list follows at once.
TEST_F(KeyboardTest, ListKeysSelectWithTheSameSideEffects) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    CComboBoxUI* protocols = Ui(dlg).List("ProtocolList");
    auto linkRates = [&dlg] {
        std::vector<std::string> texts;
        for (int i = 0; i < Ui(dlg).List("LinkBaudList")->GetCount(); ++i) texts.push_back(Ui(dlg).List("LinkBaudList")->GetItemAt(i)->GetText());
        return texts;
    };
    // What a choice with the mouse gives, entry by entry.
    std::vector<std::vector<std::string>> byChoice;
    for (int i = 0; i < protocols->GetCount(); ++i) {
        protocols->SelectItem(i);
        byChoice.push_back(linkRates());
    }
    ASSERT_GE(protocols->GetCount(), 2);
    ASSERT_NE(byChoice.front(), byChoice.back()) << "the protocols must differ in their link rates";
    protocols->SetFocus();
    const struct {
        int key;
        int modifiers;
        int sel;
    } keys[] = {{Qt::Key_Home, 0, 0}, {Qt::Key_End, 0, protocols->GetCount() - 1}, {Qt::Key_Up, 0, protocols->GetCount() - 2},
                {Qt::Key_Down, 0, protocols->GetCount() - 1}, {Qt::Key_Home, 0, 0}};
    for (const auto& k : keys) {
        KitKey(Widget(), k.key, k.modifiers);
        EXPECT_EQ(protocols->GetCurSel(), k.sel);
        EXPECT_EQ(linkRates(), byChoice[static_cast<size_t>(k.sel)]);
    }
}

// Alt+Down and F4 open the focused list's popup; in it Down, Home, End and a digit move the
// highlight and Enter chooses, Escape closes it and leaves the program running.
TEST_F(KeyboardTest, AltDownAndF4OpenTheListWhoseKeysChooseAndClose) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    ASSERT_NE(host, nullptr);
    CComboBoxUI* rates = Ui(dlg).List("RateList");
    rates->SelectItem(0);
    rates->SetFocus();
    KitKey(Widget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(host->DropDown() && host->DropDown()->isVisible());
    EXPECT_EQ(host->DropDownCombo(), rates);
    KitKey(host->DropDown(), Qt::Key_Down);
    KitKey(host->DropDown(), Qt::Key_Return);
    EXPECT_TRUE(KitWaitFor([&] { return !host->DropDown() || !host->DropDown()->isVisible(); }));
    EXPECT_EQ(rates->GetCurSel(), 1);
    // Home, End and a digit move the popup's highlight by the list's own rules.
    for (const auto& [qtKey, text] : std::initializer_list<std::pair<int, std::string>>{
             {Qt::Key_End, " 115200"}, {Qt::Key_Home, " 9600"}, {Qt::Key_5, " 57600"}}) {
        KitKey(Widget(), Qt::Key_F4);
        ASSERT_TRUE(host->DropDown() && host->DropDown()->isVisible());
        KitKey(host->DropDown(), qtKey);
        KitKey(host->DropDown(), Qt::Key_Return);
        EXPECT_TRUE(KitWaitFor([&] { return !host->DropDown() || !host->DropDown()->isVisible(); }));
        EXPECT_EQ(rates->GetText(), text);
    }
    KitKey(Widget(), Qt::Key_F4);
    ASSERT_TRUE(host->DropDown() && host->DropDown()->isVisible());
    KitKey(host->DropDown(), Qt::Key_Escape);
    EXPECT_TRUE(KitWaitFor([&] { return !host->DropDown() || !host->DropDown()->isVisible(); }));
    EXPECT_EQ(rates->GetText(), " 57600");
    PumpEvents(50);
    EXPECT_EQ(TakeQuit(), -1);
}

// Space and Enter on a focused button click it: the Unlock button enables its row.
TEST_F(KeyboardTest, SpaceAndEnterClickTheFocusedButton) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    for (int key : {Qt::Key_Space, Qt::Key_Return}) {
        CButtonUI* unlock = key == Qt::Key_Space ? Ui(dlg).Button("SnUnlockButton") : Ui(dlg).Button("HardwareUnlockButton");
        unlock->SetFocus();
        KitKey(Widget(), key);
        EXPECT_TRUE(Ui(dlg).Get(key == Qt::Key_Space ? "SnRow" : "HardwareRow")->IsEnabled());
    }
}

}  // namespace

namespace {

// After a drop-down or a dialog closes the focus is where it was, so that Tab goes on from
// there: a menu closed with Escape, a menu item that ran (the language switch, Import's
// dialog cancelled, a radio operation once it has reported, although its lock took the list
// the focus would go back to), a list's own popup.
TEST_F(KeyboardTest, TheFocusComesBackAfterADropDownOrADialog) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;  // Qt key, modifiers
        bool operation;                         // a radio operation, waited for
    };
    const Case cases[] = {
        {"File closed with Escape", {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Escape, 0}}, false},
        {"the language item", {{Qt::Key_L, Qt::AltModifier}, {Qt::Key_Return, 0}}, false},
        {"File > Connect", {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Return, 0}}, true},
        {"File > Read", {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Down, 0}, {Qt::Key_Return, 0}}, true},
        {"Import's dialog cancelled",
         {{Qt::Key_F, Qt::AltModifier}, {Qt::Key_Down, 0}, {Qt::Key_Down, 0}, {Qt::Key_Down, 0}, {Qt::Key_Down, 0}, {Qt::Key_Down, 0}, {Qt::Key_Return, 0}},
         false},
    };
    StartSim();
    DlgMain& dlg = CreateWindow();
    CComboBoxUI* rates = Ui(dlg).List("RateList");
    rates->SetFocus();
    KitKey(Widget(), Qt::Key_Tab);
    CControlUI* const next = dlg.GetManager().GetFocus();
    ASSERT_NE(next, rates);
    for (const Case& c : cases) {
        rates->SetFocus();
        Desktop().Clear();
        const std::string before = Ui(dlg).Status();
        for (const auto& [key, modifiers] : c.keys) KitKey(Widget(), key, modifiers);
        if (c.operation) {
            WaitForOperation();
            EXPECT_NE(Ui(dlg).Status(), before) << c.name << ": no report";
        }
        PumpEvents();
        EXPECT_EQ(dlg.GetManager().GetFocus(), rates) << c.name;
        KitKey(Widget(), Qt::Key_Tab);
        EXPECT_EQ(dlg.GetManager().GetFocus(), next) << c.name << ": Tab goes on from the list";
    }
    EXPECT_EQ(Desktop().FileDialogs().size(), 1u) << "Import's dialog came up";
}

// Escape while a channel or a text is typed in ends the typing: the text stays as typed, the
// edit keeps the focus and is checked when it is left, and the program goes on; the next
// Escape, with nothing typed in, ends it.
TEST_F(KeyboardTest, EscapeInAnEditEndsTheTypingNotTheProgram) {
    DlgMain& dlg = CreateWindow();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    ASSERT_NE(host, nullptr);
    Ui(dlg).Click("SnUnlockButton");
    for (CEditUI* edit : {Ui(dlg).Edit("SnEdit"), Ui(dlg).Channel(3)}) {
        SCOPED_TRACE(edit->GetName());
        Ui(dlg).TypeInto(edit, "4x5");
        ASSERT_NE(host->LineEdit(), nullptr);
        KitKey(host->LineEdit(), Qt::Key_Escape);
        PumpEvents(50);
        EXPECT_EQ(TakeQuit(), -1) << "the program ended";
        EXPECT_EQ(dlg.GetManager().GetEditing(), nullptr);
        EXPECT_EQ(edit->GetText(), "4x5");
        EXPECT_EQ(dlg.GetManager().GetFocus(), edit);
    }
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    // Channel3's check comes when it is left.
    KitKey(Widget(), Qt::Key_Tab);
    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].sText.find("3"), std::string::npos) << boxes[0].sText;
    Desktop().Clear();
    dlg.GetManager().SetFocus(Ui(dlg).Button("DefaultButton"));
    KitKey(Widget(), Qt::Key_Escape);
    PumpEvents(50);
    EXPECT_EQ(TakeQuit(), 0) << "Escape with nothing typed in ends the program";
}

}  // namespace
