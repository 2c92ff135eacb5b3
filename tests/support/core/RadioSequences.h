// The radio's command sequences as the simulator's transcript shows them (CR as \r), written
// out by hand rather than taken from the product's tables, so that a fault in a table shows up
// as a difference here. The tests that check what went on the line use these.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace radio_seq {

// Connect and Disconnect.
inline const std::string kConnect = "control\\r";
inline const std::string kDisconnect = "exitcnt\\r";

// A full Read: the current channel, protocol, port rate, link rate, firmware, hardware, serial
// number, sub-firmware, then channels 1 to 8.
inline const std::vector<std::string> kRead = {
    "cfg_ch_n\\r", "cfg_prtl\\r", "cfg_sbau\\r", "cfg_baud\\r", "cfg_firm\\r", "cfg_hard\\r", "cfg_sern\\r", "SREV\\r",
    "cfg_ch_1\\r", "cfg_ch_2\\r", "cfg_ch_3\\r", "cfg_ch_4\\r", "cfg_ch_5\\r", "cfg_ch_6\\r", "cfg_ch_7\\r", "cfg_ch_8\\r",
};

// A Write as the radio sees it, each argument as the radio takes it: the frequencies in their
// nine-character form, the lists by the radio's numbers (the current channel 1 to 8, the port
// rate 1 for 9600 to 5 for 115200, the link rate 1 for 4800, 2 for 9600, 3 for 19200, the
// protocol 1 for TRIMTALK to 9 for SATEL). An empty argument is a command not sent.
struct CWrite {
    std::array<std::string, 8> channels;
    std::string currentChannel, portRate, linkRate, protocol, serialNumber, hardware;
};

// The commands in the order the radio is written: channels 1 to 8, current channel, port
// rate, link rate, protocol, serial number, hardware version.
inline std::vector<std::string> Write(const CWrite& w) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < w.channels.size(); ++i) {
        if (!w.channels[i].empty()) lines.push_back("cfg_ch_" + std::to_string(i + 1) + " " + w.channels[i] + "\\r");
    }
    const std::pair<const char*, const std::string*> settings[] = {
        {"cfg_ch_n", &w.currentChannel}, {"cfg_sbau", &w.portRate}, {"cfg_baud", &w.linkRate},
        {"cfg_prtl", &w.protocol},       {"cfg_sern", &w.serialNumber}, {"cfg_hard", &w.hardware},
    };
    for (const auto& [name, value] : settings) {
        if (!value->empty()) lines.push_back(std::string(name) + " " + *value + "\\r");
    }
    return lines;
}

// The first n commands of a sequence (what a radio that refuses command n + 1 got, with it).
inline std::vector<std::string> First(const std::vector<std::string>& lines, size_t n) {
    return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n < lines.size() ? n : lines.size()));
}

}  // namespace radio_seq
