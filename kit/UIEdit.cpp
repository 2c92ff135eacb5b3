/*
 * Adds a typing limit and two state images to the label, each settable by attribute and carried
 * over to copies.
 */
#include "UIEdit.h"

#include <cstdlib>

#include "UIManager.h"

CEditUI::CEditUI() {
    m_uTextStyle = UIDT_SINGLELINE | UIDT_VCENTER;
    m_rcTextPadding = {4, 0, 4, 0};
}

CEditUI::~CEditUI() {
    // Left to a base destructor, this would come when the object is no longer a CEditUI and its
    // members are gone.
    if (m_pManager) m_pManager->ReleaseControl(this);
}

std::string CEditUI::GetClass() const { return "Edit"; }

std::unique_ptr<CControlUI> CEditUI::CreateSame() const { return std::make_unique<CEditUI>(); }

void CEditUI::CopySettingsTo(CControlUI& other) const {
    CLabelUI::CopySettingsTo(other);
    // Requires other to be a CEditUI, as CreateSame makes it.
    auto& o = static_cast<CEditUI&>(other);
    o.m_iMaxChar = m_iMaxChar;
    o.m_sNormalImage = m_sNormalImage;
    o.m_sDisabledImage = m_sDisabledImage;
}

void CEditUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "maxchar") SetMaxChar(std::atoi(value.c_str()));
    else if (name == "normalimage") SetNormalImage(value);
    else if (name == "disabledimage") SetDisabledImage(value);
    else CLabelUI::SetAttribute(name, value);
}

// A negative number, like text atoi cannot read, ends as 0.
void CEditUI::SetMaxChar(int n) { m_iMaxChar = n < 0 ? 0 : n; }

void CEditUI::SetNormalImage(const std::string& s) {
    m_sNormalImage = s;
    Invalidate();
}

void CEditUI::SetDisabledImage(const std::string& s) {
    m_sDisabledImage = s;
    Invalidate();
}

void CEditUI::PaintStatusImage(IRenderer& r) {
    // The normal image also serves a disabled edit whose own image is unset or fails to draw.
    if (!IsEnabled() && !m_sDisabledImage.empty() && DrawImage(r, m_sDisabledImage)) return;
    DrawImage(r, m_sNormalImage);
}
