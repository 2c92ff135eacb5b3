// The status report, Connect and Disconnect.
#include <string>

#include "ui/DlgMain.h"

void DlgMain::ReportStatus(bool ok, CControlUI* source, const std::string& reason) {
    m_view.ShowStatus(ok, source ? source->GetText() : std::string(), m_texts.IsChinese(), reason);
}

void DlgMain::ReportOutcome(const CRadioResult& result, CControlUI* source) {
    ReportStatus(result.bOk, source, FailureReason(result));
}

void DlgMain::ConnectRadio() { ReportOutcome(m_link.Connect(m_portList.ChosenPort(false)), m_ui.pConnectButton); }

void DlgMain::DisconnectRadio() { ReportOutcome(m_link.Disconnect(m_portList.ChosenPort(false)), m_ui.pDisconnectButton); }
