// Write: the controls' values to the radio; a value the radio must not get is named first.
#include <string>

#include "ui/DlgMain.h"
#include "ui/controls/LabelAndEditUI.h"

bool DlgMain::CheckNotEmpty(CControlUI* control, const std::string& caption) {
    const std::string text = control->GetText();
    if (!text.empty() && IsSendableText(text)) return true;
    GetDesktopServices().MessageBox(caption + Tr("无效！", "Invalid!"), Tr("错误", "Error"), UIMB_ICONERROR);
    return false;
}

void DlgMain::WriteParameters() {
    const RadioParameters p = CollectParameters();
    const CWriteOptions options{m_bSnUnlocked, m_bHardwareUnlocked};

    // Every write locks both fields again, so that the next one sends them only on purpose.
    auto lockFields = [this] {
        m_pSnRow->SetEnabled(false);
        m_pHardwareRow->SetEnabled(false);
        m_bSnUnlocked = false;
        m_bHardwareUnlocked = false;
    };

    CRadioResult check;
    if (!CheckWriteValues(p, options, check) && check.failure == RadioFailure::InvalidValue) {
        if (check.field == RadioField::Channel) {
            const std::string n = std::to_string(check.nChannel);
            GetDesktopServices().MessageBox(Tr("频道" + n + ": 无效！", "Channel" + n + ": Invalid!"), Tr("错误", "Error"),
                                            UIMB_ICONERROR);
        } else {
            const std::pair<RadioField, std::pair<CControlUI*, CLabelUI*>> fields[] = {
                {RadioField::ProtocolType, {m_pProtocolList, m_pProtocolLabel}},
                {RadioField::CurrentChannel, {m_pCurrentChannelList, m_pCurrentChannelLabel}},
                {RadioField::PortBaudRate, {m_pPortBaudList, m_pPortBaudLabel}},
                {RadioField::LinkBaudRate, {m_pLinkBaudList, m_pLinkBaudLabel}},
                {RadioField::SerialNumber, {m_pSnEdit, m_pSnLabel}},
                {RadioField::HardwareVersion, {m_pHardwareEdit, m_pHardwareLabel}},
            };
            for (const auto& [field, controls] : fields) {
                if (field == check.field) (void)CheckNotEmpty(controls.first, controls.second->GetText());
            }
        }
        lockFields();
        ReportStatus(false, m_pWriteButton);
        return;
    }

    const CRadioResult result = Write(ChosenPort(false), p, options);
    lockFields();
    ShowOpenOutcome(result);
    if (result.failure == RadioFailure::CommandTooLong) {
        const std::pair<RadioField, CLabelUI*> labels[] = {
            {RadioField::Channel, m_pChannelLabels[static_cast<size_t>(result.nChannel)]},
            {RadioField::SerialNumber, m_pSnLabel},
            {RadioField::HardwareVersion, m_pHardwareLabel},
        };
        std::string caption;
        for (const auto& [field, label] : labels) {
            if (field == result.field && label) caption = label->GetText();
        }
        m_pStatusLabel->SetToolTip(caption + Tr("太长，无法作为一条命令发送，未发送任何内容",
                                                " is too long to send as one command; nothing was sent"));
    }
    ReportStatus(result.bOk, m_pWriteButton);
}
