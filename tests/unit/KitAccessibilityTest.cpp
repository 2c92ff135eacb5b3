// The kit's assistive-technology view: which controls are nodes, their roles, names, values,
// states and bounds, the default actions, and the change events that follow the live state.
// A small window shaped like the main one (title bar, menu bar with a drop-down, rows of a
// label and a field, a status label, a command button) and a host that records the events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/UIAccessibility.h"
#include "kit/UIContainer.h"
#include "kit/UIControls.h"
#include "kit/UIDesktopBase.h"
#include "kit/UIManager.h"
#include "kit/UIPlatform.h"
#include "tests/support/kit/InlinePlatform.h"

namespace {

using TLog = std::vector<std::string>;

class CEventHost : public IWindowHost {
public:
    void Invalidate(const CDuiRect&) override {}
    void SetTitle(const std::string&) override {}
    void SetIcon(int) override {}
    void Resize(int, int) override {}
    void SetRoundCorner(int, int) override {}
    void CenterWindow() override {}
    void Show(bool) override {}
    bool IsVisible() const override { return true; }
    void Minimize() override {}
    void SetEnabled(bool enabled) override { m_bEnabled = enabled; }
    bool IsEnabled() const override { return m_bEnabled; }
    void Activate() override {}
    bool IsActive() const override { return true; }
    CDuiRect GetWindowRect() const override { return {300, 200, 900, 650}; }
    void MoveTo(int, int) override {}
    void Destroy() override {}
    bool IsDestroyed() const override { return false; }
    void BeginEdit(CEditUI* edit) override {
        m_log.push_back("BeginEdit " + edit->GetName());
        m_pEdit = edit;
    }
    void EndEdit() override {
        m_log.push_back("EndEdit");
        // As the real host: the native editor's text goes back into the edit.
        if (m_pEdit) m_pEdit->SetText("typed");
        m_pEdit = nullptr;
    }
    void ShowDropDown(CComboBoxUI* combo) override { m_log.push_back("ShowDropDown " + combo->GetName()); }
    void NotifyAccessibility(const TAccEvent& event) override {
        static const char* const kinds[] = {"Focus", "Name", "Value", "State"};
        std::string line = std::string(kinds[static_cast<int>(event.type)]) + " " + event.pControl->GetName();
        if (event.type == UIAccEventType::StateChange) line += " [" + AccStatesText(event.uChangedStates) + "]";
        m_log.push_back(line);
    }

    TLog m_log;
    CEditUI* m_pEdit = nullptr;
    bool m_bEnabled = true;
};

// No images: the dialogs below need only the UI thread.
class CImagelessPlatform : public CInlinePlatform {
public:
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char*, size_t, UIColor) override { return nullptr; }
};

// The desktop's dialogs, each of which lets a screen reader act while it is open, as events
// are handled inside a dialog's own loop.
class CActingDesktop : public CUIDesktopBase {
public:
    explicit CActingDesktop(IPlatform& platform) : CUIDesktopBase(platform) {}
    std::function<void()> fnWhileOpen;

protected:
    int ShowMessageBox(const std::string&, const std::string&, unsigned) override {
        fnWhileOpen();
        return UIID_OK;
    }
    bool ShowFileDialog(WindowImplBase*, bool, const std::string&, const TFileFilter&, const std::string&,
                        std::string&) override {
        fnWhileOpen();
        return false;
    }
    bool OpenUrlNow(const std::string&) override { return true; }
    void ApplyDialogLanguage(const std::string&) override {}
};

class CLogNotifier : public INotifyUI {
public:
    explicit CLogNotifier(TLog& log) : m_log(log) {}
    void OnNotify(TNotifyUI& msg) override { m_log.push_back(msg.sType + " " + msg.pSender->GetName()); }

private:
    TLog& m_log;
};

template <class T>
T* Add(CContainerUI* parent, const std::string& name, const std::string& text = {}, int height = 20) {
    auto* p = new T;
    p->SetName(name);
    p->SetText(text);
    p->SetFixedHeight(height);
    EXPECT_TRUE(parent->Add(p));
    return p;
}

class KitAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = std::make_unique<CVerticalLayoutUI>();
        root->SetName("root");
        CVerticalLayoutUI* rootp = root.get();
        m_pm.SetHost(&m_host);
        m_pm.AttachRoot(std::move(root));
        m_pm.SetClientSize(400, 300);
        m_pm.AddNotifier(&m_notifier);

        titleBar = Add<CHorizontalLayoutUI>(rootp, "titlebar", "", 30);
        title = Add<CLabelUI>(titleBar, "title", "Tool");
        Add<CControlUI>(titleBar, "icon");
        close = Add<CButtonUI>(titleBar, "close");
        close->SetToolTip("Close");

        menuBar = Add<CHorizontalLayoutUI>(rootp, "menubar", "", 24);
        fileHeader = Add<CButtonUI>(menuBar, "fileheader", "File");

        body = Add<CVerticalLayoutUI>(rootp, "body", "", 150);
        auto* channelRow = Add<CHorizontalLayoutUI>(body, "channelrow");
        channelLabel = Add<CLabelUI>(channelRow, "channellabel", "Channel3:");
        channelEdit = Add<CEditUI>(channelRow, "channel3");
        channelEdit->SetToolTip("410.00000MHZ～470.00000MHZ");
        auto* protocolRow = Add<CHorizontalLayoutUI>(body, "protocolrow");
        Add<CLabelUI>(protocolRow, "protocollabel", "协议类型:");
        protocol = Add<CComboBoxUI>(protocolRow, "protocol");
        for (const char* entry : {" TRIMTALK", " TRANSEOT"}) {
            auto* item = new CListLabelElementUI(entry);
            item->SetName(entry + 1);
            protocol->Add(item);
        }
        status = Add<CLabelUI>(body, "status");
        read = Add<CButtonUI>(body, "read", "Read");

        fileMenu = Add<CVerticalLayoutUI>(rootp, "filemenu", "", 40);
        fileMenu->SetFloat(true);
        fileMenu->SetFloatPos({10, 54, 100, 94});
        fileMenu->SetVisible(false);
        readItem = Add<CButtonUI>(fileMenu, "readitem", "Read");
        separator = Add<CControlUI>(fileMenu, "separator", "", 1);

        CAccessibilityUI& a = m_pm.GetAccessibility();
        a.SetRole(titleBar, UIAccRole::TitleBar);
        a.SetRole(menuBar, UIAccRole::MenuBar);
        a.SetRole(fileHeader, UIAccRole::MenuBarItem);
        a.SetRole(fileMenu, UIAccRole::Menu);
        a.SetRole(readItem, UIAccRole::MenuItem);
        a.SetRole(separator, UIAccRole::Separator);
        a.SetPopup(fileHeader, fileMenu);
        a.SetNameSource(status, [this] {
            if (status->GetText().empty()) return std::string();
            return status->GetText() + (status->GetBkColor() == 0xFF99FF99 ? " (success)" : " (failure)");
        });
        m_pm.UpdateLayout();
    }

    CAccessibilityUI& A() { return m_pm.GetAccessibility(); }
    // The events since the last call, after the changes settled.
    TLog Events() {
        A().Tracker().Flush();
        TLog events;
        for (const std::string& line : m_host.m_log)
            if (line.rfind("Begin", 0) != 0 && line.rfind("End", 0) != 0 && line.rfind("Show", 0) != 0)
                events.push_back(line);
        m_host.m_log.clear();
        return events;
    }
    std::string Line(CControlUI* p) {
        const TAccDescription d = A().Describe(p);
        std::string line = std::string(AccRoleName(d.role)) + " \"" + d.sName + "\"";
        if (!d.sValue.empty()) line += " value=\"" + d.sValue + "\"";
        if (d.uStates) line += " [" + AccStatesText(d.uStates) + "]";
        return line;
    }

    CEventHost m_host;
    TLog m_notes;
    CLogNotifier m_notifier{m_notes};
    CPaintManagerUI m_pm;
    CHorizontalLayoutUI* titleBar = nullptr;
    CLabelUI* title = nullptr;
    CButtonUI* close = nullptr;
    CHorizontalLayoutUI* menuBar = nullptr;
    CButtonUI* fileHeader = nullptr;
    CVerticalLayoutUI* body = nullptr;
    CLabelUI* channelLabel = nullptr;
    CEditUI* channelEdit = nullptr;
    CComboBoxUI* protocol = nullptr;
    CLabelUI* status = nullptr;
    CButtonUI* read = nullptr;
    CVerticalLayoutUI* fileMenu = nullptr;
    CButtonUI* readItem = nullptr;
    CControlUI* separator = nullptr;
};

// The tree a reader walks: layouts and empty controls lifted away, list entries not nodes,
// names from captions, tooltips, row labels, popups' headers and the program's sources.
TEST_F(KitAccessibility, TreeHasRolesAndNames) {
    protocol->SelectItem(1);
    std::vector<std::string> tree;
    std::function<void(CControlUI*, int)> walk = [&](CControlUI* node, int depth) {
        for (CControlUI* child : A().Children(node)) {
            EXPECT_EQ(A().Parent(child), node) << child->GetName();
            tree.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + Line(child));
            walk(child, depth + 1);
        }
    };
    walk(nullptr, 0);
    const std::vector<std::string> expected = {
        "title bar \"\"",
        "  static text \"Tool\"",
        "  push button \"Close\" [focusable]",
        "menu bar \"\"",
        "  menu bar item \"File\" [focusable expandable]",
        "static text \"Channel3:\"",
        "editable text \"Channel3\" [focusable]",
        "static text \"协议类型:\"",
        "combo box \"协议类型\" value=\" TRANSEOT\" [focusable expandable]",
        "  list item \" TRIMTALK\" [invisible]",
        "  list item \" TRANSEOT\" [invisible selected]",
        "static text \"\"",
        "push button \"Read\" [focusable]",
        "menu \"File\" [invisible]",
        "  menu item \"Read\" [focusable invisible]",
        "  separator \"\" [invisible]",
    };
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(A().Describe(channelEdit).sDescription, "410.00000MHZ～470.00000MHZ");
    EXPECT_EQ(A().Describe(close).sDescription, "");
    EXPECT_EQ(A().Describe(read).sDefaultAction, "press");
    EXPECT_EQ(A().Describe(fileHeader).sDefaultAction, "open");
    EXPECT_EQ(A().Describe(protocol).sDefaultAction, "open");
    EXPECT_EQ(A().Describe(channelEdit).sDefaultAction, "");
    EXPECT_EQ(A().Describe(protocol->GetItemAt(0)).rcScreen.top, A().Describe(protocol).rcScreen.top);
    EXPECT_FALSE(A().IsNode(body));
}

// States follow the window: focus, disabled and hidden through a parent, the popup and the
// list that are open.
TEST_F(KitAccessibility, StatesFollowTheControls) {
    channelEdit->SetFocus();
    EXPECT_EQ(A().Describe(channelEdit).uStates, UIACC_FOCUSED | UIACC_FOCUSABLE);
    body->SetEnabled(false);
    EXPECT_EQ(A().Describe(read).uStates, UIACC_FOCUSABLE | UIACC_DISABLED);
    EXPECT_EQ(A().Describe(channelEdit).uStates & UIACC_FOCUSED, 0u);
    body->SetEnabled(true);
    fileMenu->SetVisible(true);
    EXPECT_EQ(A().Describe(fileHeader).uStates, UIACC_FOCUSABLE | UIACC_EXPANDABLE | UIACC_EXPANDED);
    EXPECT_EQ(A().Describe(readItem).uStates, UIACC_FOCUSABLE);
    A().SetOpenDropDown(protocol);
    EXPECT_NE(A().Describe(protocol).uStates & UIACC_EXPANDED, 0u);
    EXPECT_EQ(A().Describe(protocol->GetItemAt(0)).uStates, 0u);  // the open list shows its entries
    A().SetOpenDropDown(nullptr);
    EXPECT_EQ(A().Describe(protocol).uStates & UIACC_EXPANDED, 0u);
}

TEST_F(KitAccessibility, BoundsAreOnTheScreen) {
    const CDuiRect pos = read->GetPos();
    const CDuiRect screen = A().Describe(read).rcScreen;
    EXPECT_EQ(screen.left, pos.left + 300);
    EXPECT_EQ(screen.top, pos.top + 200);
    EXPECT_EQ(screen.right - screen.left, pos.right - pos.left);
    EXPECT_EQ(screen.bottom - screen.top, pos.bottom - pos.top);
    EXPECT_GT(screen.bottom - screen.top, 0);
}

// Nothing is sent before the host listens, the first state is no change, and then each
// settled change gives one event per control and kind, the focus last.
TEST_F(KitAccessibility, EventsFollowTheLiveState) {
    channelEdit->SetText("433.00000");
    A().Tracker().Flush();
    EXPECT_TRUE(m_host.m_log.empty());
    A().Tracker().StartListening();
    EXPECT_EQ(Events(), TLog{});

    // A language switch: the label's text changes twice before things settle.
    channelLabel->SetText("频道3");
    channelLabel->SetText("频道3:");
    EXPECT_EQ(Events(), (TLog{"Name channellabel", "Name channel3"}));

    // A Read: values come in, the status reports.
    channelEdit->SetText("434.12500");
    protocol->SelectItem(1);
    status->SetText("Read Success");
    status->SetBkColor(0xFF99FF99);
    EXPECT_EQ(Events(), (TLog{"Value channel3", "Value protocol", "State TRANSEOT [selected]", "Name status"}));
    EXPECT_EQ(A().Describe(status).sName, "Read Success (success)");
    status->SetBkColor(0xFFFF9999);
    EXPECT_EQ(Events(), TLog{"Name status"});

    // The lock during an upgrade; the menu opening; the focus moving.
    read->SetEnabled(false);
    fileMenu->SetVisible(true);
    EXPECT_EQ(Events(), (TLog{"State fileheader [expanded]", "State read [disabled]", "State filemenu [invisible]",
                              "State readitem [invisible]", "State separator [invisible]"}));
    readItem->SetFocus();
    EXPECT_EQ(Events(), (TLog{"State readitem [focused]", "Focus readitem"}));
    channelEdit->SetFocus();
    EXPECT_EQ(Events(), (TLog{"State channel3 [focused]", "State readitem [focused]", "Focus channel3"}));
}

// A destroyed control is forgotten: not a node, no event, no annotation left behind.
TEST_F(KitAccessibility, DestroyedControlsAreForgotten) {
    A().Tracker().StartListening();
    CControlUI* gone = readItem;
    fileMenu->Remove(readItem);
    EXPECT_FALSE(A().IsNode(gone));
    fileMenu->Remove(separator);
    EXPECT_EQ(Events(), TLog{});
    auto* other = new CButtonUI;
    other->SetName("other");
    other->SetText("Other");
    fileMenu->Add(other);
    EXPECT_EQ(Line(other), "push button \"Other\" [focusable invisible]");
}

// The default actions do what the mouse does; an edit takes a value, other controls do not.
TEST_F(KitAccessibility, ActionsAndValues) {
    EXPECT_TRUE(A().DoDefaultAction(read));
    EXPECT_EQ(m_notes, (TLog{"setfocus read", "click read"}));
    m_notes.clear();
    EXPECT_TRUE(A().DoDefaultAction(protocol));
    EXPECT_EQ(m_notes, (TLog{"killfocus read", "setfocus protocol", "dropdown protocol"}));
    EXPECT_EQ(m_host.m_log.back(), "ShowDropDown protocol");
    m_notes.clear();

    read->SetEnabled(false);
    EXPECT_FALSE(A().DoDefaultAction(read));
    EXPECT_FALSE(A().DoDefaultAction(readItem));  // its menu is closed
    EXPECT_FALSE(A().DoDefaultAction(channelEdit));
    EXPECT_TRUE(m_notes.empty());

    // An open native editor would write its own text back over the new one.
    channelEdit->SetFocus();
    m_host.m_log.clear();
    EXPECT_TRUE(A().SetValue(channelEdit, "450.50000"));
    EXPECT_EQ(m_host.m_log, TLog{"EndEdit"});
    EXPECT_EQ(channelEdit->GetText(), "450.50000");
    EXPECT_FALSE(A().SetValue(read, "x"));
    EXPECT_FALSE(A().SetValue(protocol, " TRIMTALK"));
    body->SetEnabled(false);
    EXPECT_FALSE(A().SetValue(channelEdit, "410.00000"));
    EXPECT_EQ(channelEdit->GetText(), "450.50000");
}

// While a modal dialog is open the window's controls refuse assistive technology's actions as
// they refuse the mouse: a press of Write or Close, a value typed in. The desktop's message
// box and file dialog, and a dialog of the kit that disables the window; afterwards they act.
TEST_F(KitAccessibility, ModalDialogsHoldEveryAction) {
    CImagelessPlatform platform;
    CActingDesktop desktop(platform);
    std::vector<bool> acted;
    desktop.fnWhileOpen = [&] {
        for (CControlUI* button : {static_cast<CControlUI*>(read), static_cast<CControlUI*>(close)}) {
            acted.push_back(A().DoDefaultAction(button));
        }
        acted.push_back(A().SetValue(channelEdit, "450.50000"));
    };
    desktop.MessageBox("Invalid!", "Error", UIMB_OK);
    std::string path;
    desktop.ChooseFile(nullptr, false, "Open", {"Firmware(*.dwn)", "*.dwn", {}}, "", path);
    m_host.SetEnabled(false);
    desktop.fnWhileOpen();
    EXPECT_EQ(acted, std::vector<bool>(9, false));
    EXPECT_TRUE(m_notes.empty()) << m_notes.front();
    EXPECT_EQ(channelEdit->GetText(), "");

    m_host.SetEnabled(true);
    EXPECT_TRUE(A().DoDefaultAction(read));
    EXPECT_EQ(m_notes, (TLog{"setfocus read", "click read"}));
    EXPECT_TRUE(A().SetValue(channelEdit, "450.50000"));
}

}  // namespace
