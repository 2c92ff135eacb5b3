// Read: asks the radio for every value it reports, one command after the other, each value
// taken from its reply by its own rule (RadioValues.h).
#include <chrono>
#include <thread>

#include "RadioLink.h"
#include "parameters/TextCodec.h"

CRadioResult CRadioLink::Read(const CPortChoice& port, RadioParameters& p) {
    CRadioResult result;
    result.port = port;
    // ok: the steps so far allow the next one to be sent.
    bool ok = OpenPort(port, result);
    const bool opened = ok;
    bool rateRead = false;
    // The first value this Read did not take: until it is read, the record holds one from
    // before, which a Write would put on this radio.
    size_t unreadStep = 0;  // its step's number, from 1; 0 for none
    CRadioCommand unreadCommand;
    ValueFault unreadFault = ValueFault::None;
    auto unread = [&](const CRadioCommand& command, ValueFault fault) {
        // A step stopped on request was not sent: the stop is the reason.
        if (unreadStep != 0 || result.failure == RadioFailure::Stopped || result.steps.empty()) return;
        unreadStep = result.steps.size();
        unreadCommand = command;
        unreadFault = fault;
    };
    // Sends the command and takes the value its reply names; true when it was taken.
    auto take = [&](const CRadioCommand& command, bool& complete, ValueFault& fault) {
        complete = SendText(command.sText.c_str());
        fault = complete ? RadioValueOf(command.field).takeReply(GetReply(), command.nChannel, p) : ValueFault::None;
        const bool taken = complete && fault == ValueFault::None;
        Record(result, command, complete, taken);
        return taken;
    };

    for (const CRadioCommand& command : ReadCommands()) {
        bool complete = false;
        ValueFault fault = ValueFault::None;
        switch (command.field) {
        case RadioField::CurrentChannel:
            if (ok) {
                if (!take(command, complete, fault)) unread(command, fault);
                // A channel the radio does not have is not read, but reading goes on.
                ok = complete && ReplyContains("current channel");
            }
            break;
        case RadioField::ProtocolType: {
            const bool ran = ok;
            const bool named = ran && take(command, complete, fault);
            ok = named;
            // The protocol shown stays when the radio names none the tool knows, but it is not
            // this radio's to be written: a Write leaves the radio's own until one is chosen.
            if (ran && !named) p.bProtocolUnknown = true;
            // A radio with a protocol the tool does not know still has its other values read.
            if (ReplyContains("KNOW")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ok = true;
            } else if (ran && !named) {
                unread(command, fault);
            }
            break;
        }
        case RadioField::LinkBaudRate:
            if (ok) {
                complete = SendText(command.sText.c_str());
                if (complete) {
                    rateRead = true;
                    fault = RadioValueOf(command.field).takeReply(GetReply(), 0, p);
                    ok = fault == ValueFault::None;
                }
                Record(result, command, complete, complete && ok);
                if (complete && !ok) unread(command, fault);
            }
            // A radio without the air-rate command shows "UNKNOW", which a Write does not send.
            if (!rateRead) {
                p.LinkRates = {kUnknownLinkRate};
                p.LinkBaudRate = ReplyContains(kUnknownLinkRate) ? 0 : -1;
                ok = true;
            }
            break;
        case RadioField::None:
            break;
        default:
            if (ok) {
                ok = take(command, complete, fault);
                if (!ok) unread(command, fault);
            }
            if (command.field == RadioField::SerialNumber) {
                // The radio keeps 9 and 4 bytes in its narrow code page, whatever was there before.
                p.SerialNumber = CutToGbkBytes(p.SerialNumber, RadioValueOf(RadioField::SerialNumber).nMaxBytes);
                p.HardwareVersion = CutToGbkBytes(p.HardwareVersion, RadioValueOf(RadioField::HardwareVersion).nMaxBytes);
            }
            break;
        }
    }

    if (!opened) {
        // A port that did not open is the reason, whatever the steps after it found.
        result.failure = RadioFailure::PortNotOpened;
        result.sCommand.clear();
        result.kind = RadioStepKind::None;
        result.nStep = 0;
        result.sReply.clear();
    } else if (unreadStep != 0 && result.failure != RadioFailure::Stopped) {
        // The reason is the first value not read, so that the user knows which one the
        // screen still shows from before.
        const CRadioStep& step = result.steps[unreadStep - 1];
        result.failure = step.bComplete ? RadioFailure::UnexpectedReply : RadioFailure::NoReply;
        result.sCommand = step.sCommand;
        result.kind = step.kind;
        result.nStep = unreadStep;
        result.sExpected = unreadCommand.sExpected;
        result.sReply = step.sReply;
        result.field = step.field;
        result.nChannel = step.nChannel;
        result.valueFault = unreadFault;
    }
    Finish(result, ok && unreadStep == 0, "read");
    return result;
}
