// What a screen reader learns of the main window beyond what the kit tells by itself: the
// title bar, the menu bar with its drop-downs, the two groups by their captions, the logo,
// the Unlock buttons by the row they unlock, and the status line's colour as a word.
#include "kit/UIAccessibility.h"
#include "ui/MainTexts.h"
#include "ui/MainView.h"
#include "ui/controls/GroupBoxUI.h"

void CMainView::DescribeForAssistiveTechnology(CAccessibilityUI& a, const CMainTexts& texts) const {
    a.SetRole(m_ui.pTitleLabel->GetParent(), UIAccRole::TitleBar);
    a.SetRole(m_ui.pFileHeader->GetParent(), UIAccRole::MenuBar);

    const std::pair<CButtonUI*, CVerticalLayoutUI*> menus[] = {{m_ui.pFileHeader, m_ui.pFileDropDown},
                                                               {m_ui.pLanguageHeader, m_ui.pLanguageDropDown},
                                                               {m_ui.pHelpHeader, m_ui.pHelpDropDown}};
    for (const auto& [header, dropDown] : menus) {
        a.SetRole(header, UIAccRole::MenuBarItem);
        a.SetRole(dropDown, UIAccRole::Menu);
        a.SetPopup(header, dropDown);
        // The items are buttons, the separators plain controls.
        for (const auto& item : dropDown->GetItems())
            a.SetRole(item.get(), dynamic_cast<CButtonUI*>(item.get()) ? UIAccRole::MenuItem : UIAccRole::Separator);
    }

    for (CGroupBoxUI* group : {m_ui.pFrequencyGroup, m_ui.pPortGroup}) {
        CLabelUI* caption = group->GetCaptionLabel();
        a.SetRole(group, UIAccRole::Group);
        a.SetNameSource(group, [caption] { return caption->GetText(); });
        // The caption is the group's name, not a text of its own.
        a.SetRole(caption, UIAccRole::None);
    }
    // The logo heads the third column, above the port group.
    if (auto* column = dynamic_cast<CContainerUI*>(m_ui.pPortGroup->GetParent()))
        a.SetRole(column->GetItemAt(0), UIAccRole::Graphic);

    // Both Unlock buttons say "Unlock": the field they unlock tells them apart.
    for (const auto& unlock : {std::pair<CButtonUI*, CEditUI*>{m_ui.pSnUnlockButton, m_ui.pSnEdit},
                               std::pair<CButtonUI*, CEditUI*>{m_ui.pHardwareUnlockButton, m_ui.pHardwareEdit}}) {
        CButtonUI* button = unlock.first;
        CEditUI* edit = unlock.second;
        a.SetNameSource(button, [&a, button, edit] { return button->GetText() + " " + a.Describe(edit).sName; });
    }

    // The status line is a status bar, whose changes a reader announces without the focus on
    // it: the outcome of an operation is heard. The colour says how it ended, as a word.
    CLabelUI* status = m_ui.pStatusLabel;
    a.SetRole(status, UIAccRole::StatusBar);
    a.SetNameSource(status, [status, &texts] {
        const UIColor colour = status->GetBkColor();
        std::string word;
        if (colour == kStatusSuccessColor) word = texts.Text(WindowText::SuccessWord);
        else if (colour == kStatusFailureColor) word = texts.Text(WindowText::FailureWord);
        else if (colour == kProgressColor) word = texts.Text(WindowText::ProgressWord);
        const std::string& text = status->GetText();
        if (word.empty()) return text;
        return text.empty() ? word : text + " (" + word + ")";
    });
}
