// One entry of a drop-down list.
#pragma once

#include <string>

#include "UILabel.h"

// A label with its own class name, so attributes and copies can tell entries from plain labels.
class CListLabelElementUI : public CLabelUI {
public:
    CListLabelElementUI();
    explicit CListLabelElementUI(const std::string& text);
    std::string GetClass() const override;

protected:
    std::unique_ptr<CControlUI> CreateSame() const override;
};
