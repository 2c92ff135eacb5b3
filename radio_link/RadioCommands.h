// The radio's protocol as data: every command the operations send, with the test its reply
// must pass, the field of the record it reads or sends and the kind of step it is. Read,
// Write, Connect, Disconnect and the upload run these tables; nothing outside the core
// spells a command.
#pragma once

#include <string>
#include <vector>

#include "parameters/CoreTexts.h"
#include "parameters/RadioValues.h"

// What a step is for; the failure texts explain a failed step by its kind.
enum class RadioStepKind {
    None,
    Mode,         // into or out of the configuration mode (Connect, Disconnect)
    ReadValue,    // asks for one value; the radio answers only in its configuration mode
    WriteValue,   // sends one value; acknowledged with "OK" in the configuration mode
    LoaderStart,  // wakes the radio's loader for an upload
    PageRequest,  // asks the loader for the next page
    Page,         // one page of the firmware
    Finish,       // ends the upload; not answered
};

struct CRadioCommand {
    std::string sText;      // as sent, terminator included ("cfg_prtl\r"); a page as "<page N>"
    std::string sExpected;  // the text the reply must hold, or what a read step wants (in English words, or a channel's "N ")
    RadioField field = RadioField::None;
    int nChannel = 0;  // Channel: the slot, 1 to 8
    RadioStepKind kind = RadioStepKind::None;
};

// What a read step of a list's value wants, in words of the core's catalogue; false for the
// other fields. A read command's sExpected is their English.
bool ExpectedWords(RadioField field, CoreText& words);

// "control\r" answered with "into config", "exitcnt\r" with "exit config".
const CRadioCommand& ConnectCommand();
const CRadioCommand& DisconnectCommand();
// The Read's commands in the order they are sent (the order of RadioValues(), channels 1 to
// 8 for the channel): current channel, protocol, port rate, link rate, firmware, hardware,
// SN, sub-firmware, channels 1 to 8.
const std::vector<CRadioCommand>& ReadCommands();
// The Read's command of a field (the first channel's for a channel).
const CRadioCommand& ReadCommandOf(RadioField field);
// The command that sends a value (its text in the radio's code page), acknowledged with "OK".
CRadioCommand WriteCommand(RadioField field, int channel, const std::string& value);
// The upload's commands; a page packet is sent as bytes, named "<page N>".
const CRadioCommand& LoaderStartCommand();
const CRadioCommand& PageRequestCommand();
CRadioCommand PageCommand(int page);
const CRadioCommand& FinishCommand();
