// The simulated radio itself, through a real pseudo-terminal and the command exchange: its
// replies, its fault options, its rate and its transcript. The tests of the product rely on
// these; a fault here would show there as a fault of the product.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "radio_link/CommandExchange.h"
#include "tests/support/core/SimProcess.h"

namespace {

using namespace std::chrono_literals;

// A radio on COM5 and the tool's side of the line, opened at rate.
struct CRig {
    explicit CRig(std::vector<std::string> args = {}) : sim(std::move(args), 5) {}
    bool Open(unsigned rate = CSimProcess::kDefaultRate) {
        return sim.Start() && x.GetSerialPort().Open(5, rate) && x.GetSerialPort().StartMonitor();
    }
    CScopedConfigHome home;
    CSimProcess sim;
    CCommandExchange x;
};

TEST(RadioSim, ConfigurationModeCommands) {
    CRig rig({"--need-config"});
    ASSERT_TRUE(rig.Open());
    // Outside configuration mode this radio ignores cfg commands.
    EXPECT_FALSE(rig.x.SendText("cfg_firm\r"));
    ASSERT_TRUE(rig.x.SendText("control\r"));
    EXPECT_EQ(rig.x.GetReply(), "\rinto config");
    EXPECT_TRUE(rig.x.SendText("cfg_firm\r"));
    ASSERT_TRUE(rig.x.SendText("exitcnt\r"));
    EXPECT_EQ(rig.x.GetReply(), "\rexit config");
    EXPECT_FALSE(rig.x.SendText("cfg_firm\r"));
    EXPECT_EQ(rig.sim.Commands(),
              (std::vector<std::string>{"cfg_firm\\r", "control\\r", "cfg_firm\\r", "exitcnt\\r", "cfg_firm\\r"}));
}

TEST(RadioSim, AnswersEveryReadCommand) {
    CRig rig;
    ASSERT_TRUE(rig.Open());
    struct {
        const char* cmd;
        const char* reply;  // the whole assembled reply
    } reads[] = {
        {"cfg_ch_n\r", "\rcurrent channel 1"}, {"cfg_prtl\r", "\rSATEL"},  {"cfg_sbau\r", "\r115200"},
        {"cfg_baud\r", "\r19200"},             {"cfg_firm\r", "\rV1.2.0"}, {"cfg_hard\r", "\rH2.1"},
        {"cfg_sern\r", "\rQR1234567"},         {"SREV\r", "\rS0.9"},       {"cfg_ch_1\r", "\r1 450.12500"},
        {"cfg_ch_8\r", "\r8 469.99000"},
    };
    for (const auto& r : reads) {
        ASSERT_TRUE(rig.x.SendText(r.cmd)) << r.cmd;
        EXPECT_EQ(rig.x.GetReply(), r.reply) << r.cmd;
    }
    const std::vector<std::string> t = rig.sim.Transcript();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "@rate 38400");  // the rate the tool set, as the radio sees it
    EXPECT_EQ(rig.sim.Commands().size(), std::size(reads));
}

TEST(RadioSim, SetCommandsAreAcknowledgedAndTakeEffect) {
    CRig rig;
    ASSERT_TRUE(rig.Open());
    struct {
        const char* set;
        const char* read;
        const char* reply;
    } cases[] = {
        {"cfg_ch_3 433.50000\r", "cfg_ch_3\r", "\r3 433.50000"},
        {"cfg_ch_n 4\r", "cfg_ch_n\r", "\rcurrent channel 4"},
        {"cfg_sbau 2\r", "cfg_sbau\r", "\r19200"},
        {"cfg_baud 1\r", "cfg_baud\r", "\r4800"},
        {"cfg_prtl 4\r", "cfg_prtl\r", "\rTRIMMK3"},
        {"cfg_sern AB7654321\r", "cfg_sern\r", "\rAB7654321"},
        {"cfg_hard H3.0\r", "cfg_hard\r", "\rH3.0"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(rig.x.SendExpectOk(c.set)) << c.set;
        ASSERT_TRUE(rig.x.SendText(c.read)) << c.read;
        EXPECT_EQ(rig.x.GetReply(), c.reply) << c.set;
    }
    // Out-of-range values are refused, not acknowledged.
    for (const char* bad : {"cfg_prtl 10\r", "cfg_sbau 0\r", "cfg_baud 4\r", "cfg_ch_n 9\r", "cfg_bogus\r"}) {
        EXPECT_FALSE(rig.x.SendExpectOk(bad)) << bad;
        EXPECT_TRUE(rig.x.IsReplyComplete()) << bad;
    }
}

struct CFaultCase {
    const char* name;
    std::vector<std::string> args;
    const char* cmd;
    bool bComplete;
    std::string reply;
};

class RadioSimOption : public testing::TestWithParam<CFaultCase> {};

TEST_P(RadioSimOption, ProducesTheReplyItNames) {
    const CFaultCase& c = GetParam();
    CRig rig(c.args);
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(rig.x.SendText(c.cmd), c.bComplete);
    EXPECT_EQ(rig.x.GetReply(), c.reply);
    // The radio heard the command in every case.
    ASSERT_TRUE(rig.sim.WaitForTranscript(2, 2000));
}

INSTANTIATE_TEST_SUITE_P(
    Options, RadioSimOption,
    testing::Values(
        CFaultCase{"SilentCommand", {"--silent", "cfg_baud"}, "cfg_baud\r", false, ""},
        CFaultCase{"SilentOtherCommandAnswers", {"--silent", "cfg_baud"}, "cfg_sbau\r", true, "\r115200"},
        CFaultCase{"SilentChannel", {"--silent", "cfg_ch_4"}, "cfg_ch_4\r", false, ""},
        CFaultCase{"RefusedSetByPrefix", {"--refuse", "cfg_ch_3"}, "cfg_ch_3 450.00000\r", true, "\rERROR"},
        CFaultCase{"RefuseLeavesOthers", {"--refuse", "cfg_ch_3"}, "cfg_ch_2 450.00000\r", true, "\rOK"},
        CFaultCase{"UnknownProtocol", {"--unknown-protocol"}, "cfg_prtl\r", true, "\rUNKNOW"},
        CFaultCase{"NoAirRate", {"--no-air-rate"}, "cfg_baud\r", false, ""},
        CFaultCase{"NoCr", {"--no-cr"}, "control\r", false, ""},
        CFaultCase{"NoEndCr", {"--no-end-cr"}, "control\r", false, "\rinto config"},
        CFaultCase{"EchoSkipped", {"--echo"}, "control\r", true, "\rinto config"},
        CFaultCase{"CrLf", {"--crlf"}, "control\r", true, "\rinto config"},
        CFaultCase{"NoiseWithNulAndHighBytes", {"--noise"}, "cfg_firm\r", true, "\rV1.2.0"},
        CFaultCase{"EchoCrLf", {"--echo", "--crlf"}, "cfg_sern\r", true, "\rQR1234567"},
        // Noise after an echo lands inside the reply that the echo's CR started.
        CFaultCase{"EchoThenNoise", {"--echo", "--noise"}, "cfg_sern\r", true, std::string("\r\x00\xff\x80\x7f~#\x01", 8)},
        CFaultCase{"ShortDelay", {"--delay", "60"}, "control\r", true, "\rinto config"},
        CFaultCase{"ProtocolOverride", {"--reply", "cfg_prtl=TRIMA X"}, "cfg_prtl\r", true, "\rTRIMA X"},
        CFaultCase{"ChannelOverride", {"--reply", "cfg_ch_3=3 450.00000 3 x"}, "cfg_ch_3\r", true, "\r3 450.00000 3 x"},
        CFaultCase{"InitialProtocol", {"--protocol", "HUACE"}, "cfg_prtl\r", true, "\rHUACE"},
        CFaultCase{"InitialChannel", {"--current-channel", "7"}, "cfg_ch_n\r", true, "\rcurrent channel 7"}),
    [](const testing::TestParamInfo<CFaultCase>& p) { return std::string(p.param.name); });

// The radio hears its port at the rate it was told and its loader at 115200 only.
TEST(RadioSim, AnswersOnlyAtItsRate) {
    CRig rig;
    ASSERT_TRUE(rig.Open(19200));
    EXPECT_FALSE(rig.x.SendText("control\r"));
    ASSERT_TRUE(rig.x.GetSerialPort().Open(5, CSimProcess::kDefaultRate));
    ASSERT_TRUE(rig.x.GetSerialPort().StartMonitor());
    EXPECT_TRUE(rig.x.SendText("control\r"));
    EXPECT_FALSE(rig.x.SendText("boot_start"));
    ASSERT_TRUE(rig.x.GetSerialPort().Open(5, 115200));
    ASSERT_TRUE(rig.x.GetSerialPort().StartMonitor());
    EXPECT_TRUE(rig.x.SendText("boot_start"));
    EXPECT_FALSE(rig.x.SendText("cfg_firm\r"));
    EXPECT_EQ(rig.sim.Transcript(), (std::vector<std::string>{"@rate 19200", "control\\r", "@rate 38400", "control\\r",
                                                              "boot_start", "@rate 115200", "boot_start", "cfg_firm\\r"}));
}

// Each transcript line carries the time the radio received it, on the tests' clock.
TEST(RadioSim, TimestampsEachLine) {
    CRig rig;
    ASSERT_TRUE(rig.Open());
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(rig.x.SendText("control\r"));
    std::this_thread::sleep_for(100ms);
    const auto between = std::chrono::steady_clock::now();
    ASSERT_TRUE(rig.x.SendText("cfg_firm\r"));
    const auto after = std::chrono::steady_clock::now();
    const std::vector<CSimProcess::CTimedLine> t = rig.sim.TimedTranscript();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].sLine, "control\\r");
    EXPECT_GE(t[1].time, before);
    EXPECT_LE(t[1].time, between);
    EXPECT_GE(t[2].time, between);
    EXPECT_LE(t[2].time, after);
}

TEST(RadioSim, LoaderStoresCheckedPages) {
    CTempDir out;
    const std::string file = out.Path() + "/fw.bin";
    CRig rig({"--firmware-out", file});
    ASSERT_TRUE(rig.Open(115200));
    ASSERT_TRUE(rig.x.SendText("boot_start"));
    EXPECT_TRUE(rig.x.ReplyContains("boot start"));
    uint8_t packet[258];
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(rig.x.SendText("write page"));
        EXPECT_TRUE(rig.x.ReplyContains("get page"));
        unsigned sum = 0;
        for (int i = 0; i < 256; ++i) sum += packet[i] = static_cast<uint8_t>(0xF0 + page + i);
        packet[256] = static_cast<uint8_t>(sum >> 8);
        packet[257] = static_cast<uint8_t>(sum & 0xFF);
        ASSERT_TRUE(rig.x.SendCommand(packet, sizeof packet));
        EXPECT_TRUE(rig.x.ReplyContains("write OK"));
    }
    // A wrong sum is refused and not stored.
    ASSERT_TRUE(rig.x.SendText("write page"));
    packet[257] ^= 1;
    ASSERT_TRUE(rig.x.SendCommand(packet, sizeof packet));
    EXPECT_FALSE(rig.x.ReplyContains("write OK"));
    EXPECT_TRUE(rig.x.ReplyContains("sum error"));
    // A silent loader.
    rig.x.GetSerialPort().Write("ISP finish", 10);
    ASSERT_TRUE(rig.sim.WaitForTranscript(9, 2000));
    EXPECT_EQ(rig.sim.Commands(),
              (std::vector<std::string>{"boot_start", "write page", "<page 258 bytes sum ok>", "write page",
                                        "<page 258 bytes sum ok>", "write page", "<page 258 bytes sum bad>",
                                        "ISP finish"}));
    EXPECT_EQ(rig.sim.Transcript().front(), "@rate 115200");
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    uint8_t saved[600];
    const size_t n = std::fread(saved, 1, sizeof saved, f);
    std::fclose(f);
    ASSERT_EQ(n, 512u);
    EXPECT_EQ(saved[0], 0xF0);
    EXPECT_EQ(saved[256], 0xF1);
    EXPECT_EQ(saved[511], static_cast<uint8_t>(0xF1 + 255));
}

// A COM number stays with the simulator that runs on it: a second one is refused and leaves
// the link alone, even when the lock file is gone, and the first keeps answering (the same number in another configuration
// folder is another port). A link left behind is taken over, whether
// its device is gone or is a pseudo-terminal that another program holds now. On exit a
// simulator removes its link only while the link still points at its own device.
TEST(RadioSim, AComNumberStaysWithTheSimulatorThatRuns) {
    namespace fs = std::filesystem;
    CRig rig;
    ASSERT_TRUE(rig.sim.Start());
    const std::string link = rig.home.PortsFolder() + "/com5";
    auto target = [&link] {
        std::error_code ec;
        return fs::read_symlink(link, ec).string();
    };
    {
        CSimProcess second({}, 5);
        EXPECT_FALSE(second.Start()) << "a second simulator took COM5";
    }
    EXPECT_EQ(target(), rig.sim.DevicePath());
    // Without the lock file the link's device still shows the simulator that serves it.
    ASSERT_TRUE(fs::remove(rig.home.PortsFolder() + "/.com5.lock"));
    {
        CSimProcess second({}, 5);
        EXPECT_FALSE(second.Start()) << "a second simulator took COM5 without its lock file";
    }
    EXPECT_EQ(target(), rig.sim.DevicePath());
    {
        // Another user's (another configuration folder's) COM5 is another port.
        CScopedConfigHome otherHome;
        CSimProcess other({}, 5);
        EXPECT_TRUE(other.Start());
    }
    ASSERT_TRUE(rig.Open());
    EXPECT_TRUE(rig.x.SendText("control\r"));
    rig.x.GetSerialPort().Close();
    rig.sim.Stop();
    EXPECT_EQ(target(), "");

    // A pseudo-terminal of this program's own, as a terminal that got a dead simulator's number.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string held = ptsname(master);
    const int slave = open(held.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    for (const std::string& left : {rig.home.Path() + "/gone", held}) {
        SCOPED_TRACE(left);
        fs::create_symlink(left, link);
        CSimProcess sim({}, 5);
        ASSERT_TRUE(sim.Start());
        EXPECT_EQ(target(), sim.DevicePath());
        sim.Stop();
        EXPECT_EQ(target(), "");
    }
    close(slave);
    close(master);

    CSimProcess sim({}, 5);
    ASSERT_TRUE(sim.Start());
    fs::remove(link);
    fs::create_symlink(rig.home.Path() + "/elsewhere", link);
    sim.Stop();
    EXPECT_EQ(target(), rig.home.Path() + "/elsewhere");
}

TEST(RadioSim, SilentLoaderCommand) {
    CRig rig({"--silent", "write page"});
    ASSERT_TRUE(rig.Open(115200));
    EXPECT_FALSE(rig.x.SendText("write page"));
    EXPECT_EQ(rig.x.GetReply(), "");
}

}  // namespace
