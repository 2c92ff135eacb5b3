// quorin-radiosim: a UHF data-link radio and its firmware loader on a pseudo-terminal,
// registered as a COM port through a comN link in the ports folder.
//
// Usage and options: kUsage below (quorin-radiosim --help).
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include "radio_link/FirmwareImage.h"
#include "radio_link/SerialPorts.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// 256 data bytes and a two-byte checksum, high byte first; OnPage takes the packet apart.
constexpr size_t kPagePacket = 258;
// Longest wait of the main loop while a flood runs: at 9600 baud a step of 5 ms is due about 5
// bytes, so the flood goes out in small pieces and not in bursts.
constexpr int kFloodStepMs = 5;
// The order is part of the protocol: cfg_prtl is set by place, counted from 1, and read back by
// name. "cfg_prtl 9" picks index 8, SATEL. The constructor and the range check in Answer both
// count on nine names.
const char* const kProtocols[] = {"TRIMTALK", "TRANSMDS", "HUACE", "TRIMMK3", "SOUTH",
                                  "HI-TARGET", "BURN-IN", "TRANSEOT", "SATEL"};
// Chosen by place, counted from 1, but read back as the rate itself: after "cfg_sbau 3" a plain
// "cfg_sbau" answers 38400. The link rates below work the same way with 1 to 3.
const unsigned kPortRates[] = {9600, 19200, 38400, 57600, 115200};
const unsigned kLinkRates[] = {4800, 9600, 19200};
// Each is exactly ten characters long and comes without a CR. Parse cuts ten bytes for them, so a
// command of another length would need a change there.
const char* const kLoaderCommands[] = {"boot_start", "write page", "ISP finish"};
constexpr unsigned kLoaderRate = 115200;

// What the command line asked for. The lists and map keys hold commands without CR; they are
// compared by Matches, except for the keys of replies, which must equal the whole command.
struct COptions {
    unsigned nCom = 0;
    std::string sTranscript, sFirmwareOut;
    std::vector<std::string> silent, refuse, ignore;
    std::map<std::string, std::string> replies;
    int nDelayMs = 0;
    unsigned nRate = 0;  // 0: any
    bool bTimestamps = false;
    bool bEcho = false, bCrLf = false, bNoCr = false, bNoEndCr = false, bNoise = false;
    bool bUnknownProtocol = false, bNoAirRate = false, bNeedConfig = false;
    // Counts commands and page packets, answered or not; -1 keeps the line open.
    int nHangupAfter = -1;
    std::map<std::string, int> longReplies;
    std::vector<std::string> flood;
    std::string sProtocol = "SATEL";
    int nCurrentChannel = 1;
};

// One entry of the queue that Flush works off. A hang-up entry carries no bytes: it ends the run
// when its time comes.
struct COutput {
    Clock::time_point due;
    std::string bytes;
    bool bHangup = false;
};

// Makes received bytes readable in the transcript. The backslash is doubled so that a received CR
// and a received backslash followed by "r" stay different. The loop takes unsigned bytes: a signed
// 0x80 would be negative and print as more than two hex digits.
std::string Escape(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The Bxxxx constants are codes on Linux, not rates, hence the table. 0 stands for a rate not
// listed: Hears then matches no --rate, and Flood falls back to 115200.
unsigned RateOf(speed_t s) {
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

// "cfg_ch_3" matches "cfg_ch_3" and "cfg_ch_3 450.00000", not "cfg_ch_30".
bool Matches(const std::vector<std::string>& list, const std::string& cmd) {
    for (const std::string& m : list) {
        // The length test comes before the look at cmd[m.size()], and the character there must be
        // a blank, which is what keeps a longer name from matching its own beginning.
        if (cmd == m || (cmd.size() > m.size() && cmd.compare(0, m.size(), m) == 0 && cmd[m.size()] == ' ')) return true;
    }
    return false;
}

// Takes a number only when it fills the whole text: "12" passes, "12x" stops at the x and is
// refused. The empty text needs its own test, since strtol would stop at its end and leave 0 as if
// it had been read. The value is left alone on failure.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

// The radio as a state machine without threads. The main loop hands received bytes to Feed; Parse
// cuts them into commands and page packets; OnCommand and OnPage decide on an answer, and Reply
// queues it with a due time. Flush, called on every pass of the loop, writes what is due, and
// PollTimeoutMs tells the loop how long it may sleep until then. An echo and the flood bypass the
// queue and go straight to the terminal.
class CRadioSim {
public:
    CRadioSim(COptions options, int master, int slave)
        : m_opt(std::move(options)), m_hMaster(master), m_hSlave(slave) {
        // A name that is not in the table leaves the index at its initial 8, which is SATEL.
        for (int i = 0; i < 9; ++i) {
            if (m_opt.sProtocol == kProtocols[i]) m_nProtocol = i;
        }
        m_bInConfig = !m_opt.bNeedConfig;
        m_nCurrentChannel = m_opt.nCurrentChannel;
        // When the file cannot be opened the pointer stays null and Log does nothing; the
        // simulator serves all the same.
        if (!m_opt.sTranscript.empty()) m_pTranscript = std::fopen(m_opt.sTranscript.c_str(), "w");
    }
    // Closes the transcript only: the two terminal descriptors belong to main, which closes them
    // after this object is gone.
    ~CRadioSim() {
        if (m_pTranscript) std::fclose(m_pTranscript);
    }
    // A copy would share the transcript's FILE and close it a second time.
    CRadioSim(const CRadioSim&) = delete;
    CRadioSim& operator=(const CRadioSim&) = delete;

    // Bytes arrive in pieces of any size, so they are collected first; Parse leaves an unfinished
    // command in the buffer for the next call.
    void Feed(const char* bytes, size_t n) {
        m_sInput.append(bytes, n);
        Parse();
    }

    // Writes what is due; true when the line is to be hung up now.
    bool Flush() {
        // One time for the whole pass, so that the flood and the queue are judged by the same
        // moment.
        const auto now = Clock::now();
        if (m_bFlooding) Flood(now);
        while (!m_outputs.empty() && m_outputs.front().due <= now) {
            COutput out = std::move(m_outputs.front());
            m_outputs.pop_front();
            // What is queued behind a hang-up is not sent: the main loop ends on true.
            if (out.bHangup) return true;
            WriteAll(out.bytes);
        }
        return false;
    }

    int PollTimeoutMs() const {
        // With nothing queued and no flood, only input or a signal can bring work, and -1 lets
        // poll wait without limit.
        if (m_outputs.empty()) return m_bFlooding ? kFloodStepMs : -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_outputs.front().due - Clock::now());
        // The cast to milliseconds drops the fraction, so one is added: with 2.7 ms left poll
        // sleeps 3 ms and finds the reply due, where 2 ms would wake it too early. An overdue
        // entry gives 0, no sleep at all.
        const int ms = left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
        return m_bFlooding ? std::min(ms, kFloodStepMs) : ms;
    }

private:
    // Takes as many whole units off the buffer as it holds, in one of three framings: a page
    // packet by its length, a loader command by its ten characters, any other command by its
    // closing CR. The mode is looked at anew for each unit, because handling one can change how
    // the next bytes are to be read.
    void Parse() {
        for (;;) {
            if (m_bPageMode) {
                // A page is binary and may hold CR, LF or the text of a command, so nothing but
                // its length may end it.
                if (m_sInput.size() < kPagePacket) return;
                const std::string packet = m_sInput.substr(0, kPagePacket);
                m_sInput.erase(0, kPagePacket);
                // Each page needs its own "write page", also after a bad checksum.
                m_bPageMode = false;
                OnPage(packet);
                continue;
            }
            while (!m_sInput.empty() && m_sInput[0] == '\n') m_sInput.erase(0, 1);
            bool bLoader = false;
            for (const char* c : kLoaderCommands) {
                // A loader command that has only partly arrived compares unequal, falls to the
                // search for CR below and stays in the buffer: "boot_st" waits there for "art".
                if (m_sInput.compare(0, 10, c) == 0) bLoader = true;
            }
            if (bLoader) {
                const std::string cmd = m_sInput.substr(0, 10);
                m_sInput.erase(0, 10);
                // There is no CR to strip, so the command and its raw form are the same.
                OnCommand(cmd, cmd);
                continue;
            }
            const size_t cr = m_sInput.find('\r');
            if (cr == std::string::npos) {
                if (m_sInput.size() > 4096) m_sInput.clear();  // junk without an end
                return;
            }
            // The raw form keeps the CR for the transcript and the echo; the handlers compare the
            // form without it.
            const std::string raw = m_sInput.substr(0, cr + 1);
            m_sInput.erase(0, cr + 1);
            OnCommand(raw.substr(0, cr), raw);
        }
    }

    // The rate the tool set the line to (0 when unknown).
    unsigned LineRate() const {
        termios tio;
        // Asked through our own slave descriptor: the settings belong to the terminal, not to one
        // open of it, so this shows what the tool set through its own.
        return tcgetattr(m_hSlave, &tio) == 0 ? RateOf(cfgetospeed(&tio)) : 0;
    }

    // Whether the radio can hear the line: its port at the rate it was told, its loader at
    // the loader's rate.
    bool Hears(bool bLoader) const {
        // Without --rate every rate is heard. With --rate 9600, "cfg_sbau" needs the line at 9600
        // while "boot_start" and the page packets need it at 115200. What cfg_sbau stores plays no
        // part here.
        return m_opt.nRate == 0 || LineRate() == (bLoader ? kLoaderRate : m_opt.nRate);
    }

    // Needs an open transcript; Log, its caller, checks for that.
    void WriteLine(const std::string& line) {
        if (m_opt.bTimestamps) {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
            std::fprintf(m_pTranscript, "%lld\t", static_cast<long long>(us.count()));
        }
        std::fprintf(m_pTranscript, "%s\n", line.c_str());
    }

    void Log(const std::string& line) {
        if (!m_pTranscript) return;
        const unsigned rate = LineRate();
        // The remembered rate starts at ~0u, which RateOf does not return, so the first command
        // gets its rate line even when the rate is unknown and logged as 0.
        if (rate != m_nLoggedRate) {
            m_nLoggedRate = rate;
            WriteLine("@rate " + std::to_string(rate));
        }
        WriteLine(line);
        // Flushed line by line, so that a test can follow the transcript while the simulator runs.
        std::fflush(m_pTranscript);
    }

    // Logs the command, then lets the options decide in a fixed order: unheard, flood, silent,
    // refuse, ignore, and last the radio's own answer. The earlier cases skip Answer, and with it
    // the change of state: a refused "write page" does not switch to page mode, and a silent
    // "control" does not enter configuration.
    void OnCommand(const std::string& cmd, const std::string& raw) {
        Log(Escape(raw));
        bool bLoader = false;
        for (const char* c : kLoaderCommands) bLoader = bLoader || cmd == c;
        if (!Hears(bLoader)) {
            // Even an unheard command goes through Reply, because it counts for --hangup-after.
            Reply(std::nullopt);
            return;
        }
        if (m_opt.bEcho) WriteAll(raw);
        std::optional<std::string> reply;
        if (Matches(m_opt.flood, cmd)) {
            StartFlood();
        } else if (Matches(m_opt.silent, cmd)) {
            // no answer
        } else if (Matches(m_opt.refuse, cmd)) {
            reply = "ERROR";
        } else if (cmd.find(' ') != std::string::npos && Matches(m_opt.ignore, cmd)) {
            // The blank tells a setting from a reading: with --ignore cfg_baud, "cfg_baud 1" gets
            // "OK" without reaching Answer, and a plain "cfg_baud" goes on to Answer and shows the
            // old rate.
            reply = "OK";
        } else {
            // The usual answer is worked out first even when --reply replaces its text, so the
            // command still takes effect. A command that Answer leaves unanswered stays
            // unanswered.
            reply = Answer(cmd);
            auto it = m_opt.replies.find(cmd);
            if (it != m_opt.replies.end() && reply) reply = it->second;
            for (const auto& [name, extra] : m_opt.longReplies) {
                // Added after a --reply text, too. With cfg_sern=5 the initial serial number is
                // answered as "QR123456799999".
                if (reply && Matches({name}, cmd)) *reply += std::string(static_cast<size_t>(extra), '9');
            }
        }
        Reply(reply);
    }

    // The checksum is the plain sum of the 256 data bytes. Its largest value is 256 * 255 = 65280,
    // or 0xFF00, so it fits the two bytes without wrapping. The casts to unsigned char matter:
    // bytes from 0x80 up would otherwise count as negative where char is signed.
    void OnPage(const std::string& packet) {
        unsigned sum = 0;
        for (size_t i = 0; i < 256; ++i) sum += static_cast<unsigned char>(packet[i]);
        const unsigned sent = (static_cast<unsigned char>(packet[256]) << 8) | static_cast<unsigned char>(packet[257]);
        const bool ok = sum == sent;
        Log(std::string("<page 258 bytes sum ") + (ok ? "ok>" : "bad>"));
        std::optional<std::string> reply;
        if (!Hears(true)) {
            // no answer
        } else if (Matches(m_opt.flood, "page")) {
            StartFlood();
        } else if (Matches(m_opt.silent, "page")) {
        } else if (Matches(m_opt.refuse, "page")) {
            reply = "ERROR";
        } else if (ok) {
            // Only good pages are kept, without their checksum, so a page sent again after "sum
            // error" lands in the right place.
            m_firmware.append(packet, 0, 256);
            SaveFirmware();
            reply = "write OK";
        } else {
            reply = "sum error";
        }
        Reply(reply);
    }

    // Queues one answer, or none for an empty optional, and counts the command in both cases.
    void Reply(const std::optional<std::string>& text) {
        ++m_nCommands;
        auto due = Clock::now() + std::chrono::milliseconds(m_opt.nDelayMs);
        // Keeps the queue in order of time, since Flush looks only at its front. It matters once a
        // hang-up waits: if that is due at 200 ms, a command at 50 ms without a delay gets its
        // answer put at 200 ms as well, behind the hang-up.
        if (!m_outputs.empty() && m_outputs.back().due > due) due = m_outputs.back().due;
        if (text) {
            std::string bytes;
            // The length is given because the text starts with a NUL, which would end a plain C
            // string at once.
            if (m_opt.bNoise) bytes += std::string("\x00\xff\x80\x7f~#\x01", 7);
            const std::string frame = m_opt.bNoCr ? "" : (m_opt.bCrLf ? "\r\n" : "\r");
            // "OK" goes out as CR OK CR, with --crlf as CR LF OK CR LF, with --no-end-cr as CR OK,
            // and with --no-cr as bare text.
            bytes += frame + *text + (m_opt.bNoEndCr ? std::string() : frame);
            m_outputs.push_back({due, bytes, false});
        }
        // Compared for equality, so the hang-up is queued once even if more commands arrive during
        // the pause.
        if (m_opt.nHangupAfter >= 0 && m_nCommands == m_opt.nHangupAfter) {
            // A pause first, so the last reply is read before the line goes.
            m_outputs.push_back({due + std::chrono::milliseconds(200), {}, true});
        }
    }

    // The radio's own behaviour, apart from the options that override replies. An empty optional
    // means silence, "ERROR" a command or argument it does not take. Mode and loader commands come
    // first, as they must work outside configuration mode; then readings, which have no blank,
    // then settings, which have one.
    std::optional<std::string> Answer(const std::string& cmd) {
        if (cmd == "control") {
            m_bInConfig = true;
            return "into config";
        }
        if (cmd == "exitcnt") {
            m_bInConfig = false;
            return "exit config";
        }
        if (cmd == "boot_start") {
            // A new upload starts from nothing; saving at once empties the output file, so pages
            // of an earlier upload cannot be taken for new ones.
            m_firmware.clear();
            SaveFirmware();
            return "boot start";
        }
        if (cmd == "write page") {
            // From here Parse reads the next 258 bytes as a packet, whatever they contain.
            m_bPageMode = true;
            return "get page";
        }
        if (cmd == "ISP finish") return std::nullopt;
        const bool bCfg = cmd.rfind("cfg_", 0) == 0 || cmd == "SREV";
        // Silence rather than "ERROR": outside configuration mode these commands are not answered
        // at all, be they readings or settings.
        if (bCfg && !m_bInConfig) return std::nullopt;

        if (cmd == "cfg_ch_n") return "current channel " + std::to_string(m_nCurrentChannel);
        if (cmd == "cfg_prtl") return m_opt.bUnknownProtocol ? std::string("UNKNOW") : std::string(kProtocols[m_nProtocol]);
        if (cmd == "cfg_sbau") return std::to_string(m_nPortRate);
        if (cmd == "cfg_baud") {
            if (m_opt.bNoAirRate) return std::nullopt;
            return std::to_string(m_nLinkRate);
        }
        if (cmd == "cfg_firm") return m_sFirmware;
        if (cmd == "cfg_hard") return m_sHardware;
        if (cmd == "cfg_sern") return m_sSerial;
        if (cmd == "SREV") return m_sSubFirmware;
        // "cfg_ch_3" is eight characters with the digit last, and answers "3 460.25000" from index
        // 2. "cfg_ch_n" has the same length and was answered above.
        if (cmd.size() == 8 && cmd.compare(0, 7, "cfg_ch_") == 0 && cmd[7] >= '1' && cmd[7] <= '8') {
            return std::string(1, cmd[7]) + " " + m_sChannels[cmd[7] - '1'];
        }

        const size_t blank = cmd.find(' ');
        // Every reading known has been handled, so a command without an argument is an unknown one
        // here.
        if (blank == std::string::npos) return "ERROR";
        // Split at the first blank; later blanks stay in the argument.
        const std::string name = cmd.substr(0, blank), arg = cmd.substr(blank + 1);
        int v = 0;
        if (name.size() == 8 && name.compare(0, 7, "cfg_ch_") == 0 && name[7] >= '1' && name[7] <= '8') {
            if (arg.empty()) return "ERROR";
            // Stored as written, with no check that it is a frequency, and read back unchanged.
            m_sChannels[name[7] - '1'] = arg;
            return "OK";
        }
        if (name == "cfg_ch_n") {
            if (!ParseInt(arg, v) || v < 1 || v > 8) return "ERROR";
            m_nCurrentChannel = v;
            return "OK";
        }
        if (name == "cfg_sbau") {
            if (!ParseInt(arg, v) || v < 1 || v > 5) return "ERROR";
            // Only remembered and reported; the terminal's own rate is left to the tool.
            m_nPortRate = kPortRates[v - 1];
            return "OK";
        }
        if (name == "cfg_baud") {
            // Repeats the test of the reading above, because --no-air-rate silences both forms.
            if (m_opt.bNoAirRate) return std::nullopt;
            if (!ParseInt(arg, v) || v < 1 || v > 3) return "ERROR";
            m_nLinkRate = kLinkRates[v - 1];
            return "OK";
        }
        if (name == "cfg_prtl") {
            if (!ParseInt(arg, v) || v < 1 || v > 9) return "ERROR";
            m_nProtocol = v - 1;
            return "OK";
        }
        if (name == "cfg_sern") {
            m_sSerial = arg;
            return "OK";
        }
        if (name == "cfg_hard") {
            m_sHardware = arg;
            return "OK";
        }
        return "ERROR";
    }

    // A radio gone mad sends without pause, as fast as the line rate the tool set lets it
    // (10 bits a byte): the bytes a real line would have carried since the flood began, and
    // never more than the line has room for, so that the simulator never blocks on it.
    void Flood(Clock::time_point now) {
        termios tio;
        const unsigned rate = tcgetattr(m_hSlave, &tio) == 0 ? RateOf(cfgetospeed(&tio)) : 0;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_floodStart).count();
        // Milliseconds times baud over 10000 gives bytes: 50 ms at 9600 baud is 48. It is worked
        // out from the start of the flood and not from the last step, so that rounding does not
        // add up.
        const long long due = static_cast<long long>(elapsed) * (rate ? rate : 115200) / 10000;
        while (m_nFloodSent < due) {
            char chunk[512];
            const size_t n = static_cast<size_t>(std::min<long long>(due - m_nFloodSent, sizeof chunk));
            // The letters run on across chunks by the count already sent, so a reader can see a
            // gap in what it received.
            for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<char>('A' + (m_nFloodSent + i) % 26);  // no CR, no LF
            const ssize_t w = write(m_hMaster, chunk, n);
            if (w <= 0) {
                m_nFloodSent = due;  // what the full line could not take is gone, not saved up
                return;
            }
            m_nFloodSent += w;
        }
    }

    // The CR opens a reply that gets no end. Nothing clears the flag again, so the flood lasts as
    // long as the simulator.
    void StartFlood() {
        WriteAll("\r");
        m_bFlooding = true;
        m_floodStart = Clock::now();
    }

    // Writes the whole image again each time, so the file holds all good pages so far even if the
    // upload or the simulator stops midway.
    void SaveFirmware() {
        if (m_opt.sFirmwareOut.empty()) return;
        std::ofstream out(m_opt.sFirmwareOut, std::ios::binary | std::ios::trunc);
        out.write(m_firmware.data(), static_cast<std::streamsize>(m_firmware.size()));
    }

    // The master is non-blocking and may take part of the bytes or none. A full terminal is waited
    // for in steps of up to 100 ms, an interrupted write is tried again, and on other errors the
    // rest is dropped.
    void WriteAll(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(m_hMaster, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{m_hMaster, POLLOUT, 0};
                poll(&p, 1, 100);
            } else if (!(n < 0 && errno == EINTR)) {
                return;
            }
        }
    }

    COptions m_opt;
    // Borrowed from main, which must keep both open while this object lives.
    int m_hMaster, m_hSlave;
    std::FILE* m_pTranscript = nullptr;
    unsigned m_nLoggedRate = ~0u;
    std::string m_sInput;
    bool m_bPageMode = false;
    // The good pages in order of arrival, 256 bytes each, without checksums.
    std::string m_firmware;
    std::deque<COutput> m_outputs;
    int m_nCommands = 0;
    bool m_bFlooding = false;
    Clock::time_point m_floodStart;
    long long m_nFloodSent = 0;

    // The state that commands read and change. The constructor sets the mode, the protocol and the
    // current channel from the options; the other values here are what a fresh radio reports.
    bool m_bInConfig = true;
    int m_nProtocol = 8;
    int m_nCurrentChannel = 1;
    unsigned m_nPortRate = 115200;
    unsigned m_nLinkRate = 19200;
    std::string m_sSerial = "QR1234567";
    std::string m_sHardware = "H2.1";
    std::string m_sFirmware = "V1.2.0";
    std::string m_sSubFirmware = "S0.9";
    // Index 0 is channel 1.
    std::string m_sChannels[8] = {"450.12500", "455.00000", "460.25000", "465.50000",
                                  "412.00000", "420.75000", "430.00000", "469.99000"};
};

// A raw string, so that the \r and \xHH in the text are printed as they stand. ParseArgs holds the
// matching list of options.
const char* const kUsage = R"(Usage: quorin-radiosim --com N [options]
       quorin-radiosim --make-firmware FILE PAGES
A simulated UHF data-link radio and its firmware loader on a pseudo-terminal, registered as
COM N by the link comN in the ports folder ($XDG_CONFIG_HOME/RororuR/ports). Prints the
device path as its first line and serves until SIGINT or SIGTERM.

  --make-firmware FILE PAGES
                        write a firmware file (.dwn) that an upgrade takes and exit: the
                        256-byte header page, 3840 bytes of the loader's area (0xFF, never
                        sent), then PAGES program pages of 256 patterned bytes (1 to 65520,
                        the most the tool takes)

  --com N               the COM number to register (required)
  --transcript FILE     log every command received, one per line: CR as \r, other
                        non-printables as \xHH, backslash as \\; page packets as
                        "<page 258 bytes sum ok>" (or "sum bad"); a line "@rate N" before
                        the first command and whenever the line rate set by the tool changes
  --timestamps          start each transcript line with its time on the monotonic clock in
                        microseconds and a tab, so that a test can read the pauses
  --rate N              answer only while the tool's line runs at N baud, and the loader
                        only at 115200, as a radio hears nothing at another rate; without
                        it every rate is answered
  --silent CMD          never answer CMD (repeatable; "page" means page packets)
  --refuse CMD          answer "ERROR" to CMD (repeatable)
                        CMD is the command without CR; it also matches "CMD <argument>"
  --ignore CMD          acknowledge "CMD <argument>" with "OK" but keep the old value
                        (repeatable), as a radio that drops a setting
  --reply CMD=TEXT      answer TEXT to CMD instead of the usual reply
  --delay MS            answer MS milliseconds late (an echo is immediate)
  --echo                echo each command before answering
  --crlf                frame replies with CR LF instead of CR
  --no-cr               reply text without any CR
  --no-end-cr           reply text after its opening CR, without the closing one
  --noise               stray bytes (NUL, high bytes, never CR) before each reply
  --long-reply CMD=N    answer CMD with its usual reply followed by N more bytes of text
  --flood CMD           on CMD ("page" for page packets), open a reply with CR and then send
                        bytes without any CR at the line rate, until the simulator ends
  --unknown-protocol    answer "UNKNOW" to cfg_prtl
  --no-air-rate         never answer cfg_baud (read or set)
  --need-config         start outside configuration mode and leave cfg_ and SREV commands
                        unanswered until "control"; without it the radio starts in
                        configuration mode so that reads work without a Connect
  --hangup-after N      after answering N commands (and a short pause), close the line,
                        remove the link and exit
  --firmware-out FILE   save the uploaded pages (header page first), after every page
  --protocol NAME       initial protocol (default SATEL)
  --current-channel D   initial current channel 1..8 (default 1)
  --help                print this text and exit
  --version             print the version and exit

Exit status: 0 after SIGINT or SIGTERM (or a firmware file written), 1 when the
pseudo-terminal or the link cannot be made, COM N is taken by another simulator that runs,
or the firmware file cannot be written, 2 on a bad command line. On exit
the link is removed only while it still points at this simulator's device.
)";

// Run: serve with the options; Done: --help, --version or --make-firmware answered; Failed:
// --make-firmware could not write its file; Bad: usage error, told.
enum class EArgs { Run, Done, Failed, Bad };

// The most program pages a file may hold for the tool to take it (its 16 MiB cap).
constexpr int kMaxFirmwarePages = static_cast<int>((CFirmwareFile::kMaxBytes - kFirmwareProgramOffset) / kFirmwarePageSize);

// A firmware file to try the upgrade with, no real image needed: bytes that tell their page
// and place, so that a wrong or missing page shows in what --firmware-out saves.
bool MakeFirmware(const std::string& path, int pages) {
    // Filled with 0xFF first, so the loader's area between the header page and the program needs
    // no step of its own.
    std::string bytes(kFirmwareProgramOffset + static_cast<size_t>(pages) * kFirmwarePageSize, '\xFF');
    for (size_t i = 0; i < kFirmwarePageSize; ++i) bytes[i] = static_cast<char>(i);
    // Bytes go up by 7 within a page, and the same place in the next page is one higher: offset
    // 4096 gives 0x10, offset 4352 gives 0x11. Neighbouring pages therefore differ in every byte.
    for (size_t i = kFirmwareProgramOffset; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Kept before fclose, which may change errno. The message uses this one when opening or
    // writing failed, and the fresh one when only the closing did.
    const int err = errno;
    // fclose flushes: a full disk may show only here.
    const bool closed = file && std::fclose(file) == 0;
    if (ok && closed) return true;
    std::fprintf(stderr, "quorin-radiosim: cannot write %s: %s\n", path.c_str(), std::strerror(ok ? errno : err));
    return false;
}

// Each test reads the option's value as it goes, so a value that is absent or out of range fails
// its branch, matches no later one and ends at the "bad argument" message, which names the option.
// An option given twice adds to a list or replaces the earlier single value.
EArgs ParseArgs(int argc, char** argv, COptions& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return EArgs::Done;
        }
        if (a == "--version") {
            std::printf("quorin-radiosim %s\n", QUORIN_VERSION);
            return EArgs::Done;
        }
        // Steps the loop's index onto the value, so that the value is not read as an option next.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        int n = 0;
        std::string file;
        // Answered on the spot, during parsing: it needs no --com, and the arguments after it are
        // not looked at.
        if (a == "--make-firmware" && next(file) && next(v) && ParseInt(v, n) && n >= 1 && n <= kMaxFirmwarePages) {
            return MakeFirmware(file, n) ? EArgs::Done : EArgs::Failed;
        }
        if (a == "--com" && next(v) && ParseInt(v, n) && n > 0) {
            opt.nCom = static_cast<unsigned>(n);
        } else if (a == "--transcript" && next(v)) {
            opt.sTranscript = v;
        } else if (a == "--firmware-out" && next(v)) {
            opt.sFirmwareOut = v;
        } else if (a == "--silent" && next(v)) {
            opt.silent.push_back(v);
        } else if (a == "--refuse" && next(v)) {
            opt.refuse.push_back(v);
        } else if (a == "--ignore" && next(v)) {
            opt.ignore.push_back(v);
        } else if (a == "--reply" && next(v) && v.find('=') != std::string::npos) {
            // Split at the first "=", so the text may hold more of them; an empty text is allowed.
            opt.replies[v.substr(0, v.find('='))] = v.substr(v.find('=') + 1);
        } else if (a == "--delay" && next(v) && ParseInt(v, n) && n >= 0) {
            opt.nDelayMs = n;
        } else if (a == "--long-reply" && next(v) && v.find('=') != std::string::npos &&
                   ParseInt(v.substr(v.find('=') + 1), n) && n >= 0) {
            opt.longReplies[v.substr(0, v.find('='))] = n;
        } else if (a == "--flood" && next(v)) {
            opt.flood.push_back(v);
        } else if (a == "--rate" && next(v) && ParseInt(v, n) && n > 0) {
            opt.nRate = static_cast<unsigned>(n);
        } else if (a == "--timestamps") {
            opt.bTimestamps = true;
        } else if (a == "--hangup-after" && next(v) && ParseInt(v, n) && n >= 0) {
            opt.nHangupAfter = n;
        } else if (a == "--protocol" && next(v)) {
            opt.sProtocol = v;
        } else if (a == "--current-channel" && next(v) && ParseInt(v, n) && n >= 1 && n <= 8) {
            opt.nCurrentChannel = n;
        } else if (a == "--echo") {
            opt.bEcho = true;
        } else if (a == "--crlf") {
            opt.bCrLf = true;
        } else if (a == "--no-cr") {
            opt.bNoCr = true;
        } else if (a == "--no-end-cr") {
            opt.bNoEndCr = true;
        } else if (a == "--noise") {
            opt.bNoise = true;
        } else if (a == "--unknown-protocol") {
            opt.bUnknownProtocol = true;
        } else if (a == "--no-air-rate") {
            opt.bNoAirRate = true;
        } else if (a == "--need-config") {
            opt.bNeedConfig = true;
        } else {
            std::fprintf(stderr, "quorin-radiosim: bad argument %s (--help lists the options)\n", a.c_str());
            return EArgs::Bad;
        }
    }
    // Only a number above 0 is accepted for --com, so 0 means it was not given.
    if (opt.nCom == 0) {
        std::fprintf(stderr, "usage: quorin-radiosim --com N [options] (--help lists them)\n");
        return EArgs::Bad;
    }
    return EArgs::Run;
}

// Takes the COM number for as long as this process runs: an exclusive lock on ".comN.lock"
// beside the link, which the kernel lets go when the process ends however it ends, so that
// a link left behind by a killed simulator does not keep its number. False when another
// simulator holds it (busy set) or the lock file cannot be made.
bool TakeComNumber(const std::string& folder, unsigned com, bool& busy) {
    // The name starts with a dot, so the port listing, which takes names of the form comN, passes
    // over it.
    const std::string path = folder + "/.com" + std::to_string(com) + ".lock";
    busy = false;
    // Left open on purpose: the lock lasts until the process ends.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // LOCK_NB gives an immediate answer; without it a second simulator would hang here until the
    // first ended.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const int err = errno;
    busy = err == EWOULDBLOCK;
    close(fd);
    // close may change errno, and main prints it when the lock could not be taken.
    errno = err;
    return false;
}

// Whether another simulator that runs serves the pseudo-terminal device ("/dev/pts/N"): a
// quorin-radiosim process holds its master, whose /proc fdinfo names the terminal's number.
// Guards the COM number when its lock file was removed, or the first simulator is older.
bool IsServedByAnotherSimulator(const std::string& device) {
    const std::string pts = "/dev/pts/";
    if (device.rfind(pts, 0) != 0) return false;
    // For "/dev/pts/7" the line looked for is "tty-index:", a tab and "7". Whole lines are
    // compared below, so 7 does not match 71.
    const std::string wanted = "tty-index:\t" + device.substr(pts.size());
    const std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool served = false;
    while (const dirent* process = readdir(proc)) {
        const std::string pid = process->d_name;
        // Skips what is not a process folder, and this process, which holds a master of its own.
        // Once served is set, the remaining entries are run through without a look.
        if (served || pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string name;
        // The kernel keeps 15 characters of a process name in comm, and this name has exactly 15.
        // A longer one would be cut there and not match.
        if (!std::getline(comm, name) || name != "quorin-radiosim") continue;
        const std::string fdFolder = "/proc/" + pid + "/fd";
        DIR* fds = opendir(fdFolder.c_str());
        // The descriptors of another user's process may not be readable; such a process is passed
        // over.
        if (!fds) continue;
        while (const dirent* fd = readdir(fds)) {
            std::error_code ec;
            const std::string target = fs::read_symlink(fdFolder + "/" + fd->d_name, ec).string();
            if (target != "/dev/ptmx" && target != "/dev/pts/ptmx") continue;
            std::ifstream info("/proc/" + pid + "/fdinfo/" + fd->d_name);
            for (std::string line; !served && std::getline(info, line);) served = line == wanted;
            if (served) break;
        }
        closedir(fds);
    }
    closedir(proc);
    return served;
}

// Removes the link only while it is still ours.
void RemoveLink(const std::string& link, const std::string& device) {
    std::error_code ec;
    // A link that is gone reads as an empty path, which equals no device, and one that now points
    // at another simulator's device is left to it.
    if (fs::read_symlink(link, ec) == device) fs::remove(link, ec);
}

}  // namespace

// The order of the setup matters: signals are blocked first, so that none can end the process with
// a link left behind; the terminal exists before the link that names it; the number is locked
// before the old link is touched; and the device path is printed last, when the port can be
// opened.
int main(int argc, char** argv) {
    COptions opt;
    const EArgs args = ParseArgs(argc, argv, opt);
    if (args == EArgs::Done) return 0;
    if (args == EArgs::Failed) return 1;
    if (args == EArgs::Bad) return 2;

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // signalfd delivers only signals that are blocked; unblocked, they would take their default
    // action and end the process before the clean-up.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int sigfd = signalfd(-1, &signals, SFD_CLOEXEC);
    signal(SIGPIPE, SIG_IGN);

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave side can be opened only after both grantpt and unlockpt.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("quorin-radiosim: pseudo-terminal");
        return 1;
    }
    const std::string device = ptsname(master);
    // Our own slave descriptor keeps the line up between the tool's opens and closes.
    const int slave = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        std::perror("quorin-radiosim: slave");
        return 1;
    }
    termios tio;
    if (tcgetattr(slave, &tio) == 0) {
        // Raw mode: the terminal's defaults would echo the radio's replies back to it as input and
        // turn CR into LF on the way to the tool.
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    // Flood and WriteAll count on a full terminal returning EAGAIN instead of blocking.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    const std::string folder = SerialPortLinkFolder();
    const std::string link = folder + "/com" + std::to_string(opt.nCom);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The COM number of a simulator that runs stays its own (its lock, and the master of the
    // device its link points at); a stale link of an earlier run is replaced.
    bool busy = false;
    const bool taken = TakeComNumber(folder, opt.nCom, busy);
    // Holding the lock is not enough: the device behind the present link is checked as well. With
    // no link the path is empty and the check answers false.
    if (taken) busy = IsServedByAnotherSimulator(fs::read_symlink(link, ec).string());
    if (!taken || busy) {
        if (busy) {
            std::fprintf(stderr, "quorin-radiosim: COM%u is taken by a simulator that runs (its link points at %s); "
                         "choose another --com\n", opt.nCom, fs::read_symlink(link, ec).c_str());
        } else {
            std::fprintf(stderr, "quorin-radiosim: cannot lock COM%u in %s: %s\n", opt.nCom, folder.c_str(),
                         std::strerror(errno));
        }
        return 1;
    }
    // create_symlink fails on an existing name, so the stale link goes first. The error code is
    // set anew by the next call, so a missing link does no harm.
    fs::remove(link, ec);
    fs::create_symlink(device, link, ec);
    if (ec) {
        std::fprintf(stderr, "quorin-radiosim: cannot link %s: %s\n", link.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("%s\n", device.c_str());
    // To a pipe, stdout is buffered in full; without the flush, a test waiting for the device path
    // would not see it.
    std::fflush(stdout);

    int rc = 0;
    {
        CRadioSim radio(opt, master, slave);
        for (;;) {
            pollfd fds[2] = {{sigfd, POLLIN, 0}, {master, POLLIN, 0}};
            // An interrupted poll is no failure: the events were set to 0 above, so the pass does
            // nothing but Flush.
            if (poll(fds, 2, radio.PollTimeoutMs()) < 0 && errno != EINTR) {
                rc = 1;
                break;
            }
            // The signal itself is not read from the descriptor, as its arrival alone ends the
            // run, with status 0.
            if (fds[0].revents) break;
            if (fds[1].revents & POLLIN) {
                char buf[1024];
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) radio.Feed(buf, static_cast<size_t>(n));
            }
            // Runs after every wake-up, input or not, because delayed replies and the flood are
            // driven by the timeout alone.
            if (radio.Flush()) break;
        }
    }
    // The radio's block has ended by now, so the transcript is closed and nothing uses the
    // descriptors any more. Closing the master is what hangs up the line for the tool.
    close(master);
    close(slave);
    RemoveLink(link, device);
    return rc;
}
