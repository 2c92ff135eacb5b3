// The About dialog, opened from the Help menu of the main window: its texts in each language,
// its layout, the links, and its modal run with every way of closing it.
#include <QTimer>

#include <functional>
#include <string>

#include "kit/UIManager.h"
#include "tests/support/app/MainWindowFixture.h"
#include "ui/DlgAbout.h"

namespace {

// Input through the dialog's own model, as the fixture gives it to the main window.
void ClickIn(DlgAbout& about, CControlUI* control) {
    CPaintManagerUI& pm = about.GetManager();
    if (pm.IsUpdateNeeded()) pm.UpdateLayout();
    const CDuiRect& rc = control->GetPos();
    const CDuiPoint pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    about.OnHostMouseMove(pt);
    pm.OnMouseDown(pt);
    pm.OnMouseUp(pt);
}

class AboutTest : public CMainWindowFixture {
protected:
    // Opens the dialog through the Help menu and runs inside() once it is up; the menu press
    // returns when the dialog has closed. A dialog that inside() left open is closed by a
    // guard, and the test fails.
    void WithDialog(Language language, const std::function<void(DlgAbout&)>& inside) {
        WriteSettings(language == Language::Chinese ? "Chinese=1\n" : "Chinese=0\n");
        DlgMain& dlg = CreateWindow();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            DlgAbout* about = DlgAbout::GetOpenDialog();
            ASSERT_NE(about, nullptr);
            ran = true;
            m_bOwnerEnabledWhileOpen = dlg.GetHost()->IsEnabled();
            inside(*about);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (DlgAbout* about = DlgAbout::GetOpenDialog()) {
                ADD_FAILURE() << "the dialog stayed open";
                about->DestroyWindow();
            }
        });
        guard.start(10000);
        Click(Ui(dlg).Button("HelpHeader"));
        MoveMouse(Centre(Ui(dlg).Button("HelpHeader")));
        Press(Ui(dlg).Button("AboutItem"));  // returns when the modal dialog is gone
        EXPECT_TRUE(ran);
        EXPECT_EQ(DlgAbout::GetOpenDialog(), nullptr);
        PumpEvents();
    }

    void ExpectOwnerBack() {
        EXPECT_FALSE(m_bOwnerEnabledWhileOpen) << "the main window took input while the dialog was open";
        EXPECT_TRUE(Dlg().GetHost()->IsEnabled());
        EXPECT_TRUE(Dlg().GetHost()->IsActive());
        EXPECT_TRUE(Dlg().IsWindow());
        EXPECT_EQ(TakeQuit(), -1) << "closing the dialog must not end the program";
    }

    bool m_bOwnerEnabledWhileOpen = true;
};

struct LanguageCase {
    Language language;
    const char* title;
    const char* ok;
};

class AboutLanguageTest : public AboutTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(AboutLanguageTest, TextsFollowTheMainWindowsLanguage) {
    const LanguageCase& c = GetParam();
    WithDialog(c.language, [&](DlgAbout& about) {
        EXPECT_EQ(about.GetWindowText(), c.title);
        EXPECT_EQ(about.GetOkButton()->GetText(), c.ok);
        EXPECT_TRUE(about.GetOkButton()->IsEnabled());
        EXPECT_EQ(about.GetOkButton()->GetDisabledImage(), "");
        // The title label, and the lines that are the same in both languages.
        auto* root = dynamic_cast<CContainerUI*>(about.GetManager().FindControl("main"));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->GetCount(), 2);
        auto* titleBar = static_cast<CContainerUI*>(root->GetItemAt(0));
        EXPECT_EQ(titleBar->GetItemAt(1)->GetText(), c.title);
        auto* texts = static_cast<CContainerUI*>(static_cast<CContainerUI*>(root->GetItemAt(1))->GetItemAt(0));
        EXPECT_EQ(texts->GetItemAt(0)->GetText(), "VT_ZOV(V001.02.00)");
        EXPECT_EQ(texts->GetItemAt(1)->GetText(), "Copyright (C) 2026 Quorin");
        EXPECT_EQ(about.GetWebLink()->GetText(), "{u}{a}https://www.quorin.example{/a}{/u}");
        EXPECT_EQ(about.GetMailLink()->GetText(), "{u}{a}email:info@quorin.example{/a}{/u}");
        EXPECT_TRUE(about.GetWebLink()->IsShowHtml());
        EXPECT_TRUE(about.GetMailLink()->IsShowHtml());
        ClickIn(about, about.GetOkButton());
    });
    ExpectOwnerBack();
}

INSTANTIATE_TEST_SUITE_P(Languages, AboutLanguageTest,
                         ::testing::Values(LanguageCase{Language::Chinese, "关于...", "确定"}, LanguageCase{Language::English, "About...", "OK"}));

// The sizes add up as the layout says: 275 x 184, a 33-pixel title bar, a framed row.
TEST_F(AboutTest, LayoutPlacesEveryControl) {
    WithDialog(Language::English, [&](DlgAbout& about) {
        CPaintManagerUI& pm = about.GetManager();
        pm.UpdateLayout();
        EXPECT_EQ(pm.GetClientSize(), (CDuiSize{275, 184}));
        EXPECT_EQ(about.GetCloseButton()->GetPos(), (CDuiRect{225, 4, 270, 21}));
        EXPECT_EQ(about.GetCloseButton()->GetParent()->GetPos(), (CDuiRect{2, 2, 273, 35}));
        EXPECT_EQ(about.GetWebLink()->GetParent()->GetParent()->GetPos(), (CDuiRect{12, 45, 263, 178}));
        EXPECT_EQ(about.GetWebLink()->GetPos(), (CDuiRect{22, 111, 172, 129}));
        EXPECT_EQ(about.GetMailLink()->GetPos(), (CDuiRect{22, 139, 172, 157}));
        EXPECT_EQ(about.GetOkButton()->GetPos(), (CDuiRect{182, 101, 252, 123}));
        about.Close(2);
    });
}

TEST_F(AboutTest, LinksOpenTheirAddressesAndLeaveTheDialogOpen) {
    WithDialog(Language::English, [&](DlgAbout& about) {
        ClickIn(about, about.GetWebLink());
        EXPECT_TRUE(about.IsWindow());
        ClickIn(about, about.GetMailLink());
        EXPECT_TRUE(about.IsWindow());
        EXPECT_EQ(Desktop().Urls(), (std::vector<std::string>{"https://www.quorin.example",
                                                              "mailto:info@quorin.example"}));
        about.Close(2);
    });
}

// Each way of closing closes only the dialog; the main window gets its input and focus back.
struct CloseCase {
    const char* name;
    void (*close)(DlgAbout&);
};

class AboutCloseTest : public AboutTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloseTest, ClosesOnlyTheDialog) {
    WithDialog(Language::English, [&](DlgAbout& about) { GetParam().close(about); });
    ExpectOwnerBack();
    EXPECT_TRUE(Desktop().Urls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloseTest,
    ::testing::Values(CloseCase{"OkButton", [](DlgAbout& a) { ClickIn(a, a.GetOkButton()); }},
                      CloseCase{"CloseButton", [](DlgAbout& a) { ClickIn(a, a.GetCloseButton()); }},
                      CloseCase{"Escape", [](DlgAbout& a) { a.OnHostKeyDown(UIKEY_ESCAPE, false); }},
                      CloseCase{"SystemClose", [](DlgAbout& a) { a.OnHostClose(); }}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

// Enter does nothing: the dialog stays until it is closed.
TEST_F(AboutTest, EnterKeepsTheDialogOpen) {
    WithDialog(Language::English, [&](DlgAbout& about) {
        about.OnHostKeyDown(UIKEY_RETURN, false);
        QTimer::singleShot(50, [&] {
            EXPECT_TRUE(about.IsWindow());
            about.Close(2);
        });
    });
    ExpectOwnerBack();
}

}  // namespace
