// Every value of a radio, defined once: which member of the record holds it, how a reply
// names it, the rule a value must meet wherever it comes from (typed, a
// .cfg file, --set, the accessibility interface, a reply), the form it takes on the line, its
// key in a .cfg file and its key on the command line. Read, Write, the .cfg reader and writer
// and both front ends go through this table; the words a front end shows for a value (its
// label, its help) are the front end's own, keyed by the field.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "RadioParameters.h"

// The values of the record, by name.
enum class RadioField {
    None,
    Channel,
    ProtocolType,
    CurrentChannel,
    PortBaudRate,
    LinkBaudRate,
    HighPower,
    LowPower,
    SerialNumber,
    HardwareVersion,
    FirmwareVersion,
    SubFirmwareVersion,
};

enum class ValueKind {
    Frequency,  // a channel's frequency in MHz, a text in the record
    List,       // one of a list of values, an index in the record
    Text,       // a text the radio keeps in its code page
};

// Why a value may not go to the radio, or was not taken from a reply or a file.
enum class ValueFault {
    None,
    Empty,         // no value: an empty text, a list with nothing chosen
    NotFrequency,  // not a plain decimal number from 410 to 470 with at most five decimals
    NotSendable,   // control characters, or characters that the radio's code page lacks
    TooLong,       // more bytes than the radio keeps (a Chinese character takes two)
    HoldsAck,      // "ACK" ends the radio's reply, so the value could never be read back whole
    NotNumber,     // a .cfg list value that is not a whole number
    NotOffered,    // not one of the list's values
    NotInReply,    // the reply names no value that the rule allows
};

struct CRadioValue {
    RadioField field;
    ValueKind kind;
    bool bWritten;             // a Write sends it (the versions are only read)
    const char* pszConfigKey;  // the .cfg key, a channel's slot following; null: not in the file
    const char* pszCliKey;     // the command line's and JSON's key, a channel's slot following
    size_t nMaxBytes;          // Text: the bytes the radio keeps in its code page; 0: no limit
    int RadioParameters::*pnIndex;          // List: the member
    std::string RadioParameters::*psText;   // Text: the member
    // List: the values offered now (the link rates depend on the protocol chosen).
    const std::vector<std::string>& (*values)(const RadioParameters& p);
    // List: the number the radio takes for the value at index.
    int (*radioNumber)(const RadioParameters& p, int index);
    // Read: takes the value that a complete reply names into p (reply as assembled, in the
    // radio's code page); NotInReply, or the rule's fault, when it names none, and then p
    // keeps what it held unless the value's own rule says otherwise.
    ValueFault (*takeReply)(const std::string& reply, int channel, RadioParameters& p);
};

// In the order a Read asks for them; the powers, which only the file holds, last.
const std::vector<CRadioValue>& RadioValues();
const CRadioValue& RadioValueOf(RadioField field);
// Channels 1 to 8 first, then the current channel, port rate, link rate, protocol, serial
// number and hardware version: the order the radio has always been written in.
const std::vector<RadioField>& WriteOrder();
// The .cfg file's lines: the ten channel slots, then the lists; the protocol comes before the
// link rate, whose list it chooses.
const std::vector<RadioField>& ConfigOrder();

// The channel slots of the record and of the file; 1 to kRadioChannels are the radio's.
constexpr int kChannelSlotCount = 10;

// A value's names with a channel's slot appended: "Channel3", "channel3". (The radio's own
// names for the values are the core's, in radio_link/RadioCommands.)
std::string ConfigKeyOf(RadioField field, int channel);
std::string CliKeyOf(RadioField field, int channel);

// A frequency: a plain decimal number of MHz (digits, and a point with at most five
// decimals), blanks at its ends allowed, from 410 to 470. On None, *radioForm (when given)
// gets its "%09.5f" form, the only form the radio is sent.
ValueFault CheckFrequency(const std::string& text, std::string* radioForm = nullptr);
// A text the radio keeps: not empty, whole in its code page, no control characters, at most
// maxBytes bytes there (0: no limit), and no "ACK".
ValueFault CheckRadioText(const std::string& text, size_t maxBytes);

// The value of p a Write sends for a field (a channel's slot 1 to 8), in UTF-8; the link puts
// it into the radio's code page. bSend is false for a value that is left as the radio has it
// (the "UNKNOW" link rate, a protocol the radio named that the tool does not know); fault
// says why the value may not be sent at all.
struct CRadioArgument {
    ValueFault fault = ValueFault::None;
    bool bSend = false;
    std::string sText;
};
CRadioArgument RadioArgumentOf(const RadioParameters& p, RadioField field, int channel);

// A list's index, its values and the value chosen ("" with none).
int& ListIndex(RadioParameters& p, RadioField field);
int ListIndex(const RadioParameters& p, RadioField field);
const std::vector<std::string>& ListValues(const RadioParameters& p, RadioField field);
std::string ListValueText(const RadioParameters& p, RadioField field);
// A text field's or a channel slot's text.
std::string& ValueText(RadioParameters& p, RadioField field, int channel);
const std::string& ValueText(const RadioParameters& p, RadioField field, int channel);
// Selects entry index of a list as the list control does (ListSelection); the protocol also
// refills the link rates (SelectProtocol).
void SelectListValue(RadioParameters& p, RadioField field, int index);
