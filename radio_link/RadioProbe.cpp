// Probe: is a radio on this port at this rate, and in which mode.
#include "RadioLink.h"
#include "parameters/TextCodec.h"

const std::vector<unsigned int>& CRadioLink::ProbeRates() {
    static const std::vector<unsigned int> kRates = {38400, 115200, 57600, 19200, 9600};
    return kRates;
}

CRadioResult CRadioLink::Probe(const CPortChoice& port, CRadioProbe& probe) {
    CRadioResult result;
    probe = CRadioProbe();
    if (OpenPort(port, result)) {
        // Any device that answers a line answers cfg_firm: only the current channel's reply
        // carries a text of the radio's own, so it tells a radio in configuration mode.
        const bool answered = Step(result, ReadCommandOf(RadioField::FirmwareVersion));
        const std::string firmware = GbkToUtf8(ReplyBody(GetReply()));
        if (answered && StepNamesValue(result, ReadCommandOf(RadioField::CurrentChannel))) {
            probe.mode = RadioMode::Config;
            probe.sFirmware = firmware;
            if (Step(result, ReadCommandOf(RadioField::SerialNumber))) probe.sSerialNumber = GbkToUtf8(ReplyBody(GetReply()));
        } else if (!WasSendStopped()) {
            ProbeNormalMode(result, probe);
        }
    }
    Finish(result, probe.mode == RadioMode::Config || probe.mode == RadioMode::Normal, "probe");
    return result;
}

bool CRadioLink::StepNamesValue(CRadioResult& result, const CRadioCommand& command) {
    const bool complete = SendText(command.sText.c_str());
    RadioParameters taken;
    const bool ok = complete && RadioValueOf(command.field).takeReply(GetReply(), command.nChannel, taken) == ValueFault::None;
    Record(result, command, complete, ok);
    return ok;
}

void CRadioLink::ProbeNormalMode(CRadioResult& result, CRadioProbe& probe) {
    const bool entered = Step(result, ConnectCommand());
    if (WasSendStopped()) return;
    // Once control has gone out a radio may be in its configuration mode, also one that
    // answers late: exitcnt goes whatever came back, and a stop waits for it.
    bool left = false;
    {
        CStopHold hold(*this);
        left = Step(result, DisconnectCommand());
    }
    // A late answer to control lands in exitcnt's reply.
    const bool radio = entered || ReplyContains(ConnectCommand().sExpected);
    if (radio && left) {
        probe.mode = RadioMode::Normal;
    } else if (radio) {
        probe.mode = RadioMode::LeftInConfig;
    }
}
