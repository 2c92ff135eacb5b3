// The radio's values as one record, their fixed lists and their number formats. Plain
// logic: the core reads and writes the record, and each front end shows it its own way.
#pragma once

#include <array>
#include <string>
#include <vector>

// The nine protocols in list order, as the radio spells them; the number the radio takes is
// the index plus 1.
const std::vector<std::string>& ProtocolNames();
// The link rate chosen with a protocol: an index into LinkRatesOf(protocol); -1 when it
// offers none.
int ProtocolDefaultLinkRate(int protocol);
// 9600, 19200, 38400, 57600, 115200: the radio's port rates, which are also the PC's rates.
const std::vector<std::string>& PortRates();
// The rate in baud of PortRates()'s entry index, to open the PC's port at; 0 when index
// names none.
unsigned int PortRateAt(int index);
// 4800, 9600, 19200: the link rates before a protocol is chosen.
const std::vector<std::string>& DefaultLinkRates();
// The link rates offered with a protocol: its own, or the default ones when the index names none.
const std::vector<std::string>& LinkRatesOf(int protocol);
// The link-rate list's only value after a Read that could not read the rate. It names no
// rate, so a Write sends no link rate while it is chosen.
constexpr const char* kUnknownLinkRate = "UNKNOW";
const std::vector<std::string>& HighPowers();  // 28W, 25W, 20W
const std::vector<std::string>& LowPowers();   // 15W, 10W, 5W

// The record under which the radio link, the configuration file and the front ends name the
// values. A list field is the selected index (-1 for none) into its values (RadioValues.h);
// a text field is the text (UTF-8). Values only: how a list entry reads on screen belongs to
// the front end that shows it.
struct RadioParameters {
    std::array<std::string, 10> Channel;  // slots 0..9; 1..8 are the radio's channels
    int ProtocolType = -1;
    int CurrentChannel = -1;
    int PortBaudRate = -1;
    int LinkBaudRate = -1;  // index into LinkRates
    int HighPower = -1;
    int LowPower = -1;
    std::string SerialNumber;
    std::string HardwareVersion;
    std::string FirmwareVersion;
    std::string SubFirmwareVersion;
    // The link rates offered: they depend on the protocol chosen, and a Read that cannot read
    // the rate leaves only "UNKNOW".
    std::vector<std::string> LinkRates = DefaultLinkRates();
    // The radio named a protocol the tool does not know: ProtocolType still shows the one
    // from before, which a Write must not put on this radio until a protocol is chosen.
    bool bProtocolUnknown = false;
};

// How a list takes a selection: a negative index or an empty list selects nothing, an index
// past the end selects the last entry.
int ListSelection(int requested, size_t count);
// Selects a protocol as the protocol list does: nothing happens when the request equals the
// current selection; otherwise the list takes ListSelection of it, and a protocol so chosen
// refills the link-rate entries with its own and selects its usual rate.
void SelectProtocol(RadioParameters& p, int requested);
// The link rate chosen, or the empty text with none.
std::string LinkRateText(const RadioParameters& p);

// The radio's channels: slots 1 to 8, and the entries of the current-channel list.
constexpr int kRadioChannels = 8;

// The leading integer of a text, as atoi reads it (0 without digits; saturates).
int LeadingInt(const std::string& text);
// "%9.5f": blanks on the left to width 9.
std::string FormatDefaultChannel(double mhz);
// A text that can go into a command: no CR or other control bytes, which would end the
// command early and send the rest as a command of its own, no C1 controls, and UTF-8 whose
// every character the radio's code page holds (anything else would reach it as '?').
bool IsSendableText(const std::string& text);
// Blanks (space only) removed from both ends.
std::string TrimBlanks(const std::string& text);
// The link-rate code the radio takes: 4800 -> 1, 9600 -> 2, 19200 -> 3, others their number.
int LinkRateCode(const std::string& rate);
