// The table of the controls' messages and the application of a language: texts, tooltips,
// captions, widths, drop-down rectangles and the window title.
#include "ui/MainTexts.h"

#include <string>
#include <utility>

#include "kit/UIPlatform.h"
#include "kit/WindowImplBase.h"
#include "parameters/RadioParameters.h"
#include "ui/ListEntries.h"
#include "ui/MainView.h"
#include "ui/controls/GroupBoxUI.h"

void CMainTexts::BuildTable(const CMainControls& ui, const CMainView& view) {
    auto add = [this](CControlUI* control, WindowText message) { m_table.push_back({control, message}); };
    add(ui.pConnectButton, WindowText::Connect);
    add(ui.pDisconnectButton, WindowText::Disconnect);
    add(ui.pReadButton, WindowText::Read);
    add(ui.pWriteButton, WindowText::Write);
    add(ui.pImportButton, WindowText::ImportConfig);
    add(ui.pExportButton, WindowText::ExportConfig);
    add(ui.pFileHeader, WindowText::FileMenu);
    add(ui.pLanguageHeader, WindowText::LanguageMenu);
    add(ui.pHelpHeader, WindowText::HelpMenu);
    add(ui.pDefaultButton, WindowText::Default);
    add(ui.pSnUnlockButton, WindowText::Unlock);
    add(ui.pHardwareUnlockButton, WindowText::Unlock);
    add(ui.pConnectItem, WindowText::Connect);
    add(ui.pDisconnectItem, WindowText::Disconnect);
    add(ui.pReadItem, WindowText::Read);
    add(ui.pWriteItem, WindowText::Write);
    add(ui.pUpgradeItem, WindowText::UpgradeFirmware);
    add(ui.pImportItem, WindowText::ImportConfig);
    add(ui.pExportItem, WindowText::ExportConfig);
    add(ui.pExitItem, WindowText::Exit);
    add(ui.pLanguageItem, WindowText::OtherLanguage);
    add(ui.pAboutItem, WindowText::About);
    add(ui.pTitleLabel, WindowText::Title);
    // The values' labels, by the value they name.
    static const std::pair<RadioField, WindowText> kValueLabels[] = {
        {RadioField::ProtocolType, WindowText::ProtocolLabel},
        {RadioField::CurrentChannel, WindowText::CurrentChannelLabel},
        {RadioField::PortBaudRate, WindowText::PortBaudLabel},
        {RadioField::LinkBaudRate, WindowText::LinkBaudLabel},
        {RadioField::HighPower, WindowText::HighPowerLabel},
        {RadioField::LowPower, WindowText::LowPowerLabel},
        {RadioField::SerialNumber, WindowText::SnLabel},
        {RadioField::HardwareVersion, WindowText::HardwareLabel},
        {RadioField::FirmwareVersion, WindowText::FirmwareLabel},
        {RadioField::SubFirmwareVersion, WindowText::SubFirmwareLabel},
    };
    for (const auto& [field, message] : kValueLabels) add(view.FieldLabel(field, 0), message);
    add(ui.pPortLabel, WindowText::PortLabel);
    add(ui.pRateLabel, WindowText::RateLabel);
    for (int i = 0; i < kChannelSlots; ++i) m_table.push_back({ui.pChannelLabels[static_cast<size_t>(i)], WindowText::ChannelLabel, i});
}

void CMainTexts::Apply(const CMainControls& ui, WindowImplBase& window) const {
    const Language language = GetLanguage();
    ui.pMinimizeButton->SetToolTip(Text(WindowText::Minimize));
    ui.pCloseButton->SetToolTip(Text(WindowText::Close));
    ui.pHardwareEdit->SetToolTip(Text(WindowText::HardwareLimit));
    for (CEditUI* edit : ui.pChannelEdits) edit->SetToolTip(Text(WindowText::ChannelRange));

    ui.pPortGroup->SetCaption(Text(WindowText::PortGroup));
    ui.pFrequencyGroup->SetCaption(Text(WindowText::FrequencyGroup));

    for (const CEntry& entry : m_table) {
        const char* text = Text(entry.message);
        entry.pControl->SetText(entry.nChannel < 0 ? std::string(text) : FormatText(text, entry.nChannel));
        const int width = LayoutOf(entry.message, language).nWidth;
        if (width > 0) entry.pControl->SetFixedWidth(width);
    }
    for (const auto& [dropDown, header] : {std::pair{ui.pFileDropDown, WindowText::FileMenu},
                                           std::pair{ui.pLanguageDropDown, WindowText::LanguageMenu},
                                           std::pair{ui.pHelpDropDown, WindowText::HelpMenu}}) {
        dropDown->SetFloatPos(LayoutOf(header, language).rcDropDown);
    }

    // Of the lists only the current channel's entries have a language: they are renamed in
    // place, so that every list keeps its entries and its selection (values just read from a
    // radio, the connection rate that is saved at the end).
    const std::vector<std::string> channels = CurrentChannelEntries(language);
    for (int i = 0; i < ui.pCurrentChannelList->GetCount() && i < static_cast<int>(channels.size()); ++i) {
        ui.pCurrentChannelList->GetItemAt(i)->SetText(channels[static_cast<size_t>(i)]);
    }
    ui.pCurrentChannelList->Invalidate();

    window.SetWindowText(Text(WindowText::Title));
    // The file dialogs and message boxes speak the window's language too.
    GetDesktopServices().SetDialogLanguage(language == Language::Chinese ? "zh_CN" : "en");
}
