#include "ui/MainMenus.h"

namespace {

const char* const kHeaderHotImage = "res='175' restype='png' corner='3,3,3,3'";
const char* const kHeaderOpenImage = "res='184' restype='png' corner='2,2,2,2'";

}  // namespace

bool CMainMenus::IsHeaderFocused() const {
    const CControlUI* focus = m_pm.GetFocus();
    return focus && (focus == m_ui.pFileHeader || focus == m_ui.pLanguageHeader || focus == m_ui.pHelpHeader);
}

void CMainMenus::CloseMenus() {
    m_bMenuMode = IsHeaderFocused();
    if (m_bMenuMode) return;
    m_ui.pFileDropDown->SetVisible(false);
    m_ui.pLanguageDropDown->SetVisible(false);
    m_ui.pHelpDropDown->SetVisible(false);
    for (CButtonUI* header : {m_ui.pFileHeader, m_ui.pLanguageHeader, m_ui.pHelpHeader}) {
        header->SetHotImage(kHeaderHotImage);
        header->SetNormalImage("");
    }
    // Without this reset, OpenMenu would take the same menu for still open and skip its header
    // images.
    m_nOpenMenu = -1;
}

void CMainMenus::TrackHover(CDuiPoint pt) {
    if (!m_bMenuMode) return;
    const CControlUI* hit = m_pm.FindControl(pt);
    for (int i = 0; i < GetMenuCount(); ++i) {
        if (hit && hit == GetMenuHeader(i)) OpenMenu(i);
    }
}

CControlUI* CMainMenus::GetMenuHeader(int i) const {
    CButtonUI* const headers[] = {m_ui.pFileHeader, m_ui.pLanguageHeader, m_ui.pHelpHeader};
    // An index outside 0 to 2 gives null.
    return i >= 0 && i < 3 ? headers[i] : nullptr;
}

CContainerUI* CMainMenus::GetMenuDropDown(int i) const {
    CVerticalLayoutUI* const dropDowns[] = {m_ui.pFileDropDown, m_ui.pLanguageDropDown, m_ui.pHelpDropDown};
    return i >= 0 && i < 3 ? dropDowns[i] : nullptr;
}

int CMainMenus::GetMenuAccessKey(int i) const {
    static const int keys[] = {'F', 'L', 'H'};
    return i >= 0 && i < 3 ? keys[i] : 0;
}

void CMainMenus::OpenMenu(int b) {
    CButtonUI* const headers[] = {m_ui.pFileHeader, m_ui.pLanguageHeader, m_ui.pHelpHeader};
    // Done before the early return, so a repeated call still shows drop-down b and hides the other
    // two.
    for (int i = 0; i < 3; ++i) GetMenuDropDown(i)->SetVisible(i == b);
    if (b == m_nOpenMenu) return;
    m_nOpenMenu = b;
    for (int i = 0; i < 3; ++i) {
        headers[i]->SetHotImage(i == b ? kHeaderOpenImage : "");
        headers[i]->SetNormalImage(i == b ? kHeaderOpenImage : "");
    }
}

void CMainMenus::OnFocusLost() {
    // The focus must move first, because CloseMenus closes nothing while a header has it.
    if (IsHeaderFocused()) m_ui.pMinimizeButton->SetFocus();
    CloseMenus();
}

void CMainMenus::ResetItem(CControlUI* item) {
    // The second call reads the state the first one left, so an enabled item goes off and on again
    // and a disabled one ends disabled.
    item->SetEnabled(!item->IsEnabled());
    item->SetEnabled(!item->IsEnabled());
}

bool CMainMenus::IsMenuItem(const CControlUI* control) const {
    if (!control) return false;
    for (int i = 0; i < GetMenuCount(); ++i) {
        if (control == GetMenuHeader(i) || control->IsDescendantOf(GetMenuDropDown(i))) return true;
    }
    return false;
}
