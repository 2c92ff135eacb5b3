// quorin-cli, the real program as a child process, against simulated radios on
// pseudo-terminals: every command, its output for people and for scripts, the exit codes,
// values and files refused before anything is sent, and several radios at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "parameters/ConfigFile.h"
#include "parameters/TextCodec.h"
#include "radio_link/FirmwareImage.h"
#include "radio_link/RadioLink.h"
#include "tests/support/core/CliProcess.h"
#include "tests/support/core/PtyLine.h"
#include "tests/support/core/RadioSequences.h"
#include "tests/support/core/SimProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A command as the simulator's transcript writes it.
std::string TranscriptForm(const std::string& bytes) {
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

// Each line of the output parsed as one JSON object; null for a line that is not one.
std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> objects;
    for (const std::string& line : Lines(text)) objects.push_back(json::parse(line, nullptr, false));
    return objects;
}

const std::vector<std::string> kReadCommands = {
    "cfg_ch_n\\r", "cfg_prtl\\r", "cfg_sbau\\r", "cfg_baud\\r", "cfg_firm\\r", "cfg_hard\\r", "cfg_sern\\r", "SREV\\r",
    "cfg_ch_1\\r", "cfg_ch_2\\r", "cfg_ch_3\\r", "cfg_ch_4\\r", "cfg_ch_5\\r", "cfg_ch_6\\r", "cfg_ch_7\\r", "cfg_ch_8\\r",
};

// What the simulator holds when it starts, by the keys of --set.
const json kSimValues = {
    {"channel1", 450.125}, {"channel2", 455.0},      {"channel3", 460.25},    {"channel4", 465.5},
    {"channel5", 412.0},   {"channel6", 420.75},     {"channel7", 430.0},     {"channel8", 469.99},
    {"protocol", "SATEL"}, {"current-channel", 1},   {"port-rate", 115200},   {"link-rate", 19200},
    {"sn", "QR1234567"},       {"hardware", "H2.1"},      {"firmware", "V1.2.0"},    {"sub-firmware", "S0.9"},
};

// A .cfg as the window's Export writes it after a Read of a simulator just started.
const std::string kSimConfig =
    "Channel0,\r\nChannel1,450.12500\r\nChannel2,455.00000\r\nChannel3,460.25000\r\nChannel4,465.50000\r\n"
    "Channel5,412.00000\r\nChannel6,420.75000\r\nChannel7,430.00000\r\nChannel8,469.99000\r\nChannel9,\r\n"
    "ProtocolType,8\r\nCurrentChannel,0\r\nPortBaudRate,4\r\nLinkBaudRate,1\r\nHighPower,-1\r\nLowPower,-1\r\n";

// A firmware file: the header page, the loader's area, then pages of program.
std::string FirmwareBytes(int pages) {
    std::string bytes(kFirmwareProgramOffset + static_cast<size_t>(pages) * kFirmwarePageSize, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// A device that is not a radio, on a pty linked as a COM port: a GPS streaming its sentences,
// a modem that answers every line ERROR, or one that answers every line with noise and CRs.
class CForeignDevice {
public:
    enum class Kind { Gps, Modem, Noise };
    CForeignDevice(unsigned com, Kind kind) : m_line(com), m_thread([this, kind] { Serve(kind); }) {}
    ~CForeignDevice() {
        m_bStop = true;
        m_thread.join();
    }
    bool IsOpen() const { return m_line.IsOpen(); }
    std::string Received() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_sReceived;
    }

private:
    void Serve(Kind kind) {
        unsigned noise = 1;
        while (!m_bStop) {
            const std::string got = m_line.Receive(4096, 20);
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_sReceived += got;
            }
            if (kind == Kind::Gps) {
                m_line.Send("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
                continue;
            }
            for (char c : got) {
                if (c != '\r') continue;
                if (kind == Kind::Modem) {
                    m_line.Send("\r\nERROR\r\n");
                    continue;
                }
                std::string bytes = "\r";
                for (int i = 0; i < 12; ++i) bytes += static_cast<char>(' ' + (noise = noise * 1103515245u + 12345u) % 90);
                m_line.Send(bytes + "\r");
            }
        }
    }

    CPtyLine m_line;
    std::atomic<bool> m_bStop{false};
    std::mutex m_lock;
    std::string m_sReceived;
    std::thread m_thread;
};

class Cli : public testing::Test {
protected:
    // English unless a case asks for Chinese, whatever the machine's locale.
    void SetUp() override { setenv("LC_ALL", "C", 1); }

    std::string File(const std::string& name) const { return m_dir.Path() + "/" + name; }

    CScopedConfigHome m_home;
    CTempDir m_dir;
};

TEST_F(Cli, EachCommandSendsWhatTheCoreSends) {
    WriteFile(File("sim.cfg"), kSimConfig);
    RadioParameters fromFile;
    (void)ImportConfigFile(kSimConfig, fromFile);
    std::vector<std::string> writeCommands;
    for (const std::string& c : CRadioLink::WriteCommands(fromFile, {})) writeCommands.push_back(TranscriptForm(c));

    struct {
        std::vector<std::string> args;
        std::string output;
        std::vector<std::string> commands;
    } cases[] = {
        {{"connect"}, "COM5: connect succeeded\n", {"control\\r"}},
        {{"disconnect"}, "COM5: disconnect succeeded\n", {"exitcnt\\r"}},
        {{"read"}, "  Channel3:         460.25000\n", kReadCommands},
        {{"write", File("sim.cfg")}, "COM5: write succeeded\n", writeCommands},
    };
    for (const auto& c : cases) {
        CSimProcess sim({"--need-config"});
        ASSERT_TRUE(sim.Start());
        std::vector<std::string> args = {"--port", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.args[0] == "read" || c.args[0] == "write") {
            ASSERT_EQ(RunCli({"-p", "COM5", "connect"}).nExit, 0);
        }
        const size_t before = sim.Commands().size();
        const CCliOutcome out = RunCli(args);
        EXPECT_EQ(out.nExit, 0) << c.args[0] << out.sOut << out.sErr;
        EXPECT_NE(out.sOut.find(c.output), std::string::npos) << out.sOut;
        const std::vector<std::string> all = sim.Commands();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.commands) << c.args[0];
    }
}

// The JSON a script reads: every value under its key, texts escaped (quote, backslash) and
// the radio's GBK turned into UTF-8.
TEST_F(Cli, ReadJsonHoldsEveryValue) {
    CSimProcess sim({"--reply", "cfg_sern=A\"B\\C", "--reply", "cfg_hard=" + Utf8ToGbk("频道")});
    ASSERT_TRUE(sim.Start());
    const CCliOutcome out = RunCli({"--port", "5", "read", "--json"});
    ASSERT_EQ(out.nExit, 0) << out.sErr;
    const std::vector<json> lines = JsonLines(out.sOut);
    ASSERT_EQ(lines.size(), 1u) << out.sOut;
    const json& j = lines[0];
    ASSERT_TRUE(j.is_object()) << out.sOut;
    EXPECT_EQ(j["port"], "COM5");
    EXPECT_EQ(j["device"], sim.DevicePath());
    EXPECT_EQ(j["command"], "read");
    EXPECT_EQ(j["ok"], true);
    EXPECT_EQ(j["exit"], 0);
    json want = kSimValues;
    want["sn"] = "A\"B\\C";
    want["hardware"] = "频道";
    EXPECT_EQ(j["parameters"], want);
}

// A radio that answers with escape sequences: a text the radio could not be sent back is not
// read, and the reply is quoted with \x1B in the failure, on a terminal and off it; the JSON
// keeps it as a JSON escape. Nothing of it reaches a .cfg.
TEST_F(Cli, RadioTextReachesTheTerminalEscaped) {
    const std::string title = "\x1B]0;pwn\x07";  // retitles a terminal
    CSimProcess sim({"--reply", "cfg_sern=" + title});
    ASSERT_TRUE(sim.Start());
    for (bool terminal : {false, true}) {
        CCliProcess cli({"--port", "5", "read"});
        if (terminal) cli.SetTerminalOutput();
        ASSERT_TRUE(cli.Start());
        const CCliOutcome out = cli.Wait();
        EXPECT_EQ(out.nExit, 1) << out.sErr;
        const std::string shown = out.sOut + out.sErr;
        EXPECT_EQ(shown.find_first_of("\x1B\x07"), std::string::npos) << terminal << shown;
        EXPECT_NE(shown.find("sn was not read: cfg_sern\\r was answered \"\\x1B]0;pwn\\x07\": it holds control characters"),
                  std::string::npos)
            << shown;
    }
    const CCliOutcome out = RunCli({"--port", "5", "read", "--json", "--cfg", File("radio.cfg")});
    ASSERT_EQ(out.nExit, 1) << out.sErr;
    EXPECT_EQ(out.sOut.find('\x1B'), std::string::npos) << out.sOut;
    const json j = json::parse(out.sOut, nullptr, false);
    EXPECT_EQ(j["error"]["reply"], title) << out.sOut;
    EXPECT_EQ(j["error"]["field"], "sn") << out.sOut;
    EXPECT_FALSE(fs::exists(File("radio.cfg")));
}

// The port list: a link's target and an adapter's USB strings with control bytes, a C1 CSI
// (U+009B) and bytes that are no UTF-8 are shown escaped, Chinese as it is.
TEST_F(Cli, PortNamesAndUsbStringsReachTheTerminalEscaped) {
    const fs::path r = m_dir.Path();
    const std::string device = (r / "tty\x1B[2J").string();
    WriteFile(device, "");
    fs::create_directories(m_home.PortsFolder());
    fs::create_symlink(device, m_home.PortsFolder() + "/com3");
    const fs::path usb = r / "devices/usb1/1-1";
    fs::create_directories(usb / "1-1:1.0/tty/ttyUSB0");
    WriteFile((usb / "manufacturer").string(), "\xC2\x9B" "31m\xE5\x8E\x82\n");
    WriteFile((usb / "product").string(), "\x1B[8m\xFF\n");
    fs::create_directories(r / "drivers/ftdi_sio");
    fs::create_symlink(usb / "1-1:1.0", usb / "1-1:1.0/tty/ttyUSB0/device");
    fs::create_symlink(r / "drivers/ftdi_sio", usb / "1-1:1.0/driver");
    fs::create_directories(r / "class/tty");
    fs::create_symlink(usb / "1-1:1.0/tty/ttyUSB0", r / "class/tty/ttyUSB0");
    fs::create_directories(r / "dev");
    WriteFile((r / "dev/ttyUSB0").string(), "");
    const std::vector<std::string> env = {"QUORIN_SYSFS_ROOT=" + (r / "class/tty").string(), "QUORIN_DEV_ROOT=" + (r / "dev").string()};

    const CCliOutcome out = RunCli({"ports"}, env);
    EXPECT_EQ(out.nExit, 0);
    EXPECT_EQ(out.sOut, "COM3   " + (r / "tty\\x1B[2J").string() + "\nCOM1   " + (r / "dev/ttyUSB0").string() +
                            "  \\xC2\\x9B31m\xE5\x8E\x82 \\x1B[8m\\xFF\n");
    const CCliOutcome j = RunCli({"ports", "--json"}, env);
    EXPECT_EQ(j.sOut.find('\x1B'), std::string::npos) << j.sOut;
    EXPECT_EQ(json::parse(j.sOut, nullptr, false)["ports"][0]["device"], device) << j.sOut;
}

// What a Read saves is what Export saves after a Read in a window just started; written to
// another radio it sends what a window-less Write of the values read sends, byte for byte.
TEST_F(Cli, ReadCfgThenWriteIsARoundTrip) {
    CSimProcess source({"--protocol", "HUACE", "--current-channel", "4", "--reply", "cfg_ch_5=5 412.5"}, 5);
    CSimProcess target({}, 6);
    ASSERT_TRUE(source.Start());
    ASSERT_TRUE(target.Start());

    RadioParameters read;
    CRadioLink link;
    ASSERT_TRUE(link.Read({5, "", 38400}, read).bOk);

    const CCliOutcome saved = RunCli({"--port", "5", "read", "--cfg", File("radio.cfg")});
    ASSERT_EQ(saved.nExit, 0) << saved.sErr;
    const std::string bytes = FileBytes(File("radio.cfg"));
    EXPECT_EQ(bytes, FormatConfigFile(read));
    // The slots a Read does not fill stay as a new window has them: empty, no power chosen;
    // a channel is kept as the radio gave it.
    EXPECT_EQ(bytes.rfind("Channel0,\r\nChannel1,450.12500\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("Channel5,412.5\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Channel9,\r\nProtocolType,2\r\nCurrentChannel,3\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("HighPower,-1\r\nLowPower,-1\r\n"), std::string::npos) << bytes;

    // What the radio is sent is the nine-character form, and --verify compares that form.
    const CCliOutcome written = RunCli({"--port", "6", "write", File("radio.cfg"), "--verify"});
    ASSERT_EQ(written.nExit, 0) << written.sOut << written.sErr;
    EXPECT_NE(written.sOut.find("verified"), std::string::npos) << written.sOut;
    std::vector<std::string> want = radio_seq::Write({{"450.12500", "455.00000", "460.25000", "465.50000", "412.50000",
                                                       "420.75000", "430.00000", "469.99000"},
                                                      "4", "5", "3", "3", "", ""});
    want.insert(want.end(), radio_seq::kRead.begin(), radio_seq::kRead.end());
    EXPECT_EQ(target.Commands(), want);

    // A channel text that is no frequency makes the file refused whole, before --set is applied.
    WriteFile(File("chinese.cfg"), "Channel5," + Utf8ToGbk("四一二") + "\r\n");
    const CCliOutcome refused = RunCli({"--port", "6", "write", File("chinese.cfg"), "--set", "channel5=412.5"});
    EXPECT_EQ(refused.nExit, 3);
    EXPECT_NE(refused.sErr.find("line 1: Channel5 \"四一二\""), std::string::npos) << refused.sErr;
    EXPECT_EQ(target.Commands(), want) << "nothing more was sent";
}

// Every kind of outcome with its exit code; a bad value or file and a wrong command line
// leave the line untouched.
TEST_F(Cli, ExitCodesAndNothingSentOnBadInput) {
    WriteFile(File("sim.cfg"), kSimConfig);
    WriteFile(File("nokeys.cfg"), "hello\nworld\n");
    std::string badChannel = kSimConfig;
    badChannel.replace(badChannel.find("455.00000"), 9, "480.00000");
    WriteFile(File("badchannel.cfg"), badChannel);
    WriteFile(File("noprotocol.cfg"), kSimConfig + "ProtocolType,-1\r\n");
    std::string noChannel3 = kSimConfig;
    noChannel3.erase(noChannel3.find("Channel3,"), std::string("Channel3,460.25000\r\n").size());
    WriteFile(File("nochannel3.cfg"), noChannel3);
    // Every bad line is named, with its number; the good ones change nothing either.
    WriteFile(File("bad3.cfg"), "Channel0,abc\r\nChannel1,450.12500\r\nChannel2,999\r\nChannel3,abc\r\n"
                                "Channel1,450.5 cfg_sern HACKED\r\nProtocolType,x\r\n");
    WriteFile(File("short.dwn"), std::string(4096, 'x'));
    WriteFile(File("stray.dwn"), FirmwareBytes(0) + std::string(100, 'x'));
    // Cut at 1 MiB, its last line would read "CurrentChannel,1".
    WriteFile(File("huge.cfg"), kSimConfig + std::string(1024 * 1024 - kSimConfig.size() - 18, '#') + "\r\nCurrentChannel,12\r\n");

    struct {
        std::vector<std::string> args;
        int exit;
        std::string text;  // in standard output or error
        std::vector<std::string> sim = {};
        std::vector<std::string> env = {};
        bool bNothingSent = true;
    } cases[] = {
        {{"--help"}, 0, "  64   wrong usage"},
        {{"--version"}, 0, "quorin-cli " QUORIN_VERSION "\n"},
        {{"--help"}, 0, "退出码", {}, {"LC_ALL", "LC_MESSAGES", "LANG=zh_CN.UTF-8"}},
        {{"--help"}, 0, "Exit codes", {}, {"LC_ALL=C", "LANG=zh_CN.UTF-8"}},
        {{"--lang", "zh", "-p", "9", "read"}, 2, "COM9 不在串口列表中"},
        {{"-p", "5", "read"}, 1, "COM5: read failed: channel2 was not read: no reply to cfg_ch_2\\r (step 10); check the rate (38400, --baud) and the cable",
         {"--silent", "cfg_ch_2"}, {}, false},
        {{"-p", "5", "connect"}, 1, "COM5: connect failed: control\\r was answered \"ERROR\" instead of into config",
         {"--refuse", "control"}, {}, false},
        {{"-p", "5", "write", "@sim.cfg"}, 1, "cfg_ch_3 460.25000\\r was answered \"ERROR\" instead of OK",
         {"--refuse", "cfg_ch_3"}, {}, false},
        // A read is a success only when every value a write sends was read.
        {{"-p", "5", "read"}, 1, "COM5: read failed: protocol was not read: cfg_prtl\\r was answered \"ERROR\"",
         {"--refuse", "cfg_prtl"}, {}, false},
        {{"-p", "5", "read"}, 1, "channel8 was not read: cfg_ch_8\\r was answered \"8 466>53900\": 410.00000",
         {"--reply", "cfg_ch_8=8 466>53900"}, {}, false},
        // The port
        {{"-p", "9", "read"}, 2, "COM9 is not in the port list"},
        {{"-p", "/dev/quorin-none", "connect"}, 2, "cannot open /dev/quorin-none: the port does not exist"},
        {{"-p", "@sim.cfg", "connect"}, 2, "the device is not a serial port"},
        // Values and files
        {{"-p", "5", "write", "--set", "channel3=480"}, 3, "channel3 \"480\" is not valid: 410.00000–470.00000, such as 450.12500"},
        {{"-p", "5", "write", "--set", "channel3=abc"}, 3, "channel3 \"abc\" is not valid"},
        {{"-p", "5", "write", "--set", "protocol=FOO"}, 3, "one of TRIMTALK TRANSMDS"},
        {{"-p", "5", "write", "--set", "current-channel=9"}, 3, "one of 1 2 3 4 5 6 7 8"},
        // Only a plain decimal number is a frequency: nothing is cut to its leading number.
        {{"-p", "5", "write", "--set", "channel1=450,125"}, 3, "channel1 \"450,125\" is not valid: 410.00000–470.00000, such as 450.12500"},
        {{"-p", "5", "write", "--set", "channel1=450abc"}, 3, "channel1 \"450abc\" is not valid: 410.00000–470.00000, such as 450.12500"},
        {{"-p", "5", "write", "--set", "channel1=4.5e2"}, 3, "channel1 \"4.5e2\" is not valid"},
        {{"-p", "5", "write", "--set", "channel1=450.123456"}, 3, "channel1 \"450.123456\" is not valid"},
        {{"-p", "5", "write", "--unlock-sn", "--set", "sn=BACKUP1"}, 3, "may not hold \"ACK\""},
        {{"-p", "5", "write", "@bad3.cfg"}, 3, "bad3.cfg: line 3: Channel2 \"999\": 410.00000–470.00000, such as 450.12500\n"},
        {{"-p", "5", "write", "@bad3.cfg"}, 3, "bad3.cfg: line 4: Channel3 \"abc\": 410.00000–470.00000, such as 450.12500\n"},
        {{"-p", "5", "write", "@bad3.cfg"}, 3, "bad3.cfg: line 5: Channel1 \"450.5 cfg_sern HACKED\""},
        {{"-p", "5", "write", "@bad3.cfg"}, 3, "bad3.cfg: line 6: ProtocolType \"x\": a whole number is needed"},
        {{"-p", "5", "write", "--set", "port-rate=4800"}, 3, "one of 9600 19200 38400 57600 115200"},
        {{"-p", "5", "write", "--set", "link-rate=38400"}, 3, "one of 4800 9600 19200"},
        {{"-p", "5", "write", "--unlock-sn", "--set", "sn=QR12345678"}, 3, "at most 9 bytes (a Chinese character takes 2)"},
        {{"-p", "5", "write", "--unlock-hw", "--set", "hardware=H2.10"}, 3, "at most 4 bytes"},
        {{"-p", "5", "write", "--unlock-hw", "--set", "hardware=H频道"}, 3, "(a Chinese character takes 2)"},
        // Bytes that are not UTF-8 (Latin-1, a sequence cut short) would reach the radio as '?'.
        {{"-p", "5", "write", "--unlock-sn", "--set", "sn=QR\xFF\xFE" "1"}, 3, "characters the radio cannot keep"},
        {{"-p", "5", "write", "--unlock-hw", "--set", "hardware=H\xE9\xA2"}, 3, "characters the radio cannot keep"},
        // Characters the radio's code page has no form for would reach it as '?' too: an
        // emoji, a bidi override, a C1 control (U+009B, a terminal's CSI).
        {{"-p", "5", "write", "--unlock-sn", "--set", "sn=QR\xF0\x9F\x98\x80" "1"}, 3, "characters the radio cannot keep"},
        {{"-p", "5", "write", "--unlock-sn", "--set", "sn=QR\xE2\x80\xAE" "1"}, 3, "characters the radio cannot keep"},
        {{"-p", "5", "write", "--unlock-sn", "--set", "sn=QR\xC2\x9B" "1"}, 3, "characters the radio cannot keep"},
        {{"-p", "5", "write", "--unlock-hw", "--set", "hardware=H\xF0\x9F\x98\x80"}, 3, "characters the radio cannot keep"},
        {{"-p", "5", "write", "--set", "channel3=455.1\xFF"}, 3, "is not valid: 410.00000–470.00000, such as 450.12500"},
        {{"-p", "5", "write", "@sim.cfg", "--set", "link-rate=4800"}, 3, "link-rate 4800 is not a rate that protocol SATEL offers (9600 19200)"},
        {{"-p", "5", "write", "@missing.cfg"}, 3, "cannot read the configuration file"},
        {{"-p", "5", "write", "@nokeys.cfg"}, 3, "names no known key"},
        {{"-p", "5", "write", "@huge.cfg"}, 3, "huge.cfg is larger than 1 MiB: not a configuration file"},
        {{"-p", "5", "write", "@badchannel.cfg"}, 3, "line 3: Channel2 \"480.00000\": 410.00000–470.00000, such as 450.12500"},
        {{"-p", "5", "write", "@noprotocol.cfg"}, 3, "protocol has no value"},
        {{"-p", "5", "write", "@nochannel3.cfg"}, 3, "nochannel3.cfg: channel3 has no value\n"},
        {{"-p", "5", "upgrade", "@missing.dwn"}, 3, "the firmware file cannot be read"},
        {{"-p", "5", "upgrade", "@short.dwn"}, 3, "4096 bytes or less"},
        {{"-p", "5", "upgrade", "@stray.dwn"}, 3,
         "stray.dwn: the firmware file is 4196 bytes: its program part (after the first 4096) is not a whole number of "
         "256-byte pages, 100 left over; nothing was sent\n"},
        {{"--lang", "zh", "-p", "5", "-p", "6", "upgrade", "@stray.dwn"}, 3, "程序部分（4096 字节之后）不是整数个 256 字节页，多出 100 字节"},
        {{"-p", "5", "read", "--trace", "@nofolder/trace.txt"}, 3, "cannot open the trace file"},
        {{"-p", "5", "read", "--cfg", "@nofolder/radio.cfg"}, 3, "COM5: read succeeded, but cannot write ", {}, {}, false},
        // The command line
        {{}, 64, "no command given"},
        {{"read"}, 64, "--port is missing"},
        {{"-p", "5", "frobnicate"}, 64, "unknown command frobnicate"},
        {{"-p", "5", "read", "--loud"}, 64, "unknown option --loud"},
        {{"-p", "5", "--baud", "1234", "read"}, 64, "--baud takes 9600, 19200, 38400, 57600 or 115200"},
        {{"-p", "COMX", "read"}, 64, "not a port: COMX"},
        {{"-p", "5", "-p", "com5", "read"}, 64, "port given twice: COM5"},
        {{"-p", "5", "write"}, 64, "write needs a .cfg file or --set"},
        {{"-p", "5", "write", "--set", "channel3"}, 64, "--set takes KEY=VALUE"},
        {{"-p", "5", "write", "--set", "volume=3"}, 64, "unknown key volume"},
        {{"-p", "5", "write", "--set", "sn=QR1"}, 64, "--set sn needs --unlock-sn"},
        {{"-p", "5", "connect", "--cfg", "@x.cfg"}, 64, "--cfg goes with read only"},
        {{"-p", "5", "-p", "6", "read", "--cfg", "@x.cfg"}, 64, "--cfg takes one port only"},
        {{"-p", "5", "upgrade"}, 64, "upgrade needs a firmware file"},
        {{"-p", "5", "read", "--lang", "fr"}, 64, "--lang takes zh or en"},
        {{"ports", "-p", "5"}, 64, "ports takes no --port"},
        {{"-p", "5", "read", "--cfg", ""}, 64, "--cfg needs a file name"},
        {{"-p", "5", "read", "--cfg="}, 64, "--cfg needs a file name"},
        {{"-p", "5", "read", "--trace", ""}, 64, "--trace needs a file name"},
    };
    for (const auto& c : cases) {
        CSimProcess sim(c.sim);
        ASSERT_TRUE(sim.Start());
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? File(a.substr(1)) : a);
        const CCliOutcome out = RunCli(args, c.env);
        std::string name;
        for (const std::string& a : c.args) name += a + " ";
        EXPECT_EQ(out.nExit, c.exit) << name << "\n" << out.sOut << out.sErr;
        EXPECT_NE((out.sOut + out.sErr).find(c.text), std::string::npos) << name << "\n" << out.sOut << out.sErr;
        if (c.bNothingSent) {
            EXPECT_EQ(sim.Commands(), std::vector<std::string>{}) << name;
        }
    }
}

// Results on standard output, failures on standard error: output kept in a file hides no
// failure; with --json the failed port's object still goes to standard output.
TEST_F(Cli, FailuresGoToStandardError) {
    CSimProcess sim({"--silent", "cfg_ch_2"});
    ASSERT_TRUE(sim.Start());
    struct {
        std::vector<std::string> args;
        std::string err;  // standard error's start
        bool bJsonOut;
    } cases[] = {
        {{"-p", "9", "read"}, "COM9: read failed: COM9 is not in the port list", false},
        {{"-p", "9", "read", "--json"}, "COM9: read failed: COM9 is not in the port list", true},
        {{"-p", "5", "read"}, "COM5: read failed: channel2 was not read: no reply to cfg_ch_2", false},
        {{"-p", "5", "read", "--json"}, "COM5: read failed: channel2 was not read", true},
    };
    for (const auto& c : cases) {
        const CCliOutcome out = RunCli(c.args);
        EXPECT_NE(out.nExit, 0);
        EXPECT_EQ(out.sErr.rfind(c.err, 0), 0u) << c.args[1] << out.sErr;
        if (c.bJsonOut) {
            const std::vector<json> lines = JsonLines(out.sOut);
            ASSERT_EQ(lines.size(), 1u) << out.sOut;
            EXPECT_EQ(lines[0]["ok"], false) << out.sOut;
        } else {
            EXPECT_EQ(out.sOut.find("failed"), std::string::npos) << out.sOut;
        }
    }
}

// A write on top of what the radio holds sends nothing when the radio's values could not all
// be read: a garbled channel would otherwise go back to it, and "verified".
TEST_F(Cli, WriteOnTopOfAReadThatFailedSendsNothing) {
    CSimProcess sim({"--reply", "cfg_ch_8=8 466>53900"});
    ASSERT_TRUE(sim.Start());
    const CCliOutcome out = RunCli({"--port", "5", "write", "--set", "channel3=455.125", "--verify"});
    EXPECT_EQ(out.nExit, 1) << out.sOut << out.sErr;
    EXPECT_NE(out.sErr.find("channel8 was not read"), std::string::npos) << out.sErr;
    EXPECT_EQ((out.sOut + out.sErr).find("verified"), std::string::npos) << out.sOut;
    EXPECT_EQ(sim.Commands(), radio_seq::kRead) << "only the read went out";
}

// Values from a .cfg, from --set and file names come back in messages escaped, whole past a
// NUL, and nothing is sent.
TEST_F(Cli, ValuesInMessagesAreEscaped) {
    std::string nul = kSimConfig;
    nul.replace(nul.find("460.25000"), 9, std::string("\x1B[2J4\0" "60", 8));
    WriteFile(File("nul.cfg"), nul);
    struct {
        std::vector<std::string> args;
        int exit;
        std::string text;
    } cases[] = {
        {{"write", "@nul.cfg"}, 3, "nul.cfg: line 4: Channel3 \"\\x1B[2J4\\x0060\": 410.00000–470.00000, such as 450.12500"},
        {{"write", "--set", "channel3=\x1B]0;x\x07"}, 3, "channel3 \"\\x1B]0;x\\x07\" is not valid"},
        {{"write", "@missing\x1B[2J.cfg"}, 3, "cannot read the configuration file " + File("missing\\x1B[2J.cfg") + "\n"},
        {{"write", "--set", "\x1B[8mkey=1"}, 64, "unknown key \\x1B[8mkey"},
        {{"read", "--loud\x1B[8m"}, 64, "unknown option --loud\\x1B[8m\n"},
    };
    for (const auto& c : cases) {
        CSimProcess sim;
        ASSERT_TRUE(sim.Start());
        std::vector<std::string> args = {"-p", "5"};
        for (const std::string& a : c.args) args.push_back(a[0] == '@' ? File(a.substr(1)) : a);
        const CCliOutcome out = RunCli(args);
        EXPECT_EQ(out.nExit, c.exit) << c.text;
        EXPECT_NE(out.sErr.find(c.text), std::string::npos) << out.sErr;
        EXPECT_EQ(out.sErr.find('\x1B'), std::string::npos) << out.sErr;
        EXPECT_TRUE(sim.Commands().empty());
    }
}

TEST_F(Cli, BusyPortSaysWhoMayHoldIt) {
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    const int fd = open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const CCliOutcome out = RunCli({"-p", "5", "read"});
    close(fd);
    EXPECT_EQ(out.nExit, 2);
    EXPECT_NE(out.sErr.find("the port is busy: another program holds it (for example ModemManager or brltty)"),
              std::string::npos)
        << out.sErr;
    EXPECT_TRUE(sim.Commands().empty());
}

// The user's own terminal, and a terminal another session works in (the user's terminal
// reached from a program without one, another terminal window), are refused as ports and
// keep their line settings; a line that was used gets its settings back when the port closes.
TEST_F(Cli, SessionTerminalsRefusedAndLineSettingsRestored) {
    const std::string reason = ": the device is a terminal a session works in (this program's or another), not a serial line";
    CCliProcess own({"-p", "/dev/tty", "connect"});
    own.SetTerminalOutput();
    ASSERT_TRUE(own.Start());
    termios before{};
    ASSERT_EQ(tcgetattr(own.TerminalMaster(), &before), 0);
    const CCliOutcome refused = own.Wait();
    EXPECT_EQ(refused.nExit, 2) << refused.sErr;
    EXPECT_NE(refused.sErr.find("cannot open /dev/tty" + reason), std::string::npos) << refused.sErr;
    termios after{};
    ASSERT_EQ(tcgetattr(own.TerminalMaster(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_NE(after.c_lflag & ECHO, 0u);

    // A child in a session of its own takes COM4's line as its terminal and waits.
    CPtyLine other(4);
    ASSERT_TRUE(other.IsOpen());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        setsid();
        const bool taken = ioctl(other.ToolSide(), TIOCSCTTY, 0) == 0;
        if (write(ready[1], &taken, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    close(ready[1]);
    bool taken = false;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    termios otherBefore{};
    ASSERT_EQ(tcgetattr(other.ToolSide(), &otherBefore), 0);
    const CCliOutcome theirs = RunCli({"-p", "4", "connect"});
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(theirs.nExit, 2) << theirs.sErr;
    EXPECT_EQ(theirs.sErr.rfind("COM4: connect failed: cannot open /dev/", 0), 0u) << theirs.sErr;
    EXPECT_NE(theirs.sErr.find(reason), std::string::npos) << theirs.sErr;
    EXPECT_EQ(other.Receive(1, 200), "");
    termios otherAfter{};
    ASSERT_EQ(tcgetattr(other.ToolSide(), &otherAfter), 0);
    EXPECT_EQ(otherAfter.c_lflag, otherBefore.c_lflag);

    CPtyLine line(3);
    ASSERT_TRUE(line.IsOpen());
    termios cooked{};
    ASSERT_EQ(tcgetattr(line.ToolSide(), &cooked), 0);
    cooked.c_lflag |= ECHO | ICANON | ISIG;
    cooked.c_oflag |= OPOST | ONLCR;
    cfsetispeed(&cooked, B9600);
    cfsetospeed(&cooked, B9600);
    ASSERT_EQ(tcsetattr(line.ToolSide(), TCSANOW, &cooked), 0);
    const CCliOutcome used = RunCli({"-p", "3", "connect"});
    EXPECT_EQ(used.nExit, 1) << used.sOut;
    EXPECT_NE(line.Receive(8, 1000), "");
    termios restored{};
    ASSERT_EQ(tcgetattr(line.ToolSide(), &restored), 0);
    EXPECT_EQ(restored.c_lflag, cooked.c_lflag);
    EXPECT_EQ(restored.c_oflag, cooked.c_oflag);
    EXPECT_EQ(restored.c_iflag, cooked.c_iflag);
    EXPECT_EQ(cfgetospeed(&restored), static_cast<speed_t>(B9600));
}

// --trace follows the rule of --cfg: a link another user planted in a shared sticky folder is
// refused with the reason, whether it points at a file or nowhere; one's own link is followed.
TEST_F(Cli, TraceRefusesALinkPlantedInASharedFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
    const std::string sticky = File("tmp"), victim = File("victim.txt"), mine = File("mine.txt");
    WriteFile(victim, "precious");
    ASSERT_EQ(mkdir(sticky.c_str(), 01777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    auto plant = [](const std::string& link, const std::string& to, uid_t owner) {
        EXPECT_EQ(symlink(to.c_str(), link.c_str()), 0);
        EXPECT_EQ(lchown(link.c_str(), owner, owner), 0);
    };
    plant(sticky + "/trace.txt", victim, 65534);
    plant(sticky + "/new.txt", File("planted-new.txt"), 65534);
    plant(sticky + "/mine.txt", mine, 0);
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    for (const char* name : {"/trace.txt", "/new.txt"}) {
        const CCliOutcome out = RunCli({"-p", "5", "connect", "--trace", sticky + name});
        EXPECT_EQ(out.nExit, 3) << name;
        EXPECT_NE(out.sErr.find("cannot open the trace file " + sticky + name +
                                ": the name is a link another user put in a shared folder"),
                  std::string::npos)
            << out.sErr;
    }
    EXPECT_EQ(FileBytes(victim), "precious");
    EXPECT_FALSE(fs::exists(File("planted-new.txt")));
    EXPECT_TRUE(sim.Commands().empty());
    const CCliOutcome own = RunCli({"-p", "5", "connect", "--trace", sticky + "/mine.txt"});
    EXPECT_EQ(own.nExit, 0) << own.sErr;
    EXPECT_NE(FileBytes(mine).find(" COM5 > \"control\\r\""), std::string::npos);
}

// A pipe as the trace: one that nobody reads is refused at once with the reason (an open that
// waited for a reader would hang past every signal); one that is read gets the trace.
TEST_F(Cli, TraceIntoAPipeNeedsAReader) {
    const std::string fifo = File("trace.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    CCliProcess unread({"-p", "5", "read", "--trace", fifo});
    ASSERT_TRUE(unread.Start());
    const CCliOutcome refused = unread.Wait(10000);
    EXPECT_EQ(refused.nExit, 3);
    EXPECT_NE(refused.sErr.find("cannot open the trace file " + fifo + ": it is not a plain file"), std::string::npos)
        << refused.sErr;
    EXPECT_TRUE(sim.Commands().empty());

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const CCliOutcome read = RunCli({"-p", "5", "read", "--trace", fifo});
    EXPECT_EQ(read.nExit, 0) << read.sErr;
    std::string trace;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) trace.append(buf, static_cast<size_t>(n));
    close(reader);
    EXPECT_NE(trace.find(" COM5 - read succeeded"), std::string::npos) << trace;
}

// Every write and flush of the output, the messages and the trace is checked: the first that
// fails is reported once, and the run ends with 3, or with the radio's own failure code.
TEST_F(Cli, OutputsThatCannotBeWrittenAreReportedOnce) {
    const std::string normal = "out";  // the test's own file
    struct {
        std::vector<std::string> args;
        std::string out;  // "" closed
        int exit;
        std::string message;  // on standard error, once
        std::vector<std::string> sim = {};
        std::string err = {};  // standard error's file, when not the test's own
    } cases[] = {
        {{"read"}, "/dev/full", 3, "quorin-cli: cannot write standard output: No space left on device\n"},
        {{"read"}, "", 3, "quorin-cli: cannot write standard output: Bad file descriptor\n"},
        {{"read", "--json"}, "/dev/full", 3, "cannot write standard output"},
        {{"read", "--trace", "/dev/full"}, normal, 3, "quorin-cli: cannot write the trace file /dev/full: No space left on device\n"},
        {{"read", "--json"}, "/dev/full", 1, "cannot write standard output", {"--silent", "cfg_ch_2"}},
        {{"connect", "--trace", "-"}, normal, 3, "", {}, "/dev/full"},
        {{"ports"}, "", 3, "cannot write standard output"},
        {{"--help"}, "/dev/full", 3, "cannot write standard output"},
    };
    for (const auto& c : cases) {
        CSimProcess sim(c.sim);
        ASSERT_TRUE(sim.Start());
        std::vector<std::string> args = c.args;
        if (args[0] != "ports" && args[0] != "--help") args.insert(args.begin(), {"-p", "5"});
        CCliProcess cli(args);
        if (c.out != normal) cli.SetOutputFile(c.out);
        if (!c.err.empty()) cli.SetErrorFile(c.err);
        ASSERT_TRUE(cli.Start());
        const CCliOutcome out = cli.Wait();
        EXPECT_EQ(out.nExit, c.exit) << c.args[0] << " " << c.out << out.sErr;
        if (c.err.empty()) {
            const size_t at = out.sErr.find(c.message);
            EXPECT_NE(at, std::string::npos) << out.sErr;
            EXPECT_EQ(out.sErr.find("cannot write", at + c.message.size()), std::string::npos) << out.sErr;
        }
    }
}

// Standard output a pipe whose reader went away, as after "| grep -q": one radio's write ends
// with 3 (not SIGPIPE's death, 141); with several, the writes still under way end between two
// commands, and standard error names the radio left half-written.
TEST_F(Cli, AClosedPipeEndsTheWritesBetweenTwoCommands) {
    WriteFile(File("sp.cfg"), kSimConfig);
    const std::string fifo = File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto run = [&](const std::vector<std::string>& args) {
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        CCliProcess cli(args);
        cli.SetOutputFile(fifo);
        if (reader < 0 || !cli.Start()) return CCliOutcome{};
        // The reader goes once the program holds the pipe: a read then no longer sees its end.
        char byte;
        for (int i = 0; i < 1000 && ::read(reader, &byte, 1) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        close(reader);
        return cli.Wait();
    };
    const std::string lost = "quorin-cli: cannot write standard output: Broken pipe\n";
    {
        CSimProcess sim;
        ASSERT_TRUE(sim.Start());
        const CCliOutcome out = run({"-p", "5", "write", File("sp.cfg")});
        EXPECT_EQ(out.nExit, 3) << out.sErr;
        EXPECT_EQ(out.sErr, lost);
    }
    CSimProcess fast({}, 5), slow({"--delay", "100"}, 6);
    ASSERT_TRUE(fast.Start());
    ASSERT_TRUE(slow.Start());
    const CCliOutcome out = run({"-p", "5", "-p", "6", "write", File("sp.cfg")});
    EXPECT_EQ(out.nExit, 1) << out.sErr;
    EXPECT_EQ(out.sErr.find(lost), 0u) << out.sErr;
    EXPECT_EQ(out.sErr.find("cannot write", lost.size()), std::string::npos) << out.sErr;
    EXPECT_NE(out.sErr.find("COM6: write failed: stopped as standard output could not be written after "), std::string::npos)
        << out.sErr;
    EXPECT_NE(out.sErr.find("the radio is half-written; write again to finish it"), std::string::npos) << out.sErr;
    const std::vector<std::string> got = slow.Commands();
    const long written = std::count_if(got.begin(), got.end(), [](const std::string& c) { return c.find(' ') != std::string::npos; });
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 12);
}

// Two radios at once, one that drops a setting: the read-back names the value; the other
// verifies. The worst outcome is the exit code.
TEST_F(Cli, VerifyCatchesARadioThatIgnoresASetting) {
    CSimProcess ignoring({"--ignore", "cfg_ch_3"}, 5);
    CSimProcess keeping({}, 6);
    ASSERT_TRUE(ignoring.Start());
    ASSERT_TRUE(keeping.Start());
    const std::vector<std::string> args = {"-p", "5", "-p", "6", "write", "--set", "channel3=455.125", "--verify"};

    CCliOutcome out = RunCli(args);
    EXPECT_EQ(out.nExit, 1) << out.sOut << out.sErr;
    EXPECT_NE(out.sErr.find("  channel3: written 455.12500, read back 460.25000\n"
                            "COM5: write succeeded, but the read-back differs in 1 value(s)\n"),
              std::string::npos)
        << out.sErr;
    EXPECT_NE(out.sOut.find("COM6: write succeeded; verified\n"), std::string::npos) << out.sOut;

    std::vector<std::string> args2 = args;
    args2.push_back("--json");
    out = RunCli(args2);
    EXPECT_EQ(out.nExit, 1);
    std::vector<json> lines = JsonLines(out.sOut);
    ASSERT_EQ(lines.size(), 2u) << out.sOut;
    std::sort(lines.begin(), lines.end(), [](const json& a, const json& b) { return a["port"] < b["port"]; });
    EXPECT_EQ(lines[0]["exit"], 1);
    EXPECT_EQ(lines[0]["error"]["reason"], "verify-differs");
    EXPECT_EQ(lines[0]["differences"], json::parse(R"([{"key":"channel3","written":455.125,"read":460.25}])"));
    EXPECT_EQ(lines[1]["exit"], 0);
    EXPECT_EQ(lines[1]["differences"], json::array());
}

// A radio outside its configuration mode: the first command that got no reply is named, with
// the hint to connect first.
TEST_F(Cli, ARadioOutsideConfigurationModeIsToldToConnectFirst) {
    CSimProcess sim({"--need-config"}, 5);
    ASSERT_TRUE(sim.Start());
    const CCliOutcome out = RunCli({"-p", "5", "read"});
    EXPECT_EQ(out.nExit, 1);
    EXPECT_NE(out.sErr.find("COM5: read failed: no reply to cfg_ch_n\\r (step 1); "), std::string::npos) << out.sErr;
    EXPECT_NE(out.sErr.find("; or the radio is not in configuration mode (connect first)"), std::string::npos) << out.sErr;
}

// Each of the values a Write sends is compared on the read-back: a radio that acknowledges
// but drops that one setting fails --verify, and the difference names its key.
TEST_F(Cli, VerifyComparesEveryListValue) {
    struct Case {
        const char* ignored;  // the command the radio acknowledges but does not apply
        const char* set;
        const char* key;
    };
    const Case cases[] = {
        {"cfg_prtl", "protocol=TRIMTALK", "protocol"},
        {"cfg_ch_n", "current-channel=4", "current-channel"},
        {"cfg_sbau", "port-rate=9600", "port-rate"},
        {"cfg_baud", "link-rate=9600", "link-rate"},
    };
    for (const Case& c : cases) {
        CSimProcess sim({"--ignore", c.ignored}, 5);
        ASSERT_TRUE(sim.Start());
        const CCliOutcome out = RunCli({"-p", "5", "write", "--set", c.set, "--verify"});
        EXPECT_EQ(out.nExit, 1) << c.key << ": " << out.sOut << out.sErr;
        EXPECT_NE(out.sErr.find(std::string("  ") + c.key + ": written "), std::string::npos) << c.key << ": " << out.sErr;
        EXPECT_NE(out.sErr.find("COM5: write succeeded, but the read-back differs"), std::string::npos) << out.sErr;
    }
}

// Several ports: one line of result each, in the order of --port whichever ends first (the
// first radio answers slowest), failures on standard error, one line that sums up; the ports
// at once, one trace with every line whole and labelled by its port, the highest exit code.
TEST_F(Cli, SeveralPortsRunInParallelIntoOneTrace) {
    CSimProcess a({"--delay", "30"}, 5), b({}, 6), c({"--silent", "SREV"}, 7);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    ASSERT_TRUE(c.Start());
    const CCliOutcome out = RunCli({"-p", "5", "-p", "COM6", "-p", "7", "-p", "9", "read", "--trace", File("trace.txt")});
    EXPECT_EQ(out.nExit, 2) << out.sOut;
    const auto results = [](const std::string& text) {
        std::vector<std::string> lines;
        for (const std::string& line : Lines(text)) {
            if (line.rfind("COM", 0) == 0 && line.find(": read ") != std::string::npos) lines.push_back(line.substr(0, 18));
        }
        return lines;
    };
    EXPECT_EQ(results(out.sOut), (std::vector<std::string>{"COM5: read succeed", "COM6: read succeed"})) << out.sOut;
    EXPECT_EQ(results(out.sErr), (std::vector<std::string>{"COM7: read failed:", "COM9: read failed:"})) << out.sErr;
    EXPECT_LT(out.sOut.find("COM5 ("), out.sOut.find("COM6 (")) << out.sOut;
    const std::vector<std::string> lines = Lines(out.sOut);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "2 of 4 radios read; COM7: no reply, COM9: the port did not open") << out.sOut;
    EXPECT_EQ(a.Commands(), kReadCommands);
    EXPECT_EQ(b.Commands(), kReadCommands);

    const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} (COM[5679]) ([<>-]) .*)");
    std::map<std::string, std::pair<std::string, std::string>> span;  // port: first send, last line
    for (const std::string& line : Lines(FileBytes(File("trace.txt")))) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, stamped)) << line;
        auto& [first, last] = span[m[1]];
        if (first.empty() && m[2] == ">") first = line.substr(0, 26);
        last = line.substr(0, 26);
    }
    // Each port's exchange starts before any other port's ends.
    for (const char* x : {"COM5", "COM6"}) {
        for (const char* y : {"COM5", "COM6"}) EXPECT_LT(span[x].first, span[y].second) << x << " " << y;
    }
    const std::string trace = FileBytes(File("trace.txt"));
    EXPECT_TRUE(std::regex_search(trace, std::regex(R"( COM6 < "(\\r)?current channel 1\\r" \[\d+: )"))) << trace;
    for (const char* want : {" COM5 > \"cfg_ch_n\\r\" [9: 63 66 67 5f 63 68 5f 6e 0d]",
                             " COM5 - cfg_ch_8\\r: ok \"8 469.99000\"", " COM6 - read succeeded",
                             " COM7 - SREV\\r: no reply", " COM7 - read failed", " COM9 - port COM9 could not be opened"}) {
        EXPECT_NE(trace.find(want), std::string::npos) << want;
    }

    // Standard error as the trace.
    const CCliOutcome err = RunCli({"-p", "6", "connect", "--trace", "-"});
    EXPECT_EQ(err.nExit, 0);
    EXPECT_NE(err.sErr.find(" COM6 > \"control\\r\" [8: 63 6f 6e 74 72 6f 6c 0d]\n"), std::string::npos) << err.sErr;

    // The sum-up line in Chinese; one port needs none.
    const CCliOutcome zh = RunCli({"--lang", "zh", "-p", "6", "-p", "9", "connect"});
    EXPECT_EQ(Lines(zh.sOut).back(), "2 台电台中 1 台已连接；COM9: 串口未打开") << zh.sOut;
    const CCliOutcome one = RunCli({"-p", "6", "connect"});
    EXPECT_EQ(one.sOut, "COM6: connect succeeded\n");
}

TEST_F(Cli, UpgradeUploadsEveryWholePageWithProgressLines) {
    CSimProcess sim({"--firmware-out", File("received.bin")});
    ASSERT_TRUE(sim.Start());
    const std::string firmware = FirmwareBytes(6);
    WriteFile(File("fw.dwn"), firmware);
    const CCliOutcome out = RunCli({"-p", "5", "upgrade", File("fw.dwn")});
    ASSERT_EQ(out.nExit, 0) << out.sOut << out.sErr;
    EXPECT_EQ(FileBytes(File("received.bin")), firmware.substr(0, 256) + firmware.substr(4096, 6 * 256));
    // Output that is no terminal gets a plain line per step of progress.
    const std::vector<std::string> lines = Lines(out.sOut);
    ASSERT_EQ(lines.size(), 7u) << out.sOut;
    auto percent = [&](uint64_t sent) {
        char text[16];
        std::snprintf(text, sizeof text, "%5.1f%%", FirmwareProgress(sent, firmware.size()) / 100.0);
        return std::string(text);
    };
    EXPECT_EQ(lines[0].rfind("COM5: " + percent(512) + "  512/1792 bytes  ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[5].rfind("COM5: " + percent(1792) + "  1792/1792 bytes  ", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find(" KiB/s  0:00 left"), std::string::npos) << lines[5];
    EXPECT_EQ(lines[6], "COM5: upgrade succeeded");
    EXPECT_EQ(sim.Transcript().front(), "@rate 115200");
    EXPECT_EQ(sim.Commands().back(), "ISP finish");
}

// The simulator's --make-firmware writes a file that the upgrade takes whole, every program
// page in its place; the same file with one byte more is refused, on standard error, before
// any port opens. PAGES outside what the tool takes is a bad command line, and no file.
TEST_F(Cli, MadeFirmwareIsUploadedWhole) {
    const std::string made = File("made.dwn");
    ASSERT_EQ(RunSimulatorOnce({"--make-firmware", made, "5"}), 0);
    const std::string firmware = FileBytes(made);
    ASSERT_EQ(firmware.size(), kFirmwareProgramOffset + 5 * kFirmwarePageSize);
    // Pages that differ: one sent twice or out of order would show in what the radio got.
    EXPECT_NE(firmware.substr(4096, 256), firmware.substr(4096 + 256, 256));
    {
        CSimProcess sim({"--firmware-out", File("received.bin")});
        ASSERT_TRUE(sim.Start());
        const CCliOutcome out = RunCli({"-p", "5", "upgrade", made});
        ASSERT_EQ(out.nExit, 0) << out.sOut << out.sErr;
        EXPECT_EQ(FileBytes(File("received.bin")), firmware.substr(0, 256) + firmware.substr(4096));
    }
    WriteFile(made, firmware + "x");
    {
        CSimProcess sim;
        ASSERT_TRUE(sim.Start());
        const CCliOutcome out = RunCli({"-p", "5", "upgrade", made});
        EXPECT_EQ(out.nExit, 3);
        EXPECT_EQ(out.sOut, "");
        EXPECT_NE(out.sErr.find("made.dwn: the firmware file is 5377 bytes: "), std::string::npos) << out.sErr;
        EXPECT_NE(out.sErr.find(", 1 left over; nothing was sent"), std::string::npos) << out.sErr;
        EXPECT_EQ(sim.Transcript(), std::vector<std::string>{});
    }

    // The most pages the tool takes: a file at its 16 MiB cap.
    const std::string largest = File("largest.dwn");
    ASSERT_EQ(RunSimulatorOnce({"--make-firmware", largest, "65520"}), 0);
    const CFirmwareFile file(largest);
    EXPECT_EQ(file.GetSize(), CFirmwareFile::kMaxBytes);
    EXPECT_TRUE(file.HasWholePages());
    const struct {
        std::vector<std::string> args;
        int exit;
    } refused[] = {
        {{"--make-firmware", File("none.dwn"), "0"}, 2},
        {{"--make-firmware", File("none.dwn"), "65521"}, 2},
        {{"--make-firmware", File("none.dwn"), "3x"}, 2},
        {{"--make-firmware", File("none.dwn")}, 2},
        {{"--make-firmware", File("nofolder/none.dwn"), "3"}, 1},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(RunSimulatorOnce(r.args), r.exit) << r.args.back();
        EXPECT_FALSE(fs::exists(File("none.dwn"))) << r.args.back();
    }
}

// The firmware file cut short once the upload is under way: the radio still gets every page
// of the file as it was when the upgrade started.
TEST_F(Cli, UpgradeSendsTheFileAsItWasWhenItStarted) {
    CSimProcess sim({"--firmware-out", File("received.bin")});
    ASSERT_TRUE(sim.Start());
    const std::string firmware = FirmwareBytes(20);
    WriteFile(File("fw.dwn"), firmware);
    CCliProcess cli({"-p", "5", "upgrade", File("fw.dwn")});
    ASSERT_TRUE(cli.Start());
    ASSERT_TRUE(cli.WaitForOutput(" bytes ", 10000)) << cli.Output();
    ASSERT_EQ(truncate(File("fw.dwn").c_str(), 4096 + 256), 0);
    const CCliOutcome out = cli.Wait();
    ASSERT_EQ(out.nExit, 0) << out.sOut << out.sErr;
    EXPECT_NE(out.sOut.find("COM5: upgrade succeeded"), std::string::npos) << out.sOut;
    const std::string received = FileBytes(File("received.bin"));
    EXPECT_TRUE(received == firmware.substr(0, 256) + firmware.substr(4096, 20 * 256)) << received.size() << " bytes received";
}

// On a terminal one bar is redrawn in place, and the result takes a line of its own.
TEST_F(Cli, UpgradeOnATerminalDrawsOneBar) {
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    WriteFile(File("fw.dwn"), FirmwareBytes(6));
    CCliProcess cli({"-p", "5", "upgrade", File("fw.dwn")});
    cli.SetTerminalOutput();
    ASSERT_TRUE(cli.Start());
    const CCliOutcome out = cli.Wait();
    EXPECT_EQ(out.nExit, 0) << out.sOut;
    EXPECT_EQ(out.sOut.find("COM5:  "), std::string::npos) << out.sOut;
    EXPECT_EQ(out.sOut.rfind("\r[", 0), 0u) << out.sOut;
    EXPECT_NE(out.sOut.find("\r[" + std::string(30, '#') + "] 100.0%  1792/1792 bytes  "), std::string::npos) << out.sOut;
    // The terminal turns the line end into CR LF.
    EXPECT_NE(out.sOut.find("0:00 left   \r\nCOM5: upgrade succeeded\r\n"), std::string::npos) << out.sOut;
}

// Ctrl+C, SIGTERM and SIGHUP stop an upload between pages, with the warning; a bar on a
// terminal gets its line ended first. A signal that comes while the loader answers "write
// page" still lets that page go, so the loader is left between pages and the next upgrade
// runs from its start to its end.
TEST_F(Cli, SignalsStopTheUpgradeBetweenPagesAndWarn) {
    WriteFile(File("fw.dwn"), FirmwareBytes(400));
    WriteFile(File("small.dwn"), FirmwareBytes(2));
    for (const auto& [signal, name] : {std::pair{SIGINT, "Ctrl+C"}, std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
        CSimProcess sim({"--delay", "100"});
        ASSERT_TRUE(sim.Start());
        std::remove(File("trace.txt").c_str());
        CCliProcess cli({"-p", "5", "upgrade", File("fw.dwn"), "--trace", File("trace.txt")});
        const bool terminal = signal == SIGTERM;
        if (terminal) {
            cli.SetTerminalOutput();
            cli.SetTerminalError();
        }
        ASSERT_TRUE(cli.Start());
        ASSERT_TRUE(cli.WaitForOutput("%", 10000));
        // The signal lands while the tool waits for the answer to "write page".
        const auto waiting = [&] {
            const std::string trace = FileBytes(File("trace.txt"));
            const size_t last = trace.rfind('\n', trace.size() - 2);
            return !trace.empty() && trace.find(" > \"write page\"", last == std::string::npos ? 0 : last) != std::string::npos;
        };
        for (int i = 0; i < 2000 && !waiting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(waiting()) << FileBytes(File("trace.txt"));
        cli.Signal(signal);
        const CCliOutcome out = cli.Wait();
        EXPECT_EQ(out.nExit, 1) << name << out.sOut << out.sErr;
        // On a terminal the bar's line is ended before the warning and before the result.
        const std::string result = "COM5: upgrade failed: stopped by " + std::string(name) + ". Warning: the radio is left in its loader";
        if (terminal) {
            EXPECT_NE(out.sOut.find("left   \r\nquorin-cli: stopping"), std::string::npos) << out.sOut;
            EXPECT_EQ(out.sOut.find("   quorin-cli: stopping"), std::string::npos) << out.sOut;
            EXPECT_NE(out.sOut.find("\r\n" + result), std::string::npos) << out.sOut;
        } else {
            EXPECT_NE(out.sErr.find("stopping"), std::string::npos);
            EXPECT_EQ(out.sErr.rfind("\n" + result), out.sErr.find('\n')) << out.sErr;
            EXPECT_EQ(out.sOut.find("failed"), std::string::npos) << out.sOut;
        }
        const std::vector<std::string> commands = sim.Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "ISP finish"), 0);
        // Stopped between pages, long before the end: every page asked for was sent.
        const auto asked = std::count(commands.begin(), commands.end(), "write page");
        const auto sent = std::count(commands.begin(), commands.end(), "<page 258 bytes sum ok>");
        EXPECT_EQ(asked, sent) << name;
        EXPECT_LT(sent, 300);

        const CCliOutcome again = RunCli({"-p", "5", "upgrade", File("small.dwn")});
        EXPECT_EQ(again.nExit, 0) << name << again.sOut << again.sErr;
        EXPECT_NE(again.sOut.find("COM5: upgrade succeeded"), std::string::npos) << again.sOut;
    }
}

// A signal during a read or a write ends the exchange under way, then the program, with one
// line that says what was left unfinished: a write cut between two commands is half-written.
TEST_F(Cli, SignalsEndAReadOrWriteBetweenTwoCommands) {
    WriteFile(File("sim.cfg"), kSimConfig);
    struct {
        std::vector<std::string> args;
        int signal;
        std::string text;  // the result line's beginning, up to what follows the count
        std::string tail;
    } cases[] = {
        {{"read"}, SIGINT, "COM5: read failed: stopped by Ctrl+C before ", ": the read was left unfinished\n"},
        {{"read", "--json"}, SIGTERM, "", ""},
        {{"write", File("sim.cfg")}, SIGHUP, "COM5: write failed: stopped by SIGHUP after ",
         " commands: the write was left unfinished. Warning: the radio is half-written; write again to finish it\n"},
        {{"write", "--set", "channel3=455.125"}, SIGTERM, "COM5: write failed: stopped by SIGTERM while reading what the radio holds",
         "the radio is unchanged\n"},
    };
    for (const auto& c : cases) {
        CSimProcess sim({"--delay", "150"});
        ASSERT_TRUE(sim.Start());
        std::vector<std::string> args = {"-p", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CCliProcess cli(args);
        ASSERT_TRUE(cli.Start());
        // The line rate's record, then three commands.
        ASSERT_TRUE(sim.WaitForTranscript(4, 10000));
        cli.Signal(c.signal);
        const CCliOutcome out = cli.Wait();
        EXPECT_EQ(out.nExit, 1) << c.text << out.sOut << out.sErr;
        const std::vector<std::string> commands = sim.Commands();
        EXPECT_GE(commands.size(), 3u);
        EXPECT_LE(commands.size(), 5u);
        if (c.args.back() == "--json") {
            const json j = json::parse(out.sOut, nullptr, false);
            EXPECT_EQ(j["error"]["reason"], "stopped") << out.sOut;
            EXPECT_EQ(j["exit"], 1);
            continue;
        }
        EXPECT_EQ(out.sOut, "");
        EXPECT_EQ(Lines(out.sErr).size(), 1u) << out.sErr;
        EXPECT_EQ(out.sErr.rfind(c.text, 0), 0u) << out.sErr;
        EXPECT_NE(out.sErr.find(c.tail), std::string::npos) << out.sErr;
        if (c.args[0] == "write" && c.args.size() == 2) {
            // Every command the radio got was acknowledged, and the count says so.
            EXPECT_NE(out.sErr.find("after " + std::to_string(commands.size()) + " of 12 commands"), std::string::npos)
                << out.sErr;
        }
    }
}

// detect: each port at each rate until a radio answers, with read commands and the mode's two
// only; a radio in normal mode is left in it; a silent line, a busy port and JSON.
TEST_F(Cli, DetectFindsTheRateAndTheMode) {
    const std::vector<std::string> allowed = {"@rate 38400", "@rate 115200", "@rate 57600", "@rate 19200", "@rate 9600",
                                              "cfg_firm\\r", "cfg_ch_n\\r", "cfg_sern\\r", "control\\r", "exitcnt\\r"};
    struct {
        std::vector<std::string> sim;
        std::vector<std::string> args;
        int exit;
        std::string line;
        std::vector<std::string> last;  // the simulator's last commands
    } cases[] = {
        {{"--rate", "19200"}, {}, 0, "COM5: radio at 19200 baud, in configuration mode, firmware V1.2.0, serial number QR1234567\n",
         {"@rate 19200", "cfg_firm\\r", "cfg_ch_n\\r", "cfg_sern\\r"}},
        {{"--rate", "9600", "--need-config"}, {}, 0,
         "COM5: radio at 9600 baud, in normal mode (it answered only the request for configuration mode); left in normal mode\n",
         {"@rate 9600", "cfg_firm\\r", "control\\r", "exitcnt\\r"}},
        {{"--rate", "57600"}, {"--baud", "9600", "--baud", "19200"}, 1, "COM5: no radio answered at 9600, 19200 baud\n",
         {"@rate 19200", "cfg_firm\\r", "control\\r", "exitcnt\\r"}},
    };
    for (const auto& c : cases) {
        CSimProcess sim(c.sim);
        ASSERT_TRUE(sim.Start());
        std::vector<std::string> args = {"detect", "-p", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CCliOutcome out = RunCli(args);
        EXPECT_EQ(out.nExit, c.exit) << out.sOut << out.sErr;
        EXPECT_EQ(out.sOut, c.line);
        const std::vector<std::string> got = sim.Transcript();
        for (const std::string& line : got) {
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), line), allowed.end()) << line;
        }
        ASSERT_GE(got.size(), c.last.size());
        EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(c.last.size()), got.end()), c.last);
    }

    // A line where nothing answers gets the three commands at each rate, and nothing else.
    CPtyLine silent(3);
    ASSERT_TRUE(silent.IsOpen());
    const CCliOutcome none = RunCli({"detect", "-p", "3", "--json"});
    EXPECT_EQ(none.nExit, 1);
    const std::string sent = silent.Receive(1000, 200);
    std::string want;
    for (int rate = 0; rate < 5; ++rate) want += "cfg_firm\rcontrol\rexitcnt\r";
    EXPECT_EQ(sent, want);
    const json j = json::parse(none.sOut, nullptr, false);
    EXPECT_EQ(j["found"], false) << none.sOut;
    EXPECT_EQ(j["tried"], json::parse("[38400, 115200, 57600, 19200, 9600]"));
    EXPECT_FALSE(j.contains("error"));

    // A busy port says why; no port opened at all is exit 2.
    CSimProcess busy;
    ASSERT_TRUE(busy.Start());
    const int fd = open(busy.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const CCliOutcome held = RunCli({"detect", "-p", "5"});
    close(fd);
    EXPECT_EQ(held.nExit, 2);
    EXPECT_NE(held.sOut.find("COM5: cannot open " + busy.DevicePath() + ": the port is busy"), std::string::npos) << held.sOut;
    EXPECT_TRUE(busy.Commands().empty());
}

// A line alone is not a radio: a GPS, a modem and noise answer every command, and none of them
// is taken for a radio in either mode or sent cfg_sern.
TEST_F(Cli, DetectTakesOnlyTheRadiosOwnReplies) {
    for (CForeignDevice::Kind kind : {CForeignDevice::Kind::Gps, CForeignDevice::Kind::Modem, CForeignDevice::Kind::Noise}) {
        CForeignDevice device(3, kind);
        ASSERT_TRUE(device.IsOpen());
        const CCliOutcome out = RunCli({"detect", "-p", "3"});
        EXPECT_EQ(out.nExit, 1) << static_cast<int>(kind) << out.sOut;
        EXPECT_EQ(out.sOut, "COM3: no radio answered at 38400, 115200, 57600, 19200, 9600 baud\n");
        const std::string sent = device.Received();
        EXPECT_NE(sent.find("cfg_firm\r"), std::string::npos);
        EXPECT_EQ(sent.find("cfg_sern"), std::string::npos) << static_cast<int>(kind);
    }
}

// Once control has gone out, exitcnt follows and its reply is checked: a radio that ignores or
// refuses it, or answers control past the reply wait, is reported as maybe left in
// configuration mode with what to do; a signal while control waits ends detect after exitcnt.
TEST_F(Cli, DetectLeavesEachRadioAsItFoundItOrSaysSo) {
    const std::string left = "COM5: a radio at 38400 baud answered the request for configuration mode but did not confirm "
                             "leaving it: it may be left in configuration mode; quorin-cli --port COM5 --baud 38400 "
                             "disconnect takes it out\n";
    const std::vector<std::vector<std::string>> radios = {
        {"--need-config", "--silent", "exitcnt"}, {"--need-config", "--refuse", "exitcnt"}, {"--need-config", "--delay", "550"}};
    for (const auto& args : radios) {
        CSimProcess sim(args);
        ASSERT_TRUE(sim.Start());
        const CCliOutcome out = RunCli({"detect", "-p", "5"});
        EXPECT_EQ(out.nExit, 1) << args.back() << out.sOut;
        EXPECT_EQ(out.sOut, left) << args.back();
        const std::vector<std::string> got = sim.Commands();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), "exitcnt\\r") << args.back();
        EXPECT_EQ(std::count(got.begin(), got.end(), "control\\r"), 1) << args.back();
    }
    {
        CSimProcess quiet({"--need-config", "--silent", "exitcnt"});
        ASSERT_TRUE(quiet.Start());
        const CCliOutcome out = RunCli({"detect", "-p", "5", "--json"});
        const json j = json::parse(out.sOut, nullptr, false);
        EXPECT_EQ(j["mode"], "maybe-config") << out.sOut;
        EXPECT_EQ(j["rate"], 38400);
        EXPECT_EQ(j["exit"], 1);
    }

    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        CSimProcess sim({"--need-config", "--delay", "300"});
        ASSERT_TRUE(sim.Start());
        CCliProcess cli({"detect", "-p", "5"});
        ASSERT_TRUE(cli.Start());
        for (int i = 0; i < 500; ++i) {
            const std::vector<std::string> got = sim.Commands();
            if (std::find(got.begin(), got.end(), "control\\r") != got.end()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        cli.Signal(signal);
        const CCliOutcome ended = cli.Wait();
        EXPECT_EQ(ended.nExit, 0) << signal << ended.sOut << ended.sErr;
        EXPECT_NE(ended.sOut.find("left in normal mode"), std::string::npos) << ended.sOut;
        EXPECT_EQ(sim.Commands().back(), "exitcnt\\r") << signal;
    }
}

// A radio found on one port does not hide one that another port may have left in
// configuration mode: that run fails as a whole. A port that does not open beside a found
// radio does not.
TEST_F(Cli, DetectFailsWhenAnyPortMayHaveLeftARadioInConfigurationMode) {
    const std::string found = "COM5: radio at 38400 baud, in configuration mode";
    const std::string left = "COM6: a radio at 38400 baud answered the request for configuration mode but did not "
                             "confirm leaving it";
    struct Case {
        bool bSecondRadio;
        int nExit;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        CSimProcess first({}, 5), second({"--need-config", "--silent", "exitcnt"}, 6);
        ASSERT_TRUE(first.Start());
        if (c.bSecondRadio) {
            ASSERT_TRUE(second.Start());
        }
        const CCliOutcome out = RunCli({"detect", "-p", "5", "-p", "6"});
        EXPECT_EQ(out.nExit, c.nExit) << out.sOut << out.sErr;
        EXPECT_NE(out.sOut.find(found), std::string::npos) << out.sOut;
        EXPECT_EQ(out.sOut.find(left) != std::string::npos, c.bSecondRadio) << out.sOut;
    }
}

// Two radios at two rates, found in parallel: each port's search starts before the other's
// ends; without --port every listed port is searched; JSON names rate and mode.
TEST_F(Cli, DetectSearchesThePortsInParallel) {
    CSimProcess a({"--rate", "9600"}, 5), b({"--rate", "19200", "--need-config"}, 6);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    const CCliOutcome out = RunCli({"detect", "--json"}, {"QUORIN_SYSFS_ROOT=" + File("none"), "QUORIN_DEV_ROOT=" + File("none")});
    EXPECT_EQ(out.nExit, 0) << out.sErr;
    std::vector<json> lines = JsonLines(out.sOut);
    ASSERT_EQ(lines.size(), 2u) << out.sOut;
    std::sort(lines.begin(), lines.end(), [](const json& x, const json& y) { return x["port"] < y["port"]; });
    EXPECT_EQ(lines[0]["rate"], 9600);
    EXPECT_EQ(lines[0]["mode"], "config");
    EXPECT_EQ(lines[0]["firmware"], "V1.2.0");
    EXPECT_EQ(lines[1]["rate"], 19200);
    EXPECT_EQ(lines[1]["mode"], "normal");
    const auto ta = a.TimedTranscript(), tb = b.TimedTranscript();
    ASSERT_FALSE(ta.empty());
    ASSERT_FALSE(tb.empty());
    EXPECT_LT(ta.front().time, tb.back().time);
    EXPECT_LT(tb.front().time, ta.back().time);
    EXPECT_EQ(b.Commands().back(), "exitcnt\\r");
}

// On a terminal one line shows the rate each port is at, and the result takes its place.
TEST_F(Cli, DetectOnATerminalShowsTheRateBeingTried) {
    CSimProcess sim({"--rate", "115200"});
    ASSERT_TRUE(sim.Start());
    CCliProcess cli({"detect", "-p", "5"});
    cli.SetTerminalOutput();
    ASSERT_TRUE(cli.Start());
    const CCliOutcome out = cli.Wait();
    EXPECT_EQ(out.nExit, 0) << out.sOut;
    EXPECT_EQ(out.sOut, "\rCOM5 38400\rCOM5 115200\rCOM5: radio at 115200 baud, in configuration mode, firmware V1.2.0, "
                        "serial number QR1234567\r\nCOM5 found\r\n");
}

// Twelve ports on an 80-column terminal: the line shows the ports that fit and how many more,
// so that it never wraps (a wrapped line leaves its old copy behind at each redraw).
TEST_F(Cli, DetectLineFitsTheTerminal) {
    std::vector<std::unique_ptr<CPtyLine>> lines;
    std::vector<std::string> args = {"detect", "--baud", "38400"};
    for (unsigned com = 1; com <= 12; ++com) {
        lines.push_back(std::make_unique<CPtyLine>(com));
        ASSERT_TRUE(lines.back()->IsOpen());
        args.insert(args.end(), {"-p", std::to_string(com)});
    }
    CCliProcess cli(args, {"COLUMNS=80"});
    cli.SetTerminalOutput();
    ASSERT_TRUE(cli.Start());
    const CCliOutcome out = cli.Wait();
    EXPECT_EQ(out.nExit, 1);
    std::string piece;
    for (char c : out.sOut + "\n") {
        if (c != '\r' && c != '\n') {
            piece += c;
            continue;
        }
        if (piece.rfind("COM", 0) == 0 && piece.find(": no radio answered") == std::string::npos) {
            EXPECT_LT(piece.size(), 80u) << piece;
            EXPECT_NE(piece.find("  +"), std::string::npos) << piece;
        }
        piece.clear();
    }
    EXPECT_NE(out.sOut.find("COM12: no radio answered at 38400 baud"), std::string::npos) << out.sOut;
}

// The port list from a device map with the simulator's link and a USB adapter.
TEST_F(Cli, PortsListNumbersDevicesAndUsbDetails) {
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    const fs::path r = m_dir.Path();
    const fs::path usb = r / "devices/usb1/1-1";
    fs::create_directories(usb / "1-1:1.0/tty/ttyUSB0");
    for (const auto& [name, text] : {std::pair{"manufacturer", "FTDI\n"}, std::pair{"product", "FT232R USB UART\n"},
                                     std::pair{"serial", "A50285BI\n"}}) {
        WriteFile((usb / name).string(), text);
    }
    fs::create_directories(r / "drivers/ftdi_sio");
    fs::create_symlink(usb / "1-1:1.0", usb / "1-1:1.0/tty/ttyUSB0/device");
    fs::create_symlink(r / "drivers/ftdi_sio", usb / "1-1:1.0/driver");
    fs::create_directories(r / "class/tty");
    fs::create_symlink(usb / "1-1:1.0/tty/ttyUSB0", r / "class/tty/ttyUSB0");
    fs::create_directories(r / "dev");
    WriteFile((r / "dev/ttyUSB0").string(), "");
    const std::vector<std::string> env = {"QUORIN_SYSFS_ROOT=" + (r / "class/tty").string(), "QUORIN_DEV_ROOT=" + (r / "dev").string()};

    CCliOutcome out = RunCli({"ports", "--json"}, env);
    ASSERT_EQ(out.nExit, 0);
    const json j = json::parse(out.sOut, nullptr, false);
    EXPECT_EQ(j, json::parse(R"({"ports":[{"port":"COM5","number":5,"device":")" + sim.DevicePath() +
                             R"("},{"port":"COM1","number":1,"device":")" + (r / "dev/ttyUSB0").string() +
                             R"(","maker":"FTDI","product":"FT232R USB UART","serial":"A50285BI"}]})"))
        << out.sOut;

    out = RunCli({"ports"}, env);
    EXPECT_EQ(out.sOut, "COM5   " + sim.DevicePath() + "\nCOM1   " + (r / "dev/ttyUSB0").string() +
                            "  FTDI FT232R USB UART  serial A50285BI\n");
}

}  // namespace
