// One row: a right-aligned label of fixed width, then an edit field that takes the rest.
#pragma once

#include <string>

#include "kit/UIContainer.h"
#include "kit/UIControls.h"

class CLabelAndEditUI : public CHorizontalLayoutUI {
public:
    // ppEdit is required; the label is stored only when ppLabel is given.
    CLabelAndEditUI(const std::string& label, int labelWidth, CEditUI** ppEdit, CLabelUI** ppLabel = nullptr);

    std::string GetClass() const override;
    // The row, then its label, then its field.
    void SetEnabled(bool enabled) override;

    CLabelUI* GetLabel() const { return m_pLabel; }

private:
    CLabelUI* m_pLabel = nullptr;
    CEditUI* m_pEdit = nullptr;
};
