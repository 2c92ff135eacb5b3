// The main window's reactions through the kit: the operation message (lock, status, progress,
// item reset, unknown kinds), the Unlock buttons, the title bar's buttons and the deferred
// channel check.
#include <string>
#include <vector>

#include <QWidget>

#include "kit/UIManager.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

// Drives the main window through its operation message, clicks and focus changes, then reads back
// control states, status text and recorded desktop calls. Operation() sends a kind and a value to
// the window, and the tests look at the result as soon as it returns. The two control lists split
// the window into what a lock must disable and what it must leave alone. Tests that need enabled
// radio buttons call StartSim() before CreateWindow(), since those buttons start disabled without
// a port. The window starts in Chinese here, so the expected texts are Chinese until a test
// switches the language.
class BehaviourTest : public CMainWindowFixture {
protected:
    // The arguments swap places on the way: the kind travels as the LPARAM and the value as the
    // WPARAM. The value is a number for lock and progress, and a control's address for success,
    // failure and the item reset.
    UILRESULT Operation(UILPARAM kind, UIWPARAM value) { return Dlg().SendMessage(WM_OPERATION, value, kind); }

    // Six commands, each present twice, as a button and as a menu item. The order is fixed, so two
    // walks over the list can be compared entry by entry.
    std::vector<CControlUI*> LockedByUpgrade() {
        DlgMain& d = Dlg();
        return {Ui(d).Button("ConnectButton"), Ui(d).Button("DisconnectButton"), Ui(d).Button("ReadButton"), Ui(d).Button("WriteButton"),
                Ui(d).Button("ImportButton"),  Ui(d).Button("ExportButton"),     Ui(d).Button("ConnectItem"), Ui(d).Button("DisconnectItem"),
                Ui(d).Button("ReadItem"),      Ui(d).Button("WriteItem"),        Ui(d).Button("ImportItem"),  Ui(d).Button("ExportItem")};
    }
    std::vector<CControlUI*> UsableDuringUpgrade() {
        DlgMain& d = Dlg();
        return {Ui(d).Button("DefaultButton"),   Ui(d).Button("UpgradeItem"),     Ui(d).Button("LanguageItem"),        Ui(d).Button("AboutItem"),
                Ui(d).Button("ExitItem"),        Ui(d).Button("CloseButton"),     Ui(d).Button("MinimizeButton"),      Ui(d).Button("FileHeader"),
                Ui(d).List("ProtocolList"),    Ui(d).List("PortList"),        Ui(d).List("RateList"),            Ui(d).List("CurrentChannelList"),
                Ui(d).Channel(1), Ui(d).Button("SnUnlockButton"),  Ui(d).Button("HardwareUnlockButton")};
    }
};

TEST_F(BehaviourTest, LockDisablesExactlyTheTwelveRadioAndFileCommands) {
    StartSim();
    CreateWindow();
    // If a control were disabled from the start, the checks after the lock would pass without the
    // lock having done anything.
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
    // No simulator is started, so the list holds a mix of enabled and disabled controls.
    DlgMain& dlg = CreateWindow();
    std::vector<bool> before;
    for (CControlUI* c : LockedByUpgrade()) before.push_back(c->IsEnabled());
    // These two asserts prove the mix. With everything enabled beforehand, an unlock that simply
    // enables all twelve would pass the final comparison too.
    ASSERT_FALSE(Ui(dlg).Button("ConnectButton")->IsEnabled());
    ASSERT_TRUE(Ui(dlg).Button("ImportButton")->IsEnabled());
    Operation(OPERATION_LOCK, 1);
    Operation(OPERATION_LOCK, 1);  // a second lock does not take the locked state for the old one
    for (CControlUI* c : LockedByUpgrade()) EXPECT_FALSE(c->IsEnabled()) << c->GetText();
    Operation(OPERATION_LOCK, 0);
    std::vector<bool> after;
    for (CControlUI* c : LockedByUpgrade()) after.push_back(c->IsEnabled());
    // Had the second lock saved the states again, all twelve would have been saved as disabled,
    // and ImportButton, enabled before, would differ here.
    EXPECT_EQ(after, before);
}

TEST_F(BehaviourTest, LockedReadButtonIgnoresClicks) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Operation(OPERATION_LOCK, 1);
    Click(Ui(dlg).Button("ReadButton"));
    // The empty command list shows that nothing reached the radio, and the empty status that no
    // read was even reported as started or failed.
    EXPECT_TRUE(sim.Commands().empty());
    EXPECT_EQ(Ui(dlg).Status(), "");
}

TEST_F(BehaviourTest, ProgressShrinksTheStatusLabelFromTheRight) {
    DlgMain& dlg = CreateWindow();
    // Text is put in first, so that the empty status in the first case shows the progress message
    // clearing it.
    Ui(dlg).Label("StatusLabel")->SetText("读取成功");
    const struct {
        uint32_t progress;
        // The expected right padding is 216 * (10000 - progress) / 10000, rounded down. Progress
        // 5000 gives 108, 1 gives 215.98 and so 215, and 9999 gives 0.02 and so 0. Anything above
        // 10000 counts as full: the subtraction must not wrap for 10001 or the largest 32-bit
        // value. The 1 after 10000 checks that the bar can also go back.
        int right;
    } cases[] = {{0, 216}, {5000, 108}, {9999, 0}, {10000, 0}, {1, 215}, {10001, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(Operation(OPERATION_PROGRESS, c.progress), 0);
        EXPECT_EQ(Ui(dlg).Label("StatusLabel")->GetPadding(), (CDuiRect{0, 0, c.right, 0}));
        EXPECT_EQ(Ui(dlg).Status(), "");
        EXPECT_EQ(Ui(dlg).StatusColour(), 0xFF3333FFu);
    }
}

TEST_F(BehaviourTest, StatusKindsReportOnTheNamedControl) {
    DlgMain& dlg = CreateWindow();
    // Leaves a right padding of 162 (216 * 7500 / 10000), so the zero padding checked below shows
    // that an outcome removes the bar.
    Operation(OPERATION_PROGRESS, 2500);
    Operation(OPERATION_SUCCESS, reinterpret_cast<UIWPARAM>(Ui(dlg).Button("UpgradeItem")));
    EXPECT_EQ(Ui(dlg).Status(), "升级程序成功");
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFF99FF99u);
    EXPECT_EQ(Ui(dlg).Label("StatusLabel")->GetPadding(), (CDuiRect{0, 0, 0, 0}));

    Operation(OPERATION_FAILURE, reinterpret_cast<UIWPARAM>(Ui(dlg).Button("UpgradeItem")));
    EXPECT_EQ(Ui(dlg).Status(), "升级程序失败");
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFFFF9999u);

    // A value that names no control of the window changes nothing.
    CButtonUI stray;
    Operation(OPERATION_SUCCESS, 0);
    // The address of a live button outside the window: a null check alone would let it through, so
    // the value has to be matched against the window's own controls.
    Operation(OPERATION_SUCCESS, reinterpret_cast<UIWPARAM>(&stray));
    Operation(OPERATION_RESET_MENU_ITEM, 0);
    EXPECT_EQ(Ui(dlg).Status(), "升级程序失败");
}

TEST_F(BehaviourTest, EveryOperationKindIsHandledOtherMessagesAreNot) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    Ui(dlg).Label("StatusLabel")->SetText("unchanged");
    // The value sent with each kind is 1, which would lock the window if one of these were taken
    // for a lock. ReadButton is checked afterwards for that reason.
    for (UILPARAM kind : {UILPARAM{0}, UILPARAM{4}, UILPARAM{7}, UILPARAM{-1}, UILPARAM{1000}}) {
        // 99 is a marker: the 0 expected below can only come from the handler writing its result.
        UILRESULT result = 99;
        EXPECT_TRUE(dlg.OnOperationMessage(WM_OPERATION, 1, kind, result)) << kind;
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(Ui(dlg).Status(), "unchanged");
    EXPECT_TRUE(Ui(dlg).Button("ReadButton")->IsEnabled());

    UILRESULT result = 99;
    // A valid lock request under a neighbouring message number. The handler has to look at the
    // number first and return false, which leaves ReadButton enabled.
    EXPECT_FALSE(dlg.OnOperationMessage(WM_OPERATION + 1, 1, OPERATION_LOCK, result));
    EXPECT_FALSE(dlg.OnOperationMessage(UIWM_USER, 1, OPERATION_LOCK, result));
    EXPECT_TRUE(Ui(dlg).Button("ReadButton")->IsEnabled());
}

TEST_F(BehaviourTest, ResetMenuItemKeepsTheEnabledStateAndClearsHot) {
    DlgMain& dlg = CreateWindow();
    // The drop-down is shown directly and laid out at once, because the item needs a real position
    // before the mouse can be moved to its centre.
    Ui(dlg).Get<CVerticalLayoutUI>("FileDropDown")->SetVisible(true);
    dlg.GetManager().UpdateLayout();
    MoveMouse(Centre(Ui(dlg).Button("ReadItem")));
    ASSERT_TRUE(Ui(dlg).Button("ReadItem")->IsHot());

    Operation(OPERATION_RESET_MENU_ITEM, reinterpret_cast<UIWPARAM>(Ui(dlg).Button("ReadItem")));
    EXPECT_TRUE(Ui(dlg).Button("ReadItem")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Button("ReadItem")->IsHot());

    // The other half of the rule: a reset must not bring a disabled item back to life.
    Ui(dlg).Button("WriteItem")->SetEnabled(false);
    Operation(OPERATION_RESET_MENU_ITEM, reinterpret_cast<UIWPARAM>(Ui(dlg).Button("WriteItem")));
    EXPECT_FALSE(Ui(dlg).Button("WriteItem")->IsEnabled());
}

TEST_F(BehaviourTest, UnlockTwiceLeavesTheRowEnabled) {
    DlgMain& dlg = CreateWindow();
    ASSERT_FALSE(Ui(dlg).Edit("SnEdit")->IsEnabled());
    ASSERT_FALSE(Ui(dlg).Edit("HardwareEdit")->IsEnabled());
    // The second round clicks on rows that are already enabled, so a button that toggled its row
    // would leave it disabled.
    for (int i = 0; i < 2; ++i) {
        Click(Ui(dlg).Button("SnUnlockButton"));
        Click(Ui(dlg).Button("HardwareUnlockButton"));
    }
    EXPECT_TRUE(Ui(dlg).Get("SnRow")->IsEnabled());
    EXPECT_TRUE(Ui(dlg).Get("HardwareRow")->IsEnabled());
    // The casts give the braced list a single element type; without them the getters' different
    // pointer types would stop the range-for from compiling.
    for (CControlUI* c : {static_cast<CControlUI*>(Ui(dlg).Get<CLabelAndEditUI>("SnRow")), static_cast<CControlUI*>(Ui(dlg).Edit("SnEdit")),
                          static_cast<CControlUI*>(Ui(dlg).Label("SnLabel")), static_cast<CControlUI*>(Ui(dlg).Get<CLabelAndEditUI>("HardwareRow")),
                          static_cast<CControlUI*>(Ui(dlg).Edit("HardwareEdit"))}) {
        EXPECT_TRUE(c->IsEnabled());
    }
    // The firmware rows stay shown-only.
    EXPECT_FALSE(Ui(dlg).Edit("FirmwareEdit")->IsEnabled());
}

TEST_F(BehaviourTest, CloseButtonEndsTheProgram) {
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("CloseButton"));
    // 0 is the exit code the program was asked to end with; TakeQuit() gives -1 when no quit was
    // requested, as in the minimise test.
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(BehaviourTest, MinimizeButtonMinimisesTheWindow) {
    DlgMain& dlg = CreateWindow();
    auto* host = dynamic_cast<CQtWindowHost*>(dlg.GetHost());
    ASSERT_TRUE(host && host->Widget());
    ASSERT_FALSE(host->Widget()->isMinimized());
    Click(Ui(dlg).Button("MinimizeButton"));
    PumpEvents();
    EXPECT_TRUE(host->Widget()->isMinimized());
    EXPECT_EQ(TakeQuit(), -1);
}

TEST_F(BehaviourTest, DefaultButtonFillsTheChannels) {
    DlgMain& dlg = CreateWindow();
    Click(Ui(dlg).Button("DefaultButton"));
    EXPECT_EQ(Ui(dlg).Channel(1)->GetText(), "450.05000");
}

TEST_F(BehaviourTest, LeavingAChannelValidatesItUnlessTheTargetIsExempt) {
    DlgMain& dlg = CreateWindow();
    const struct {
        const char* name;
        CControlUI* target;
        bool validates;
    } cases[] = {
        {"channel 5", Ui(dlg).Channel(5), true},   {"File header", Ui(dlg).Button("FileHeader"), true},
        {"Import Config", Ui(dlg).Button("ImportButton"), true},  {"SN Unlock", Ui(dlg).Button("SnUnlockButton"), true},
        {"Default", Ui(dlg).Button("DefaultButton"), false},      {"protocol list", Ui(dlg).List("ProtocolList"), false},
        {"minimize", Ui(dlg).Button("MinimizeButton"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the boxes of earlier cases, so the count below belongs to this focus change alone.
        Desktop().Clear();
        TypeInto(Ui(dlg).Channel(2), "500");
        dlg.GetManager().SetFocus(c.target);
        const auto boxes = Desktop().MessageBoxes();
        if (c.validates) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].sText, "频道2: 无效！\n应为 410.00000–470.00000，例如 450.12500");
            // A failed check takes the focus back to the channel and keeps the text as typed, so
            // that the user can correct it.
            EXPECT_EQ(dlg.GetManager().GetFocus(), Ui(dlg).Channel(2));
            EXPECT_EQ(Ui(dlg).Channel(2)->GetText(), "500");
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dlg.GetManager().GetFocus(), c.target);
        }
        // Settle the pending check with a valid text before the next case.
        TypeInto(Ui(dlg).Channel(2), "450");
        dlg.GetManager().SetFocus(Ui(dlg).Channel(5));
    }
}

TEST_F(BehaviourTest, FailedCheckStopsTheButtonsAction) {
    DlgMain& dlg = CreateWindow();
    TypeInto(Ui(dlg).Channel(2), "500");
    Click(Ui(dlg).Button("ImportButton"));
    // Exactly one box: the press that moves the focus reports the bad channel, and the click must
    // neither report it again nor open the file dialog.
    EXPECT_EQ(Desktop().MessageBoxes().size(), 1u);
    EXPECT_TRUE(Desktop().FileDialogs().empty());
}

TEST_F(BehaviourTest, LeavingAChannelForReadDoesNotValidate) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    TypeInto(Ui(dlg).Channel(2), "500");
    Click(Ui(dlg).Button("ReadButton"));

    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    EXPECT_EQ(sim.Commands(), radio_seq::kRead);
    // The invalid 500 is replaced by the value read from the radio.
    EXPECT_EQ(Ui(dlg).Channel(2)->GetText(), "455.00000");
}

TEST_F(BehaviourTest, OpeningAListValidatesThePendingChannel) {
    DlgMain& dlg = CreateWindow();
    // Text that is no number gets the same message as a number out of range.
    TypeInto(Ui(dlg).Channel(4), "abc");
    // Focusing a list is exempt from the check; opening its entries is not.
    dlg.GetManager().SetFocus(Ui(dlg).List("ProtocolList"));
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
    // The notification is sent directly, in place of a click on the list. The check skipped by the
    // focus change is still pending, and its box names channel 4.
    dlg.GetManager().SendNotify(Ui(dlg).List("ProtocolList"), "dropdown");
    const auto boxes = Desktop().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "频道4: 无效！\n应为 410.00000–470.00000，例如 450.12500");
}

TEST_F(BehaviourTest, PortSelectionUpdatesItsToolTip) {
    CSimProcess& sim = StartSim();
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("PortList")->SetToolTip("");
    // Deselecting first makes the choice of entry 0 a change, even if it was already selected when
    // the window opened.
    Ui(dlg).List("PortList")->SelectItem(-1);
    Ui(dlg).List("PortList")->SelectItem(0);
    EXPECT_NE(Ui(dlg).List("PortList")->GetToolTip().find(sim.DevicePath()), std::string::npos);
}

}  // namespace

// The worker's outcome is shown again in the new language; a progress bar is not replaced by
// an older outcome.
TEST_F(BehaviourTest, TheUpgradeOutcomeFollowsTheLanguage) {
    DlgMain& dlg = CreateWindow();
    Operation(OPERATION_SUCCESS, reinterpret_cast<UIWPARAM>(Ui(dlg).Button("UpgradeItem")));
    EXPECT_EQ(Ui(dlg).Status(), "升级程序成功");
    // The outcome is built anew from its kind and control: the item's name changes language along
    // with the word for success, while the colour stays.
    Ui(dlg).SwitchLanguage();
    EXPECT_EQ(Ui(dlg).Status(), "Upgrade Firmware Success");
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFF99FF99u);

    Operation(OPERATION_PROGRESS, 5000);
    // Switches back to Chinese. If the earlier success were still remembered, its text and colour
    // would now replace the bar.
    Ui(dlg).SwitchLanguage();
    EXPECT_EQ(Ui(dlg).Status(), "") << "the bar stays";
    EXPECT_EQ(Ui(dlg).StatusColour(), 0xFF3333FFu);
}
