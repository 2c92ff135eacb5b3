// Opening the port, the steps' record, Connect and Disconnect.
#include "RadioLink.h"

#include "SerialPorts.h"

std::string CPortChoice::Name() const {
    // The device path names the port only when there is no number; OpenPort gives the number the
    // same precedence.
    if (!sDevice.empty() && nPort == 0) return sDevice;
    return "COM" + std::to_string(nPort);
}

std::string ReplyBody(const std::string& reply) {
    // Drops one leading CR at most, so "\rOK" becomes "OK" and any further line ends stay in the
    // reply.
    if (!reply.empty() && reply.front() == '\r') return reply.substr(1);
    return reply;
}

// Success means the port is open and its monitor runs. The port choice and device are stored
// before anything can fail, so a failure text can name them.
bool CRadioLink::OpenPort(const CPortChoice& port, CRadioResult& result) {
    result.bOpenTried = true;
    result.port = port;
    result.sDevice = port.nPort != 0 ? SerialPortDevicePath(port.nPort) : port.sDevice;
    bool opened = false;
    // An incomplete choice is refused here without touching the serial port, so its last open
    // error is not consulted.
    if (port.nRate == 0 || (port.nPort == 0 && port.sDevice.empty())) {
        result.openError = SerialOpenError::Missing;
    } else if (port.nPort != 0 ? !m_serialPort.Open(port.nPort, port.nRate)
                               : !m_serialPort.OpenDevice(port.sDevice, port.nRate)) {
        result.openError = m_serialPort.GetLastOpenError();
    } else if (!m_serialPort.StartMonitor()) {
        result.openError = SerialOpenError::Other;
        // The port did open here, so it is closed again before the failure is reported.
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

// Called once per command, right after the send, because it takes the reply from the link's
// current state. Commands held back by a stop are not added to the steps, so that list holds only
// what was sent.
void CRadioLink::Record(CRadioResult& result, const CRadioCommand& command, bool complete, bool ok) {
    if (WasSendStopped()) {
        // Nothing went out, and nothing after it will: the first command left unsent is named.
        if (result.failure != RadioFailure::Stopped) {
            result.failure = RadioFailure::Stopped;
            result.sCommand = command.sText;
            result.kind = command.kind;
            result.sExpected.clear();
            result.sReply.clear();
            Note(CRadioTrace::Printable(command.sText) + ": not sent, stopped on request");
        }
        return;
    }
    CRadioStep step;
    step.sCommand = command.sText;
    step.bComplete = complete;
    step.sReply = ReplyBody(GetReply());
    step.bOk = ok;
    step.field = command.field;
    step.nChannel = command.nChannel;
    step.kind = command.kind;
    Note(CRadioTrace::Printable(command.sText) + ": " + (ok ? "ok" : complete ? "unexpected reply" : "no reply") +
         (complete ? " \"" + CRadioTrace::Printable(step.sReply) + "\"" : ""));
    // The first silence is what to fix: a radio not in configuration mode is silent from the
    // first command on, whatever later steps find.
    if (!ok && result.failure != RadioFailure::NoReply) {
        // A later failure replaces an unexpected reply, but nothing except a stop replaces a
        // silence. With unexpected replies at steps 2 and 3 and silence at 5 and 6, the result
        // ends up naming step 5.
        result.failure = complete ? RadioFailure::UnexpectedReply : RadioFailure::NoReply;
        result.sCommand = command.sText;
        result.kind = command.kind;
        // Steps are numbered from 1, and this one is appended only below: with two recorded, it is
        // number 3.
        result.nStep = result.steps.size() + 1;
        result.sExpected = command.sExpected;
        result.sReply = step.sReply;
    }
    // Moving empties the step, so its reply has to be copied into the result before this.
    result.steps.push_back(std::move(step));
    // The callback gets the count with this step included, for failed steps as well as good ones.
    if (m_onStep) m_onStep(result.steps.size());
}

// With bytes given, those are sent and the command's text serves only as the name in the record;
// otherwise the text itself goes out.
bool CRadioLink::Step(CRadioResult& result, const CRadioCommand& command, const void* bytes, size_t count) {
    const bool complete =
        bytes ? SendCommand(bytes, count) : SendCommand(command.sText.data(), command.sText.size());
    // The reply is searched only when it is complete, so a partial one counts as no reply even if
    // it holds the expected text.
    const bool ok = complete && ReplyContains(command.sExpected);
    Record(result, command, complete, ok);
    return ok;
}

void CRadioLink::Note(const std::string& text) {
    if (CRadioTrace* trace = GetTrace()) trace->Note(text);
}

void CRadioLink::Finish(CRadioResult& result, bool ok, const char* operation) {
    // Closes on every path, including after a failed open, so each operation starts by opening the
    // port anew.
    m_serialPort.Close();
    result.bOk = ok;
    // Success wipes the details an earlier failed step may have left; the port, device and
    // recorded steps stay.
    if (ok) {
        result.failure = RadioFailure::None;
        result.sCommand.clear();
        result.kind = RadioStepKind::None;
        result.nStep = 0;
        result.sExpected.clear();
        result.sReply.clear();
    }
    Note(std::string(operation) + (ok ? " succeeded" : " failed"));
}

CRadioResult CRadioLink::Connect(const CPortChoice& port) {
    CRadioResult result;
    // A failed open skips the command, yet Finish still runs and keeps the open failure in the
    // result.
    const bool ok = OpenPort(port, result) && Step(result, ConnectCommand());
    Finish(result, ok, "connect");
    return result;
}

CRadioResult CRadioLink::Disconnect(const CPortChoice& port) {
    CRadioResult result;
    const bool ok = OpenPort(port, result) && Step(result, DisconnectCommand());
    Finish(result, ok, "disconnect");
    return result;
}
