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
#include "tests/support/core/RadioSequences.h"

namespace {

const char* const kHot = "res='175' restype='png' corner='3,3,3,3'";
const char* const kOpen = "res='184' restype='png' corner='2,2,2,2'";

class MenuTest : public CMainWindowFixture {
protected:
    std::vector<CButtonUI*> Headers() { return {Ui(Dlg()).Button("FileHeader"), Ui(Dlg()).Button("LanguageHeader"), Ui(Dlg()).Button("HelpHeader")}; }
    std::vector<CControlUI*> DropDowns() {
        return {Ui(Dlg()).Get<CVerticalLayoutUI>("FileDropDown"), Ui(Dlg()).Get<CVerticalLayoutUI>("LanguageDropDown"), Ui(Dlg()).Get<CVerticalLayoutUI>("HelpDropDown")};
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
        EXPECT_FALSE(Dlg().IsInMenuMode());
        EXPECT_EQ(Dlg().OpenMenu(), -1);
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
        Click(Ui(Dlg()).Button("FileHeader"));
        MoveMouse(At(Ui(Dlg()).Button("FileHeader")));
        ASSERT_EQ(ShownDropDown(), 0);
    }
};

TEST_F(MenuTest, HoverOpensAndSwitchesTheDropDowns) {
    DlgMain& dlg = CreateWindow();
    ExpectClosed();

    // The click gives the header the focus; its drop-down opens at the next move over it.
    Click(Ui(dlg).Button("FileHeader"));
    EXPECT_TRUE(dlg.IsInMenuMode());
    EXPECT_EQ(ShownDropDown(), -1);
    EXPECT_EQ(dlg.OpenMenu(), -1);

    const struct {
        CControlUI* target;
        int open;
    } moves[] = {
        {Ui(dlg).Button("FileHeader"), 0},     {Ui(dlg).Button("LanguageHeader"), 1}, {Ui(dlg).Button("HelpHeader"), 2},
        {Ui(dlg).Button("FileHeader"), 0},     {Ui(dlg).Button("DefaultButton"), 0},  {Ui(dlg).Button("ConnectItem"), 0},
        {Ui(dlg).Button("LanguageHeader"), 1}, {Ui(dlg).Button("LanguageItem"), 1},   {Ui(dlg).Channel(3), 1},
    };
    for (const auto& m : moves) {
        MoveMouse(At(m.target));
        SCOPED_TRACE(m.target->GetText());
        EXPECT_EQ(ShownDropDown(), m.open);
        EXPECT_EQ(dlg.OpenMenu(), m.open);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Headers()[i]->GetNormalImage(), i == m.open ? kOpen : "");
            EXPECT_EQ(Headers()[i]->GetHotImage(), i == m.open ? kOpen : "");
        }
    }

    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(SaveScreenshot("screenshots/menu_language_open.png"));

    // Focus to any other control ends menu mode.
    Click(Ui(dlg).Channel(3));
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
        EXPECT_EQ(dlg.OpenMenu(), i);
        EXPECT_EQ(Headers()[i]->GetNormalImage(), kOpen);
        if (i == 0) {
            const QImage open = Grab();
            const CDuiPoint item = At(Ui(dlg).Button("ExitItem"));
            EXPECT_NE(open.pixel(item.x, item.y), closed.pixel(item.x, item.y)) << "the drop-down is not drawn";
        }
    }
}

TEST_F(MenuTest, WithoutMenuModeHoverOpensNothing) {
    DlgMain& dlg = CreateWindow();
    MoveMouse(At(Ui(dlg).Button("FileHeader")));
    MoveMouse(At(Ui(dlg).Button("HelpHeader")));
    ExpectClosed();
}

TEST_F(MenuTest, ItemRunsOnItsPressWithTheMenusClosed) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    OpenFile();
    Press(Ui(dlg).Button("ReadItem"));
    // The Read ran inside the press and reported under the button's caption.
    EXPECT_EQ(sim.Commands(), radio_seq::kRead);
    EXPECT_EQ(Ui(dlg).Status(), "读取成功");
    ExpectClosed();
    Release(Ui(dlg).Button("ReadItem"));
    PumpEvents();
    EXPECT_TRUE(Ui(dlg).Button("ReadItem")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Button("ReadItem")->IsPushed());
    EXPECT_FALSE(Ui(dlg).Button("ReadItem")->IsHot());
}

TEST_F(MenuTest, ChosenItemIsResetByAPostedMessage) {
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("LanguageHeader"));
    MoveMouse(At(Ui(dlg).Button("LanguageHeader")));
    MoveMouse(At(Ui(dlg).Button("LanguageItem")));
    ASSERT_TRUE(Ui(dlg).Button("LanguageItem")->IsHot());
    Press(Ui(dlg).Button("LanguageItem"));
    EXPECT_EQ(Ui(dlg).LanguageShown(), Language::English);
    EXPECT_EQ(Ui(dlg).Button("LanguageItem")->GetText(), "Chinese");
    ExpectClosed();
    PumpEvents();
    EXPECT_TRUE(Ui(dlg).Button("LanguageItem")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Button("LanguageItem")->IsHot());
    EXPECT_FALSE(Ui(dlg).Button("LanguageItem")->IsPushed());
}

TEST_F(MenuTest, FileItemsRunTheirOperations) {
    DlgMain& dlg = CreateWindow();
    OpenFile();
    Press(Ui(dlg).Button("ImportItem"));
    Release(Ui(dlg).Button("ImportItem"));
    OpenFile();
    Press(Ui(dlg).Button("ExportItem"));
    Release(Ui(dlg).Button("ExportItem"));
    // The fake answers both file dialogs with a cancel.
    const auto dialogs = Desktop().FileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(dialogs[0].bSave);
    EXPECT_TRUE(dialogs[1].bSave);

    OpenFile();
    Press(Ui(dlg).Button("UpgradeItem"));
    ExpectClosed();
    // The worker takes the request and asks for the firmware file.
    for (int i = 0; i < 300 && Desktop().FileDialogs().size() < 3; ++i) PumpEvents(10);
    EXPECT_EQ(Desktop().FileDialogs().size(), 3u);

    OpenFile();
    Press(Ui(dlg).Button("ExitItem"));
    ExpectClosed();
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(MenuTest, AboutItemRunsTheDialogModallyInTheLanguageInForce) {
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("HelpHeader"));
    MoveMouse(At(Ui(dlg).Button("HelpHeader")));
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
    Press(Ui(dlg).Button("AboutItem"));
    EXPECT_EQ(title, "About...");
    ExpectClosed();
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(MenuTest, FailedChannelCheckStopsTheItem) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    OpenFile();
    // A channel typed and left for an exempt control is still waiting for its check.
    Ui(dlg).Channel(2)->SetText("abc");
    dlg.MarkChannelPending(Ui(dlg).Channel(2));

    Press(Ui(dlg).Button("WriteItem"));
    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "频道2: 无效！\n应为 410.00000–470.00000，例如 450.12500");
    EXPECT_TRUE(sim.Commands().empty());
    EXPECT_EQ(Ui(dlg).Status(), "");
    EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Channel(2));
    ExpectClosed();
}

TEST_F(MenuTest, PassingChannelCheckLetsTheItemRun) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    OpenFile();
    Ui(dlg).Channel(2)->SetText("450.1");
    dlg.MarkChannelPending(Ui(dlg).Channel(2));
    Press(Ui(dlg).Button("ConnectItem"));
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    EXPECT_EQ(Ui(dlg).Channel(2)->GetText(), "450.10000");
    EXPECT_EQ(sim.Commands(), std::vector<std::string>{radio_seq::kConnect});
    EXPECT_EQ(Ui(dlg).Status(), "连接成功");
}

TEST_F(MenuTest, LosingTheWindowFocusClosesTheMenus) {
    DlgMain& dlg = CreateWindow();
    OpenFile();
    MoveMouse(At(Ui(dlg).Button("HelpHeader")));
    ASSERT_EQ(ShownDropDown(), 2);

    dlg.OnHostActivate(false);
    ExpectClosed();
    EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Button("MinimizeButton"));
    // Menu mode is over: hovering a header opens nothing.
    MoveMouse(At(Ui(dlg).Button("FileHeader")));
    EXPECT_EQ(ShownDropDown(), -1);
}

TEST_F(MenuTest, LosingTheFocusElsewhereKeepsIt) {
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Channel(1));
    dlg.OnHostActivate(false);
    EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Channel(1));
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
    const std::string status = Ui(dlg).Status();
    const CDuiPoint blank{4, Centre(Ui(dlg).Label("StatusLabel")).y};  // the body's left margin
    CControlUI* under = dlg.GetManager().FindControl(blank);
    ASSERT_TRUE(under && !under->IsFocusable());
    for (CControlUI* target : {static_cast<CControlUI*>(nullptr), static_cast<CControlUI*>(Ui(dlg).Button("ReadButton")),
                               static_cast<CControlUI*>(Ui(dlg).Button("FileHeader"))}) {
        SCOPED_TRACE(target ? target->GetText() : "blank");
        OpenFile();
        if (target) {
            Click(target);
        } else {
            dlg.GetManager().OnMouseDown(blank);
            dlg.GetManager().OnMouseUp(blank);
        }
        MoveMouse(At(Ui(dlg).Button("FileHeader")));  // no menu mode left to open it again
        ExpectClosed();
        EXPECT_NE(dlg.GetManager().GetFocus(), Ui(dlg).Button("ReadButton"));
        EXPECT_EQ(Ui(dlg).Status(), status) << "nothing ran";
    }
    // The mouse on its way to another header opens that one's drop-down; the click on it is
    // then a click on the open drop-down's header.
    OpenFile();
    MoveMouse(At(Ui(dlg).Button("HelpHeader")));
    EXPECT_EQ(ShownDropDown(), 2);
    Click(Ui(dlg).Button("HelpHeader"));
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
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(language == Language::Chinese ? "Chinese" : "English");
        ASSERT_EQ(Ui(dlg).LanguageShown(), language);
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
            EXPECT_EQ(dlg.OpenMenu(), o.open);
            EXPECT_EQ(Headers()[static_cast<size_t>(o.open)]->GetNormalImage(), kOpen);
            KitKey(w, Qt::Key_Escape);
            ExpectClosed();
        }
        KitKey(w, Qt::Key_F10);
        EXPECT_TRUE(Ui(dlg).Button("ConnectItem")->IsHot());
        KitKey(w, Qt::Key_Down);
        EXPECT_TRUE(Ui(dlg).Button("ReadItem")->IsHot());
        KitKey(w, Qt::Key_Up);
        KitKey(w, Qt::Key_Up);
        EXPECT_TRUE(Ui(dlg).Button("ExitItem")->IsHot()) << "round the top";
        KitKey(w, Qt::Key_Right);
        EXPECT_EQ(ShownDropDown(), 1);
        EXPECT_TRUE(Ui(dlg).Button("LanguageItem")->IsHot());
        KitKey(w, Qt::Key_Return);
        PumpEvents();
        ExpectClosed();
        EXPECT_NE(Ui(dlg).LanguageShown(), language);
    }
    EXPECT_EQ(TakeQuit(), -1);
}

// Every menu caption in both languages: an item that showed another item's caption would run
// an operation the user did not ask for.
TEST_F(MenuTest, EveryCaptionInBothLanguages) {
    DlgMain& dlg = CreateWindow();
    struct Caption {
        CControlUI* control;
        const char* chinese;
        const char* english;
    };
    const Caption captions[] = {
        {Ui(dlg).Button("FileHeader"), "文件", "File"},
        {Ui(dlg).Button("LanguageHeader"), "语言", "Language"},
        {Ui(dlg).Button("HelpHeader"), "帮助", "Help"},
        {Ui(dlg).Button("ConnectItem"), "连接", "Connect"},
        {Ui(dlg).Button("ReadItem"), "读取", "Read"},
        {Ui(dlg).Button("WriteItem"), "写入", "Write"},
        {Ui(dlg).Button("DisconnectItem"), "断开", "Disconnect"},
        {Ui(dlg).Button("UpgradeItem"), "升级程序", "Upgrade Firmware"},
        {Ui(dlg).Button("ImportItem"), "导入配置", "Import Config"},
        {Ui(dlg).Button("ExportItem"), "导出配置", "Export Config"},
        {Ui(dlg).Button("ExitItem"), "退出", "Exit"},
        {Ui(dlg).Button("LanguageItem"), "英语", "Chinese"},
        {Ui(dlg).Button("AboutItem"), "关于...", "About..."},
    };
    for (const Caption& c : captions) EXPECT_EQ(c.control->GetText(), c.chinese);
    Ui(dlg).SwitchLanguage();
    for (const Caption& c : captions) EXPECT_EQ(c.control->GetText(), c.english);
    Ui(dlg).SwitchLanguage();
    for (const Caption& c : captions) EXPECT_EQ(c.control->GetText(), c.chinese) << "back in Chinese";
}
