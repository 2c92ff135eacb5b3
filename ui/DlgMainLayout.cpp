// The main window's control tree: title bar, menu bar, body and the floating drop-downs.
#include <memory>

#include "kit/UIBuild.h"
#include "ui/DlgMain.h"
#include "ui/TitleBar.h"
#include "ui/controls/GroupBoxUI.h"
#include "ui/controls/LabelAndComboUI.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

constexpr UIColor kPanelBorder = 0xFF888888;
const char* const kButtonNormal = "res='160' restype='png' corner='2,2,2,2'";
const char* const kButtonHot = "res='161' restype='png' corner='2,2,2,2'";
const char* const kButtonPushed = "res='162' restype='png' corner='2,2,2,2'";
const char* const kButtonDisabled = "res='169' restype='png' corner='2,2,2,2'";
const char* const kHighlight = "res='175' restype='png' corner='3,3,3,3'";

}  // namespace

CHorizontalLayoutUI* DlgMain::BuildTitleBar() {
    return ::BuildTitleBar(300, kTitleChinese, &m_pTitleLabel, {{26, 150, &m_pMinimizeButton}, {45, 144, &m_pCloseButton}})
        .release();
}

CHorizontalLayoutUI* DlgMain::BuildMenuBar() {
    auto bar = std::make_unique<CHorizontalLayoutUI>();
    bar->SetFixedHeight(29);
    bar->SetInset({8, 10, 0, 0});
    bar->SetBkColor(0xFFC9E3F4);
    bar->SetBkColor2(0xFFD1E8F5);

    m_pFileHeader = AddNew<CButtonUI>(bar.get());
    m_pFileHeader->SetFixedWidth(42);
    m_pFileHeader->SetHotImage(kHighlight);
    // F10 and Alt with a letter reach the headers; Tab goes through the body.
    m_pFileHeader->SetTabStop(false);
    m_pLanguageHeader = AddCopy(bar.get(), m_pFileHeader);
    m_pHelpHeader = AddCopy(bar.get(), m_pFileHeader);
    return bar.release();
}

CHorizontalLayoutUI* DlgMain::BuildBody() {
    auto body = std::make_unique<CHorizontalLayoutUI>();
    body->SetInset({18, 17, 18, 18});
    body->SetChildPadding(15);

    // Column 1: the frequency group with channel rows 1 to 8 and the Default button. Rows 0
    // and 9 exist for the Default command and the configuration file but are never shown.
    m_pFrequencyGroup = AddTo(body.get(), std::make_unique<CGroupBoxUI>("TX Frequency(MHZ)"));
    m_pFrequencyGroup->SetFixedWidth(151);
    for (int i = 0; i < kChannelSlots; ++i) {
        auto row = std::make_unique<CLabelAndEditUI>("", 36, &m_pChannelEdits[i], &m_pChannelLabels[i]);
        m_pChannelRows[i] = row.get();
        m_pChannelEdits[i]->SetMaxChar(9);
        m_pChannelEdits[i]->SetToolTip("410.00000MHZ～470.00000MHZ");
        if (i == 0 || i == kChannelSlots - 1) {
            m_detachedRows.push_back(std::move(row));
        } else {
            AddTo(m_pFrequencyGroup, std::move(row));
        }
    }
    m_pDefaultButton = AddNew<CButtonUI>(m_pFrequencyGroup);
    m_pDefaultButton->SetFixedHeight(22);
    m_pDefaultButton->SetNormalImage(kButtonNormal);
    m_pDefaultButton->SetHotImage(kButtonHot);
    m_pDefaultButton->SetPushedImage(kButtonPushed);
    m_pDefaultButton->SetDisabledImage(kButtonDisabled);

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

    AddTo(panel, std::make_unique<CLabelAndComboUI>("协议类型:", 80, &m_pProtocolList, &m_pProtocolLabel));
    AddTo(panel, std::make_unique<CLabelAndComboUI>("当前频道:", 80, &m_pCurrentChannelList, &m_pCurrentChannelLabel));
    AddTo(panel, std::make_unique<CLabelAndComboUI>("串口波特率:", 80, &m_pPortBaudList, &m_pPortBaudLabel));
    AddTo(panel, std::make_unique<CLabelAndComboUI>("空中波特率:", 80, &m_pLinkBaudList, &m_pLinkBaudLabel));
    // The power lists hold values for the configuration file only; their rows are never shown.
    m_detachedRows.push_back(std::make_unique<CLabelAndComboUI>("高功率:", 80, &m_pHighPowerList, &m_pHighPowerLabel));
    m_detachedRows.push_back(std::make_unique<CLabelAndComboUI>("低功率:", 80, &m_pLowPowerList, &m_pLowPowerLabel));

    auto* snLine = AddNew<CHorizontalLayoutUI>(panel);
    snLine->SetFixedHeight(22);
    m_pSnUnlockButton = AddCopy(snLine, m_pDefaultButton);
    m_pSnRow = AddTo(snLine, std::make_unique<CLabelAndEditUI>("序列号:", 80, &m_pSnEdit, &m_pSnLabel));

    auto* hardwareLine = AddNew<CHorizontalLayoutUI>(panel);
    hardwareLine->SetFixedHeight(22);
    m_pHardwareUnlockButton = AddCopy(hardwareLine, m_pSnUnlockButton);
    m_pHardwareRow =
        AddTo(hardwareLine, std::make_unique<CLabelAndEditUI>("硬件版本:", 80, &m_pHardwareEdit, &m_pHardwareLabel));

    m_pFirmwareRow = AddTo(panel, std::make_unique<CLabelAndEditUI>("固件版本:", 80, &m_pFirmwareEdit, &m_pFirmwareLabel));
    m_pSubFirmwareRow =
        AddTo(panel, std::make_unique<CLabelAndEditUI>("子固件版本:", 80, &m_pSubFirmwareEdit, &m_pSubFirmwareLabel));

    auto* statusBox = AddNew<CVerticalLayoutUI>(column2);
    statusBox->SetFixedHeight(22);
    statusBox->SetInset({1, 1, 1, 1});
    statusBox->SetBorderSize(1);
    statusBox->SetBorderColor(kPanelBorder);
    m_pStatusLabel = AddNew<CLabelUI>(statusBox);
    m_pStatusLabel->SetTextStyle(UIDT_CENTER | UIDT_VCENTER);

    // Column 3: logo, port settings and the six command buttons with their gaps.
    auto* column3 = AddNew<CVerticalLayoutUI>(body.get());
    column3->SetFixedWidth(150);
    auto* logo = AddNew<CButtonUI>(column3);
    logo->SetFixedHeight(24);
    logo->SetNormalImage("res='179' restype='png' dest='14,0,137,24'");
    logo->SetTabStop(false);  // it does nothing
    AddNew<CControlUI>(column3)->SetFixedHeight(28);

    m_pPortGroup = AddTo(column3, std::make_unique<CGroupBoxUI>("端口设置"));
    m_pPortGroup->SetFixedHeight(90);
    AddTo(m_pPortGroup, std::make_unique<CLabelAndComboUI>("串口号:", 42, &m_pPortList, &m_pPortLabel));
    AddTo(m_pPortGroup, std::make_unique<CLabelAndComboUI>("波特率:", 42, &m_pRateList, &m_pRateLabel));

    auto* gap = AddNew<CControlUI>(column3);
    gap->SetFixedHeight(16);
    m_pConnectButton = AddCopy(column3, m_pDefaultButton);
    m_pConnectButton->SetFixedHeight(25);
    AddCopy(column3, gap);
    m_pReadButton = AddCopy(column3, m_pConnectButton);
    AddCopy(column3, gap);
    m_pWriteButton = AddCopy(column3, m_pConnectButton);
    AddCopy(column3, gap);
    m_pDisconnectButton = AddCopy(column3, m_pConnectButton);
    AddCopy(column3, gap);
    m_pImportButton = AddCopy(column3, m_pConnectButton);
    AddCopy(column3, gap);
    m_pExportButton = AddCopy(column3, m_pConnectButton);
    // This last gap lies below the body's inner area: the column asks for 404 of 388 pixels.
    AddCopy(column3, gap);
    return body.release();
}

void DlgMain::BuildDropDowns(CContainerUI* root) {
    auto help = std::make_unique<CVerticalLayoutUI>();
    help->SetFloat(true);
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
    file->SetFloatPos({10, 63, 100, 228});
    m_pHelpDropDown = AddTo(root, std::move(help));
    m_pLanguageDropDown = static_cast<CVerticalLayoutUI*>(AddTo(root, std::move(language)));
    m_pFileDropDown = static_cast<CVerticalLayoutUI*>(AddTo(root, std::move(file)));

    m_pAboutItem = AddNew<CButtonUI>(m_pHelpDropDown);
    m_pAboutItem->SetTextStyle(UIDT_LEFT | UIDT_VCENTER);
    m_pAboutItem->SetTextPadding({12, 2, 0, 0});
    m_pAboutItem->SetFixedHeight(20);
    m_pAboutItem->SetFont(2);
    m_pAboutItem->SetHotImage(kHighlight);
    // Items are reached with the menus' own keys, not with Tab.
    m_pAboutItem->SetTabStop(false);

    m_pLanguageItem = AddCopy(m_pLanguageDropDown, m_pAboutItem);
    m_pConnectItem = AddCopy(m_pFileDropDown, m_pAboutItem);
    m_pReadItem = AddCopy(m_pFileDropDown, m_pAboutItem);
    m_pWriteItem = AddCopy(m_pFileDropDown, m_pAboutItem);
    m_pDisconnectItem = AddCopy(m_pFileDropDown, m_pAboutItem);
    auto* separator = AddNew<CControlUI>(m_pFileDropDown);
    separator->SetBkColor(0xFFFFC700);
    separator->SetFixedHeight(1);
    m_pUpgradeItem = AddCopy(m_pFileDropDown, m_pAboutItem);
    AddCopy(m_pFileDropDown, separator);
    m_pImportItem = AddCopy(m_pFileDropDown, m_pAboutItem);
    m_pExportItem = AddCopy(m_pFileDropDown, m_pAboutItem);
    AddCopy(m_pFileDropDown, separator);
    m_pExitItem = AddCopy(m_pFileDropDown, m_pAboutItem);
}
