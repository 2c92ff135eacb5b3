// Probe: is a radio on this port at this rate, and in which mode.
#include "RadioLink.h"
#include "parameters/TextCodec.h"

const std::vector<unsigned int>& CRadioLink::ProbeRates() {
    static const std::vector<unsigned int> kRates = {38400, 115200, 57600, 19200, 9600};
    return kRates;
}

// Clears what the caller's probe held, so a port that does not open leaves mode None and empty
// texts.
CRadioResult CRadioLink::Probe(const CPortChoice& port, CRadioProbe& probe) {
    CRadioResult result;
    probe = CRadioProbe();
    bool found = false;
    if (OpenPort(port, result)) {
        if (Step(result, ReadCommandOf(RadioField::FirmwareVersion))) {
            probe.mode = RadioMode::Config;
            // The reply is taken before the next Step, whose exchange brings another.
            probe.sFirmware = GbkToUtf8(ReplyBody(GetReply()));
            // The serial number is an extra: without it the radio still counts as found.
            if (Step(result, ReadCommandOf(RadioField::SerialNumber))) probe.sSerialNumber = GbkToUtf8(ReplyBody(GetReply()));
            found = true;
        } else if (result.failure != RadioFailure::Stopped && Step(result, ConnectCommand())) {
            probe.mode = RadioMode::Normal;
            // The radio has already answered, so this step's outcome is recorded but does not
            // change found.
            Step(result, DisconnectCommand());
            found = true;
        }
    }
    Finish(result, found, "probe");
    return result;
}
