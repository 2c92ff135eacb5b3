// Why a radio operation failed, for the status label's tooltip: the core's reason in the
// window's voice, a refused value named by the label beside it.
#include <string>

#include "radio_link/RadioFailureText.h"
#include "ui/DlgMain.h"

CLabelUI* DlgMain::FieldLabel(RadioField field, int channel) const {
    switch (field) {
        case RadioField::Channel:
            return channel >= 0 && channel < kChannelSlots ? m_pChannelLabels[static_cast<size_t>(channel)] : nullptr;
        case RadioField::ProtocolType: return m_pProtocolLabel;
        case RadioField::CurrentChannel: return m_pCurrentChannelLabel;
        case RadioField::PortBaudRate: return m_pPortBaudLabel;
        case RadioField::LinkBaudRate: return m_pLinkBaudLabel;
        case RadioField::SerialNumber: return m_pSnLabel;
        case RadioField::HardwareVersion: return m_pHardwareLabel;
        case RadioField::FirmwareVersion: return m_pFirmwareLabel;
        case RadioField::SubFirmwareVersion: return m_pSubFirmwareLabel;
        case RadioField::None: break;
    }
    return nullptr;
}

std::string DlgMain::FailureReason(const CRadioResult& result) const {
    // A value is named by its label's caption, without the colon.
    auto caption = [this](RadioField field, int channel) {
        const CLabelUI* label = FieldLabel(field, channel);
        std::string text = label ? label->GetText() : std::string();
        if (!text.empty() && text.back() == ':') text.pop_back();
        return text;
    };
    return RadioFailureText(result, m_bChinese, FailureReader::Window, caption);
}
