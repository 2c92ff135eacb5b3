/*
 * Builds the row by adding the label before the edit field, which sets their order on screen. Each
 * child is held by a unique_ptr until Add accepts it; from then on the row owns it, and the
 * members and the caller's pointers only refer to it.
 */
#include "ui/controls/LabelAndEditUI.h"

#include <memory>

CLabelAndEditUI::CLabelAndEditUI(const std::string& label, int labelWidth, CEditUI** ppEdit, CLabelUI** ppLabel) {
    SetFixedHeight(23);

    auto pLabel = std::make_unique<CLabelUI>();
    m_pLabel = pLabel.get();
    if (Add(m_pLabel)) (void)pLabel.release();
    m_pLabel->SetText(label);
    m_pLabel->SetFixedWidth(labelWidth);
    m_pLabel->SetTextStyle(UIDT_RIGHT | UIDT_VCENTER);
    m_pLabel->SetTextPadding({0, 0, 2, 0});

    auto pEdit = std::make_unique<CEditUI>();
    m_pEdit = pEdit.get();
    if (Add(m_pEdit)) (void)pEdit.release();
    // The corner values keep the border's edges unstretched while the field's width varies.
    m_pEdit->SetNormalImage("res='164' restype='png' corner='2,4,2,4'");
    m_pEdit->SetDisabledImage("res='170' restype='png' corner='2,4,2,4'");

    *ppEdit = m_pEdit;
    if (ppLabel) *ppLabel = m_pLabel;
}

std::string CLabelAndEditUI::GetClass() const { return "LabelAndEdit"; }

void CLabelAndEditUI::SetEnabled(bool enabled) {
    CHorizontalLayoutUI::SetEnabled(enabled);
    m_pLabel->SetEnabled(enabled);
    m_pEdit->SetEnabled(enabled);
}
