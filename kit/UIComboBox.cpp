/*
 * Keeps a list of entries with one selected index and turns presses and keys into a new selection
 * or an open popup. Keys go from DoEvent through EntryForKey, which only searches, to SelectItem,
 * which changes the index and notifies; a press goes through OnPressed to DropDown and on to the
 * host. Adding and removing entries shift the index so that it stays on the same entry. Handlers
 * of the notifications may destroy the list, so nothing may touch it after a notification without
 * a watch.
 */
#include "UIComboBox.h"

#include "UIAttributes.h"
#include "UIManager.h"

CComboBoxUI::CComboBoxUI() = default;

std::string CComboBoxUI::GetClass() const { return "Combo"; }

std::unique_ptr<CControlUI> CComboBoxUI::CreateSame() const { return std::make_unique<CComboBoxUI>(); }

void CComboBoxUI::CopySettingsTo(CControlUI& other) const {
    CPressableUI::CopySettingsTo(other);
    // The cast is unchecked: the target must be a combo, as CreateSame makes it. The selection is
    // not copied here.
    static_cast<CComboBoxUI&>(other).m_rcTextPadding = m_rcTextPadding;
}

void CComboBoxUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "textpadding") SetTextPadding(ParseUIRect(value));
    else CPressableUI::SetAttribute(name, value);
}

bool CComboBoxUI::SelectItem(int iIndex) {
    if (iIndex == m_iCurSel) return m_iCurSel >= 0;
    const int old = m_iCurSel;
    m_iCurSel = -1;
    Invalidate();
    if (iIndex < 0 || m_items.empty()) return false;
    // With three entries, index 7 becomes 2. The test for an unchanged selection came before this,
    // so 7 still notifies when entry 2 was selected already.
    if (iIndex >= GetCount()) iIndex = GetCount() - 1;
    const CControlUI* entry = m_items[static_cast<size_t>(iIndex)].get();
    if (!entry->IsVisible() || !entry->IsEnabled()) return false;
    m_iCurSel = iIndex;
    Invalidate();
    if (!m_pManager) return true;
    // The watch tells after the notification whether this object still exists; only then may the
    // selection be read again.
    CPaintManagerUI::CControlWatch alive(*m_pManager, this);
    m_pManager->SendNotify(this, "itemselect", static_cast<UIWPARAM>(iIndex), old);
    // The handler may have destroyed the list or selected again.
    return alive ? m_iCurSel >= 0 : true;
}

std::string CComboBoxUI::GetText() const {
    if (m_iCurSel < 0 || m_iCurSel >= GetCount()) return "";
    return m_items[static_cast<size_t>(m_iCurSel)]->GetText();
}

bool CComboBoxUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CComboBoxUI::AddAt(CControlUI* pControl, int iIndex) {
    // The container decides first, because a refused control must not shift the selection.
    if (!CContainerUI::AddAt(pControl, iIndex)) return false;
    if (m_iCurSel >= 0 && iIndex <= m_iCurSel) ++m_iCurSel;  // the selected entry moved down
    return true;
}

bool CComboBoxUI::Remove(CControlUI* pControl) {
    // The index has to be looked up before the container drops the entry.
    const int index = GetItemIndex(pControl);
    if (index < 0) return false;
    // Removing the selected entry clears the selection without "itemselect"; with entry 3
    // selected, removing entry 1 makes it 2.
    if (index == m_iCurSel) m_iCurSel = -1;
    else if (index < m_iCurSel) --m_iCurSel;
    Invalidate();
    return CContainerUI::Remove(pControl);
}

void CComboBoxUI::RemoveAll() {
    m_iCurSel = -1;
    Invalidate();
    CContainerUI::RemoveAll();
}

void CComboBoxUI::DropDown() {
    if (!m_pManager) return;
    CPaintManagerUI::CControlWatch alive(*m_pManager, this);
    m_pManager->SendNotify(this, "dropdown");
    // The handler may fill the list, but also hide, disable or destroy it, so all this is tested
    // after the notification and not before. The watch comes first, since the other tests read the
    // object.
    if (!alive || !IsReallyVisible() || !IsReallyEnabled()) return;
    if (IWindowHost* host = m_pManager->GetHost()) host->ShowDropDown(this);
}

// Entries are shown only by the host's popup: they get no place in the window.
void CComboBoxUI::SetPos(const CDuiRect& rc) { m_rcItem = rc; }

// A hit gives the list itself and not an entry, since entries have no place in the window.
CControlUI* CComboBoxUI::FindControl(CDuiPoint pt) {
    if (!m_bVisible || !m_rcItem.Contains(pt)) return nullptr;
    return this;
}

void CComboBoxUI::OnPressed() {
    if (IsReallyEnabled()) DropDown();  // may destroy this list
}

void CComboBoxUI::DoEvent(TEventUI& event) {
    if (event.Type != UIEventType::KeyDown) {
        CPressableUI::DoEvent(event);
        return;
    }
    // Tested before the list keys, because Alt+Down shares its key code with the plain Down that
    // moves the selection.
    if ((event.bAlt && event.nKey == UIKEY_DOWN) || (!event.bAlt && event.nKey == UIKEY_F4)) {
        event.bHandled = true;
        DropDown();  // may destroy this list
        return;
    }
    const int key = event.nKey;
    if (event.bAlt || !(key == UIKEY_UP || key == UIKEY_DOWN || key == UIKEY_HOME || key == UIKEY_END || IsUIKeyChar(key)))
        return;
    // Handled even when the key leads to no entry, such as Up on the first one.
    event.bHandled = true;
    const int entry = EntryForKey(key, m_iCurSel);
    if (entry >= 0) SelectItem(entry);  // may destroy this list
}

int CComboBoxUI::EntryForKey(int key, int from) const {
    auto selectable = [this](int i) {
        const CControlUI* entry = m_items[static_cast<size_t>(i)].get();
        return entry->IsVisible() && entry->IsEnabled();
    };
    const int count = GetCount();
    switch (key) {
    case UIKEY_UP:
        // Without a selection (-1) the loop does not run, so Up leads nowhere, while Down starts
        // at entry 0.
        for (int i = from - 1; i >= 0; --i)
            if (selectable(i)) return i;
        return -1;
    case UIKEY_DOWN:
        for (int i = from + 1; i < count; ++i)
            if (selectable(i)) return i;
        return -1;
    case UIKEY_HOME:
        for (int i = 0; i < count; ++i)
            if (selectable(i)) return i;
        return -1;
    case UIKEY_END:
        for (int i = count - 1; i >= 0; --i)
            if (selectable(i)) return i;
        return -1;
    default:
        break;
    }
    if (!IsUIKeyChar(key)) return -1;
    for (int step = 1; step <= count; ++step) {
        // Starts after the current entry and goes around once. With three entries, from 2 the
        // first step gives (2 + 1 + 3) % 3 = 0; from -1 it gives 0 as well. The last step comes
        // back to the current entry, so a sole match is found again and SelectItem leaves it
        // alone.
        const int i = ((from < 0 ? -1 : from) + step + count) % count;
        if (!selectable(i)) continue;
        const std::string text = m_items[static_cast<size_t>(i)]->GetText();
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const char c = text[first];
        // Only a to z are raised to upper case before the comparison, so the key code must be the
        // capital letter or the digit; "  beta" matches the key B.
        if ((c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == key) return i;
    }
    return -1;
}

// The control's own painting, without the entries that a container would paint.
void CComboBoxUI::DoPaint(IRenderer& r, const CDuiRect& clip) { CControlUI::DoPaint(r, clip); }

void CComboBoxUI::PaintText(IRenderer& r) {
    const std::string text = GetText();
    const CDuiRect rc = m_rcItem.Deflate(m_rcTextPadding);
    // Nothing is drawn without a selected text or when the padding leaves no room.
    if (text.empty() || rc.IsEmpty()) return;
    UIColor color = 0xFF000000;
    // Without a manager there are no default colours to ask for, and the text stays opaque black.
    if (m_pManager) color = IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();
    r.DrawText(rc, text, color, GetFontInfo(-1), UIDT_SINGLELINE | UIDT_VCENTER | UIDT_END_ELLIPSIS);
}
