// Write: the controls' values to the radio; a value the radio must not get is named first.
#include <string>

#include "parameters/ValueRuleText.h"
#include "ui/DlgMain.h"
#include "ui/controls/LabelAndEditUI.h"

std::string DlgMain::ChannelInvalidText(int slot) const {
    // Whatever was wrong, the rule of a frequency says what is taken.
    std::string text = FormatText(m_texts.Text(WindowText::ChannelInvalid), slot);
    text += '\n';
    text += ValueFaultText(ValueFault::NotFrequency, RadioField::Channel, m_texts.GetLanguage());
    return text;
}

void DlgMain::CheckNotEmpty(const std::string& caption, RadioField field, ValueFault fault) {
    std::string text = FormatText(m_texts.Text(WindowText::ValueInvalid), caption.c_str());
    // An empty value needs no more words; a refused text says what the radio takes.
    if (fault != ValueFault::Empty) {
        text += '\n';
        text += ValueFaultText(fault, field, m_texts.GetLanguage());
    }
    GetDesktopServices().MessageBox(text, m_texts.Text(WindowText::Error), UIMB_ICONERROR);
}

void DlgMain::WriteParameters() {
    const RadioParameters p = m_view.CollectParameters();
    const CWriteOptions options{m_bSnUnlocked, m_bHardwareUnlocked};

    // Every write locks both fields again, so that the next one sends them only on purpose.
    auto lockFields = [this] {
        m_ui.pSnRow->SetEnabled(false);
        m_ui.pHardwareRow->SetEnabled(false);
        m_bSnUnlocked = false;
        m_bHardwareUnlocked = false;
    };

    CRadioResult check;
    if (!CRadioLink::CheckWriteValues(p, options, check) && check.failure == RadioFailure::InvalidValue) {
        if (check.field == RadioField::Channel) {
            GetDesktopServices().MessageBox(ChannelInvalidText(check.nChannel), m_texts.Text(WindowText::Error), UIMB_ICONERROR);
        } else {
            CheckNotEmpty(m_view.FieldLabel(check.field, 0)->GetText(), check.field, check.valueFault);
        }
        lockFields();
        ReportOutcome(check, m_ui.pWriteButton);
        return;
    }

    const CPortChoice port = m_portList.ChosenPort(false);
    RunOperation(EOperation::Write, CRadioLink::WriteCommands(p, options).size(),
                 [this, port, p, options] { return m_link.Write(port, p, options); },
                 [this, lockFields](const CRadioResult& result) {
                     lockFields();
                     ReportOutcome(result, m_ui.pWriteButton);
                 });
}
