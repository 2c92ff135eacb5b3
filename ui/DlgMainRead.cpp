// Read: the radio's values into the controls.
#include <memory>
#include <string>

#include "parameters/TextCodec.h"
#include "ui/DlgMain.h"

void DlgMain::ReadParameters() {
    // The worker reads into a copy of what the window shows; the window shows it at the end.
    auto p = std::make_shared<RadioParameters>(m_view.CollectParameters());
    const CPortChoice port = m_portList.ChosenPort(false);
    RunOperation(EOperation::Read, ReadCommands().size(), [this, port, p] { return m_link.Read(port, *p); },
                 [this, p](const CRadioResult& result) { ShowReadResult(*p, result); });
}

void DlgMain::ShowReadResult(const RadioParameters& p, const CRadioResult& result) {
    m_view.ShowParameters(p);

    // A list can only show its entries: name what the radio said on hover when it named no
    // protocol the tool knows, or a current channel the radio does not have.
    const std::pair<RadioField, std::pair<CComboBoxUI*, WindowText>> named[] = {
        {RadioField::ProtocolType, {m_ui.pProtocolList, WindowText::RadioProtocol}},
        {RadioField::CurrentChannel, {m_ui.pCurrentChannelList, WindowText::RadioCurrentChannel}},
    };
    for (const CRadioStep& step : result.steps) {
        for (const auto& [field, list] : named) {
            if (step.field != field || !step.bComplete) continue;
            list.first->SetToolTip(step.bOk ? std::string() : FormatText(m_texts.Text(list.second), GbkToUtf8(step.sReply).c_str()));
        }
    }

    ReportOutcome(result, m_ui.pReadButton);
}
