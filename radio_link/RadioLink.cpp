// Opening the port, the steps' record, Connect and Disconnect.
#include "RadioLink.h"

#include "SerialPorts.h"

std::string CPortChoice::Name() const {
    if (!sDevice.empty() && nPort == 0) return sDevice;
    return "COM" + std::to_string(nPort);
}

std::string ReplyBody(const std::string& reply) {
    if (!reply.empty() && reply.front() == '\r') return reply.substr(1);
    return reply;
}

bool CRadioLink::OpenPort(const CPortChoice& port, CRadioResult& result) {
    result.bOpenTried = true;
    result.sDevice = port.nPort != 0 ? SerialPortDevicePath(port.nPort) : port.sDevice;
    bool opened = false;
    if (port.nRate == 0 || (port.nPort == 0 && port.sDevice.empty())) {
        result.openError = SerialOpenError::Missing;
    } else if (port.nPort != 0 ? !m_serialPort.Open(port.nPort, port.nRate)
                               : !m_serialPort.OpenDevice(port.sDevice, port.nRate)) {
        result.openError = m_serialPort.GetLastOpenError();
    } else if (!m_serialPort.StartMonitor()) {
        result.openError = SerialOpenError::Other;
        m_serialPort.Close();
    } else {
        opened = true;
    }
    if (opened) {
        Note("port " + port.Name() + " opened at " + std::to_string(port.nRate));
        return true;
    }
    result.failure = RadioFailure::PortNotOpened;
    Note("port " + port.Name() + " could not be opened");
    return false;
}

void CRadioLink::Record(CRadioResult& result, const std::string& label, bool complete, bool ok,
                        const std::string& expected) {
    if (WasSendStopped()) {
        // Nothing went out, and nothing after it will: the first command left unsent is named.
        if (result.failure != RadioFailure::Stopped) {
            result.failure = RadioFailure::Stopped;
            result.sCommand = label;
            result.sExpected.clear();
            result.sReply.clear();
            Note(CRadioTrace::Printable(label) + ": not sent, stopped on request");
        }
        return;
    }
    CRadioStep step;
    step.sCommand = label;
    step.bComplete = complete;
    step.sReply = ReplyBody(GetReply());
    step.bOk = ok;
    Note(CRadioTrace::Printable(label) + ": " + (ok ? "ok" : complete ? "unexpected reply" : "no reply") +
         (complete ? " \"" + CRadioTrace::Printable(step.sReply) + "\"" : ""));
    if (!ok) {
        result.failure = complete ? RadioFailure::UnexpectedReply : RadioFailure::NoReply;
        result.sCommand = label;
        result.sExpected = expected;
        result.sReply = step.sReply;
    }
    result.steps.push_back(std::move(step));
}

bool CRadioLink::Step(CRadioResult& result, const void* bytes, size_t count, const std::string& label,
                      const std::string& expected) {
    const bool complete = SendCommand(bytes, count);
    const bool ok = complete && ReplyContains(expected);
    Record(result, label, complete, ok, expected);
    return ok;
}

void CRadioLink::Note(const std::string& text) {
    if (CRadioTrace* trace = GetTrace()) trace->Note(text);
}

void CRadioLink::Finish(CRadioResult& result, bool ok, const char* operation) {
    m_serialPort.Close();
    result.bOk = ok;
    if (ok) {
        result.failure = RadioFailure::None;
        result.sCommand.clear();
        result.sExpected.clear();
        result.sReply.clear();
    }
    Note(std::string(operation) + (ok ? " succeeded" : " failed"));
}

CRadioResult CRadioLink::Connect(const CPortChoice& port) {
    CRadioResult result;
    const bool ok = OpenPort(port, result) && Step(result, std::string("control\r"), "into config");
    Finish(result, ok, "connect");
    return result;
}

CRadioResult CRadioLink::Disconnect(const CPortChoice& port) {
    CRadioResult result;
    const bool ok = OpenPort(port, result) && Step(result, std::string("exitcnt\r"), "exit config");
    Finish(result, ok, "disconnect");
    return result;
}
