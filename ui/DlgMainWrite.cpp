// Write: the controls' values to the radio; a value the radio must not get is named first.
#include <string>

#include "ui/DlgMain.h"
#include "ui/controls/LabelAndEditUI.h"

// True only for text that is non-empty and that IsSendableText accepts. Otherwise an error box
// joins the caption to the verdict, so "SN:" gives "SN:Invalid!" in English.
bool DlgMain::CheckNotEmpty(CControlUI* control, const std::string& caption) {
    const std::string text = control->GetText();
    if (!text.empty() && IsSendableText(text)) return true;
    GetDesktopServices().MessageBox(caption + m_texts.Tr("无效！", "Invalid!"), m_texts.Tr("错误", "Error"), UIMB_ICONERROR);
    return false;
}

void DlgMain::WriteParameters() {
    // One snapshot serves both the check and the write, so the values checked are the values sent.
    const RadioParameters p = m_view.CollectParameters();
    // The unlock flags must be read before lockFields clears them.
    const CWriteOptions options{m_bSnUnlocked, m_bHardwareUnlocked};

    // Every write locks both fields again, so that the next one sends them only on purpose.
    auto lockFields = [this] {
        m_ui.pSnRow->SetEnabled(false);
        m_ui.pHardwareRow->SetEnabled(false);
        m_bSnUnlocked = false;
        m_bHardwareUnlocked = false;
    };

    CRadioResult check;
    // Only an InvalidValue failure stops here; after any other failed check the write still goes
    // ahead and its own result is reported.
    if (!CRadioLink::CheckWriteValues(p, options, check) && check.failure == RadioFailure::InvalidValue) {
        if (check.field == RadioField::Channel) {
            const std::string n = std::to_string(check.nChannel);
            GetDesktopServices().MessageBox(m_texts.Tr("频道" + n + ": 无效！", "Channel" + n + ": Invalid!"), m_texts.Tr("错误", "Error"),
                                            UIMB_ICONERROR);
        } else {
            // Ties a refused field to its control; a field not listed gets no box, only the
            // outcome report.
            const std::pair<RadioField, CControlUI*> fields[] = {
                {RadioField::ProtocolType, m_ui.pProtocolList}, {RadioField::CurrentChannel, m_ui.pCurrentChannelList},
                {RadioField::PortBaudRate, m_ui.pPortBaudList}, {RadioField::LinkBaudRate, m_ui.pLinkBaudList},
                {RadioField::SerialNumber, m_ui.pSnEdit},       {RadioField::HardwareVersion, m_ui.pHardwareEdit},
            };
            for (const auto& [field, control] : fields) {
                // The control's text is tested again, so the box appears only when that text is
                // empty or not sendable. The result is dropped because the write is given up
                // either way.
                if (field == check.field) (void)CheckNotEmpty(control, m_view.FieldLabel(field, 0)->GetText());
            }
        }
        lockFields();
        ReportOutcome(check, m_ui.pWriteButton);
        return;
    }

    const CRadioResult result = m_link.Write(m_portList.ChosenPort(false), p, options);
    lockFields();
    ReportOutcome(result, m_ui.pWriteButton);
}
