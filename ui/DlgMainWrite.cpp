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
    if (!CRadioLink::CheckWriteValues(p, options, check) && check.failure == RadioFailure::InvalidValue) {
        if (check.field == RadioField::Channel) {
            const std::string n = std::to_string(check.nChannel);
            GetDesktopServices().MessageBox(Tr("频道" + n + ": 无效！", "Channel" + n + ": Invalid!"), Tr("错误", "Error"),
                                            UIMB_ICONERROR);
        } else {
            const std::pair<RadioField, CControlUI*> fields[] = {
                {RadioField::ProtocolType, m_pProtocolList}, {RadioField::CurrentChannel, m_pCurrentChannelList},
                {RadioField::PortBaudRate, m_pPortBaudList}, {RadioField::LinkBaudRate, m_pLinkBaudList},
                {RadioField::SerialNumber, m_pSnEdit},       {RadioField::HardwareVersion, m_pHardwareEdit},
            };
            for (const auto& [field, control] : fields) {
                if (field == check.field) (void)CheckNotEmpty(control, FieldLabel(field, 0)->GetText());
            }
        }
        lockFields();
        ReportOutcome(check, m_pWriteButton);
        return;
    }

    const CRadioResult result = m_link.Write(ChosenPort(false), p, options);
    lockFields();
    ReportOutcome(result, m_pWriteButton);
}
