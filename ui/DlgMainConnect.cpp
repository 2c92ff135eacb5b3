// The status report, Connect and Disconnect.
#include <string>
#include <utility>

#include "ui/DlgMain.h"

// The reason is kept as a function, not as text, so that SwitchLanguage can show the same outcome
// again in the other language.
void DlgMain::ReportStatus(bool ok, CControlUI* source, std::function<std::string()> reason) {
    m_outcome = {true, ok, source, std::move(reason)};
    ShowOutcome();
}

void DlgMain::ShowOutcome() {
    const COutcome& o = m_outcome;
    m_view.ShowStatus(o.bOk, o.pSource ? o.pSource->GetText() : std::string(), m_texts.GetLanguage(),
                      o.reason ? o.reason() : std::string());
}

void DlgMain::ReportOutcome(const CRadioResult& result, CControlUI* source) {
    // The result is captured by copy: the callers pass temporaries, and the reason may be called
    // long after they are gone.
    ReportStatus(result.bOk, source, [this, result] { return FailureReason(result); });
}

void DlgMain::ConnectRadio() {
    const CPortChoice port = m_portList.ChosenPort(false);
    RunOperation(EOperation::Connect, 1, [this, port] { return m_link.Connect(port); },
                 [this](const CRadioResult& result) { ReportOutcome(result, m_ui.pConnectButton); });
}

void DlgMain::DisconnectRadio() {
    const CPortChoice port = m_portList.ChosenPort(false);
    RunOperation(EOperation::Disconnect, 1, [this, port] { return m_link.Disconnect(port); },
                 [this](const CRadioResult& result) { ReportOutcome(result, m_ui.pDisconnectButton); });
}
