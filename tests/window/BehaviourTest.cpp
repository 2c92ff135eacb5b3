// The main window's reactions through the kit: the operation message (lock, status, progress,
// item reset, unknown kinds), the Unlock buttons, the title bar's buttons and the deferred
// channel check.
#include <string>
#include <vector>

#include <QWidget>

#include "kit/UIManager.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/MainWindowFixture.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

class BehaviourTest : public CMainWindowFixture {
protected:
    UILRESULT Operation(UILPARAM kind, UIWPARAM value) { return Dlg().SendMessage(WM_OPERATION, value, kind); }

    std::vector<CControlUI*> LockedByUpgrade() {
        DlgMain& d = Dlg();
        return {d.m_pConnectButton, d.m_pDisconnectButton, d.m_pReadButton, d.m_pWriteButton,
                d.m_pImportButton,  d.m_pExportButton,     d.m_pConnectItem, d.m_pDisconnectItem,
                d.m_pReadItem,      d.m_pWriteItem,        d.m_pImportItem,  d.m_pExportItem};
    }
    std::vector<CControlUI*> UsableDuringUpgrade() {
        DlgMain& d = Dlg();
        return {d.m_pDefaultButton,   d.m_pUpgradeItem,     d.m_pLanguageItem,        d.m_pAboutItem,
                d.m_pExitItem,        d.m_pCloseButton,     d.m_pMinimizeButton,      d.m_pFileHeader,
                d.m_pProtocolList,    d.m_pPortList,        d.m_pRateList,            d.m_pCurrentChannelList,
                d.m_pChannelEdits[1], d.m_pSnUnlockButton,  d.m_pHardwareUnlockButton};
    }
};

TEST_F(BehaviourTest, LockDisablesExactlyTheTwelveRadioAndFileCommands) {
    StartSim();
    CreateWindow();
    for (CControlUI* c : LockedByUpgrade()) ASSERT_TRUE(c->IsEnabled());

    EXPECT_EQ(Operation(OPERATION_LOCK, 1), 0);
    for (CControlUI* c : LockedByUpgrade()) EXPECT_FALSE(c->IsEnabled()) << c->GetText();
    for (CControlUI* c : UsableDuringUpgrade()) EXPECT_TRUE(c->IsEnabled()) << c->GetText();

    // Any value other than 1 unlocks.
    EXPECT_EQ(Operation(OPERATION_LOCK, 2), 0);
    for (CControlUI* c : LockedByUpgrade()) EXPECT_TRUE(c->IsEnabled()) << c->GetText();
}

// Without a port the four radio buttons start disabled; an upgrade's lock and unlock leaves
// them so, and every other control as it was.
TEST_F(BehaviourTest, UnlockRestoresTheStateFromBeforeTheLock) {
    DlgMain& dlg = CreateWindow();
    std::vector<bool> before;
    for (CControlUI* c : LockedByUpgrade()) before.push_back(c->IsEnabled());
    ASSERT_FALSE(dlg.m_pConnectButton->IsEnabled());
    ASSERT_TRUE(dlg.m_pImportButton->IsEnabled());
    Operation(OPERATION_LOCK, 1);
    Operation(OPERATION_LOCK, 1);  // a second lock does not take the locked state for the old one
    for (CControlUI* c : LockedByUpgrade()) EXPECT_FALSE(c->IsEnabled()) << c->GetText();
    Operation(OPERATION_LOCK, 0);
    std::vector<bool> after;
    for (CControlUI* c : LockedByUpgrade()) after.push_back(c->IsEnabled());
    EXPECT_EQ(after, before);
}

TEST_F(BehaviourTest, LockedReadButtonIgnoresClicks) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Operation(OPERATION_LOCK, 1);
    Click(dlg.m_pReadButton);
    EXPECT_TRUE(sim.Commands().empty());
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "");
}

TEST_F(BehaviourTest, ProgressShrinksTheStatusLabelFromTheRight) {
    DlgMain& dlg = CreateWindow();
    dlg.m_pStatusLabel->SetText("读取成功");
    const struct {
        uint32_t progress;
        int right;
    } cases[] = {{0, 216}, {5000, 108}, {9999, 0}, {10000, 0}, {1, 215}, {10001, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(Operation(OPERATION_PROGRESS, c.progress), 0);
        EXPECT_EQ(dlg.m_pStatusLabel->GetPadding(), (CDuiRect{0, 0, c.right, 0}));
        EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "");
        EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), 0xFF3333FFu);
    }
}

TEST_F(BehaviourTest, StatusKindsReportOnTheNamedControl) {
    DlgMain& dlg = CreateWindow();
    Operation(OPERATION_PROGRESS, 2500);
    Operation(OPERATION_SUCCESS, reinterpret_cast<UIWPARAM>(dlg.m_pUpgradeItem));
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "升级程序成功");
    EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), 0xFF99FF99u);
    EXPECT_EQ(dlg.m_pStatusLabel->GetPadding(), (CDuiRect{0, 0, 0, 0}));

    Operation(OPERATION_FAILURE, reinterpret_cast<UIWPARAM>(dlg.m_pUpgradeItem));
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "升级程序失败");
    EXPECT_EQ(dlg.m_pStatusLabel->GetBkColor(), 0xFFFF9999u);

    // A value that names no control of the window changes nothing.
    CButtonUI stray;
    Operation(OPERATION_SUCCESS, 0);
    Operation(OPERATION_SUCCESS, reinterpret_cast<UIWPARAM>(&stray));
    Operation(OPERATION_RESET_MENU_ITEM, 0);
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "升级程序失败");
}

TEST_F(BehaviourTest, EveryOperationKindIsHandledOtherMessagesAreNot) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    dlg.m_pStatusLabel->SetText("unchanged");
    for (UILPARAM kind : {UILPARAM{0}, UILPARAM{4}, UILPARAM{7}, UILPARAM{-1}, UILPARAM{1000}}) {
        UILRESULT result = 99;
        EXPECT_TRUE(dlg.OnOperationMessage(WM_OPERATION, 1, kind, result)) << kind;
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(dlg.m_pStatusLabel->GetText(), "unchanged");
    EXPECT_TRUE(dlg.m_pReadButton->IsEnabled());

    UILRESULT result = 99;
    EXPECT_FALSE(dlg.OnOperationMessage(WM_OPERATION + 1, 1, OPERATION_LOCK, result));
    EXPECT_FALSE(dlg.OnOperationMessage(UIWM_USER, 1, OPERATION_LOCK, result));
    EXPECT_TRUE(dlg.m_pReadButton->IsEnabled());
}

TEST_F(BehaviourTest, ResetMenuItemKeepsTheEnabledStateAndClearsHot) {
    DlgMain& dlg = CreateWindow();
    dlg.m_pFileDropDown->SetVisible(true);
    dlg.GetManager().UpdateLayout();
    MoveMouse(Centre(dlg.m_pReadItem));
    ASSERT_TRUE(dlg.m_pReadItem->IsHot());

    Operation(OPERATION_RESET_MENU_ITEM, reinterpret_cast<UIWPARAM>(dlg.m_pReadItem));
    EXPECT_TRUE(dlg.m_pReadItem->IsEnabled());
    EXPECT_FALSE(dlg.m_pReadItem->IsHot());

    dlg.m_pWriteItem->SetEnabled(false);
    Operation(OPERATION_RESET_MENU_ITEM, reinterpret_cast<UIWPARAM>(dlg.m_pWriteItem));
    EXPECT_FALSE(dlg.m_pWriteItem->IsEnabled());
}

TEST_F(BehaviourTest, UnlockTwiceLeavesTheRowEnabled) {
    DlgMain& dlg = CreateWindow();
    ASSERT_FALSE(dlg.m_pSnEdit->IsEnabled());
    ASSERT_FALSE(dlg.m_pHardwareEdit->IsEnabled());
    for (int i = 0; i < 2; ++i) {
        Click(dlg.m_pSnUnlockButton);
        Click(dlg.m_pHardwareUnlockButton);
    }
    EXPECT_TRUE(dlg.m_bSnUnlocked);
    EXPECT_TRUE(dlg.m_bHardwareUnlocked);
    for (CControlUI* c : {static_cast<CControlUI*>(dlg.m_pSnRow), static_cast<CControlUI*>(dlg.m_pSnEdit),
                          static_cast<CControlUI*>(dlg.m_pSnLabel), static_cast<CControlUI*>(dlg.m_pHardwareRow),
                          static_cast<CControlUI*>(dlg.m_pHardwareEdit)}) {
        EXPECT_TRUE(c->IsEnabled());
    }
    // The firmware rows stay shown-only.
    EXPECT_FALSE(dlg.m_pFirmwareEdit->IsEnabled());
}

TEST_F(BehaviourTest, CloseButtonEndsTheProgram) {
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pCloseButton);
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(BehaviourTest, MinimizeButtonMinimisesTheWindow) {
    DlgMain& dlg = CreateWindow();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    ASSERT_TRUE(host && host->Widget());
    ASSERT_FALSE(host->Widget()->isMinimized());
    Click(dlg.m_pMinimizeButton);
    PumpEvents();
    EXPECT_TRUE(host->Widget()->isMinimized());
    EXPECT_EQ(TakeQuit(), -1);
}

TEST_F(BehaviourTest, DefaultButtonFillsTheChannels) {
    DlgMain& dlg = CreateWindow();
    Click(dlg.m_pDefaultButton);
    EXPECT_EQ(dlg.m_pChannelEdits[1]->GetText(), "450.05000");
}

TEST_F(BehaviourTest, LeavingAChannelValidatesItUnlessTheTargetIsExempt) {
    DlgMain& dlg = CreateWindow();
    const struct {
        const char* name;
        CControlUI* target;
        bool validates;
    } cases[] = {
        {"channel 5", dlg.m_pChannelEdits[5], true},   {"File header", dlg.m_pFileHeader, true},
        {"Import Config", dlg.m_pImportButton, true},  {"SN Unlock", dlg.m_pSnUnlockButton, true},
        {"Default", dlg.m_pDefaultButton, false},      {"protocol list", dlg.m_pProtocolList, false},
        {"minimize", dlg.m_pMinimizeButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop().Clear();
        TypeInto(dlg.m_pChannelEdits[2], "500");
        dlg.GetManager().SetFocus(c.target);
        const auto boxes = Desktop().MessageBoxes();
        if (c.validates) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].sText, "频道2: 无效！");
            EXPECT_EQ(dlg.GetManager().GetFocus(), dlg.m_pChannelEdits[2]);
            EXPECT_EQ(dlg.m_pChannelEdits[2]->GetText(), "500");
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dlg.GetManager().GetFocus(), c.target);
        }
        // Settle the pending check with a valid text before the next case.
        TypeInto(dlg.m_pChannelEdits[2], "450");
        dlg.GetManager().SetFocus(dlg.m_pChannelEdits[5]);
    }
}

TEST_F(BehaviourTest, FailedCheckStopsTheButtonsAction) {
    DlgMain& dlg = CreateWindow();
    TypeInto(dlg.m_pChannelEdits[2], "500");
    Click(dlg.m_pImportButton);
    EXPECT_EQ(Desktop().MessageBoxes().size(), 1u);
    EXPECT_TRUE(Desktop().FileDialogs().empty());
}

TEST_F(BehaviourTest, LeavingAChannelForReadDoesNotValidate) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    TypeInto(dlg.m_pChannelEdits[2], "500");
    Click(dlg.m_pReadButton);

    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    EXPECT_EQ(sim.Commands().size(), 16u);
    EXPECT_EQ(dlg.m_pChannelEdits[2]->GetText(), "455.00000");
}

TEST_F(BehaviourTest, OpeningAListValidatesThePendingChannel) {
    DlgMain& dlg = CreateWindow();
    TypeInto(dlg.m_pChannelEdits[4], "abc");
    // Focusing a list is exempt from the check; opening its entries is not.
    dlg.GetManager().SetFocus(dlg.m_pProtocolList);
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    dlg.GetManager().SendNotify(dlg.m_pProtocolList, "dropdown");
    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "频道4: 无效！");
}

TEST_F(BehaviourTest, PortSelectionUpdatesItsToolTip) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    dlg.m_pPortList->SetToolTip("");
    dlg.m_pPortList->SelectItem(-1);
    dlg.m_pPortList->SelectItem(0);
    EXPECT_NE(dlg.m_pPortList->GetToolTip().find(sim.DevicePath()), std::string::npos);
}

}  // namespace
