// The radio's edited values, their fixed lists and their number formats. Plain logic: the
// values themselves live in the main window's controls.
#pragma once

#include <array>
#include <string>
#include <vector>

// The record under which the radio link and the configuration file name the values.
// A list field is the selected index (-1 for none); a text field is its edit's text.
struct RadioParameters {
    std::array<std::string, 10> Channel;  // slots 0..9; 1..8 are the radio's channels
    int ProtocolType = -1;
    int CurrentChannel = -1;
    int PortBaudRate = -1;
    int LinkBaudRate = -1;
    int HighPower = -1;
    int LowPower = -1;
    std::string SerialNumber;
    std::string HardwareVersion;
    std::string FirmwareVersion;
    std::string SubFirmwareVersion;
};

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
const std::vector<std::string>& HighPowerEntries();  // " 28W", " 25W", " 20W"
const std::vector<std::string>& LowPowerEntries();   // " 15W", " 10W", " 5W"
// " Channel%d" / " 频道%d" for 1..8.
std::vector<std::string> CurrentChannelEntries(bool chinese);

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
// Blanks (space only) removed from both ends.
std::string TrimBlanks(const std::string& text);
// The link-rate code the radio takes: 4800 -> 1, 9600 -> 2, 19200 -> 3, others their number.
int LinkRateCode(const std::string& entryText);
