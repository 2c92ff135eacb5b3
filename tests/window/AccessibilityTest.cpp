// The main window as assistive technology sees it, on Qt's offscreen platform: controls found
// by role and name through the kit's description and through Qt's accessibility, following a
// language switch, a Read and the lock of an upgrade; a screen reader's press on Read and
// text set into an edit.
#include <QAccessible>
#include <QWidget>

#include <string>
#include <vector>

#include "kit/UIAccessibility.h"
#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"

namespace {

class AccessibilityTest : public CMainWindowFixture {
protected:
    CAccessibilityUI& Model() { return Dlg().GetManager().GetAccessibility(); }

    // The first node of the role and name, walking the tree as a reader does.
    CControlUI* Find(UIAccRole role, const std::string& name, CControlUI* under = nullptr) {
        for (CControlUI* node : Model().Children(under)) {
            const TAccDescription d = Model().Describe(node);
            if (d.role == role && d.sName == name) return node;
            if (CControlUI* found = Find(role, name, node)) return found;
        }
        return nullptr;
    }
    TAccDescription Describe(UIAccRole role, const std::string& name) {
        CControlUI* node = Find(role, name);
        EXPECT_NE(node, nullptr) << name;
        return node ? Model().Describe(node) : TAccDescription{};
    }
    bool Act(UIAccRole role, const std::string& name) {
        CControlUI* node = Find(role, name);
        return node && Model().DoDefaultAction(node);
    }

    QWidget* HostWidget() { return static_cast<CQtWindowHost*>(Dlg().GetHost())->Widget(); }
    QAccessibleInterface* QtFind(QAccessibleInterface* parent, QAccessible::Role role, const QString& name) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* c = parent->child(i);
            if (!c) continue;
            if (c->role() == role && c->text(QAccessible::Name) == name) return c;
            if (QAccessibleInterface* found = QtFind(c, role, name)) return found;
        }
        return nullptr;
    }
};

// Chinese first, English after the switch through the menu's actions; the Read fills the
// values and the status; the upgrade's lock disables the commands and the unlock gives them
// back.
TEST_F(AccessibilityTest, DescriptionFollowsLanguageReadAndLock) {
    StartSim();
    CreateWindow();
    EXPECT_EQ(Describe(UIAccRole::Group, "发射频率(MHZ)").sName, "发射频率(MHZ)");
    EXPECT_NE(Find(UIAccRole::EditableText, "频道3", Find(UIAccRole::Group, "发射频率(MHZ)")), nullptr);
    EXPECT_EQ(Describe(UIAccRole::EditableText, "频道3").sDescription, "410.00000MHZ～470.00000MHZ");
    EXPECT_EQ(Describe(UIAccRole::PushButton, "读取").sDefaultAction, "press");
    EXPECT_EQ(Describe(UIAccRole::MenuBarItem, "语言").sDefaultAction, "open");
    EXPECT_EQ(Describe(UIAccRole::PushButton, "解锁 序列号").uStates & UIACC_DISABLED, 0u);
    EXPECT_NE(Describe(UIAccRole::EditableText, "序列号").uStates & UIACC_DISABLED, 0u);
    EXPECT_NE(Describe(UIAccRole::Menu, "语言").uStates & UIACC_INVISIBLE, 0u);

    ASSERT_TRUE(Act(UIAccRole::MenuBarItem, "语言"));
    EXPECT_NE(Describe(UIAccRole::MenuBarItem, "语言").uStates & UIACC_EXPANDED, 0u);
    EXPECT_EQ(Describe(UIAccRole::MenuItem, "英语").uStates & UIACC_INVISIBLE, 0u);
    ASSERT_TRUE(Act(UIAccRole::MenuItem, "英语"));
    EXPECT_NE(Find(UIAccRole::EditableText, "Channel3"), nullptr);
    EXPECT_NE(Find(UIAccRole::ComboBox, "Protocol Type"), nullptr);
    EXPECT_NE(Find(UIAccRole::Group, "Communication Port"), nullptr);
    EXPECT_NE(Find(UIAccRole::PushButton, "Unlock Hardware"), nullptr);
    EXPECT_NE(Find(UIAccRole::PushButton, "Minimize"), nullptr);
    EXPECT_EQ(Find(UIAccRole::PushButton, "读取"), nullptr);

    ASSERT_TRUE(Act(UIAccRole::PushButton, "Read"));
    WaitForOperation();
    EXPECT_EQ(Describe(UIAccRole::EditableText, "Channel3").sValue, "460.25000");
    EXPECT_EQ(Describe(UIAccRole::ComboBox, "Protocol Type").sValue, " SATEL");
    EXPECT_NE(Find(UIAccRole::StatusBar, "Read Success (success)"), nullptr);

    Dlg().SendMessage(WM_OPERATION, 1, OPERATION_LOCK);
    EXPECT_NE(Describe(UIAccRole::PushButton, "Read").uStates & UIACC_DISABLED, 0u);
    EXPECT_NE(Describe(UIAccRole::MenuItem, "Read").uStates & UIACC_DISABLED, 0u);
    EXPECT_EQ(Describe(UIAccRole::PushButton, "Default").uStates & UIACC_DISABLED, 0u);
    EXPECT_FALSE(Act(UIAccRole::PushButton, "Read"));
    Dlg().SendMessage(WM_OPERATION, 0, OPERATION_LOCK);
    EXPECT_EQ(Describe(UIAccRole::PushButton, "Read").uStates & UIACC_DISABLED, 0u);
}

// The keyboard walk of the menus: the highlighted item is the focus that a reader hears,
// while the kit's focus stays on the header; closing gives it back.
TEST_F(AccessibilityTest, MenuKeysMoveTheReadersFocus) {
    WriteSettings("Chinese=0\n");
    CreateWindow();
    Model().Tracker().StartListening();
    Dlg().OnHostKeyDown(UIKEY_F10, false);
    EXPECT_EQ(Model().FocusNode(), Find(UIAccRole::MenuItem, "Connect"));
    EXPECT_NE(Describe(UIAccRole::MenuItem, "Connect").uStates & UIACC_FOCUSED, 0u);
    EXPECT_EQ(Describe(UIAccRole::MenuBarItem, "File").uStates & UIACC_FOCUSED, 0u);
    Dlg().OnHostKeyDown(UIKEY_DOWN, false);
    EXPECT_EQ(Model().FocusNode(), Find(UIAccRole::MenuItem, "Read"));
    Dlg().OnHostKeyDown(UIKEY_RIGHT, false);
    EXPECT_EQ(Model().FocusNode(), Find(UIAccRole::MenuItem, "Chinese"));
    EXPECT_NE(Describe(UIAccRole::MenuBarItem, "Language").uStates & UIACC_EXPANDED, 0u);
    Dlg().OnHostKeyDown(UIKEY_ESCAPE, false);
    EXPECT_EQ(Describe(UIAccRole::MenuBarItem, "Language").uStates & UIACC_EXPANDED, 0u);
    EXPECT_EQ(Model().FocusNode(), Dlg().GetManager().GetFocus());
}

// Through Qt's interfaces, as the AT-SPI bridge uses them: the tree, a press on Read that
// runs the Read once the call has returned, an edit's text set, the states of the lock. (The
// offscreen platform has no accessibility to send events to: the Xvfb test hears them.)
TEST_F(AccessibilityTest, QtInterfaceReadsActsAndReports) {
    CSimProcess& sim = StartSim();
    WriteSettings("Chinese=0\n");
    CreateWindow();

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(HostWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    QAccessibleInterface* read = QtFind(window, QAccessible::Button, "Read");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->parent(), window);
    EXPECT_EQ(window->child(window->indexOfChild(read)), read);
    const CDuiRect rcWindow = Dlg().GetHost()->GetWindowRect();
    const QRect rc = read->rect();
    EXPECT_EQ(window->childAt(rc.center().x(), rc.center().y()), read);
    EXPECT_GT(rc.left(), rcWindow.left);
    QAccessibleInterface* channel3 = QtFind(window, QAccessible::EditableText, "Channel3");
    ASSERT_NE(channel3, nullptr);
    EXPECT_EQ(channel3->parent()->text(QAccessible::Name), "TX Frequency(MHZ)");
    EXPECT_EQ(channel3->parent()->role(), QAccessible::Grouping);
    EXPECT_TRUE(QtFind(window, QAccessible::ToolBar, "") != nullptr);
    EXPECT_TRUE(QtFind(window, QAccessible::PopupMenu, "File")->state().invisible);

    ASSERT_NE(channel3->editableTextInterface(), nullptr);
    channel3->editableTextInterface()->replaceText(0, -1, "433.12500");
    EXPECT_EQ(channel3->text(QAccessible::Value), "433.12500");
    EXPECT_EQ(channel3->textInterface()->text(0, channel3->textInterface()->characterCount()), "433.12500");
    EXPECT_EQ(QtFind(window, QAccessible::ComboBox, "Rate")->textInterface()->text(0, 20), " 38400");

    ASSERT_NE(read->actionInterface(), nullptr);
    EXPECT_EQ(read->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(sim.Commands().empty());  // not before the call has returned
    PumpEvents(50);
    WaitForOperation();
    EXPECT_EQ(sim.Commands(), radio_seq::kRead);
    EXPECT_EQ(channel3->text(QAccessible::Value), "460.25000");
    EXPECT_TRUE(read->state().focused);  // the press gave it the focus
    EXPECT_EQ(window->focusChild(), read);
    EXPECT_NE(QtFind(window, QAccessible::StatusBar, "Read Success (success)"), nullptr);

    Dlg().SendMessage(WM_OPERATION, 1, OPERATION_LOCK);
    EXPECT_TRUE(read->state().disabled);
    EXPECT_TRUE(QtFind(window, QAccessible::MenuItem, "Export Config")->state().disabled);
    EXPECT_FALSE(QtFind(window, QAccessible::Button, "Default")->state().disabled);
}

}  // namespace
