// Input through the Qt host: mouse and keys reach the kit in client coordinates, the caption
// drags, the line edit over an edit writes back before the kit hears of the next press, the
// drop-down list chooses an entry, activation, close, tooltips, centring, destruction.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

#include "kit/UIControls.h"
#include "kit/UIPlatform.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/KitTestWindow.h"

namespace {

std::string InputSkin() {
    std::string entries;
    for (int i = 0; i < 12; ++i) entries += "<ListLabelElement text=\" Entry " + std::to_string(i) + "\" />";
    return KitSkinHeader(300, 200) +
           "<Container name=\"main\" bkcolor=\"#FFFFFFFF\">"
           "<Button name=\"close\" float=\"true\" pos=\"270,5,290,25\" tooltip=\"Close it\" />"
           "<Button name=\"btn\" float=\"true\" pos=\"10,40,90,70\" text=\"按钮\" tooltip=\"提示 tip\" />"
           "<Edit name=\"edit\" float=\"true\" pos=\"10,80,110,104\" text=\"abc\" maxchar=\"5\" />"
           "<Edit name=\"edit2\" float=\"true\" pos=\"120,80,220,104\" text=\"two\" />"
           "<Combo name=\"combo\" float=\"true\" pos=\"10,120,110,144\">" + entries + "</Combo>"
           "<Combo name=\"small\" float=\"true\" pos=\"120,120,220,144\">"
           "<ListLabelElement text=\" one\" /><ListLabelElement text=\" hidden\" visible=\"false\" />"
           "<ListLabelElement text=\" three\" /></Combo>"
           "</Container></Window>";
}

class KitHostInput : public testing::Test {
protected:
    void SetUp() override {
        m_wnd = std::make_unique<CKitTestWindow>(300, 200, InputSkin());
        m_wnd->Create(nullptr, "input");
        m_wnd->GetManager().AddDefaultAttributeList(
            "VScrollBar", "button1normalimage=\"res='159' restype='png' source='0,90,16,106' mask='#FFFF00FF'\"");
        m_wnd->CenterWindow();
        m_wnd->ShowWindow(true);
        m_host = m_wnd->QtHost();
        ASSERT_NE(m_host, nullptr);
        m_w = m_host->Widget();
        m_w->activateWindow();
        KitWaitFor([&] { return m_w->isActiveWindow(); });
        KitProcessEvents();
        m_wnd->m_notes.clear();
    }
    void TearDown() override {
        if (m_host && m_host->DropDown()) m_host->DropDown()->close();
        m_wnd.reset();
        KitProcessEvents();
    }
    bool Noted(const std::string& note) const {
        return std::find(m_wnd->m_notes.begin(), m_wnd->m_notes.end(), note) != m_wnd->m_notes.end();
    }
    std::unique_ptr<CKitTestWindow> m_wnd;
    CQtWindowHost* m_host = nullptr;
    QWidget* m_w = nullptr;
};

TEST_F(KitHostInput, PressMoveReleaseReachTheKitAtClientPoints) {
    KitMove(m_w, QPoint(20, 50));
    ASSERT_FALSE(m_wnd->m_moves.empty());
    EXPECT_EQ(m_wnd->m_moves.back(), (CDuiPoint{20, 50}));
    auto* btn = static_cast<CButtonUI*>(m_wnd->Find("btn"));
    EXPECT_TRUE(btn->IsHot());
    KitPress(m_w, QPoint(20, 50));
    EXPECT_TRUE(btn->IsPushed());
    KitRelease(m_w, QPoint(20, 50));
    EXPECT_EQ(m_wnd->m_notes, (std::vector<std::string>{"setfocus:btn", "click:btn"}));

    // Released away from the button: no click.
    m_wnd->m_notes.clear();
    KitPress(m_w, QPoint(20, 50));
    KitMove(m_w, QPoint(200, 180), true);
    KitRelease(m_w, QPoint(200, 180));
    EXPECT_FALSE(Noted("click:btn"));

    // A mouse that leaves the window leaves the button.
    KitMove(m_w, QPoint(20, 50));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_w, &leave);
    EXPECT_FALSE(btn->IsHot());
}

// A press tells the window where the pointer is, as the move that follows a press on Windows
// does: after the kit has handled the press, with no move of the user's (a menu header opens
// its drop-down from it). A press on the caption only drags.
TEST_F(KitHostInput, APressIsFollowedByAMoveAtItsPoint) {
    size_t movesAtFocus = 99;
    m_wnd->m_onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == "setfocus") movesAtFocus = m_wnd->m_moves.size();
    };
    m_wnd->m_moves.clear();
    KitPress(m_w, QPoint(20, 50));
    EXPECT_EQ(movesAtFocus, 0u) << "the move came before the press";
    EXPECT_EQ(m_wnd->m_moves, (std::vector<CDuiPoint>{{20, 50}}));
    KitRelease(m_w, QPoint(20, 50));
    EXPECT_EQ(m_wnd->m_moves.size(), 1u);

    m_wnd->m_moves.clear();
    KitPress(m_w, QPoint(100, 10));
    KitRelease(m_w, QPoint(100, 10));
    EXPECT_TRUE(m_wnd->m_moves.empty());
}

TEST_F(KitHostInput, CaptionPressDragsTheWindowButNotOverItsButtons) {
    const QPoint start = m_w->pos();
    KitPress(m_w, QPoint(100, 10));
    // Offscreen has no window manager to move it: the host moves it from the mouse.
    KitMove(m_w, QPoint(130, 25), true);
    KitRelease(m_w, QPoint(130, 25));
    EXPECT_EQ(m_w->pos(), start + QPoint(30, 15));
    EXPECT_TRUE(m_wnd->m_notes.empty());

    // The close button in the caption is a button.
    KitClick(m_w, QPoint(280, 15));
    EXPECT_TRUE(Noted("click:close"));

    // A double click on the caption changes nothing.
    m_wnd->m_notes.clear();
    const QPoint before = m_w->pos();
    const QSize size = m_w->size();
    KitDoubleClick(m_w, QPoint(100, 10));
    EXPECT_EQ(m_w->pos(), before);
    EXPECT_EQ(m_w->size(), size);
    EXPECT_FALSE(m_w->isMaximized());
    EXPECT_TRUE(m_wnd->m_notes.empty());
}

TEST_F(KitHostInput, LineEditOverTheEditWritesBackBeforeTheNextPress) {
    auto* edit = static_cast<CEditUI*>(m_wnd->Find("edit"));
    KitClick(m_w, QPoint(50, 92));
    QLineEdit* line = m_host->LineEdit();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("abc"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(line->maxLength(), 5);
    EXPECT_TRUE(line->geometry().intersects(QRect(10, 80, 100, 24)));
    EXPECT_TRUE(QRect(10, 80, 100, 24).contains(line->geometry()));

    // Chinese comes through the input method, as a commit string.
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("频率"));
    QApplication::sendEvent(line, &ime);
    EXPECT_EQ(line->text(), QStringLiteral("频率"));
    EXPECT_EQ(edit->GetText(), "abc");  // not yet written back

    // A press on the button: the edit's killfocus already sees the new text.
    KitClick(m_w, QPoint(20, 50));
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(edit->GetText(), "频率");
    EXPECT_EQ(m_wnd->m_killTexts, (std::vector<std::string>{"edit=频率"}));
    EXPECT_TRUE(Noted("click:btn"));
}

// The line edit's own menu (Undo, Copy, Paste, ...) speaks the dialogs' language, both ways,
// although no dialog showed before it.
TEST_F(KitHostInput, LineEditMenuSpeaksTheDialogLanguage) {
    KitClick(m_w, QPoint(50, 92));
    QLineEdit* line = m_host->LineEdit();
    ASSERT_NE(line, nullptr);
    for (const char* locale : {"zh_CN", "en"}) {
        GetUIPlatform()->Desktop().SetDialogLanguage(locale);
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), line->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(line, &e);
        QString undo;
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << locale;
        if (!menu->actions().isEmpty()) undo = menu->actions().first()->text();
        menu->close();
        KitProcessEvents();
        EXPECT_EQ(undo.startsWith(QStringLiteral("&Undo")), std::string(locale) == "en") << locale << " " << undo.toStdString();
        EXPECT_FALSE(undo.isEmpty()) << locale;
    }
}

// The edit's maximum stops typing; a longer text set by the program survives an edit that
// only looks at it, and typing over the limit adds nothing.
TEST_F(KitHostInput, LineEditKeepsALongerTextTheProgramSet) {
    auto* edit = static_cast<CEditUI*>(m_wnd->Find("edit"));
    edit->SetText("450.1250000");  // 11 characters, the maximum is 5
    KitClick(m_w, QPoint(50, 92));
    QLineEdit* line = m_host->LineEdit();
    ASSERT_TRUE(line && line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("450.1250000"));
    KitKey(line, Qt::Key_End);
    KitKey(line, Qt::Key_9, 0, QStringLiteral("9"));
    KitKey(line, Qt::Key_Return);
    EXPECT_EQ(edit->GetText(), "450.1250000");
    // A short text: typing stops at the maximum.
    edit->SetText("");
    KitClick(m_w, QPoint(50, 92));
    ASSERT_TRUE(line->isVisible());
    for (int i = 0; i < 8; ++i) KitKey(line, Qt::Key_1, 0, QStringLiteral("1"));
    KitKey(line, Qt::Key_Return);
    EXPECT_EQ(edit->GetText(), "11111");
}

TEST_F(KitHostInput, EditingEndsOnReturnTabAndWindowDeactivation) {
    auto* edit = static_cast<CEditUI*>(m_wnd->Find("edit"));
    auto* edit2 = static_cast<CEditUI*>(m_wnd->Find("edit2"));
    KitClick(m_w, QPoint(50, 92));
    QLineEdit* line = m_host->LineEdit();
    ASSERT_TRUE(line && line->isVisible());
    KitKey(line, Qt::Key_X, 0, QStringLiteral("x"));
    KitKey(line, Qt::Key_Return);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(edit->GetText(), "x");

    // Tab: written back, then the kit moves its focus to the next edit, which opens.
    KitClick(m_w, QPoint(50, 92));
    ASSERT_TRUE(line->isVisible());
    KitKey(line, Qt::Key_Y, 0, QStringLiteral("y"));
    KitKey(line, Qt::Key_Tab);
    EXPECT_EQ(edit->GetText(), "y");
    EXPECT_EQ(m_wnd->GetManager().GetFocus(), edit2);
    EXPECT_EQ(m_host->Editing(), edit2);
    EXPECT_EQ(line->text(), QStringLiteral("two"));

    // Another window takes the focus: the text goes back and the kit hears of the loss once.
    KitKey(line, Qt::Key_Z, 0, QStringLiteral("z"));
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(KitWaitFor([&] { return other.isActiveWindow(); }));
    KitProcessEvents();
    EXPECT_EQ(edit2->GetText(), "z");
    EXPECT_EQ(m_wnd->m_nFocusLost, 1);
}

TEST_F(KitHostInput, DropDownListsEntriesAndChoosesOne) {
    auto* combo = static_cast<CComboBoxUI*>(m_wnd->Find("combo"));
    KitPress(m_w, QPoint(50, 132));
    EXPECT_TRUE(Noted("dropdown:combo"));
    CQtDropDown* popup = m_host->DropDown();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->VisibleRows(), 8);
    EXPECT_TRUE(popup->HasScrollBar());
    EXPECT_EQ(popup->width(), 100);
    EXPECT_EQ(popup->geometry().top(), m_w->mapToGlobal(QPoint(0, 144)).y());
    // The release of the opening press lands in the popup; the combo is no longer pushed.
    KitRelease(popup, popup->mapFromGlobal(m_w->mapToGlobal(QPoint(50, 132))));
    EXPECT_FALSE(combo->IsPushed());
    // Opening our own list is no loss of focus.
    EXPECT_EQ(m_wnd->m_nFocusLost, 0);

    // Scroll down one row with the down arrow, then choose the third row shown.
    const int ih = popup->ItemHeight();
    KitClick(popup, QPoint(popup->width() - 5, popup->height() - 5));
    EXPECT_EQ(popup->TopIndex(), 1);
    KitMove(popup, QPoint(20, 1 + 2 * ih + ih / 2));
    EXPECT_EQ(popup->HotIndex(), 3);
    const QImage shot = popup->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    KitClick(popup, QPoint(20, 1 + 2 * ih + ih / 2));
    EXPECT_EQ(combo->GetCurSel(), 3);
    EXPECT_EQ(combo->GetText(), " Entry 3");
    EXPECT_TRUE(Noted("itemselect:combo"));
    KitProcessEvents();
    EXPECT_EQ(m_host->DropDown(), nullptr);
    EXPECT_EQ(m_wnd->m_nFocusLost, 0);
}

TEST_F(KitHostInput, DropDownShowsOnlyVisibleEntries) {
    auto* small = static_cast<CComboBoxUI*>(m_wnd->Find("small"));
    KitClick(m_w, QPoint(150, 132));
    CQtDropDown* popup = m_host->DropDown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->VisibleRows(), 2);
    EXPECT_FALSE(popup->HasScrollBar());
    KitClick(popup, QPoint(20, 1 + popup->ItemHeight() + 2));  // second row: " three"
    EXPECT_EQ(small->GetCurSel(), 2);
}

TEST_F(KitHostInput, KeysGoToTheKit) {
    KitKey(m_w, Qt::Key_Tab);
    EXPECT_TRUE(Noted("setfocus:close"));
    KitKey(m_w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(m_wnd->GetManager().GetFocus(), m_wnd->Find("close"));
    // Escape is a close request, posted.
    KitKey(m_w, Qt::Key_Escape);
    EXPECT_TRUE(m_wnd->m_closeRequests.empty());
    KitWaitFor([&] { return !m_wnd->m_closeRequests.empty(); });
    EXPECT_EQ(m_wnd->m_closeRequests.size(), 1u);
    // Alt+F4 is the system close.
    KitKey(m_w, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(m_wnd->m_nSystemClose, 1);
}

TEST_F(KitHostInput, CloseFromOutsideAsksTheKitAndKeepsTheWindow) {
    EXPECT_FALSE(m_w->close());
    EXPECT_EQ(m_wnd->m_nSystemClose, 1);
    EXPECT_TRUE(m_w->isVisible());
    EXPECT_TRUE(m_wnd->IsWindow());
}

TEST_F(KitHostInput, TooltipShowsTheControlsTip) {
    QHelpEvent help(QEvent::ToolTip, QPoint(20, 50), m_w->mapToGlobal(QPoint(20, 50)));
    QApplication::sendEvent(m_w, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("提示 tip"));
    QHelpEvent none(QEvent::ToolTip, QPoint(200, 180), m_w->mapToGlobal(QPoint(200, 180)));
    QApplication::sendEvent(m_w, &none);
    KitWaitFor([] { return QToolTip::text().isEmpty(); }, 2000);
    EXPECT_TRUE(QToolTip::text().isEmpty());
}

TEST_F(KitHostInput, DisabledWindowTakesNoInput) {
    m_host->SetEnabled(false);
    EXPECT_FALSE(m_host->IsEnabled());
    KitClick(m_w, QPoint(20, 50));
    EXPECT_TRUE(m_wnd->m_notes.empty());
    m_host->SetEnabled(true);
    KitClick(m_w, QPoint(20, 50));
    EXPECT_TRUE(Noted("click:btn"));
}

TEST_F(KitHostInput, DestroyFromItsOwnClickHandlerIsSafe) {
    m_wnd->m_onNotify = [&](TNotifyUI& msg) {
        if (msg.sType == "click") m_wnd->DestroyWindow();
    };
    QPointer<QWidget> widget = m_w;
    KitClick(m_w, QPoint(20, 50));
    EXPECT_FALSE(m_wnd->IsWindow());
    EXPECT_TRUE(m_host->IsDestroyed());
    KitWaitFor([&] { return widget.isNull(); });
    EXPECT_TRUE(widget.isNull());
}

// The owner's rectangle gives the centre; the work area of its screen bounds the result.
TEST(KitHostCentre, CentresOverTheOwnerAndStaysInTheWorkArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string body = "<Container name=\"main\" bkcolor=\"#FFFFFFFF\" /></Window>";
    CKitTestWindow owner(300, 200, KitSkinHeader(300, 200) + body);
    owner.Create(nullptr, "owner");
    owner.CenterWindow();
    const CDuiRect rc = owner.GetHost()->GetWindowRect();
    EXPECT_EQ(rc.left, area.left() + (area.width() - 300) / 2);
    EXPECT_EQ(rc.top, area.top() + (area.height() - 200) / 2);

    struct Case {
        QPoint ownerAt;
        QPoint expected;  // dialog 100 x 80 over the 300 x 200 owner
    } cases[] = {
        {{area.left() + 100, area.top() + 100}, {area.left() + 100 + 100, area.top() + 100 + 60}},
        {{area.left() - 250, area.top() + 100}, {area.left(), area.top() + 160}},           // left edge
        {{area.left() + 100, area.top() - 190}, {area.left() + 200, area.top()}},           // top edge
        {{area.right() - 50, area.top() + 100}, {area.right() + 1 - 100, area.top() + 160}},  // right edge
        {{area.left() + 100, area.bottom() - 20}, {area.left() + 200, area.bottom() + 1 - 80}},  // bottom
    };
    for (const Case& c : cases) {
        owner.GetHost()->MoveTo(c.ownerAt.x(), c.ownerAt.y());
        CKitTestWindow dlg(100, 80, KitSkinHeader(100, 80) + body);
        dlg.Create(&owner, "dialog");
        dlg.CenterWindow();
        const CDuiRect d = dlg.GetHost()->GetWindowRect();
        EXPECT_EQ(QPoint(d.left, d.top), c.expected) << "owner at " << c.ownerAt.x() << "," << c.ownerAt.y();
        EXPECT_EQ(d.GetWidth(), 100);
    }
}

}  // namespace
