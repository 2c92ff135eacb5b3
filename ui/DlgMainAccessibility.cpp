// What a screen reader learns of the main window beyond what the kit tells by itself: the
// title bar, the menu bar with its drop-downs, the two groups by their captions, the logo,
// the Unlock buttons by the row they unlock, and the status label's colour as a word.
#include "ui/DlgMain.h"
#include "ui/controls/GroupBoxUI.h"
#include "ui/controls/LabelAndEditUI.h"

void DlgMain::DescribeForAssistiveTechnology() {
    CAccessibilityUI& a = m_pm.GetAccessibility();
    a.SetRole(m_pTitleLabel->GetParent(), UIAccRole::TitleBar);
    a.SetRole(m_pFileHeader->GetParent(), UIAccRole::MenuBar);

    const std::pair<CButtonUI*, CVerticalLayoutUI*> menus[] = {
        {m_pFileHeader, m_pFileDropDown}, {m_pLanguageHeader, m_pLanguageDropDown}, {m_pHelpHeader, m_pHelpDropDown}};
    for (const auto& [header, dropDown] : menus) {
        a.SetRole(header, UIAccRole::MenuBarItem);
        a.SetRole(dropDown, UIAccRole::Menu);
        a.SetPopup(header, dropDown);
        // The items are buttons, the separators plain controls.
        for (const auto& item : dropDown->GetItems())
            a.SetRole(item.get(), dynamic_cast<CButtonUI*>(item.get()) ? UIAccRole::MenuItem : UIAccRole::Separator);
    }

    for (CGroupBoxUI* group : {m_pFrequencyGroup, m_pPortGroup}) {
        CLabelUI* caption = group->GetCaptionLabel();
        a.SetRole(group, UIAccRole::Group);
        a.SetNameSource(group, [caption] { return caption->GetText(); });
        // The caption is the group's name, not a text of its own.
        a.SetRole(caption, UIAccRole::None);
    }
    // The logo heads the third column, above the port group.
    if (auto* column = dynamic_cast<CContainerUI*>(m_pPortGroup->GetParent()))
        a.SetRole(column->GetItemAt(0), UIAccRole::Graphic);

    // Both Unlock buttons say "Unlock": the field they unlock tells them apart.
    for (const auto& [button, edit] : {std::pair<CButtonUI*, CEditUI*>{m_pSnUnlockButton, m_pSnEdit},
                                       std::pair<CButtonUI*, CEditUI*>{m_pHardwareUnlockButton, m_pHardwareEdit}}) {
        a.SetNameSource(button, [&a, button, edit] { return button->GetText() + " " + a.Describe(edit).sName; });
    }

    // The colour says how the operation ended; a reader hears it as a word.
    a.SetNameSource(m_pStatusLabel, [this] {
        const UIColor colour = m_pStatusLabel->GetBkColor();
        std::string word;
        if (colour == kStatusSuccessColor) word = Tr("成功", "success");
        else if (colour == kStatusFailureColor) word = Tr("失败", "failure");
        else if (colour != 0) word = Tr("进行中", "in progress");
        const std::string& text = m_pStatusLabel->GetText();
        if (word.empty()) return text;
        return text.empty() ? word : text + " (" + word + ")";
    });
}
