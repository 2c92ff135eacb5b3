// Input routing of the kit's paint manager: focus and notification order, click, disabled
// controls, Tab order, robustness against handlers that destroy controls, list selection,
// copies of controls. A recording host and notifier write into one shared log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/UIContainer.h"
#include "kit/UIControls.h"
#include "kit/UIManager.h"
#include "kit/UIMenuBar.h"
#include "kit/UIPlatform.h"

namespace {

using TLog = std::vector<std::string>;

class CLogHost : public IWindowHost {
public:
    explicit CLogHost(TLog& log) : m_log(log) {}
    void Invalidate(const CDuiRect&) override {}
    void SetTitle(const std::string&) override {}
    void SetIcon(int) override {}
    void Resize(int, int) override {}
    void SetRoundCorner(int, int) override {}
    void CenterWindow() override {}
    void Show(bool) override {}
    bool IsVisible() const override { return true; }
    void Minimize() override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    void Activate() override {}
    bool IsActive() const override { return true; }
    CDuiRect GetWindowRect() const override { return {}; }
    void MoveTo(int, int) override {}
    void Destroy() override {}
    bool IsDestroyed() const override { return false; }
    void BeginEdit(CEditUI* edit) override {
        m_log.push_back("host:BeginEdit " + edit->GetName());
        m_pEdit = edit;
    }
    void EndEdit() override {
        m_log.push_back("host:EndEdit");
        // As the real host: the typed text goes back into the edit.
        if (m_pEdit) m_pEdit->SetText(m_sTyped);
        m_pEdit = nullptr;
    }
    void ShowDropDown(CComboBoxUI* combo) override { m_log.push_back("host:ShowDropDown " + combo->GetName()); }
    void ShowFocusToolTip(const std::string& text, const CDuiRect& rc) override {
        m_log.push_back("host:FocusToolTip '" + text + "' at " + std::to_string(rc.left) + "," + std::to_string(rc.bottom));
    }

    std::string m_sTyped = "typed";
    CEditUI* m_pEdit = nullptr;

private:
    TLog& m_log;
};

class CLogNotifier : public INotifyUI {
public:
    explicit CLogNotifier(TLog& log) : m_log(log) {}
    void OnNotify(TNotifyUI& msg) override {
        m_log.push_back(msg.sType + " " + (msg.pSender ? msg.pSender->GetName() : "-"));
        if (m_handler) m_handler(msg);
    }
    std::function<void(TNotifyUI&)> m_handler;

private:
    TLog& m_log;
};

template <class T>
T* AddNamed(CContainerUI* parent, const std::string& name, int height = 20) {
    auto* p = new T;
    p->SetName(name);
    p->SetFixedHeight(height);
    EXPECT_TRUE(parent->Add(p));
    return p;
}

// A column of controls, each 20 high: button b1, edit e1, label l1, combo c1, button b2,
// then a row with buttons b3 and b4.
struct TForm {
    TLog log;
    CLogHost host{log};
    CLogNotifier notifier{log};
    CPaintManagerUI pm;
    CVerticalLayoutUI* pRoot = nullptr;
    CButtonUI* b1;
    CEditUI* e1;
    CLabelUI* l1;
    CComboBoxUI* c1;
    CButtonUI* b2;
    CHorizontalLayoutUI* row;
    CButtonUI* b3;
    CButtonUI* b4;

    TForm() {
        auto root = std::make_unique<CVerticalLayoutUI>();
        pRoot = root.get();
        pm.SetInitSize(200, 200);
        pm.SetHost(&host);
        pm.AttachRoot(std::move(root));
        pm.AddNotifier(&notifier);
        b1 = AddNamed<CButtonUI>(pRoot, "b1");
        e1 = AddNamed<CEditUI>(pRoot, "e1");
        l1 = AddNamed<CLabelUI>(pRoot, "l1");
        c1 = AddNamed<CComboBoxUI>(pRoot, "c1");
        b2 = AddNamed<CButtonUI>(pRoot, "b2");
        row = AddNamed<CHorizontalLayoutUI>(pRoot, "row");
        b3 = AddNamed<CButtonUI>(row, "b3");
        b4 = AddNamed<CButtonUI>(row, "b4");
        pm.UpdateLayout();
    }
    ~TForm() { pm.SetHost(nullptr); }

    static CDuiPoint At(int index) { return {10, index * 20 + 5}; }  // inside row `index`
    void Click(int index) {
        pm.OnMouseDown(At(index));
        pm.OnMouseUp(At(index));
    }
    TLog Take() {
        TLog out;
        out.swap(log);
        return out;
    }
};

}  // namespace

TEST(KitInput, FocusMovesBeforeAnythingElseOfThePress) {
    TForm f;
    bool pushedAtSetFocus = true;
    f.notifier.m_handler = [&](TNotifyUI& msg) {
        if (msg.sType == "setfocus" && msg.pSender == f.b1) pushedAtSetFocus = f.b1->IsPushed();
    };
    f.pm.OnMouseDown(f.At(0));
    EXPECT_EQ(f.Take(), (TLog{"setfocus b1"}));
    EXPECT_FALSE(pushedAtSetFocus);
    EXPECT_TRUE(f.b1->IsPushed());
    f.pm.OnMouseUp(f.At(0));
    EXPECT_EQ(f.Take(), (TLog{"click b1"}));

    f.Click(0);  // already focused: no second "setfocus"
    EXPECT_EQ(f.Take(), (TLog{"click b1"}));

    f.Click(1);  // the edit: killfocus of the old first, then editing begins
    EXPECT_EQ(f.Take(), (TLog{"killfocus b1", "setfocus e1", "host:BeginEdit e1"}));
    f.Click(1);  // pressed again: the editor is asked for again, no second "setfocus"
    EXPECT_EQ(f.Take(), (TLog{"host:BeginEdit e1"}));

    f.Click(4);  // the host writes the text back before the edit hears it lost the focus
    EXPECT_EQ(f.Take(), (TLog{"host:EndEdit", "killfocus e1", "setfocus b2", "click b2"}));
    EXPECT_EQ(f.e1->GetText(), "typed");

    f.Click(2);  // a label takes no focus and sends nothing
    EXPECT_EQ(f.Take(), TLog{});
    EXPECT_EQ(f.pm.GetFocus(), f.b2);

    f.Click(3);  // a list: focus, then "dropdown", then the popup
    EXPECT_EQ(f.Take(), (TLog{"killfocus b2", "setfocus c1", "dropdown c1", "host:ShowDropDown c1"}));
    f.Click(3);
    EXPECT_EQ(f.Take(), (TLog{"dropdown c1", "host:ShowDropDown c1"}));

    // Released away from the button: no click.
    f.pm.OnMouseDown(f.At(0));
    f.pm.OnMouseUp({190, 190});
    EXPECT_EQ(f.Take(), (TLog{"killfocus c1", "setfocus b1"}));
    EXPECT_FALSE(f.b1->IsPushed());
}

TEST(KitInput, DisabledControlsSendNothing) {
    TForm f;
    f.Click(4);
    f.Take();
    for (CControlUI* c : std::initializer_list<CControlUI*>{f.b1, f.e1, f.c1}) c->SetEnabled(false);
    for (int i : {0, 1, 3}) f.Click(i);
    EXPECT_EQ(f.Take(), TLog{});
    EXPECT_EQ(f.pm.GetFocus(), f.b2);
    // A control inside a disabled container is out of reach too.
    f.row->SetEnabled(false);
    f.pm.OnMouseDown({10, 105});
    EXPECT_EQ(f.Take(), TLog{});
    EXPECT_FALSE(f.b3->IsPushed());
}

TEST(KitInput, DisablingClearsHotPushedCaptureAndFocus) {
    TForm f;
    f.pm.OnMouseMove(f.At(0));
    f.pm.OnMouseDown(f.At(0));
    ASSERT_TRUE(f.b1->IsHot());
    ASSERT_TRUE(f.b1->IsPushed());
    f.Take();
    f.b1->SetEnabled(false);
    EXPECT_FALSE(f.b1->IsHot());
    EXPECT_FALSE(f.b1->IsPushed());
    EXPECT_EQ(f.pm.GetCaptured(), nullptr);
    EXPECT_EQ(f.pm.GetFocus(), nullptr);  // the focus left it, to nothing
    EXPECT_EQ(f.Take(), (TLog{"killfocus b1"}));
    f.pm.OnMouseUp(f.At(0));
    EXPECT_EQ(f.Take(), TLog{});  // no click from the release

    // Enabled again, it is hot at the next move and takes a fresh "setfocus".
    f.b1->SetEnabled(true);
    f.pm.OnMouseMove(f.At(0));
    EXPECT_TRUE(f.b1->IsHot());
    f.Click(0);
    EXPECT_EQ(f.Take(), (TLog{"setfocus b1", "click b1"}));

    // Disabling the edit being edited ends the editing before its "killfocus".
    f.Click(1);
    f.Take();
    f.e1->SetEnabled(false);
    EXPECT_EQ(f.Take(), (TLog{"host:EndEdit", "killfocus e1"}));
}

TEST(KitInput, TabMovesAmongVisibleEnabledFocusableControlsInTreeOrder) {
    TForm f;
    f.b2->SetVisible(false);
    f.b3->SetEnabled(false);
    f.pm.UpdateLayout();
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_TAB, false));
        order.push_back(f.pm.GetFocus()->GetName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "e1", "c1", "b4", "b1"}));
    f.pm.OnKeyDown(UIKEY_TAB, true);
    EXPECT_EQ(f.pm.GetFocus(), f.b4);
    f.pm.OnKeyDown(UIKEY_TAB, true);
    EXPECT_EQ(f.pm.GetFocus(), f.c1);
    f.Take();
    // Space and Enter click the focused button.
    f.pm.OnKeyDown(UIKEY_TAB, true);
    f.pm.OnKeyDown(UIKEY_TAB, true);
    EXPECT_EQ(f.pm.GetFocus(), f.b1);
    f.Take();
    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_SPACE, false));
    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_RETURN, false));
    EXPECT_EQ(f.Take(), (TLog{"click b1", "click b1"}));
}

// Handlers that destroy, hide or refocus while they are being notified.
TEST(KitInput, HandlersMayChangeTheTreeWhileNotified) {
    {
        TForm f;  // the pressed button is destroyed by its own "setfocus"
        f.notifier.m_handler = [&](TNotifyUI& msg) {
            if (msg.sType == "setfocus") f.pRoot->Remove(msg.pSender);
        };
        f.pm.OnMouseDown(TForm::At(0));
        f.pm.OnMouseUp(TForm::At(0));
        EXPECT_EQ(f.pm.GetFocus(), nullptr);
        EXPECT_EQ(f.pm.GetCaptured(), nullptr);
        EXPECT_EQ(f.pRoot->GetCount(), 5);
    }
    {
        TForm f;  // a menu: the item's "setfocus" hides its drop-down; the item is not pushed
        f.notifier.m_handler = [&](TNotifyUI& msg) {
            if (msg.sType == "setfocus" && msg.pSender == f.b3) f.row->SetVisible(false);
        };
        f.pm.OnMouseDown({10, 105});
        f.pm.OnMouseUp({10, 105});
        EXPECT_FALSE(f.b3->IsPushed());
        EXPECT_EQ(f.Take(), (TLog{"setfocus b3"}));
    }
    {
        TForm f;  // a click handler that empties the window
        f.notifier.m_handler = [&](TNotifyUI& msg) {
            if (msg.sType == "click") f.pRoot->RemoveAll();
        };
        f.pm.OnMouseMove(TForm::At(0));
        f.Click(0);
        EXPECT_EQ(f.pm.GetHot(), nullptr);
        EXPECT_EQ(f.pm.GetFocus(), nullptr);
        EXPECT_EQ(f.pRoot->GetCount(), 0);
    }
    {
        TForm f;  // the old control's "killfocus" takes the focus back: it keeps it
        f.Click(1);
        f.notifier.m_handler = [&](TNotifyUI& msg) {
            if (msg.sType == "killfocus" && msg.pSender == f.e1) f.e1->SetFocus();
        };
        f.Take();
        f.Click(0);
        EXPECT_EQ(f.pm.GetFocus(), f.e1);
        EXPECT_EQ(f.Take(), (TLog{"host:EndEdit", "killfocus e1", "setfocus e1", "host:BeginEdit e1"}));
    }
    {
        TForm f;  // a pressed, hot, focused button destroyed before the release
        f.pm.OnMouseMove(TForm::At(0));
        f.pm.OnMouseDown(TForm::At(0));
        ASSERT_EQ(f.pm.GetCaptured(), f.b1);
        EXPECT_TRUE(f.pRoot->Remove(f.b1));
        EXPECT_EQ(f.pm.GetCaptured(), nullptr);
        EXPECT_EQ(f.pm.GetHot(), nullptr);
        EXPECT_EQ(f.pm.GetFocus(), nullptr);
        f.Take();
        f.pm.OnMouseUp(TForm::At(0));
        f.pm.OnMouseMove(TForm::At(4));
        EXPECT_EQ(f.Take(), TLog{});
    }
    {
        TForm f;  // an edit destroyed while edited: the host writes back while it still exists
        f.Click(1);
        f.Take();
        EXPECT_TRUE(f.pRoot->Remove(f.e1));
        EXPECT_EQ(f.Take(), (TLog{"host:EndEdit"}));
        EXPECT_EQ(f.pm.GetFocus(), nullptr);
        EXPECT_EQ(f.pm.GetEditing(), nullptr);
    }
}

// Selecting entry i of a list, without taking the focus.
TEST(KitCombo, SelectionRules) {
    struct {
        const char* sCase;
        int nEntries;
        int nStart;   // selection before
        int nHidden;  // entry marked invisible (-1 none)
        int nIndex;
        int nExpected;
        bool bResult;
        int nNotifies;
    } cases[] = {
        {"same index: nothing", 3, 1, -1, 1, 1, true, 0},
        {"same none: nothing", 3, -1, -1, -1, -1, false, 0},
        {"another entry", 3, 0, -1, 2, 2, true, 1},
        {"negative clears", 3, 1, -1, -5, -1, false, 0},
        {"past the end takes the last", 3, 0, -1, 7, 2, true, 1},
        {"past the end while last selected: selected again", 3, 2, -1, 9, 2, true, 1},
        {"empty list", 0, -1, -1, 0, -1, false, 0},
        {"hidden entry refused", 3, 0, 2, 2, -1, false, 0},
        {"hidden entry refused past the end", 3, 0, 2, 5, -1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sCase);
        TForm f;
        for (int i = 0; i < c.nEntries; ++i)
            ASSERT_TRUE(f.c1->Add(new CListLabelElementUI(" E" + std::to_string(i))));
        if (c.nStart >= 0) f.c1->SelectItem(c.nStart);
        if (c.nHidden >= 0) f.c1->GetItemAt(c.nHidden)->SetVisible(false);
        int seenDuring = -2;
        int notifies = 0;
        f.notifier.m_handler = [&](TNotifyUI& msg) {
            if (msg.sType != "itemselect") return;
            ++notifies;
            seenDuring = f.c1->GetCurSel();
        };
        EXPECT_EQ(f.c1->SelectItem(c.nIndex), c.bResult);
        EXPECT_EQ(f.c1->GetCurSel(), c.nExpected);
        EXPECT_EQ(notifies, c.nNotifies);
        if (c.nNotifies) {
            EXPECT_EQ(seenDuring, c.nExpected);  // handled before SelectItem returned
        }
        EXPECT_EQ(f.c1->GetText(), c.nExpected >= 0 ? " E" + std::to_string(c.nExpected) : "");
        EXPECT_EQ(f.pm.GetFocus(), nullptr);  // selecting does not take the focus
    }
}

TEST(KitCombo, EntriesAreOwnedAndEmptyingClears) {
    TForm f;
    for (const char* t : {" 9600", " 19200", " 38400"}) f.c1->Add(new CListLabelElementUI(t));
    f.c1->SelectItem(2);
    CControlUI* first = f.c1->GetItemAt(0);
    EXPECT_TRUE(f.c1->Remove(first));  // the selection follows its entry
    EXPECT_EQ(f.c1->GetCurSel(), 1);
    EXPECT_EQ(f.c1->GetText(), " 38400");
    EXPECT_TRUE(f.c1->AddAt(new CListLabelElementUI(" 4800"), 0));
    EXPECT_EQ(f.c1->GetText(), " 38400");
    f.Take();
    f.c1->RemoveAll();
    EXPECT_EQ(f.c1->GetCurSel(), -1);
    EXPECT_EQ(f.c1->GetText(), "");
    EXPECT_EQ(f.Take(), TLog{});  // emptying sends nothing
    // Entries get no place in the window and are not hit.
    f.c1->Add(new CListLabelElementUI(" x"));
    f.pm.UpdateLayout();
    EXPECT_TRUE(f.c1->GetItemAt(0)->GetPos().IsEmpty());
    EXPECT_EQ(f.pm.FindControl(TForm::At(3)), f.c1);
}

TEST(KitContainer, AddRefusesWhatItCannotOwn) {
    TForm f;
    EXPECT_FALSE(f.pRoot->Add(nullptr));
    EXPECT_FALSE(f.row->Add(f.b1));       // already has a parent
    EXPECT_FALSE(f.row->Add(f.pRoot));    // the window's root
    auto* inner = new CVerticalLayoutUI;
    ASSERT_TRUE(f.row->Add(inner));
    EXPECT_FALSE(inner->Add(f.row));      // its own ancestor
    auto stray = std::make_unique<CControlUI>();
    EXPECT_FALSE(f.row->AddAt(stray.get(), 9));  // past the end
    EXPECT_EQ(f.row->GetCount(), 3);
    EXPECT_FALSE(f.row->Remove(f.b1));    // not its child
    EXPECT_EQ(inner->GetManager(), &f.pm);
    EXPECT_EQ(f.pm.FindControl("b4"), f.b4);
}

// "Copy of X": every setting, image and size, but no children, parent, manager or state.
TEST(KitClone, CopiesSettingsNotChildrenOrState) {
    TForm f;
    f.b1->SetFixedHeight(22);
    f.b1->SetNormalImage("res='160' restype='png' corner='2,2,2,2'");
    f.b1->SetHotImage("res='161'");
    f.b1->SetPushedImage("res='162'");
    f.b1->SetDisabledImage("res='169'");
    f.b1->SetTextPadding({12, 2, 0, 0});
    f.b1->SetFont(2);
    f.b1->SetTextStyle(4);
    f.b1->SetToolTip("tip");
    f.pm.OnMouseMove(TForm::At(0));
    f.pm.OnMouseDown(TForm::At(0));
    auto copy = f.b1->Clone();
    auto* b = dynamic_cast<CButtonUI*>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetFixedHeight(), 22);
    EXPECT_EQ(b->GetNormalImage(), f.b1->GetNormalImage());
    EXPECT_EQ(b->GetHotImage(), "res='161'");
    EXPECT_EQ(b->GetPushedImage(), "res='162'");
    EXPECT_EQ(b->GetDisabledImage(), "res='169'");
    EXPECT_EQ(b->GetTextPadding(), (CDuiRect{12, 2, 0, 0}));
    EXPECT_EQ(b->GetFont(), 2);
    EXPECT_EQ(b->GetTextStyle(), 4u);
    EXPECT_EQ(b->GetToolTip(), "tip");
    EXPECT_FALSE(b->IsHot());
    EXPECT_FALSE(b->IsPushed());
    EXPECT_EQ(b->GetManager(), nullptr);
    EXPECT_EQ(b->GetParent(), nullptr);
    b->SetFixedHeight(25);
    EXPECT_EQ(f.b1->GetFixedHeight(), 22);
    f.b1->SetNormalImage("");
    EXPECT_FALSE(b->GetNormalImage().empty());

    // A drop-down copied while empty carries float, colours, border, inset and visibility.
    auto* drop = new CVerticalLayoutUI;
    drop->SetFloat(true);
    drop->SetFloatPos({94, 63, 184, 85});
    drop->SetBkColor(0xEEEEEEEE);
    drop->SetBorderColor(0xFFFFC700);
    drop->SetBorderSize(1);
    drop->SetInset({1, 1, 1, 1});
    drop->SetChildPadding(3);
    drop->SetVisible(false);
    ASSERT_TRUE(f.pRoot->Add(drop));
    auto dropCopy = drop->Clone();
    drop->Add(new CButtonUI);
    auto* d = dynamic_cast<CVerticalLayoutUI*>(dropCopy.get());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsFloat());
    EXPECT_EQ(d->GetFloatPos(), (CDuiRect{94, 63, 184, 85}));
    EXPECT_EQ(d->GetBkColor(), 0xEEEEEEEEu);
    EXPECT_EQ(d->GetBorderColor(), 0xFFFFC700u);
    EXPECT_EQ(d->GetBorderSize(), 1);
    EXPECT_EQ(d->GetInset(), (CDuiRect{1, 1, 1, 1}));
    EXPECT_EQ(d->GetChildPadding(), 3);
    EXPECT_FALSE(d->IsVisible());
    EXPECT_EQ(d->GetCount(), 0);
    EXPECT_EQ(drop->Clone()->GetClass(), "VerticalLayout");
    EXPECT_EQ(dynamic_cast<CContainerUI*>(drop->Clone().get())->GetCount(), 0);

    // A list copies its images, not its entries or selection; an edit its limit.
    f.c1->SetHotImage("res='181'");
    f.c1->Add(new CListLabelElementUI(" a"));
    f.c1->SelectItem(0);
    auto comboCopy = f.c1->Clone();
    auto* cc = dynamic_cast<CComboBoxUI*>(comboCopy.get());
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->GetHotImage(), "res='181'");
    EXPECT_EQ(cc->GetCount(), 0);
    EXPECT_EQ(cc->GetCurSel(), -1);
    f.e1->SetMaxChar(9);
    auto editCopy = f.e1->Clone();
    EXPECT_EQ(dynamic_cast<CEditUI*>(editCopy.get())->GetMaxChar(), 9);
}

// The maximum limits typing in the native edit only: texts the program sets (a Read, an
// import) are kept whole, and the copy keeps the limit.
TEST(KitEdit, MaxCharLimitsTypingNotTextsSetByTheProgram) {
    CEditUI e;
    e.SetMaxChar(9);
    e.SetText("410.000001234");
    EXPECT_EQ(e.GetText(), "410.000001234");
    e.SetText("频道一二三四五六七八");
    EXPECT_EQ(e.GetText(), "频道一二三四五六七八");
    const auto copy = e.Clone();
    EXPECT_EQ(static_cast<CEditUI*>(copy.get())->GetMaxChar(), 9);
}

TEST(KitInput, CaptionAreaAndTooltips) {
    TForm f;
    f.pm.SetClientSize(200, 200);
    f.l1->SetToolTip("label tip");
    f.pm.UpdateLayout();
    // Left and right are margins from the sides, top and bottom the rows.
    f.pm.SetCaptionRect({0, 40, 10, 60});  // over the label l1
    EXPECT_TRUE(f.pm.IsCaptionPoint(TForm::At(2)));
    EXPECT_FALSE(f.pm.IsCaptionPoint({195, 45}));
    EXPECT_FALSE(f.pm.IsCaptionPoint({10, 61}));
    f.pm.SetCaptionRect({0, 0, 0, 20});  // over the button b1: it does not drag
    EXPECT_FALSE(f.pm.IsCaptionPoint(TForm::At(0)));
    EXPECT_EQ(f.pm.GetToolTipAt(TForm::At(2)), "label tip");
    EXPECT_EQ(f.pm.GetToolTipAt(TForm::At(0)), "");
}

// Tab passes over focusable controls that are no tab stops; the mouse still focuses them, and
// a copy keeps the setting.
TEST(KitInput, TabPassesOverControlsThatAreNoTabStops) {
    TForm f;
    f.b1->SetTabStop(false);
    f.b4->SetTabStop(false);
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        f.pm.OnKeyDown(UIKEY_TAB, false);
        order.push_back(f.pm.GetFocus()->GetName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"e1", "c1", "b2", "b3", "e1"}));
    f.Click(0);
    EXPECT_EQ(f.pm.GetFocus(), f.b1);
    EXPECT_FALSE(f.b1->Clone()->IsTabStop());
}

// A label made focusable is a Tab stop in its place (a copy is one too) and shows its tooltip
// while it has the focus: the host hears of it when the focus comes, when the tooltip changes
// then (made by its source), and when the focus leaves by Tab, by a press or because the label
// is disabled or hidden. A label with no tooltip, or one that is not focused, shows none.
TEST(KitInput, AFocusableLabelIsATabStopShowingItsTooltip) {
    TForm f;
    f.l1->SetFocusable(true);
    EXPECT_TRUE(f.l1->Clone()->IsFocusable());
    f.l1->SetToolTip("why");
    f.e1->SetToolTip("edit tip");  // an edit's tooltip is the mouse's alone
    f.pm.SetFocus(f.e1);
    f.log.clear();
    f.pm.OnKeyDown(UIKEY_TAB, false);
    ASSERT_EQ(f.pm.GetFocus(), f.l1);
    f.l1->SetToolTipSource([] { return std::string("made"); });
    f.b1->SetToolTip("other");  // not the focus's
    f.l1->SetToolTip("");
    f.l1->SetToolTip("again");
    f.pm.OnKeyDown(UIKEY_TAB, false);
    EXPECT_EQ(f.pm.GetFocus(), f.c1);
    f.Click(2);
    f.l1->SetEnabled(false);
    f.l1->SetEnabled(true);
    f.Click(2);
    f.l1->SetVisible(false);
    auto only = [&f] {
        std::vector<std::string> tips;
        for (const std::string& line : f.log)
            if (line.rfind("host:FocusToolTip", 0) == 0) tips.push_back(line);
        return tips;
    };
    EXPECT_EQ(only(), (std::vector<std::string>{"host:FocusToolTip 'why' at 0,60", "host:FocusToolTip 'made' at 0,60",
                                                 "host:FocusToolTip '' at 0,0", "host:FocusToolTip 'again' at 0,60",
                                                 "host:FocusToolTip '' at 0,0", "host:FocusToolTip 'again' at 0,60",
                                                 "host:FocusToolTip '' at 0,0", "host:FocusToolTip 'again' at 0,60",
                                                 "host:FocusToolTip '' at 0,0"}));
    EXPECT_EQ(f.pm.GetFocusToolTip(), "");
}

// The keys of a focused list select as a choice with the mouse does, with its "itemselect";
// entries that are disabled are passed over, letters and digits ignore leading spaces and
// case and go round the end.
TEST(KitInput, ListKeysSelectEntriesWithTheirItemSelect) {
    TForm f;
    for (const char* text : {"Alpha", " COM1", "beta", " COM8", "Bravo", " 57600"}) f.c1->Add(new CListLabelElementUI(text));
    f.c1->GetItemAt(2)->SetEnabled(false);
    const struct {
        int from;
        int key;
        bool alt;
        bool used;
        TLog log;
    } cases[] = {
        {0, UIKEY_DOWN, false, true, {"itemselect c1 1"}},
        {1, UIKEY_DOWN, false, true, {"itemselect c1 3"}},  // over the disabled entry
        {5, UIKEY_DOWN, false, true, {}},                   // the last stays
        {3, UIKEY_UP, false, true, {"itemselect c1 1"}},
        {0, UIKEY_UP, false, true, {}},
        {3, UIKEY_HOME, false, true, {"itemselect c1 0"}},
        {1, UIKEY_END, false, true, {"itemselect c1 5"}},
        {0, 'C', false, true, {"itemselect c1 1"}},
        {1, 'C', false, true, {"itemselect c1 3"}},
        {3, 'C', false, true, {"itemselect c1 1"}},  // round the end
        {0, 'B', false, true, {"itemselect c1 4"}},  // "beta" is disabled
        {4, 'A', false, true, {"itemselect c1 0"}},
        {0, '5', false, true, {"itemselect c1 5"}},
        {0, 'Z', false, true, {}},
        {0, UIKEY_DOWN, true, true, {"dropdown c1", "host:ShowDropDown c1"}},
        {0, UIKEY_F4, false, true, {"dropdown c1", "host:ShowDropDown c1"}},
        {0, UIKEY_ESCAPE, false, false, {}},
        {0, UIKEY_RETURN, false, false, {}},
    };
    f.notifier.m_handler = [&f](TNotifyUI& msg) {
        if (msg.sType == "itemselect") f.log.back() += " " + std::to_string(msg.wParam);
    };
    f.c1->SetFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key) + (c.alt ? " alt" : ""));
        f.c1->SelectItem(c.from);
        f.Take();
        EXPECT_EQ(f.pm.OnKeyDown(c.key, false, c.alt), c.used);
        EXPECT_EQ(f.Take(), c.log);
    }
}

namespace {

// Two menus under the form: headers hF and hL in a row under it, each with a floating
// drop-down below the row; the File one holds f1, a disabled f2, a separator and f3.
class CFakeMenuBar : public IMenuBarUI {
public:
    explicit CFakeMenuBar(TForm& f) : m_f(f) {
        auto* bar = AddNamed<CHorizontalLayoutUI>(f.pRoot, "bar");
        m_pHeaders[0] = AddNamed<CButtonUI>(bar, "hF");
        m_pHeaders[1] = AddNamed<CButtonUI>(bar, "hL");
        for (int i = 0; i < 2; ++i) {
            m_pDrops[i] = AddNamed<CVerticalLayoutUI>(f.pRoot, i == 0 ? "dF" : "dL", 0);
            m_pDrops[i]->SetFloat(true);
            m_pDrops[i]->SetFloatPos({100 * i, 140, 100 * i + 100, 200});
            m_pDrops[i]->SetVisible(false);
        }
        f1 = AddNamed<CButtonUI>(m_pDrops[0], "f1");
        AddNamed<CButtonUI>(m_pDrops[0], "f2")->SetEnabled(false);
        AddNamed<CControlUI>(m_pDrops[0], "sep");
        f3 = AddNamed<CButtonUI>(m_pDrops[0], "f3");
        l1 = AddNamed<CButtonUI>(m_pDrops[1], "l1");
        f.pm.SetMenuBar(this);
        f.pm.UpdateLayout();
    }
    ~CFakeMenuBar() override { m_f.pm.SetMenuBar(nullptr); }
    int GetMenuCount() const override { return 2; }
    CControlUI* GetMenuHeader(int i) const override { return m_pHeaders[i]; }
    CContainerUI* GetMenuDropDown(int i) const override { return m_pDrops[i]; }
    int GetMenuAccessKey(int i) const override { return i == 0 ? 'F' : 'L'; }
    int GetOpenMenu() const override { return m_nOpen; }
    void OpenMenu(int i) override {
        m_f.log.push_back("bar:open " + std::to_string(i));
        for (int k = 0; k < 2; ++k) m_pDrops[k]->SetVisible(k == i);
        m_nOpen = i;
        m_f.pm.UpdateLayout();
    }
    void CloseMenus() override {
        m_f.log.push_back("bar:close");
        for (CVerticalLayoutUI* d : m_pDrops) d->SetVisible(false);
        m_nOpen = -1;
    }
    CDuiPoint Centre(const CControlUI* c) const {
        const CDuiRect& r = c->GetPos();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    CButtonUI* m_pHeaders[2] = {};
    CVerticalLayoutUI* m_pDrops[2] = {};
    CButtonUI* f1 = nullptr;
    CButtonUI* f3 = nullptr;
    CButtonUI* l1 = nullptr;

private:
    TForm& m_f;
    int m_nOpen = -1;
};

}  // namespace

// F10 and Alt with a letter open a drop-down through its header's focus and highlight its
// first item; the arrows move the highlight over the enabled items and between the menus,
// Enter gives the highlighted item the focus.
TEST(KitInput, MenuKeysOpenMoveAndChoose) {
    TForm f;
    CFakeMenuBar bar(f);
    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_F10, false));
    EXPECT_EQ(f.Take(), (TLog{"setfocus hF", "bar:open 0"}));
    EXPECT_EQ(f.pm.GetHot(), bar.f1);
    EXPECT_TRUE(bar.f1->IsHot());
    const struct {
        int key;
        CControlUI* hot;
        TLog log;
    } steps[] = {
        {UIKEY_DOWN, bar.f3, {}},  // over the disabled item and the separator
        {UIKEY_DOWN, bar.f1, {}},  // round the end
        {UIKEY_UP, bar.f3, {}},
        {UIKEY_RIGHT, bar.l1, {"killfocus hF", "setfocus hL", "bar:open 1"}},
        {UIKEY_RIGHT, bar.f1, {"killfocus hL", "setfocus hF", "bar:open 0"}},  // round the end
        {UIKEY_LEFT, bar.l1, {"killfocus hF", "setfocus hL", "bar:open 1"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hot->GetName());
        EXPECT_TRUE(f.pm.OnKeyDown(s.key, false));
        EXPECT_EQ(f.pm.GetHot(), s.hot);
        EXPECT_EQ(f.Take(), s.log);
    }
    EXPECT_FALSE(bar.f1->IsHot());
    EXPECT_TRUE(f.pm.OnKeyDown('F', false, true));
    EXPECT_EQ(f.Take(), (TLog{"killfocus hL", "setfocus hF", "bar:open 0"}));
    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_DOWN, false));
    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_RETURN, false));
    EXPECT_EQ(f.Take(), (TLog{"killfocus hF", "setfocus f3"}));
    EXPECT_FALSE(f.pm.OnKeyDown('Q', false, true)) << "no menu has that letter";
}

// Escape, F10 and a press outside close the open drop-down and give the focus back to where
// it was before; the press goes no further. Without an open drop-down Escape is not the
// menus' key (the window closes), and a press on another header switches menus.
TEST(KitInput, MenusCloseAndGiveTheFocusBack) {
    TForm f;
    CFakeMenuBar bar(f);
    f.Click(1);  // the edit
    f.Take();
    EXPECT_TRUE(f.pm.OnKeyDown('L', false, true));
    f.Take();
    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_ESCAPE, false));
    EXPECT_EQ(f.Take(), (TLog{"killfocus hL", "setfocus e1", "host:BeginEdit e1", "bar:close"}));
    EXPECT_FALSE(f.pm.OnKeyDown(UIKEY_ESCAPE, false));

    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_F10, false));
    f.Take();
    EXPECT_TRUE(f.pm.OnKeyDown(UIKEY_F10, false));
    EXPECT_EQ(f.Take(), (TLog{"killfocus hF", "setfocus e1", "host:BeginEdit e1", "bar:close"}));

    const struct {
        const char* what;
        CDuiPoint pt;
    } presses[] = {
        {"a button", TForm::At(4)},
        {"a blank part", {150, 170}},
        {"its own header", bar.Centre(bar.m_pHeaders[0])},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        f.Click(1);
        f.pm.OnKeyDown(UIKEY_F10, false);
        f.Take();
        f.pm.OnMouseDown(p.pt);
        f.pm.OnMouseUp(p.pt);
        EXPECT_EQ(f.Take(), (TLog{"killfocus hF", "setfocus e1", "host:BeginEdit e1", "bar:close"}));
    }
}

// A press on another header with a drop-down open goes on to that header (the window then
// shows its drop-down); so does a press on an item of the open drop-down.
TEST(KitInput, PressesOnAnotherHeaderOrAnItemGoOn) {
    TForm f;
    CFakeMenuBar bar(f);
    f.pm.OnKeyDown(UIKEY_F10, false);
    f.Take();
    f.pm.OnMouseDown(bar.Centre(bar.m_pHeaders[1]));
    EXPECT_EQ(f.Take(), (TLog{"killfocus hF", "setfocus hL"}));
    f.pm.OnMouseUp(bar.Centre(bar.m_pHeaders[1]));
    f.Take();
    f.pm.OnMouseDown(bar.Centre(bar.f1));
    EXPECT_EQ(f.Take(), (TLog{"killfocus hL", "setfocus f1"}));
}
