// The radio's values as one record, their fixed lists and their number formats. Plain
// logic: the core reads and writes the record, and each front end shows it its own way.
#pragma once

#include <array>
#include <string>
#include <vector>

// One protocol: its list text, the link rates it offers and the entry chosen with it.
struct ProtocolInfo {
    const char* pszEntry;                  // " TRIMTALK"
    std::vector<std::string> linkRates;    // " 9600", ...
    int nDefaultLinkRate;                  // index into linkRates; -1 when empty
};

// The nine protocols in list order; the number the radio takes is the index plus 1.
const std::vector<ProtocolInfo>& ProtocolLinkRates();
// Protocol names as the radio spells them in its replies (no leading blank).
const std::vector<std::string>& ProtocolNames();
// " 9600", " 19200", " 38400", " 57600", " 115200": the radio's port rates and the PC's rates.
const std::vector<std::string>& PortRateEntries();
// " 4800", " 9600", " 19200": the link-rate list before a protocol is chosen.
const std::vector<std::string>& DefaultLinkRateEntries();
// The link-rate entries offered with a protocol: its own, or the default list when the
// index names none.
const std::vector<std::string>& LinkRateEntriesOf(int protocol);
// The link-rate list's only entry after a Read that could not read the rate. It names no
// rate, so a Write sends no link rate while it is selected.
constexpr const char* kUnknownLinkRate = "UNKNOW";
const std::vector<std::string>& HighPowerEntries();  // " 28W", " 25W", " 20W"
const std::vector<std::string>& LowPowerEntries();   // " 15W", " 10W", " 5W"
// The port list's entry for a COM number, " COM%d", and the number an entry names (the
// number from its fifth character; 0 when there is none).
std::string PortEntry(unsigned int port);
int PortOfEntry(const std::string& entryText);
// " Channel%d" / " 频道%d" for 1..8.
std::vector<std::string> CurrentChannelEntries(bool chinese);

// The record under which the radio link, the configuration file and the front ends name the
// values. A list field is the selected index (-1 for none); a text field is its edit's text
// (UTF-8). The window shows the record in its controls; the command line keeps it in memory.
struct RadioParameters {
    std::array<std::string, 10> Channel;  // slots 0..9; 1..8 are the radio's channels
    int ProtocolType = -1;
    int CurrentChannel = -1;
    int PortBaudRate = -1;
    int LinkBaudRate = -1;  // index into LinkRateEntries
    int HighPower = -1;
    int LowPower = -1;
    std::string SerialNumber;
    std::string HardwareVersion;
    std::string FirmwareVersion;
    std::string SubFirmwareVersion;
    // The link-rate list's entries: they depend on the protocol chosen, and a Read that
    // cannot read the rate leaves only "UNKNOW".
    std::vector<std::string> LinkRateEntries = DefaultLinkRateEntries();
};

// How a list takes a selection: a negative index or an empty list selects nothing, an index
// past the end selects the last entry.
int ListSelection(int requested, size_t count);
// Selects a protocol as the protocol list does: nothing happens when the request equals the
// current selection; otherwise the list takes ListSelection of it, and a protocol so chosen
// refills the link-rate entries with its own and selects its usual rate.
void SelectProtocol(RadioParameters& p, int requested);
// The list's text: the selected entry, or the empty text with no selection.
std::string LinkRateText(const RadioParameters& p);

// The radio's channels: slots 1 to 8, and the entries of the current-channel list.
constexpr int kRadioChannels = 8;

constexpr double kMinFrequency = 410.0;
constexpr double kMaxFrequency = 470.0;

// The leading decimal number of a text, as strtod reads it (leading white space skipped;
// 0 when the text does not start with a number).
double LeadingDouble(const std::string& text);
// The leading integer of a text, as atoi reads it (0 without digits; saturates).
int LeadingInt(const std::string& text);
// 410 <= LeadingDouble(text) <= 470.
bool IsValidChannelText(const std::string& text);
// "%09.5f": 450.1 -> "450.10000".
std::string FormatChannel(double mhz);
// "%9.5f": blanks on the left to width 9.
std::string FormatDefaultChannel(double mhz);
// A text that can go into a command: no CR or other control bytes, which would end the
// command early and send the rest as a command of its own, no C1 controls, and UTF-8 whose
// every character the radio's code page holds (anything else would reach it as '?').
bool IsSendableText(const std::string& text);
// Blanks (space only) removed from both ends.
std::string TrimBlanks(const std::string& text);
// The link-rate code the radio takes: 4800 -> 1, 9600 -> 2, 19200 -> 3, others their number.
int LinkRateCode(const std::string& entryText);
