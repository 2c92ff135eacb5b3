// The command exchange through a real pseudo-terminal: how long it waits for a reply, and
// what it takes for a complete one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "radio_link/CommandExchange.h"
#include "tests/support/core/SimProcess.h"

namespace {

using namespace std::chrono_literals;

// The exchange with its waiting steps counted: how many, how long each, and how many began
// with the reply already complete.
class CCountingExchange : public CCommandExchange {
public:
    void PollSleep(std::chrono::milliseconds step) override {
        ++m_nSleeps;
        if (IsReplyComplete()) ++m_nSleepsAfterReply;
        if (step != 15ms) ++m_nOtherSteps;
        CCommandExchange::PollSleep(step);
    }
    void ResetCounts() { m_nSleeps = m_nSleepsAfterReply = m_nOtherSteps = 0; }
    std::atomic<int> m_nSleeps{0}, m_nSleepsAfterReply{0}, m_nOtherSteps{0};
};

// A radio on COM5 and the tool's side of the line.
struct CRig {
    explicit CRig(std::vector<std::string> args = {}) : sim(std::move(args), 5) {}
    bool Open() {
        return sim.Start() && x.GetSerialPort().Open(5, CSimProcess::kDefaultRate) && x.GetSerialPort().StartMonitor();
    }
    CScopedConfigHome home;
    CSimProcess sim;
    CCountingExchange x;
};

// A silent radio costs exactly 31 steps of 15 ms, and not less in wall time.
TEST(CommandExchange, SilentRadioCostsThirtyOneSleepsOfFifteenMs) {
    CRig rig({"--silent", "cfg_firm"});
    ASSERT_TRUE(rig.Open());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(rig.x.SendText("cfg_firm\r"));
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rig.x.m_nSleeps, 31);
    EXPECT_EQ(rig.x.m_nOtherSteps, 0);
    EXPECT_GE(spent, 31 * 15ms);
    EXPECT_FALSE(rig.x.IsReplyComplete());
}

// A radio that answers ends the wait at the step in which the reply completed: no step
// begins with the reply already in (none at all when it came before the first), whatever the
// load on the machine.
TEST(CommandExchange, AnAnswerEndsTheWaitAtOnce) {
    CRig rig;
    ASSERT_TRUE(rig.Open());
    for (const char* cmd : {"control\r", "cfg_firm\r", "cfg_ch_1 450.00000\r", "cfg_ch_1\r"}) {
        rig.x.ResetCounts();
        EXPECT_TRUE(rig.x.SendText(cmd)) << cmd;
        EXPECT_EQ(rig.x.m_nSleepsAfterReply, 0) << cmd << ": " << rig.x.m_nSleeps << " steps";
    }
}

TEST(CommandExchange, LateReplySpillsIntoTheNextCommand) {
    CRig rig({"--delay", "700"});
    ASSERT_TRUE(rig.Open());
    EXPECT_FALSE(rig.x.SendText("cfg_firm\r"));
    // The firmware reply arrives while the next command waits, and is taken for its reply.
    EXPECT_TRUE(rig.x.SendText("cfg_hard\r"));
    EXPECT_EQ(rig.x.GetReply(), "\rV1.2.0");
}

// "OK" alone is not enough: a reply that never got its closing CR is no acknowledgement,
// and one that did is.
TEST(CommandExchange, SendExpectOkNeedsTheClosingCr) {
    struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {{{"--no-end-cr"}, false}, {{}, true}};
    for (const auto& c : cases) {
        CRig rig(c.args);
        ASSERT_TRUE(rig.Open());
        EXPECT_EQ(rig.x.SendExpectOk("cfg_ch_1 450.00000\r"), c.ok);
        EXPECT_EQ(rig.x.GetReply(), "\rOK");
    }
}

}  // namespace
