// A push button.
#pragma once

#include <memory>
#include <string>

#include "UILabel.h"
#include "UIPressable.h"

extern template class CPressableUI<CLabelUI>;

// A label that the mouse presses: "click" when the mouse button is released over it, and
// when Space or Enter is pressed while it has the focus.
class CButtonUI : public CPressableUI<CLabelUI> {
public:
    CButtonUI();  // text style UIDT_SINGLELINE | UIDT_CENTER | UIDT_VCENTER
    std::string GetClass() const override;
    void DoEvent(TEventUI& event) override;

protected:
    std::unique_ptr<CControlUI> CreateSame() const override;
    void OnReleased(CDuiPoint pt) override;
};
