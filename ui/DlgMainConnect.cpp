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

bool DlgMain::OpenRadioPort(bool forFirmware) {
    // " COM%d": the number starts at the fifth character.
    const std::string portText = m_pPortList->GetText();
    const int port = portText.size() >= 5 ? LeadingInt(portText.substr(4)) : 0;
    const int rate = forFirmware ? 115200 : LeadingInt(m_pRateList->GetText());
    std::string reason;
    if (port <= 0 || rate <= 0) {
        reason = OpenErrorText(SerialOpenError::Missing, m_bChinese);
    } else if (!m_serialPort.Open(static_cast<unsigned int>(port), static_cast<unsigned int>(rate))) {
        reason = OpenErrorText(m_serialPort.GetLastOpenError(), m_bChinese);
        const std::string device = SerialPortDevicePath(static_cast<unsigned int>(port));
        reason = "COM" + std::to_string(port) + (device.empty() ? "" : " (" + device + ")") + ": " + reason;
    } else if (!m_serialPort.StartMonitor()) {
        reason = OpenErrorText(SerialOpenError::Other, m_bChinese);
        m_serialPort.Close();
    }
    if (m_pStatusLabel) m_pStatusLabel->SetToolTip(reason);
    return reason.empty();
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
    const bool ok = OpenRadioPort(false) && SendText("control\r") && ReplyContains("into config");
    ReportStatus(ok, m_pConnectButton);
}

void DlgMain::DisconnectRadio() {
    const bool ok = OpenRadioPort(false) && SendText("exitcnt\r") && ReplyContains("exit config");
    ReportStatus(ok, m_pDisconnectButton);
}
