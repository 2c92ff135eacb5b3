#include "ui/controls/LabelAndComboUI.h"

#include <memory>

CLabelAndComboUI::CLabelAndComboUI(const std::string& label, int labelWidth, CComboBoxUI** ppCombo,
                                   CLabelUI** ppLabel) {
    SetFixedHeight(22);
    SetInset({0, 1, 0, 1});

    auto pLabel = std::make_unique<CLabelUI>();
    m_pLabel = pLabel.get();
    if (Add(m_pLabel)) (void)pLabel.release();
    m_pLabel->SetText(label);
    m_pLabel->SetFixedWidth(labelWidth);
    // The label's default style without centring or single line, right-aligned: drawn from
    // the top, 2 pixels down by its padding.
    m_pLabel->SetTextStyle((m_pLabel->GetTextStyle() & ~(UIDT_CENTER | UIDT_VCENTER | UIDT_SINGLELINE)) | UIDT_RIGHT);
    m_pLabel->SetTextPadding({0, 2, 2, 0});

    auto pCombo = std::make_unique<CComboBoxUI>();
    m_pCombo = pCombo.get();
    if (Add(m_pCombo)) (void)pCombo.release();
    // The 21-pixel right corner keeps the arrow part unstretched.
    m_pCombo->SetNormalImage("res='180' restype='png' corner='2,2,21,2'");
    m_pCombo->SetHotImage("res='181' restype='png' corner='2,2,21,2'");
    m_pCombo->SetDisabledImage("res='183' restype='png' corner='2,2,21,2'");

    *ppCombo = m_pCombo;
    if (ppLabel) *ppLabel = m_pLabel;
}

std::string CLabelAndComboUI::GetClass() const { return "LabelAndCombo"; }

void CLabelAndComboUI::SetEnabled(bool enabled) {
    CHorizontalLayoutUI::SetEnabled(enabled);
    m_pLabel->SetEnabled(enabled);
    m_pCombo->SetEnabled(enabled);
}
