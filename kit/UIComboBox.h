// A drop-down list.
#pragma once

#include <memory>
#include <string>

#include "UIContainer.h"
#include "UIPressable.h"

extern template class CPressableUI<CContainerUI>;

// Its entries are its children (CListLabelElementUI), owned by it; they are not laid out or
// painted in the window, only in the popup. The control shows the text of the selected entry.
// A press opens the popup; the list stays pushed while the mouse button that opened it is
// held down. Keys while it has the focus: Up and Down select the entry before or after,
// Home and End the first and the last, a letter or digit the next entry whose text (leading
// spaces aside) begins with it, around the end; each selects as SelectItem does, with its
// "itemselect". Alt+Down and F4 open the popup, whose own keys close it.
class CComboBoxUI : public CPressableUI<CContainerUI> {
public:
    CComboBoxUI();
    std::string GetClass() const override;
    void SetAttribute(const std::string& name, const std::string& value) override;

    // Selecting entry i, without taking the focus:
    //  1. i equal to the current selection: nothing happens, no notification;
    //  2. otherwise the selection becomes -1 first; a negative i leaves it there;
    //  3. an empty list stays at -1; i past the end takes the last entry;
    //  4. an entry that is not visible and enabled is refused (selection stays -1);
    //  5. the entry becomes the selection and "itemselect" is sent, handled before this
    //     call returns.
    // Returns true when an entry is selected afterwards.
    bool SelectItem(int iIndex);
    int GetCurSel() const { return m_iCurSel; }
    // The selected entry's text, empty without selection.
    std::string GetText() const override;

    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    void RemoveAll() override;  // also clears the selection

    // Text area inside the frame (left, top, right, bottom margins).
    const CDuiRect& GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(const CDuiRect& rc) { m_rcTextPadding = rc; }

    // Opens the popup: sends "dropdown", then asks the host to show the entries.
    void DropDown();
    // The entry that a list key (Up, Down, Home, End, a letter or digit) leads to from entry
    // `from` (-1: none) by the rules above, or -1 when it leads nowhere; the open popup
    // moves its highlight by the same rules.
    int EntryForKey(int key, int from) const;

    void DoEvent(TEventUI& event) override;
    void SetPos(const CDuiRect& rc) override;
    CControlUI* FindControl(CDuiPoint pt) override;
    void DoPaint(IRenderer& r, const CDuiRect& clip) override;

protected:
    void CopySettingsTo(CControlUI& other) const override;
    std::unique_ptr<CControlUI> CreateSame() const override;
    void OnPressed() override;
    void PaintText(IRenderer& r) override;

    int m_iCurSel = -1;
    CDuiRect m_rcTextPadding{4, 1, 22, 1};
};
