// Opening the port from the connection lists, the status report, Connect and Disconnect.
#include <string>

#include "parameters/RadioParameters.h"
#include "radio_link/SerialPort.h"
#include "ui/DlgMain.h"

namespace {

// Why a port could not be opened, in the language in force, for the status label's tooltip.
std::string OpenErrorText(SerialOpenError error, bool chinese) {
    switch (error) {
        case SerialOpenError::Missing:
            return chinese ? "串口不存在：设备已拔出或未连接" : "The port does not exist: the device is missing or unplugged";
        case SerialOpenError::Busy:
            return chinese ? "串口被占用：另一个程序正在使用它（例如 ModemManager 或 brltty）"
                           : "The port is busy: another program holds it (for example ModemManager or brltty)";
        case SerialOpenError::Permission:
            return chinese ? "没有打开串口的权限：请把用户加入 dialout 组后重新登录"
                           : "No permission to open the port: join the dialout group and log in again";
        case SerialOpenError::NotTerminal:
            return chinese ? "该设备不是串口" : "The device is not a serial port";
        case SerialOpenError::None:
        case SerialOpenError::Other:
            break;
    }
    return chinese ? "无法打开串口" : "The port could not be opened";
}

}  // namespace

CPortChoice DlgMain::ChosenPort(bool forFirmware) const {
    CPortChoice port;
    port.nPort = static_cast<unsigned int>(PortOfEntry(m_pPortList->GetText()));
    const int rate = forFirmware ? static_cast<int>(kFirmwareRate) : LeadingInt(m_pRateList->GetText());
    port.nRate = rate > 0 ? static_cast<unsigned int>(rate) : 0;
    return port;
}

void DlgMain::ShowOpenOutcome(const CRadioResult& result) {
    if (!m_pStatusLabel || !result.bOpenTried) return;
    std::string reason;
    if (result.failure == RadioFailure::PortNotOpened) {
        reason = OpenErrorText(result.openError, m_bChinese);
        // Without a port number or a rate nothing was opened, and there is no device to name.
        const CPortChoice port = ChosenPort(false);
        if (port.nPort > 0 && port.nRate > 0) {
            reason = port.Name() + (result.sDevice.empty() ? "" : " (" + result.sDevice + ")") + ": " + reason;
        }
    }
    m_pStatusLabel->SetToolTip(reason);
}

bool DlgMain::OpenRadioPort(bool forFirmware) {
    CRadioResult result;
    const bool ok = OpenPort(ChosenPort(forFirmware), result);
    ShowOpenOutcome(result);
    return ok;
}

void DlgMain::ReportStatus(bool ok, CControlUI* source) {
    std::string text = source ? source->GetText() : std::string();
    if (m_bChinese) {
        text += ok ? "成功" : "失败";
    } else {
        text += ok ? " Success" : " Failure";
    }
    // Padding 0 undoes the progress display, which uses the right side.
    m_pStatusLabel->SetPadding({0, 0, 0, 0});
    m_pStatusLabel->SetText(text);
    m_pStatusLabel->SetBkColor(ok ? 0xFF99FF99 : 0xFFFF9999);
    m_serialPort.Close();
}

void DlgMain::ConnectRadio() {
    const CRadioResult result = Connect(ChosenPort(false));
    ShowOpenOutcome(result);
    ReportStatus(result.bOk, m_pConnectButton);
}

void DlgMain::DisconnectRadio() {
    const CRadioResult result = Disconnect(ChosenPort(false));
    ShowOpenOutcome(result);
    ReportStatus(result.bOk, m_pDisconnectButton);
}
