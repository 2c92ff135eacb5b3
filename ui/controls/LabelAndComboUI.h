// One row: a right-aligned label of fixed width, then a drop-down list that takes the rest.
#pragma once

#include <string>

#include "kit/UIContainer.h"
#include "kit/UIControls.h"

class CLabelAndComboUI : public CHorizontalLayoutUI {
public:
    // ppCombo is required; the label is stored only when ppLabel is given.
    CLabelAndComboUI(const std::string& label, int labelWidth, CComboBoxUI** ppCombo, CLabelUI** ppLabel = nullptr);

    std::string GetClass() const override;
    // The row, then its label, then its field.
    void SetEnabled(bool enabled) override;

    CLabelUI* GetLabel() const { return m_pLabel; }

private:
    CLabelUI* m_pLabel = nullptr;
    CComboBoxUI* m_pCombo = nullptr;
};
