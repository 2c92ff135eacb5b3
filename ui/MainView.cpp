// The main window's control tree: title bar, menu bar, body and the floating drop-downs, and
// the names the controls are found by.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "kit/UIBuild.h"
#include "ui/MainView.h"
#include "ui/TitleBar.h"
#include "ui/WindowTexts.h"
#include "ui/controls/GroupBoxUI.h"
#include "ui/controls/LabelAndComboUI.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

// Builds the main window's controls, keeps pointers to them in m_ui and finds them again by name.
// Build runs the three row builders, gives their rows to the root, appends the hidden drop-downs
// and sets the names last, because naming reads pointers that the builders fill. Repeated controls
// are copies of a first one, so a setting reaches the copies when it is made before the copying.
// Four rows stay out of the root's tree: the view owns them in m_detachedRows, and they are named
// and found like the others.
constexpr UIColor kPanelBorder = 0xFF888888;
const char* const kButtonNormal = "res='160' restype='png' corner='2,2,2,2'";
const char* const kButtonHot = "res='161' restype='png' corner='2,2,2,2'";
const char* const kButtonPushed = "res='162' restype='png' corner='2,2,2,2'";
const char* const kButtonDisabled = "res='169' restype='png' corner='2,2,2,2'";
const char* const kHighlight = "res='175' restype='png' corner='3,3,3,3'";

}  // namespace

void CMainView::Build(CContainerUI* root, Language language) {
    m_pRoot = root;
    // The builders hand over rows that belong to nobody yet; the root takes them.
    for (CControlUI* row : {static_cast<CControlUI*>(BuildTitleBar(Text(WindowText::Title, language))),
                            static_cast<CControlUI*>(BuildMenuBar()), static_cast<CControlUI*>(BuildBody(language))}) {
        std::unique_ptr<CControlUI> owned(row);
        if (root->Add(row)) (void)owned.release();
    }
    BuildDropDowns(root);
    NameControls();
}

CHorizontalLayoutUI* CMainView::BuildTitleBar(const std::string& title) {
    // The leading colons choose the free function; without them the name would mean this member
    // itself. The two button addresses let that function fill m_ui.
    return ::BuildTitleBar(300, title, &m_ui.pTitleLabel, {{26, 150, &m_ui.pMinimizeButton}, {45, 144, &m_ui.pCloseButton}})
        .release();
}

CHorizontalLayoutUI* CMainView::BuildMenuBar() {
    auto bar = std::make_unique<CHorizontalLayoutUI>();
    bar->SetFixedHeight(29);
    // With 8 on the left and headers 42 wide, the headers start at 8, 50 and 92. The drop-downs
    // start at 10, 52 and 94, each 2 pixels to the right of its header.
    bar->SetInset({8, 10, 0, 0});
    bar->SetBkColor(0xFFC9E3F4);
    bar->SetBkColor2(0xFFD1E8F5);

    // The File header is the pattern for the other two, so its width, highlight and tab setting
    // are complete before the copies are made.
    m_ui.pFileHeader = AddNew<CButtonUI>(bar.get());
    m_ui.pFileHeader->SetFixedWidth(42);
    m_ui.pFileHeader->SetHotImage(kHighlight);
    // F10 and Alt with a letter reach the headers; Tab goes through the body.
    m_ui.pFileHeader->SetTabStop(false);
    m_ui.pLanguageHeader = AddCopy(bar.get(), m_ui.pFileHeader);
    m_ui.pHelpHeader = AddCopy(bar.get(), m_ui.pFileHeader);
    return bar.release();
}

CHorizontalLayoutUI* CMainView::BuildBody(Language language) {
    auto body = std::make_unique<CHorizontalLayoutUI>();
    body->SetInset({18, 17, 18, 18});
    body->SetChildPadding(15);

    // Column 1: the frequency group with channel rows 1 to 8 and the Default button. Rows 0
    // and 9 exist for the Default command and the configuration file but are never shown.
    m_ui.pFrequencyGroup = AddTo(body.get(), std::make_unique<CGroupBoxUI>(Text(WindowText::FrequencyGroup, language)));
    m_ui.pFrequencyGroup->SetFixedWidth(151);
    for (int i = 0; i < kChannelSlots; ++i) {
        auto row = std::make_unique<CLabelAndEditUI>("", 36, &m_ui.pChannelEdits[i], &m_ui.pChannelLabels[i]);
        m_ui.pChannelRows[i] = row.get();
        // No length limit: a limit would cut a longer text (a sixth decimal) to a frequency
        // that was never typed, where the check refuses it whole.
        RegisterValue(RadioField::Channel, i, m_ui.pChannelEdits[i], m_ui.pChannelLabels[i]);
        if (i == 0 || i == kChannelSlots - 1) {
            m_detachedRows.push_back(std::move(row));
        } else {
            AddTo(m_ui.pFrequencyGroup, std::move(row));
        }
    }
    m_ui.pDefaultButton = AddNew<CButtonUI>(m_ui.pFrequencyGroup);
    m_ui.pDefaultButton->SetFixedHeight(22);
    m_ui.pDefaultButton->SetNormalImage(kButtonNormal);
    m_ui.pDefaultButton->SetHotImage(kButtonHot);
    m_ui.pDefaultButton->SetPushedImage(kButtonPushed);
    m_ui.pDefaultButton->SetDisabledImage(kButtonDisabled);

    // Column 2: the parameter panel and the status box.
    auto* column2 = AddNew<CVerticalLayoutUI>(body.get());
    column2->SetFixedWidth(216);
    column2->SetChildPadding(11);

    auto* panel = AddNew<CVerticalLayoutUI>(column2);
    panel->SetFixedHeight(349);
    // The top padding puts the panel's top border level with the group's top line.
    panel->SetPadding({0, 6, 0, 0});
    // 7 on the right, not 15: the Unlock lines need the room for their buttons' margins and
    // for the gap to their labels (GDI+ draws "Hardware:" 2 pixels wider than Qt).
    panel->SetInset({2, 18, 7, 0});
    panel->SetChildPadding(18);
    panel->SetBorderSize(1);
    panel->SetBorderColor(kPanelBorder);

    AddTo(panel, std::make_unique<CLabelAndComboUI>("", 80, &m_ui.pProtocolList, &m_ui.pProtocolLabel));
    AddTo(panel, std::make_unique<CLabelAndComboUI>("", 80, &m_ui.pCurrentChannelList, &m_ui.pCurrentChannelLabel));
    AddTo(panel, std::make_unique<CLabelAndComboUI>("", 80, &m_ui.pPortBaudList, &m_ui.pPortBaudLabel));
    AddTo(panel, std::make_unique<CLabelAndComboUI>("", 80, &m_ui.pLinkBaudList, &m_ui.pLinkBaudLabel));
    // The power lists hold values for the configuration file only; their rows are never shown.
    m_detachedRows.push_back(std::make_unique<CLabelAndComboUI>("", 80, &m_ui.pHighPowerList, &m_ui.pHighPowerLabel));
    m_detachedRows.push_back(std::make_unique<CLabelAndComboUI>("", 80, &m_ui.pLowPowerList, &m_ui.pLowPowerLabel));
    RegisterValue(RadioField::ProtocolType, 0, m_ui.pProtocolList, m_ui.pProtocolLabel);
    RegisterValue(RadioField::CurrentChannel, 0, m_ui.pCurrentChannelList, m_ui.pCurrentChannelLabel);
    RegisterValue(RadioField::PortBaudRate, 0, m_ui.pPortBaudList, m_ui.pPortBaudLabel);
    RegisterValue(RadioField::LinkBaudRate, 0, m_ui.pLinkBaudList, m_ui.pLinkBaudLabel);
    RegisterValue(RadioField::HighPower, 0, m_ui.pHighPowerList, m_ui.pHighPowerLabel);
    RegisterValue(RadioField::LowPower, 0, m_ui.pLowPowerList, m_ui.pLowPowerLabel);

    auto* snLine = AddNew<CHorizontalLayoutUI>(panel);
    snLine->SetFixedHeight(22);
    m_ui.pSnUnlockButton = AddCopy(snLine, m_ui.pDefaultButton);
    m_ui.pSnRow = AddTo(snLine, std::make_unique<CLabelAndEditUI>("", 80, &m_ui.pSnEdit, &m_ui.pSnLabel));

    auto* hardwareLine = AddNew<CHorizontalLayoutUI>(panel);
    hardwareLine->SetFixedHeight(22);
    m_ui.pHardwareUnlockButton = AddCopy(hardwareLine, m_ui.pSnUnlockButton);
    m_ui.pHardwareRow =
        AddTo(hardwareLine, std::make_unique<CLabelAndEditUI>("", 80, &m_ui.pHardwareEdit, &m_ui.pHardwareLabel));

    m_ui.pFirmwareRow = AddTo(panel, std::make_unique<CLabelAndEditUI>("", 80, &m_ui.pFirmwareEdit, &m_ui.pFirmwareLabel));
    m_ui.pSubFirmwareRow =
        AddTo(panel, std::make_unique<CLabelAndEditUI>("", 80, &m_ui.pSubFirmwareEdit, &m_ui.pSubFirmwareLabel));
    RegisterValue(RadioField::SerialNumber, 0, m_ui.pSnEdit, m_ui.pSnLabel);
    RegisterValue(RadioField::HardwareVersion, 0, m_ui.pHardwareEdit, m_ui.pHardwareLabel);
    RegisterValue(RadioField::FirmwareVersion, 0, m_ui.pFirmwareEdit, m_ui.pFirmwareLabel);
    RegisterValue(RadioField::SubFirmwareVersion, 0, m_ui.pSubFirmwareEdit, m_ui.pSubFirmwareLabel);

    auto* statusBox = AddNew<CVerticalLayoutUI>(column2);
    statusBox->SetFixedHeight(22);
    statusBox->SetInset({1, 1, 1, 1});
    statusBox->SetBorderSize(1);
    statusBox->SetBorderColor(kPanelBorder);
    m_ui.pStatusLabel = AddNew<CLabelUI>(statusBox);
    m_ui.pStatusLabel->SetTextStyle(UIDT_CENTER | UIDT_VCENTER);
    // A Tab stop at the foot of its column, so that the keyboard reaches the reason of a
    // failure, which its tooltip shows.
    m_ui.pStatusLabel->SetFocusable(true);

    // Column 3: logo, port settings and the six command buttons with their gaps.
    auto* column3 = AddNew<CVerticalLayoutUI>(body.get());
    column3->SetFixedWidth(150);
    auto* logo = AddNew<CButtonUI>(column3);
    logo->SetFixedHeight(24);
    logo->SetNormalImage("res='179' restype='png' dest='14,0,137,24'");
    logo->SetTabStop(false);  // it does nothing
    AddNew<CControlUI>(column3)->SetFixedHeight(28);

    m_ui.pPortGroup = AddTo(column3, std::make_unique<CGroupBoxUI>(Text(WindowText::PortGroup, language)));
    m_ui.pPortGroup->SetFixedHeight(90);
    AddTo(m_ui.pPortGroup, std::make_unique<CLabelAndComboUI>("", 42, &m_ui.pPortList, &m_ui.pPortLabel));
    AddTo(m_ui.pPortGroup, std::make_unique<CLabelAndComboUI>("", 42, &m_ui.pRateList, &m_ui.pRateLabel));

    auto* gap = AddNew<CControlUI>(column3);
    gap->SetFixedHeight(16);
    m_ui.pConnectButton = AddCopy(column3, m_ui.pDefaultButton);
    m_ui.pConnectButton->SetFixedHeight(25);
    AddCopy(column3, gap);
    m_ui.pReadButton = AddCopy(column3, m_ui.pConnectButton);
    AddCopy(column3, gap);
    m_ui.pWriteButton = AddCopy(column3, m_ui.pConnectButton);
    AddCopy(column3, gap);
    m_ui.pDisconnectButton = AddCopy(column3, m_ui.pConnectButton);
    AddCopy(column3, gap);
    m_ui.pImportButton = AddCopy(column3, m_ui.pConnectButton);
    AddCopy(column3, gap);
    m_ui.pExportButton = AddCopy(column3, m_ui.pConnectButton);
    // This last gap lies below the body's inner area: the column asks for 404 of 388 pixels.
    AddCopy(column3, gap);
    return body.release();
}

// Adds the three menus to the root as floating, hidden panels and fills them. Help is set up first
// and copied twice, so the common look is written once and the copies differ only in place and
// items.
void CMainView::BuildDropDowns(CContainerUI* root) {
    auto help = std::make_unique<CVerticalLayoutUI>();
    help->SetFloat(true);
    // The height of 22 is one item of 20 plus the inset of 1 above and below. The Language
    // drop-down holds one item as well and has the same height.
    help->SetFloatPos({94, 63, 184, 85});
    help->SetBkColor(0xEEEEEEEE);
    help->SetBorderColor(0xFFFFC700);
    help->SetBorderSize(1);
    help->SetInset({1, 1, 1, 1});
    help->SetVisible(false);
    // Both copies are made while the Help drop-down is still empty.
    std::unique_ptr<CControlUI> language = help->Clone();
    std::unique_ptr<CControlUI> file = help->Clone();
    language->SetFloatPos({52, 63, 142, 85});
    // The height of 165 follows from the contents: eight items of 20, three separators of 1 and 2
    // for the insets. Adding or removing an item means changing the bottom edge by 20.
    file->SetFloatPos({10, 63, 100, 228});
    m_ui.pHelpDropDown = AddTo(root, std::move(help));
    // A clone comes back as a plain CControlUI, so its pointer is cast back to the type of the
    // panel it was copied from.
    m_ui.pLanguageDropDown = static_cast<CVerticalLayoutUI*>(AddTo(root, std::move(language)));
    m_ui.pFileDropDown = static_cast<CVerticalLayoutUI*>(AddTo(root, std::move(file)));

    // The About item is the pattern for the other menu items; its style is complete before the
    // copies below are made.
    m_ui.pAboutItem = AddNew<CButtonUI>(m_ui.pHelpDropDown);
    m_ui.pAboutItem->SetTextStyle(UIDT_LEFT | UIDT_VCENTER);
    m_ui.pAboutItem->SetTextPadding({12, 2, 0, 0});
    m_ui.pAboutItem->SetFixedHeight(20);
    m_ui.pAboutItem->SetFont(2);
    m_ui.pAboutItem->SetHotImage(kHighlight);
    // Items are reached with the menus' own keys, not with Tab.
    m_ui.pAboutItem->SetTabStop(false);

    m_ui.pLanguageItem = AddCopy(m_ui.pLanguageDropDown, m_ui.pAboutItem);
    // The items appear in the order in which they are added, so the sequence of these calls is the
    // File menu's layout.
    m_ui.pConnectItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
    m_ui.pReadItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
    m_ui.pWriteItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
    m_ui.pDisconnectItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
    // A separator has to remain something other than a button: the accessibility code calls a
    // child a menu item if it is a CButtonUI and a separator otherwise.
    auto* separator = AddNew<CControlUI>(m_ui.pFileDropDown);
    separator->SetBkColor(0xFFFFC700);
    separator->SetFixedHeight(1);
    m_ui.pUpgradeItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
    AddCopy(m_ui.pFileDropDown, separator);
    m_ui.pImportItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
    m_ui.pExportItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
    AddCopy(m_ui.pFileDropDown, separator);
    m_ui.pExitItem = AddCopy(m_ui.pFileDropDown, m_ui.pAboutItem);
}

void CMainView::NameControls() {
    // The names under which the window's controls are found (tests drive the window by them).
    const std::pair<CControlUI*, const char*> named[] = {
        {m_ui.pTitleLabel, "TitleLabel"},
        {m_ui.pFileHeader, "FileHeader"},
        {m_ui.pLanguageHeader, "LanguageHeader"},
        {m_ui.pHelpHeader, "HelpHeader"},
        {m_ui.pFileDropDown, "FileDropDown"},
        {m_ui.pLanguageDropDown, "LanguageDropDown"},
        {m_ui.pHelpDropDown, "HelpDropDown"},
        {m_ui.pAboutItem, "AboutItem"},
        {m_ui.pLanguageItem, "LanguageItem"},
        {m_ui.pConnectItem, "ConnectItem"},
        {m_ui.pReadItem, "ReadItem"},
        {m_ui.pWriteItem, "WriteItem"},
        {m_ui.pDisconnectItem, "DisconnectItem"},
        {m_ui.pUpgradeItem, "UpgradeItem"},
        {m_ui.pImportItem, "ImportItem"},
        {m_ui.pExportItem, "ExportItem"},
        {m_ui.pExitItem, "ExitItem"},
        {m_ui.pProtocolLabel, "ProtocolLabel"},
        {m_ui.pCurrentChannelLabel, "CurrentChannelLabel"},
        {m_ui.pPortBaudLabel, "PortBaudLabel"},
        {m_ui.pLinkBaudLabel, "LinkBaudLabel"},
        {m_ui.pHighPowerLabel, "HighPowerLabel"},
        {m_ui.pLowPowerLabel, "LowPowerLabel"},
        {m_ui.pSnLabel, "SnLabel"},
        {m_ui.pHardwareLabel, "HardwareLabel"},
        {m_ui.pSubFirmwareLabel, "SubFirmwareLabel"},
        {m_ui.pFirmwareLabel, "FirmwareLabel"},
        {m_ui.pPortLabel, "PortLabel"},
        {m_ui.pRateLabel, "RateLabel"},
        {m_ui.pFrequencyGroup, "FrequencyGroup"},
        {m_ui.pPortGroup, "PortGroup"},
        {m_ui.pCloseButton, "CloseButton"},
        {m_ui.pMinimizeButton, "MinimizeButton"},
        {m_ui.pDefaultButton, "DefaultButton"},
        {m_ui.pProtocolList, "ProtocolList"},
        {m_ui.pCurrentChannelList, "CurrentChannelList"},
        {m_ui.pPortBaudList, "PortBaudList"},
        {m_ui.pLinkBaudList, "LinkBaudList"},
        {m_ui.pLowPowerList, "LowPowerList"},
        {m_ui.pHighPowerList, "HighPowerList"},
        {m_ui.pFirmwareEdit, "FirmwareEdit"},
        {m_ui.pHardwareEdit, "HardwareEdit"},
        {m_ui.pSnEdit, "SnEdit"},
        {m_ui.pSubFirmwareEdit, "SubFirmwareEdit"},
        {m_ui.pPortList, "PortList"},
        {m_ui.pRateList, "RateList"},
        {m_ui.pConnectButton, "ConnectButton"},
        {m_ui.pReadButton, "ReadButton"},
        {m_ui.pWriteButton, "WriteButton"},
        {m_ui.pDisconnectButton, "DisconnectButton"},
        {m_ui.pImportButton, "ImportButton"},
        {m_ui.pExportButton, "ExportButton"},
        {m_ui.pStatusLabel, "StatusLabel"},
        {m_ui.pFirmwareRow, "FirmwareRow"},
        {m_ui.pHardwareRow, "HardwareRow"},
        {m_ui.pSnRow, "SnRow"},
        {m_ui.pSubFirmwareRow, "SubFirmwareRow"},
        {m_ui.pSnUnlockButton, "SnUnlockButton"},
        {m_ui.pHardwareUnlockButton, "HardwareUnlockButton"},
    };
    // The power lists and their labels are in this table too, although their rows are outside the
    // root's tree.
    for (const auto& [control, name] : named) control->SetName(name);
    // The loop covers slots 0 and 9 as well, giving names from ChannelRow0 to ChannelRow9, and
    // likewise for the edits and labels.
    for (int i = 0; i < kChannelSlots; ++i) {
        const std::string slot = std::to_string(i);
        m_ui.pChannelRows[static_cast<size_t>(i)]->SetName("ChannelRow" + slot);
        m_ui.pChannelEdits[static_cast<size_t>(i)]->SetName("ChannelEdit" + slot);
        m_ui.pChannelLabels[static_cast<size_t>(i)]->SetName("ChannelLabel" + slot);
    }
}

// Searches depth first and returns the first control with the name, or null if there is none. A
// name therefore has to be unique, or the later control cannot be reached.
CControlUI* CMainView::FindControl(const std::string& name) const {
    // The window's tree, then the rows that belong to no container.
    std::function<CControlUI*(CControlUI*)> find = [&](CControlUI* node) -> CControlUI* {
        // The node is compared before its children, so a container wins over a descendant of the
        // same name, and the root itself can be the result.
        if (node->GetName() == name) return node;
        // Only containers have children to descend into; for another control the cast gives null
        // and the search of this branch ends.
        if (const auto* container = dynamic_cast<const CContainerUI*>(node)) {
            for (const auto& child : container->GetItems()) {
                if (CControlUI* found = find(child.get())) return found;
            }
        }
        return nullptr;
    };
    // Before Build the root is null and no rows are detached, so the search ends with null.
    if (m_pRoot) {
        if (CControlUI* found = find(m_pRoot)) return found;
    }
    for (const std::unique_ptr<CControlUI>& row : m_detachedRows) {
        // The search goes into the row too, so the edit of channel 0 is found although its row is
        // in no container.
        if (CControlUI* found = find(row.get())) return found;
    }
    return nullptr;
}
