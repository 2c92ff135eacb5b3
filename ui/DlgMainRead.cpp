// Read: the radio's values into the controls.
#include <string>

#include "parameters/TextCodec.h"
#include "ui/DlgMain.h"

void DlgMain::ReadParameters() {
    RadioParameters p = CollectParameters();
    const CRadioResult result = Read(ChosenPort(false), p);
    ShowParameters(p);

    // The list can only show its entries: name what the radio said on hover when it named
    // no protocol the tool knows.
    for (const CRadioStep& step : result.steps) {
        if (step.sCommand != "cfg_prtl\r" || !step.bComplete) continue;
        m_pProtocolList->SetToolTip(step.bOk ? std::string() : Tr("电台协议: ", "Radio protocol: ") + GbkToUtf8(step.sReply));
    }

    ShowOpenOutcome(result);
    ReportStatus(result.bOk, m_pReadButton);
}
