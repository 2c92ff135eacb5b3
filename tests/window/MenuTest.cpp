// The three drop-down menus through the kit: menu mode, hover switching, choosing an item on
// its press, the deferred channel check before an item, and the window losing the focus.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "kit/UIManager.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/KitTestWindow.h"
#include "tests/support/app/MainWindowFixture.h"

namespace {

const char* const kHot = "res='175' restype='png' corner='3,3,3,3'";
const char* const kOpen = "res='184' restype='png' corner='2,2,2,2'";

class MenuTest : public CMainWindowFixture {
protected:
    std::vector<CButtonUI*> Headers() { return {Dlg().m_pFileHeader, Dlg().m_pLanguageHeader, Dlg().m_pHelpHeader}; }
    std::vector<CControlUI*> DropDowns() {
        return {Dlg().m_pFileDropDown, Dlg().m_pLanguageDropDown, Dlg().m_pHelpDropDown};
    }

    // Which drop-down is shown, -1 for none; fails when more than one is.
    int ShownDropDown() {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (!DropDowns()[i]->IsVisible()) continue;
            EXPECT_EQ(shown, -1) << "two drop-downs shown";
            shown = i;
        }
        return shown;
    }

    void ExpectClosed() {
        EXPECT_EQ(ShownDropDown(), -1);
        EXPECT_FALSE(Dlg().m_bMenuMode);
        EXPECT_EQ(Dlg().m_nOpenMenu, -1);
        for (CButtonUI* h : Headers()) {
            EXPECT_EQ(h->GetHotImage(), kHot);
            EXPECT_EQ(h->GetNormalImage(), "");
        }
    }

    // The centre of a control as the next layout places it (a drop-down just shown).
    CDuiPoint At(CControlUI* control) {
        CPaintManagerUI& pm = Dlg().GetManager();
        if (pm.IsUpdateNeeded()) pm.UpdateLayout();
        return Centre(control);
    }

    void OpenFile() {
        Click(Dlg().m_pFileHeader);
        MoveMouse(At(Dlg().m_pFileHeader));
        ASSERT_EQ(ShownDropDown(), 0);
    }
};

TEST_F(MenuTest, HoverOpensAndSwitchesTheDropDowns) {
    DlgMain& dlg = CreateWindow();
    ExpectClosed();

    // The click gives the header the focus; its drop-down opens at the next move over it.
    Click(dlg.m_pFileHeader);
    EXPECT_TRUE(dlg.m_bMenuMode);
    EXPECT_EQ(ShownDropDown(), -1);
    EXPECT_EQ(dlg.m_nOpenMenu, -1);

    const struct {
        CControlUI* target;
        int open;
    } moves[] = {
        {dlg.m_pFileHeader, 0},     {dlg.m_pLanguageHeader, 1}, {dlg.m_pHelpHeader, 2},
        {dlg.m_pFileHeader, 0},     {dlg.m_pDefaultButton, 0},  {dlg.m_pConnectItem, 0},
        {dlg.m_pLanguageHeader, 1}, {dlg.m_pLanguageItem, 1},   {dlg.m_pChannelEdits[3], 1},
    };
    for (const auto& m : moves) {
        MoveMouse(At(m.target));
        SCOPED_TRACE(m.target->GetText());
        EXPECT_EQ(ShownDropDown(), m.open);
        EXPECT_EQ(dlg.m_nOpenMenu, m.open);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Headers()[i]->GetNormalImage(), i == m.open ? kOpen : "");
            EXPECT_EQ(Headers()[i]->GetHotImage(), i == m.open ? kOpen : "");
        }
    }

    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(SaveScreenshot("screenshots/menu_language_open.png"));

    // Focus to any other control ends menu mode.
    Click(dlg.m_pChannelEdits[3]);
    ExpectClosed();
}

// Through the host, as a user clicks without moving on: each header's press and release at
// one point put its drop-down on screen (the File one is drawn over the body), and the press
// of another header switches to its drop-down.
TEST_F(MenuTest, AHeaderClickWithoutAMoveShowsItsDropDown) {
    DlgMain& dlg = CreateWindow();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    ASSERT_NE(host, nullptr);
    QWidget* w = host->Widget();
    const QImage closed = Grab();
    for (int i = 0; i < 3; ++i) {
        const CDuiPoint pt = At(Headers()[i]);
        KitPress(w, QPoint(pt.x, pt.y));
        EXPECT_EQ(ShownDropDown(), i) << "after the press of header " << i;
        KitRelease(w, QPoint(pt.x, pt.y));
        EXPECT_EQ(ShownDropDown(), i) << "after the release of header " << i;
        EXPECT_EQ(dlg.m_nOpenMenu, i);
        EXPECT_EQ(Headers()[i]->GetNormalImage(), kOpen);
        if (i == 0) {
            const QImage open = Grab();
            const CDuiPoint item = At(dlg.m_pExitItem);
            EXPECT_NE(open.pixel(item.x, item.y), closed.pixel(item.x, item.y)) << "the drop-down is not drawn";
        }
    }
}

TEST_F(MenuTest, WithoutMenuModeHoverOpensNothing) {
    DlgMain& dlg = CreateWindow();
    MoveMouse(At(dlg.m_pFileHeader));
    MoveMouse(At(dlg.m_pHelpHeader));
    ExpectClosed();
}

TEST_F(MenuTest, ItemRunsOnItsPressWithTheMenusClosed) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    OpenFile();
    Press(dlg.m_pReadItem);
    // The Read ran inside the press and reported under the button's caption.
    EXPECT_EQ(sim.Commands().size(), 16u);
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "读取成功");
    ExpectClosed();
    Release(dlg.m_pReadItem);
    PumpEvents();
    EXPECT_TRUE(dlg.m_pReadItem->IsEnabled());
    EXPECT_FALSE(dlg.m_pReadItem->IsPushed());
    EXPECT_FALSE(dlg.m_pReadItem->IsHot());
}

TEST_F(MenuTest, ChosenItemIsResetByAPostedMessage) {
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pLanguageHeader);
    MoveMouse(At(dlg.m_pLanguageHeader));
    MoveMouse(At(dlg.m_pLanguageItem));
    ASSERT_TRUE(dlg.m_pLanguageItem->IsHot());
    Press(dlg.m_pLanguageItem);
    EXPECT_FALSE(dlg.m_bChinese);
    EXPECT_EQ(dlg.m_pLanguageItem->GetText(), "Chinese");
    ExpectClosed();
    PumpEvents();
    EXPECT_TRUE(dlg.m_pLanguageItem->IsEnabled());
    EXPECT_FALSE(dlg.m_pLanguageItem->IsHot());
    EXPECT_FALSE(dlg.m_pLanguageItem->IsPushed());
}

TEST_F(MenuTest, FileItemsRunTheirOperations) {
    DlgMain& dlg = CreateWindow();
    OpenFile();
    Press(dlg.m_pImportItem);
    Release(dlg.m_pImportItem);
    OpenFile();
    Press(dlg.m_pExportItem);
    Release(dlg.m_pExportItem);
    // The fake answers both file dialogs with a cancel.
    const auto dialogs = Desktop().FileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(dialogs[0].bSave);
    EXPECT_TRUE(dialogs[1].bSave);

    OpenFile();
    Press(dlg.m_pUpgradeItem);
    ExpectClosed();
    // The worker takes the request and asks for the firmware file.
    for (int i = 0; i < 300 && Desktop().FileDialogs().size() < 3; ++i) PumpEvents(10);
    EXPECT_EQ(Desktop().FileDialogs().size(), 3u);

    OpenFile();
    Press(dlg.m_pExitItem);
    ExpectClosed();
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(MenuTest, AboutItemRunsTheDialogModallyInTheLanguageInForce) {
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pHelpHeader);
    MoveMouse(At(dlg.m_pHelpHeader));
    ASSERT_EQ(ShownDropDown(), 2);

    // The press returns only when the dialog has gone: look at it from inside its loop, then
    // end the loop with a quit, which stays posted for the outer loop.
    std::string title;
    QTimer::singleShot(100, [&title] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() != "Quorin Configuration Tool-V001.02.00") {
                title = w->windowTitle().toStdString();
            }
        }
        PostQuitMessage(0);
    });
    Press(dlg.m_pAboutItem);
    EXPECT_EQ(title, "About...");
    ExpectClosed();
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(MenuTest, FailedChannelCheckStopsTheItem) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    OpenFile();
    // A channel typed and left for an exempt control is still waiting for its check.
    dlg.m_pChannelEdits[2]->SetText("abc");
    dlg.m_bChannelPending[2] = true;

    Press(dlg.m_pWriteItem);
    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "频道2: 无效！");
    EXPECT_TRUE(sim.Commands().empty());
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "");
    EXPECT_EQ(dlg.GetManager().GetFocus(), dlg.m_pChannelEdits[2]);
    ExpectClosed();
}

TEST_F(MenuTest, PassingChannelCheckLetsTheItemRun) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    OpenFile();
    dlg.m_pChannelEdits[2]->SetText("450.1");
    dlg.m_bChannelPending[2] = true;
    Press(dlg.m_pConnectItem);
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    EXPECT_EQ(dlg.m_pChannelEdits[2]->GetText(), "450.10000");
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"control\\r"}));
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "连接成功");
}

TEST_F(MenuTest, LosingTheWindowFocusClosesTheMenus) {
    DlgMain& dlg = CreateWindow();
    OpenFile();
    MoveMouse(At(dlg.m_pHelpHeader));
    ASSERT_EQ(ShownDropDown(), 2);

    dlg.OnHostActivate(false);
    ExpectClosed();
    EXPECT_EQ(dlg.GetManager().GetFocus(), dlg.m_pMinimizeButton);
    // Menu mode is over: hovering a header opens nothing.
    MoveMouse(At(dlg.m_pFileHeader));
    EXPECT_EQ(ShownDropDown(), -1);
}

TEST_F(MenuTest, LosingTheFocusElsewhereKeepsIt) {
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pChannelEdits[1]);
    dlg.OnHostActivate(false);
    EXPECT_EQ(dlg.GetManager().GetFocus(), dlg.m_pChannelEdits[1]);
    ExpectClosed();
}

}  // namespace

// Escape with a drop-down open closes it and nothing else; the next Escape ends the program.
TEST_F(MenuTest, EscapeClosesAnOpenDropDownOnly) {
    DlgMain& dlg = CreateWindow();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    ASSERT_NE(host, nullptr);
    OpenFile();
    KitKey(host->Widget(), Qt::Key_Escape);
    PumpEvents(50);
    ExpectClosed();
    EXPECT_EQ(TakeQuit(), -1);
    KitKey(host->Widget(), Qt::Key_Escape);
    PumpEvents(50);
    EXPECT_EQ(TakeQuit(), 0);
}

// A press outside the open drop-down (a blank part of the body, a command button, its own
// header) closes it and starts nothing.
TEST_F(MenuTest, APressOutsideTheOpenDropDownClosesItAndStartsNothing) {
    DlgMain& dlg = CreateWindow();
    const std::string status = dlg.m_pStatusLabel->GetText();
    const CDuiPoint blank{4, Centre(dlg.m_pStatusLabel).y};  // the body's left margin
    CControlUI* under = dlg.GetManager().FindControl(blank);
    ASSERT_TRUE(under && !under->IsFocusable());
    for (CControlUI* target : {static_cast<CControlUI*>(nullptr), static_cast<CControlUI*>(dlg.m_pReadButton),
                               static_cast<CControlUI*>(dlg.m_pFileHeader)}) {
        SCOPED_TRACE(target ? target->GetText() : "blank");
        OpenFile();
        if (target) {
            Click(target);
        } else {
            dlg.GetManager().OnMouseDown(blank);
            dlg.GetManager().OnMouseUp(blank);
        }
        MoveMouse(At(dlg.m_pFileHeader));  // no menu mode left to open it again
        ExpectClosed();
        EXPECT_NE(dlg.GetManager().GetFocus(), dlg.m_pReadButton);
        EXPECT_EQ(dlg.m_pStatusLabel->GetText(), status) << "nothing ran";
    }
    // The mouse on its way to another header opens that one's drop-down; the click on it is
    // then a click on the open drop-down's header.
    OpenFile();
    MoveMouse(At(dlg.m_pHelpHeader));
    EXPECT_EQ(ShownDropDown(), 2);
    Click(dlg.m_pHelpHeader);
    ExpectClosed();
}

// Alt+F, Alt+L, Alt+H and F10 open the drop-downs in both languages; Up, Down, Left, Right move
// in them and Enter chooses as the mouse does (here the language item).
TEST_F(MenuTest, TheKeyboardOpensTheMenusAndChoosesAnItem) {
    StartSim();  // a port: the radio items are enabled
    DlgMain& dlg = CreateWindow();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    ASSERT_NE(host, nullptr);
    QWidget* w = host->Widget();
    for (bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        ASSERT_EQ(dlg.m_bChinese, chinese);
        const struct {
            int key;
            int modifiers;
            int open;
        } opens[] = {{Qt::Key_F, Qt::AltModifier, 0},
                     {Qt::Key_L, Qt::AltModifier, 1},
                     {Qt::Key_H, Qt::AltModifier, 2},
                     {Qt::Key_F10, 0, 0}};
        for (const auto& o : opens) {
            KitKey(w, o.key, o.modifiers);
            EXPECT_EQ(ShownDropDown(), o.open);
            EXPECT_EQ(dlg.m_nOpenMenu, o.open);
            EXPECT_EQ(Headers()[static_cast<size_t>(o.open)]->GetNormalImage(), kOpen);
            KitKey(w, Qt::Key_Escape);
            ExpectClosed();
        }
        KitKey(w, Qt::Key_F10);
        EXPECT_TRUE(dlg.m_pConnectItem->IsHot());
        KitKey(w, Qt::Key_Down);
        EXPECT_TRUE(dlg.m_pReadItem->IsHot());
        KitKey(w, Qt::Key_Up);
        KitKey(w, Qt::Key_Up);
        EXPECT_TRUE(dlg.m_pExitItem->IsHot()) << "round the top";
        KitKey(w, Qt::Key_Right);
        EXPECT_EQ(ShownDropDown(), 1);
        EXPECT_TRUE(dlg.m_pLanguageItem->IsHot());
        KitKey(w, Qt::Key_Return);
        PumpEvents();
        ExpectClosed();
        EXPECT_EQ(dlg.m_bChinese, !chinese);
    }
    EXPECT_EQ(TakeQuit(), -1);
}
