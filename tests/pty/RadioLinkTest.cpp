// The radio's operations without a window, through a real pseudo-terminal against the
// simulated radio: what each returns, which step failed and why, and what went over the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "parameters/TextCodec.h"
#include "radio_link/RadioLink.h"
#include "tests/support/core/RadioSequences.h"
#include "tests/support/core/SimProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// The members are built in the order home, sim, link and destroyed in reverse, so the link is gone
// before the simulator it talks to. Start() only starts the simulator; unlike the rig of the
// exchange tests it opens no port, because each CRadioLink operation opens and closes the port
// itself.
struct CRig {
    explicit CRig(std::vector<std::string> args = {}) : sim(std::move(args), 5) {}
    bool Start() { return sim.Start(); }
    // The number has to match the 5 given to the simulator in the constructor, or the operation
    // fails with PortNotOpened. The empty string is the device path; a choice can instead carry
    // number 0 and a path.
    CPortChoice Port(unsigned rate = 38400) const { return {5, "", rate}; }
    CScopedConfigHome home;
    CSimProcess sim;
    CRadioLink link;
};

// What a freshly started window holds before it reads anything.
RadioParameters Fresh() { return RadioParameters{}; }

// A record the simulator takes as it is: its own values, as a Read finds them.
RadioParameters Valid() {
    RadioParameters p;
    // Gives 451.12500 for channel 1 up to 458.12500 for channel 8, each different, so a value
    // written to the wrong channel shows up. Slot 0 stays as constructed, because the index is the
    // channel number.
    for (int i = 1; i <= 8; ++i) p.Channel[static_cast<size_t>(i)] = "45" + std::to_string(i) + ".12500";
    SelectProtocol(p, 1);  // TRANSMDS: 4800, 9600, 19200, 9600 chosen
    // The selections are zero-based while the line counts from one: 2 here goes out as "cfg_ch_n
    // 3", the port rate 4 as "cfg_sbau 5" and protocol 1 as "cfg_prtl 2".
    p.CurrentChannel = 2;
    p.PortBaudRate = 4;
    // Exactly the nine bytes the radio holds, so a Write followed by a Read gives it back uncut.
    p.SerialNumber = "SN0000001";
    p.HardwareVersion = "H9";
    return p;
}

const std::vector<std::string>& kReadCommands = radio_seq::kRead;

// What the simulator keeps after Valid() is written, as the radio sees it.
const radio_seq::CWrite kValidWrite = {
    {"451.12500", "452.12500", "453.12500", "454.12500", "455.12500", "456.12500", "457.12500", "458.12500"},
    "3", "5", "2", "2", "", ""};

TEST(RadioLinkConnect, OutcomeAndReasonPerFault) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        RadioFailure failure;
        std::string reply;
    };
    // "control" is answered, ignored, refused, answered too late and answered with the wrong text.
    // Silence and lateness both give NoReply with an empty reply; a wrong answer gives
    // UnexpectedReply and keeps the text for the message.
    const Case cases[] = {
        {{}, true, RadioFailure::None, ""},
        {{"--silent", "control"}, false, RadioFailure::NoReply, ""},
        {{"--refuse", "control"}, false, RadioFailure::UnexpectedReply, "ERROR"},
        {{"--delay", "600"}, false, RadioFailure::NoReply, ""},  // later than the 465 ms wait
        {{"--reply", "control=hello"}, false, RadioFailure::UnexpectedReply, "hello"},
    };
    for (const Case& c : cases) {
        // The simulator takes its faults as start arguments, so each case needs a radio of its
        // own.
        CRig rig(c.args);
        ASSERT_TRUE(rig.Start());
        const CRadioResult r = rig.link.Connect(rig.Port());
        const std::string what = c.args.empty() ? "plain" : c.args[0];
        EXPECT_EQ(r.bOk, c.ok) << what;
        EXPECT_EQ(r.failure, c.failure) << what;
        EXPECT_EQ(r.sReply, c.reply) << what;
        if (!c.ok) {
            EXPECT_EQ(r.sCommand, "control\r") << what;
            EXPECT_EQ(r.sExpected, "into config") << what;
        }
        // A failed command is recorded as a step too, so the count is one whatever the outcome.
        ASSERT_EQ(r.steps.size(), 1u) << what;
        EXPECT_FALSE(rig.link.GetSerialPort().IsOpen()) << what << ": the operation closes the port";
    }
}

TEST(RadioLinkConnect, AMissingPortSaysSoAndSendsNothing) {
    CRig rig;
    ASSERT_TRUE(rig.Start());
    // The simulator sits on port 9's neighbour 5, so nothing exists under this number. The open
    // fails as Missing before a first step is recorded.
    CRadioResult r = rig.link.Disconnect({9, "", 38400});
    EXPECT_FALSE(r.bOk);
    EXPECT_EQ(r.failure, RadioFailure::PortNotOpened);
    EXPECT_EQ(r.openError, SerialOpenError::Missing);
    EXPECT_TRUE(r.steps.empty());

    // By its device path the same radio answers.
    r = rig.link.Disconnect({0, rig.sim.DevicePath(), 38400});
    EXPECT_TRUE(r.bOk);
    // The log covers both calls. One single "exitcnt" therefore also proves that the call on the
    // missing port sent nothing.
    EXPECT_EQ(rig.sim.Commands(), (std::vector<std::string>{"exitcnt\\r"}));
}

TEST(RadioLinkRead, ReadsEveryValueInOrder) {
    CRig rig;
    ASSERT_TRUE(rig.Start());
    RadioParameters p = Fresh();
    const CRadioResult r = rig.link.Read(rig.Port(), p);
    ASSERT_TRUE(r.bOk);
    EXPECT_EQ(rig.sim.Commands(), kReadCommands);
    EXPECT_EQ(r.steps.size(), kReadCommands.size());
    EXPECT_EQ(p.CurrentChannel, 0);
    EXPECT_EQ(p.ProtocolType, 8);  // SATEL
    EXPECT_EQ(p.LinkRates, (std::vector<std::string>{"9600", "19200"}));
    EXPECT_EQ(LinkRateText(p), "19200");
    EXPECT_EQ(p.PortBaudRate, 4);  // 115200
    EXPECT_EQ(p.FirmwareVersion, "V1.2.0");
    EXPECT_EQ(p.HardwareVersion, "H2.1");
    EXPECT_EQ(p.SerialNumber, "QR1234567");
    EXPECT_EQ(p.SubFirmwareVersion, "S0.9");
    EXPECT_EQ(p.Channel[1], "450.12500");
    EXPECT_EQ(p.Channel[8], "469.99000");
    EXPECT_EQ(p.Channel[0], "") << "slot 0 is never read";
}

// The radio and the .cfg file hold the SN and hardware texts as 9 and 4 bytes of the radio's
// code page: a Chinese text is cut between characters, ASCII to its first bytes.
TEST(RadioLinkRead, CutsTextsToTheRadiosBytes) {
    // In this code page each of these characters takes two bytes. Nine bytes hold four of them in
    // eight, and the fifth would be split, so it is dropped whole. The hardware text is plain
    // ASCII and keeps its first four bytes, "HW-1".
    CRig rig({"--reply", "cfg_sern=" + Utf8ToGbk("序列号序列号序列号"), "--reply", "cfg_hard=HW-12345"});
    ASSERT_TRUE(rig.Start());
    RadioParameters p = Fresh();
    ASSERT_TRUE(rig.link.Read(rig.Port(), p).bOk);
    EXPECT_EQ(p.SerialNumber, "序列号序");
    EXPECT_EQ(p.HardwareVersion, "HW-1");
}

// A Read succeeds only when no value a Write sends still holds one from before it; the reason
// is the first value not read. Reading goes on past a reply it cannot use, as it always has.
TEST(RadioLinkRead, FailingStepsAndWhatTheyLeave) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string failedCommand;  // empty when the read succeeds
        size_t commands;            // how many reached the radio; 0: not checked (a radio that
                                    // hangs up may or may not log the command it got last)
        RadioField field;           // the first value not read
        int channel;
    };
    const Case cases[] = {
        // An unknown protocol and a radio without an air rate are read past.
        {{"--unknown-protocol"}, true, "", 16, RadioField::None, 0},
        {{"--no-air-rate"}, true, "", 16, RadioField::None, 0},
        {{"--silent", "cfg_ch_4"}, false, "cfg_ch_4\r", 12, RadioField::Channel, 4},
        // The air-rate step lets the rest be read, but the current channel shown is not this radio's.
        {{"--refuse", "cfg_ch_n"}, false, "cfg_ch_n\r", 13, RadioField::CurrentChannel, 0},
        {{"--refuse", "cfg_prtl"}, false, "cfg_prtl\r", 14, RadioField::ProtocolType, 0},
        {{"--reply", "cfg_sbau=4800"}, false, "cfg_sbau\r", 15, RadioField::PortBaudRate, 0},
        {{"--silent", "SREV"}, false, "SREV\r", 8, RadioField::SubFirmwareVersion, 0},
        // A channel the radio garbled breaks the frequency rule: not shown, not kept.
        {{"--reply", "cfg_ch_8=8 466>53900"}, false, "cfg_ch_8\r", 16, RadioField::Channel, 8},
        {{"--reply", "cfg_sern=SN\x01"}, false, "cfg_sern\r", 7, RadioField::SerialNumber, 0},
        {{"--hangup-after", "9"}, false, "cfg_ch_2\r", 0, RadioField::Channel, 2},
    };
    for (const Case& c : cases) {
        CRig rig(c.args);
        ASSERT_TRUE(rig.Start());
        RadioParameters p = Fresh();
        p.Channel[5] = "before";
        p.Channel[8] = "before";
        const CRadioResult r = rig.link.Read(rig.Port(), p);
        const std::string what = c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(r.bOk, c.ok) << what;
        EXPECT_EQ(r.sCommand, c.failedCommand) << what;
        if (!c.ok) {
            EXPECT_NE(r.failure, RadioFailure::None) << what;
            EXPECT_EQ(r.field, c.field) << what;
            EXPECT_EQ(r.nChannel, c.channel) << what;
        }
        const std::vector<std::string> sent = rig.sim.Commands();
        if (c.commands != 0) {
            EXPECT_EQ(sent.size(), c.commands) << what;
        }
        if (c.args[0] == "--silent" && c.args[1] == "cfg_ch_4") {
            EXPECT_EQ(p.Channel[3], "460.25000") << "channels before the failure are read";
            EXPECT_EQ(p.Channel[5], "before") << "channels after it keep their value";
        }
        if (c.args.size() > 1 && c.args[1] == "cfg_ch_8=8 466>53900") {
            EXPECT_EQ(p.Channel[8], "before");
            EXPECT_EQ(r.valueFault, ValueFault::NotFrequency);
        }
        if (c.args[0] == "--no-air-rate") {
            EXPECT_EQ(p.LinkRates, (std::vector<std::string>{"UNKNOW"}));
            EXPECT_EQ(p.LinkBaudRate, -1);
        }
        if (c.args[0] == "--unknown-protocol" || (c.args.size() > 1 && c.args[1] == "cfg_prtl")) {
            EXPECT_EQ(p.ProtocolType, -1) << what << ": the protocol is left as it was";
            EXPECT_TRUE(p.bProtocolUnknown) << what << ": and is not this radio's to be written";
        }
    }
}

// A current channel the radio does not have leaves none chosen, so that the one from before
// is not taken for this radio's: the step fails with what the radio said, the Read goes on
// and fails.
TEST(RadioLinkRead, ACurrentChannelOutsideOneToEightChoosesNone) {
    for (const char* reply : {"current channel:9", "current channel:0", "current channel 12"}) {
        CRig rig({"--reply", std::string("cfg_ch_n=") + reply});
        ASSERT_TRUE(rig.Start());
        RadioParameters p = Fresh();
        p.CurrentChannel = 3;
        const CRadioResult r = rig.link.Read(rig.Port(), p);
        EXPECT_FALSE(r.bOk) << reply;
        EXPECT_EQ(r.field, RadioField::CurrentChannel) << reply;
        EXPECT_EQ(p.CurrentChannel, -1) << reply;
        ASSERT_FALSE(r.steps.empty());
        EXPECT_FALSE(r.steps[0].bOk) << reply;
        EXPECT_EQ(r.steps[0].sReply, reply);
        EXPECT_EQ(p.ProtocolType, 8) << reply << ": the protocol is still read";
        EXPECT_EQ(rig.sim.Commands(), kReadCommands) << reply;
        // And a Write refuses to send a current channel until one is chosen.
        CRadioResult check;
        EXPECT_FALSE(CRadioLink::CheckWriteValues(p, {}, check));
    }
}

// A radio with a protocol the tool does not know keeps its own: the protocol shown is from
// before, and no Write sends it until one is chosen.
TEST(RadioLinkRead, AnUnknownProtocolIsNotWrittenUntilOneIsChosen) {
    CRig rig({"--unknown-protocol"});
    ASSERT_TRUE(rig.Start());
    RadioParameters p = Valid();
    ASSERT_TRUE(rig.link.Read(rig.Port(), p).bOk);
    EXPECT_EQ(p.ProtocolType, 1) << "the selection is kept";
    ASSERT_TRUE(p.bProtocolUnknown);
    ASSERT_TRUE(rig.link.Write(rig.Port(), p, {}).bOk);
    std::vector<std::string> written = rig.sim.Commands();
    written.erase(written.begin(), written.begin() + static_cast<long>(kReadCommands.size()));
    ASSERT_EQ(written.size(), 11u) << "eight channels, current channel, port rate, link rate";
    for (const std::string& command : written) EXPECT_EQ(command.rfind("cfg_prtl", 0), std::string::npos) << command;
    // Chosen again, even as the one shown, it is the radio's.
    SelectListValue(p, RadioField::ProtocolType, 1);
    EXPECT_FALSE(p.bProtocolUnknown);
    ASSERT_TRUE(rig.link.Write(rig.Port(), p, {}).bOk);
    EXPECT_EQ(rig.sim.Commands().back(), "cfg_prtl 2\\r");
}

// The protocol shown is this radio's again when the next radio names it, also unchanged.
TEST(RadioLinkRead, AProtocolTheRadioNamesIsItsOwnAgain) {
    CRig rig({"--protocol", "TRANSMDS"});
    ASSERT_TRUE(rig.Start());
    RadioParameters p = Valid();
    p.bProtocolUnknown = true;
    ASSERT_TRUE(rig.link.Read(rig.Port(), p).bOk);
    EXPECT_EQ(p.ProtocolType, 1);
    EXPECT_FALSE(p.bProtocolUnknown);
}

// "UNKNOW" names no rate: a Write sends none while it is selected, and the next Read that
// reads a rate gives the list of the protocol back, also when the protocol is the same.
TEST(RadioLinkRead, UnknowIsNeverWrittenAndARateReadReplacesIt) {
    RadioParameters p = Fresh();
    {
        CRig rig({"--no-air-rate"});
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.link.Read(rig.Port(), p).bOk);
        ASSERT_EQ(p.LinkRates, (std::vector<std::string>{"UNKNOW"}));
        p.LinkBaudRate = 0;  // the user picks the one entry
        const CRadioResult w = rig.link.Write(rig.Port(), p, {});
        EXPECT_TRUE(w.bOk) << w.sCommand;
        for (const std::string& command : rig.sim.Commands()) EXPECT_EQ(command.rfind("cfg_baud ", 0), std::string::npos) << command;
    }
    CRig rig;
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(rig.link.Read(rig.Port(), p).bOk);
    EXPECT_EQ(p.LinkRates, (std::vector<std::string>{"9600", "19200"}));
    EXPECT_EQ(LinkRateText(p), "19200");
}

TEST(RadioLinkRead, APortThatDoesNotOpenIsTheReason) {
    CRig rig;
    ASSERT_TRUE(rig.Start());
    RadioParameters p = Fresh();
    const CRadioResult r = rig.link.Read({9, "", 38400}, p);
    EXPECT_FALSE(r.bOk);
    EXPECT_EQ(r.failure, RadioFailure::PortNotOpened);
    EXPECT_EQ(p.LinkRates, (std::vector<std::string>{"UNKNOW"}));
    EXPECT_TRUE(rig.sim.Commands().empty());
}

TEST(RadioLinkWrite, SendsEveryValueAndTheRadioKeepsThem) {
    CRig rig;
    ASSERT_TRUE(rig.Start());
    const RadioParameters sent = Valid();
    const CRadioResult r = rig.link.Write(rig.Port(), sent, {true, true});
    ASSERT_TRUE(r.bOk) << r.sCommand;
    radio_seq::CWrite expected = kValidWrite;
    expected.serialNumber = "SN0000001";
    expected.hardware = "H9";
    EXPECT_EQ(rig.sim.Commands(), radio_seq::Write(expected));
    RadioParameters back = Fresh();
    ASSERT_TRUE(rig.link.Read(rig.Port(), back).bOk);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(back.Channel[static_cast<size_t>(i)], sent.Channel[static_cast<size_t>(i)]);
    EXPECT_EQ(back.ProtocolType, sent.ProtocolType);
    EXPECT_EQ(LinkRateText(back), LinkRateText(sent));
    EXPECT_EQ(back.CurrentChannel, sent.CurrentChannel);
    EXPECT_EQ(back.SerialNumber, sent.SerialNumber);
}

TEST(RadioLinkWrite, ARefusedCommandStopsTheRestAndIsNamed) {
    CRig rig({"--refuse", "cfg_ch_3"});
    ASSERT_TRUE(rig.Start());
    const CRadioResult r = rig.link.Write(rig.Port(), Valid(), {});
    EXPECT_FALSE(r.bOk);
    EXPECT_EQ(r.failure, RadioFailure::UnexpectedReply);
    EXPECT_EQ(r.field, RadioField::Channel);
    EXPECT_EQ(r.nChannel, 3);
    EXPECT_EQ(r.sReply, "ERROR");
    // Channels 1, 2 and 3 were sent and nothing after them, not even something to undo the first
    // two. A failed Write can therefore leave the radio partly changed.
    EXPECT_EQ(rig.sim.Commands().size(), 3u);
}

// Every value a Write sends meets its rule, or nothing is sent: the first value that does not
// is named with the rule it breaks.
TEST(RadioLinkWrite, BadValuesAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* what;
        void (*change)(RadioParameters&);
        CWriteOptions options;
        RadioField field;
        int channel;
        ValueFault fault;
    };
    const Case cases[] = {
        {"channel below 410", [](RadioParameters& p) { p.Channel[4] = "409.99999"; }, {}, RadioField::Channel, 4,
         ValueFault::NotFrequency},
        {"first of two bad channels", [](RadioParameters& p) { p.Channel[6] = ""; p.Channel[2] = "471"; }, {},
         RadioField::Channel, 2, ValueFault::NotFrequency},
        {"empty channel", [](RadioParameters& p) { p.Channel[6] = " "; }, {}, RadioField::Channel, 6, ValueFault::Empty},
        {"CR inside a channel", [](RadioParameters& p) { p.Channel[1] = "450.1\rcfg_sern X"; }, {}, RadioField::Channel, 1,
         ValueFault::NotFrequency},
        {"a command after a channel", [](RadioParameters& p) { p.Channel[1] = "450.5 cfg_sern HACKED"; }, {},
         RadioField::Channel, 1, ValueFault::NotFrequency},
        {"decimal comma", [](RadioParameters& p) { p.Channel[1] = "450,125"; }, {}, RadioField::Channel, 1,
         ValueFault::NotFrequency},
        {"902 characters", [](RadioParameters& p) { p.Channel[7] = "450." + std::string(898, '0'); }, {},
         RadioField::Channel, 7, ValueFault::NotFrequency},
        {"no protocol", [](RadioParameters& p) { p.ProtocolType = -1; }, {}, RadioField::ProtocolType, 0, ValueFault::Empty},
        {"no link rate", [](RadioParameters& p) { p.LinkBaudRate = -1; }, {}, RadioField::LinkBaudRate, 0, ValueFault::Empty},
        {"empty SN when unlocked", [](RadioParameters& p) { p.SerialNumber.clear(); }, {true, false},
         RadioField::SerialNumber, 0, ValueFault::Empty},
        {"SN of ten Chinese characters", [](RadioParameters& p) { p.SerialNumber = "序列号序列号序列号序"; }, {true, false},
         RadioField::SerialNumber, 0, ValueFault::TooLong},
        {"SN that reads back cut at ACK", [](RadioParameters& p) { p.SerialNumber = "BACKUP1"; }, {true, false},
         RadioField::SerialNumber, 0, ValueFault::HoldsAck},
        {"hardware of 1020 bytes", [](RadioParameters& p) { p.HardwareVersion = std::string(1020, 'H'); }, {false, true},
         RadioField::HardwareVersion, 0, ValueFault::TooLong},
    };
    CRig rig;
    ASSERT_TRUE(rig.Start());
    for (const Case& c : cases) {
        RadioParameters p = Valid();
        c.change(p);
        const CRadioResult r = rig.link.Write(rig.Port(), p, c.options);
        EXPECT_FALSE(r.bOk) << c.what;
        EXPECT_FALSE(r.bOpenTried) << c.what;
        EXPECT_EQ(r.failure, RadioFailure::InvalidValue) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(r.nChannel, c.channel) << c.what;
        EXPECT_EQ(r.valueFault, c.fault) << c.what;
    }
    EXPECT_TRUE(rig.sim.Commands().empty());
    // An empty SN that is not to be sent is no reason to refuse.
    RadioParameters p = Valid();
    p.SerialNumber.clear();
    EXPECT_TRUE(rig.link.Write(rig.Port(), p, {}).bOk);
}

// What reaches the radio is always a value's form for the radio, however it was given.
TEST(RadioLinkWrite, FrequenciesGoInTheirNineCharacterForm) {
    CRig rig;
    ASSERT_TRUE(rig.Start());
    RadioParameters p = Valid();
    p.Channel[1] = " 451 ";
    p.Channel[2] = "452.1";
    p.Channel[3] = "0453.125";
    ASSERT_TRUE(rig.link.Write(rig.Port(), p, {}).bOk);
    radio_seq::CWrite expected = kValidWrite;
    expected.channels[0] = "451.00000";
    expected.channels[1] = "452.10000";
    expected.channels[2] = "453.12500";
    EXPECT_EQ(rig.sim.Commands(), radio_seq::Write(expected));
}

// Records what Upgrade reports and can ask it to stop. The stop is counted in progress reports,
// which come once for each program page and not for the header page; the default of -1 lets the
// upload run to its end.
class CProgress : public IUpgradeObserver {
public:
    explicit CProgress(int stopAfter = -1) : m_nStopAfter(stopAfter) {}
    void OnUpgradeProgress(uint32_t progress, uint64_t sent, uint64_t total) override {
        values.push_back(progress);
        lastSent = sent;
        lastTotal = total;
    }
    bool IsUpgradeStopRequested() override {
        lastAsked = Clock::now();
        // The test for a negative value has to come first, since any count is at least -1 and the
        // upload would otherwise stop at the first question.
        return m_nStopAfter >= 0 && static_cast<int>(values.size()) >= m_nStopAfter;
    }
    Clock::time_point lastAsked{};  // the last question comes right before "ISP finish"
    std::vector<uint32_t> values;
    uint64_t lastSent = 0, lastTotal = 0;

private:
    int m_nStopAfter;
};

// Byte i is the low eight bits of i * 31 + 7: 7, 38, 69 and so on, with byte 9 (286) wrapping to
// 30. The stream is closed when the function returns, so the caller finds the whole file on disk.
std::string WriteImage(const CTempDir& dir, size_t size) {
    const std::string path = dir.Path() + "/image.dwn";
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 31 + 7));
    return path;
}

// The loader, at 115200 whatever rate the port choice names, gets the pages in order; it has
// 50 ms after each program page to store it, and 100 ms after "ISP finish" to start the new
// firmware before the line closes (the port itself then stays quiet for its 300 ms).
TEST(RadioLinkUpgrade, UploadsThePagesWithTheLoadersPauses) {
    CTempDir dir;
    const std::string received = dir.Path() + "/received.bin";
    CRig rig({"--firmware-out", received});
    ASSERT_TRUE(rig.Start());
    CProgress progress;
    // When the port closes, seen from another thread.
    std::atomic<bool> done{false};
    Clock::time_point closedAt{};
    std::thread watch([&] {
        bool wasOpen = false;
        for (;;) {
            const bool last = done;  // the port closes right before Upgrade returns
            const bool open = rig.link.GetSerialPort().IsOpen();
            if (wasOpen && !open) {
                closedAt = Clock::now();
                return;
            }
            wasOpen = wasOpen || open;
            if (last) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const CRadioResult r = rig.link.Upgrade(rig.Port(9600), WriteImage(dir, 4096 + 512), progress);
    done = true;
    watch.join();
    ASSERT_TRUE(r.bOk) << r.sCommand;
    const std::vector<CSimProcess::CTimedLine> timed = rig.sim.TimedTranscript();
    int pages = 0;
    for (size_t i = 0; i + 1 < timed.size(); ++i) {
        if (timed[i].sLine.rfind("<page", 0) != 0 || pages++ == 0) continue;  // the header page has no pause
        EXPECT_GE(timed[i + 1].time - timed[i].time, std::chrono::milliseconds(50)) << "after page " << pages - 1;
    }
    EXPECT_EQ(pages, 3);
    ASSERT_NE(closedAt, Clock::time_point{}) << "the port never closed";
    EXPECT_EQ(timed.back().sLine, "ISP finish");
    EXPECT_GE(closedAt - progress.lastAsked, std::chrono::milliseconds(100 + 300));
    EXPECT_EQ(progress.values, (std::vector<uint32_t>{6666, 10000}));
    EXPECT_EQ(progress.lastSent, 768u);
    EXPECT_EQ(progress.lastTotal, 768u);
    const std::vector<std::string> transcript = rig.sim.Transcript();
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "@rate 115200"), transcript.end());
    EXPECT_EQ(rig.sim.Commands(), (std::vector<std::string>{"boot_start", "write page", "<page 258 bytes sum ok>",
                                                            "write page", "<page 258 bytes sum ok>", "write page",
                                                            "<page 258 bytes sum ok>", "ISP finish"}));
    std::ifstream in(received, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got.size(), 768u);
}

// A file cut short or appended to while the upload runs: the radio gets the file as it was
// when the upload started, every page of it and nothing more, and then "ISP finish".
TEST(RadioLinkUpgrade, SendsTheFileAsItWasWhenTheUploadStarted) {
    constexpr size_t kPages = 6;
    // The original holds 4096 + 6 * 256 = 5632 bytes. The new sizes cut it to 4352, cut it to
    // 1000, which is less than the header alone, or extend it to 6656.
    const struct {
        const char* what;
        size_t newSize;  // what the file holds after the first program page
    } cases[] = {
        {"shrinks to its header and a page", 4096 + 256},
        {"shrinks into its header", 1000},
        {"grows by four pages", 4096 + (kPages + 4) * 256},
    };
    for (const auto& c : cases) {
        CTempDir dir;
        const std::string received = dir.Path() + "/received.bin";
        CRig rig({"--firmware-out", received});
        ASSERT_TRUE(rig.Start());
        const std::string path = WriteImage(dir, 4096 + kPages * 256);
        std::ifstream in(path, std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file changes on disk after the first program page went.
        class CChanging : public CProgress {
        public:
            CChanging(std::string path, size_t size) : m_sPath(std::move(path)), m_nSize(size) {}
            void OnUpgradeProgress(uint32_t progress, uint64_t sent, uint64_t total) override {
                // The list is empty only in the first call, because the base method called below
                // adds to it. Calling the base first would mean the file is never changed.
                if (values.empty()) {
                    std::string bytes = ReadWhole(m_sPath);
                    // Cuts the content or pads it with a byte value, depending on which size is
                    // larger. The temporary stream in the next statement closes at its end, so the
                    // new file is on disk before the upload goes on.
                    bytes.resize(m_nSize, '\x33');
                    std::ofstream(m_sPath, std::ios::binary | std::ios::trunc) << bytes;
                }
                CProgress::OnUpgradeProgress(progress, sent, total);
            }
            static std::string ReadWhole(const std::string& path) {
                std::ifstream file(path, std::ios::binary);
                return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            }

        private:
            std::string m_sPath;
            size_t m_nSize;
        } progress(path, c.newSize);
        const CRadioResult r = rig.link.Upgrade(rig.Port(), path, progress);
        ASSERT_TRUE(r.bOk) << c.what << ": " << r.sCommand;
        // Guards the test itself: without a real change on disk the checks below would prove
        // nothing.
        EXPECT_EQ(CChanging::ReadWhole(path).size(), c.newSize) << c.what << ": the file did not change";
        EXPECT_EQ(progress.values.size(), kPages) << c.what;
        EXPECT_EQ(progress.lastSent, progress.lastTotal) << c.what;
        const std::vector<std::string> sent = rig.sim.Commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "<page 258 bytes sum ok>"), static_cast<long>(kPages + 1)) << c.what;
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), "ISP finish") << c.what;
        const std::string got = CChanging::ReadWhole(received);
        // The radio gets the first 256 bytes of the header and everything from 4096 on, 256 + 1536
        // = 1792 bytes. The rest of the header is not sent.
        EXPECT_TRUE(got == original.substr(0, 256) + original.substr(4096)) << c.what << ": " << got.size() << " bytes received";
    }
}

TEST(RadioLinkUpgrade, FailuresNameTheirCause) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        size_t size;
        int stopAfter;
        RadioFailure failure;
        int page;
        size_t commands;  // kAny: the radio may go before it logs the last one
    };
    constexpr size_t kAny = ~size_t{0};
    const Case cases[] = {
        {"file of 4096 bytes", {}, 4096, -1, RadioFailure::FileTooShort, -1, 0},
        // A remainder would never reach the loader: refused before "boot_start".
        {"44 bytes after the last page", {}, 4096 + 300, -1, RadioFailure::FileNotWholePages, -1, 0},
        {"1 byte after the header", {}, 4097, -1, RadioFailure::FileNotWholePages, -1, 0},
        {"loader silent", {"--silent", "boot_start"}, 4096 + 256, -1, RadioFailure::NoReply, 0, 1},
        {"header page refused", {"--refuse", "page"}, 4096 + 256, -1, RadioFailure::UnexpectedReply, 0, 3},
        {"stopped after a page", {}, 4096 + 768, 1, RadioFailure::Stopped, -1, 5},
        {"line lost", {"--hangup-after", "4"}, 4096 + 768, -1, RadioFailure::NoReply, 1, kAny},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        CRig rig(c.args);
        ASSERT_TRUE(rig.Start());
        CProgress progress(c.stopAfter);
        const CRadioResult r = rig.link.Upgrade(rig.Port(), WriteImage(dir, c.size), progress);
        EXPECT_FALSE(r.bOk) << c.what;
        EXPECT_EQ(r.failure, c.failure) << c.what;
        EXPECT_EQ(r.nPage, c.page) << c.what;
        const std::vector<std::string> sent = rig.sim.Commands();
        if (c.commands != kAny) {
            EXPECT_EQ(sent.size(), c.commands) << c.what;
        }
        // A file refused does not even open the port.
        EXPECT_EQ(r.bOpenTried, c.commands != 0) << c.what;
        EXPECT_EQ(std::find(sent.begin(), sent.end(), "ISP finish"), sent.end()) << c.what;
    }
    CRig rig;
    ASSERT_TRUE(rig.Start());
    CProgress progress;
    EXPECT_EQ(rig.link.Upgrade(rig.Port(), "/nonexistent/image.dwn", progress).failure, RadioFailure::FileUnreadable);
}

TEST(RadioLinkTrace, HoldsEveryByteAndEachOutcome) {
    CTempDir dir;
    CRig rig({"--refuse", "control"});
    ASSERT_TRUE(rig.Start());
    CTraceSink sink;
    ASSERT_TRUE(sink.Open(dir.Path() + "/trace.log"));
    {
        CRadioTrace trace(sink, "COM5");
        rig.link.SetTrace(&trace);
        (void)rig.link.Connect(rig.Port());
        // The link outlives the trace, which dies at the end of the block. Without this the link
        // would keep a pointer to a destroyed object.
        rig.link.SetTrace(nullptr);
    }
    std::ifstream in(dir.Path() + "/trace.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A line shows the text with its CR escaped, then the byte count and the bytes in hex: seven
    // letters and the CR make 8.
    EXPECT_NE(log.find("COM5 > \"control\\r\" [8: 63 6f 6e 74 72 6f 6c 0d]"), std::string::npos) << log;
    EXPECT_NE(log.find("45 52 52 4f 52"), std::string::npos) << "the reply ERROR in hex\n" << log;
    EXPECT_NE(log.find("unexpected reply \"ERROR\""), std::string::npos) << log;
    EXPECT_NE(log.find("connect failed"), std::string::npos) << log;
}

}  // namespace
