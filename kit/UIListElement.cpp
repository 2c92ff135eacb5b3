/*
 * Makes list entries that behave as labels; the second constructor stores the text directly,
 * without a setter.
 */
#include "UIListElement.h"

CListLabelElementUI::CListLabelElementUI() = default;

CListLabelElementUI::CListLabelElementUI(const std::string& text) { m_sText = text; }

std::string CListLabelElementUI::GetClass() const { return "ListLabelElement"; }

std::unique_ptr<CControlUI> CListLabelElementUI::CreateSame() const {
    return std::make_unique<CListLabelElementUI>();
}
