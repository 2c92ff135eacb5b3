// Reply assembly: bytes fed one at a time, as the monitor thread hands them over.
#include <gtest/gtest.h>

#include <string>

#include "radio_link/CommandExchange.h"

namespace {

// Opens the reset and the byte handler to the tests, so a reply can be built without a port or a
// thread.
class CExchange : public CCommandExchange {
public:
    using CCommandExchange::ResetReply;
    void Feed(const std::string& bytes) {
        // The cast keeps bytes above 0x7F in range where char is signed: '\xff' goes in as 255,
        // not -1.
        for (char c : bytes) OnSerialByte(static_cast<uint8_t>(c));
    }
};

struct CAssemblyCase {
    // Becomes the end of the gtest test name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    std::string bytes;
    // Holds the CR that starts the reply but not the one that ends it: "\r\nOK\r\n" gives "\rOK".
    std::string reply;
    bool bComplete;
};

class ReplyAssembly : public testing::TestWithParam<CAssemblyCase> {};

TEST_P(ReplyAssembly, BuildsTheReply) {
    const CAssemblyCase& c = GetParam();
    CExchange x;
    x.ResetReply();
    x.Feed(c.bytes);
    EXPECT_EQ(x.GetReply(), c.reply);
    EXPECT_EQ(x.IsReplyComplete(), c.bComplete);
}

// Rows with a NUL pass an explicit length, since a plain literal would stop there. "\xff" and
// "a\r" are separate literals because the hex escape would otherwise take in the 'a'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyAssembly,
    testing::Values(
        CAssemblyCase{"CrLfFramed", "\r\nOK\r\n", "\rOK", true},
        CAssemblyCase{"EchoBeforeFirstCrDropped", "cfg_firm\rV1.2.0\r", "\rV1.2.0", true},
        CAssemblyCase{"EchoWithItsCrThenFramedReply", "control\r\rinto config\r", "\rinto config", true},
        CAssemblyCase{"TwoCrsDoNotComplete", "\r\r", "\r", false},
        CAssemblyCase{"TextAfterTwoCrsContinues", "\r\rabc\r", "\rabc", true},
        CAssemblyCase{"AckCompletesWithoutCr", "\rwrite ACK", "\rwrite ACK", true},
        CAssemblyCase{"TextAfterAckIgnored", "\rACKmore\rnext\r", "\rACK", true},
        CAssemblyCase{"LateBytesIgnoredWhenComplete", "\rone\rtwo\r", "\rone", true},
        CAssemblyCase{"NoCrNoReply", "into config", "", false},
        CAssemblyCase{"StartedNotComplete", "\rget pa", "\rget pa", false},
        CAssemblyCase{"NulAndHighBytesKept", std::string("\r\x00\xff" "a\r", 5), std::string("\r\x00\xff" "a", 4), true},
        CAssemblyCase{"NoiseBeforeFirstCrDropped", std::string("\x00\xfe\x80~\rOK\r", 8), "\rOK", true},
        CAssemblyCase{"LineFeedsNeverStored", "\r\nO\nK\n\r", "\rOK", true},
        CAssemblyCase{"AckNeedsTheWholeWord", "\rCK", "\rCK", false},
        CAssemblyCase{"AckRightAfterFirstCr", "\rACK", "\rACK", true}),
    [](const testing::TestParamInfo<CAssemblyCase>& p) { return std::string(p.param.name); });

TEST(ReplyAssembly, SendClearsAnEarlierReply) {
    CExchange x;
    x.ResetReply();
    x.Feed("\rold\r");
    ASSERT_TRUE(x.IsReplyComplete());
    // Must clear the completed state as well as the text: a complete reply ignores further bytes,
    // so "\rnew\r" would otherwise be dropped.
    x.ResetReply();
    EXPECT_EQ(x.GetReply(), "");
    x.Feed("\rnew\r");
    EXPECT_EQ(x.GetReply(), "\rnew");
}

TEST(ReplyAssembly, OkTestIsASubstringTest) {
    CExchange x;
    struct {
        const char* bytes;
        bool bOk;
    } cases[] = {{"\rOK\r", true}, {"\rcfg_ch_1 OK done\r", true}, {"\rwrite OK\r", true},
                 {"\rok\r", false}, {"\rO K\r", false}, {"\rERROR\r", false}};
    for (const auto& c : cases) {
        // One exchange serves all rows, so each needs a reset or the first row's "\rOK" would
        // stay.
        x.ResetReply();
        x.Feed(c.bytes);
        // The match is case-sensitive and needs adjacent letters: "OK done" passes, "ok" and "O K"
        // do not.
        EXPECT_EQ(x.ReplyContains("OK"), c.bOk) << c.bytes;
    }
}

}  // namespace
