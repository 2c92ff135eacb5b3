// Opening the port from the connection lists, the status report, Connect and Disconnect.
#include <string>

#include "parameters/RadioParameters.h"
#include "ui/DlgMain.h"

CPortChoice DlgMain::ChosenPort(bool forFirmware) const {
    CPortChoice port;
    port.nPort = static_cast<unsigned int>(PortOfEntry(m_pPortList->GetText()));
    const int rate = forFirmware ? static_cast<int>(kFirmwareRate) : LeadingInt(m_pRateList->GetText());
    port.nRate = rate > 0 ? static_cast<unsigned int>(rate) : 0;
    return port;
}

bool DlgMain::OpenRadioPort(bool forFirmware) {
    CRadioResult result;
    result.bOk = OpenPort(ChosenPort(forFirmware), result);
    m_pStatusLabel->SetToolTip(FailureReason(result));
    return result.bOk;
}

void DlgMain::ReportStatus(bool ok, CControlUI* source, const std::string& reason) {
    std::string text = source ? source->GetText() : std::string();
    if (m_bChinese) {
        text += ok ? "成功" : "失败";
    } else {
        text += ok ? " Success" : " Failure";
    }
    // Padding 0 undoes the progress display, which uses the right side.
    m_pStatusLabel->SetPadding({0, 0, 0, 0});
    m_pStatusLabel->SetText(text);
    m_pStatusLabel->SetBkColor(ok ? kStatusSuccessColor : kStatusFailureColor);
    m_pStatusLabel->SetToolTip(reason);
    m_serialPort.Close();
}

void DlgMain::ConnectRadio() { ReportOutcome(Connect(ChosenPort(false)), m_pConnectButton); }

void DlgMain::DisconnectRadio() { ReportOutcome(Disconnect(ChosenPort(false)), m_pDisconnectButton); }
