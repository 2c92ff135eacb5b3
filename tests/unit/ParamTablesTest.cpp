// The value tables, the number readers and formats, and the channel check.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "parameters/RadioValues.h"
#include "tests/support/core/SimProcess.h"

namespace {

using Texts = std::vector<std::string>;

TEST(ParamTables, FixedLists) {
    EXPECT_EQ(ProtocolNames(), (Texts{"TRIMTALK", "TRANSMDS", "HUACE", "TRIMMK3", "SOUTH", "HI-TARGET", "BURN-IN",
                                      "TRANSEOT", "SATEL"}));
    EXPECT_EQ(PortRates(), (Texts{"9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(DefaultLinkRates(), (Texts{"4800", "9600", "19200"}));
    EXPECT_EQ(HighPowers(), (Texts{"28W", "25W", "20W"}));
    EXPECT_EQ(LowPowers(), (Texts{"15W", "10W", "5W"}));
}

// One rule for a frequency wherever it comes from: a plain decimal number of MHz, blanks at
// its ends, at most five decimals, 410 to 470; the radio gets its "%09.5f" form only.
TEST(ParamTables, FrequencyRuleAndTheFormSent) {
    const std::pair<const char*, const char*> cases[] = {
        // taken, with the form sent
        {"450.1", "450.10000"},     {" 410 ", "410.00000"},   {"470", "470.00000"},
        {"470.00000", "470.00000"}, {"410.00000", "410.00000"}, {"450.", "450.00000"},
        {"0450.125", "450.12500"},  {"455.12345", "455.12345"}, {"  451  ", "451.00000"},
        // refused whole, never cut to a leading number
        {"450,125", nullptr},   {"450abc", nullptr},   {"450MHz", nullptr},  {"4.5e2", nullptr},
        {"450.123456", nullptr}, {"409.99999", nullptr}, {"470.00001", nullptr}, {"abc", nullptr},
        {"-450", nullptr},      {"+450", nullptr},     {"", nullptr},        {"   ", nullptr},
        {"0x1c2", nullptr},     {"inf", nullptr},      {"nan", nullptr},     {".", nullptr},
        {".5", nullptr},        {"\t450", nullptr},    {"450\r", nullptr},   {"1450", nullptr},
        {"450.5 cfg_sern HACKED", nullptr},           {"466>53900", nullptr}, {"45 0", nullptr},
        {"99999999999999999999450", nullptr},
    };
    for (const auto& [text, form] : cases) {
        SCOPED_TRACE(text);
        std::string sent = "untouched";
        const ValueFault fault = CheckFrequency(text, &sent);
        if (form) {
            EXPECT_EQ(fault, ValueFault::None);
            EXPECT_EQ(sent, form);
        } else {
            EXPECT_EQ(fault, ValueFault::NotFrequency);
            EXPECT_EQ(sent, "untouched");
        }
    }
    EXPECT_EQ(FormatDefaultChannel(410.125), "410.12500");
    EXPECT_EQ(FormatDefaultChannel(5.5), "  5.50000");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks("\t450 "), "\t450");  // blanks only, not tabs
}

// The radio keeps SN and hardware texts in its code page, within its byte limit; "ACK" would
// end its reply early, so such a text could never be read back whole.
TEST(ParamTables, TextRule) {
    struct Case {
        const char* text;
        size_t most;
        ValueFault fault;
    };
    const Case cases[] = {
        {"QR1234567", 9, ValueFault::None},          {"QR12345678", 9, ValueFault::TooLong},
        {"序列号序列", 9, ValueFault::TooLong},        {"序列号序", 9, ValueFault::None},  // 8 bytes
        {"H3.0", 4, ValueFault::None},               {"H3.01", 4, ValueFault::TooLong},
        {"", 9, ValueFault::Empty},                  {"QR\r1", 9, ValueFault::NotSendable},
        {"QR\xFF", 9, ValueFault::NotSendable},      {"BACKUP1", 9, ValueFault::HoldsAck},
        {"ACK", 4, ValueFault::HoldsAck},            {"back", 9, ValueFault::None},
        {"V1.2 ACKNOWLEDGED build", 0, ValueFault::HoldsAck},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckRadioText(c.text, c.most), c.fault) << c.text;
}

// What may go into a command: printable UTF-8 text the radio's code page holds. Control bytes
// would split the command; bytes that are not UTF-8, or characters GBK has no form for, would
// reach the radio as '?'.
TEST(ParamTables, SendableTextIsPrintableUtf8InGbk) {
    const std::pair<const char*, bool> cases[] = {
        {"QR1234567", true},
        {"H频道", true},
        {"H\xE2\x82\xAC", true},                // U+20AC, one byte in GBK
        {"\xC3\xA9\xC2\xB0", true},             // U+00E9 U+00B0, two bytes each
        {"\xEF\xBF\xBD", false},               // U+FFFD
        {"QR\xF0\x9F\x98\x80" "1", false},      // U+1F600, an emoji
        {"QR\xE2\x80\xAE" "1", false},          // U+202E, a bidi override
        {"QR\xC2\x9B" "1", false},              // U+009B, a C1 control (CSI)
        {"\xC2\x80", false},                   // U+0080, the first C1 control
        {"\xF4\x8F\xBF\xBF", false},           // U+10FFFF, the last
        {"QR\r1", false},
        {"QR\x7F", false},
        {"QR\xFF\xFE", false},                  // Latin-1 bytes
        {"\x80", false},                        // a continuation byte alone
        {"\xC3", false},                        // cut short
        {"\xE9\xA2", false},                    // cut short
        {"\xC0\xAF", false},                    // overlong '/'
        {"\xE0\x80\xAF", false},                // overlong '/'
        {"\xED\xA0\x80", false},                // a surrogate
        {"\xF4\x90\x80\x80", false},            // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE9\xA2\x91\xE9" "a", false},        // a sequence broken by ASCII
    };
    for (const auto& [text, sendable] : cases) EXPECT_EQ(IsSendableText(text), sendable) << text;
}

TEST(ParamTables, LeadingIntReadsLikeAtoiWithoutOverflow) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},          {"x1", 0},         {" 12", 12},       {"\t\n+7z", 7},
        {"-1", -1},       {"- 1", 0},        {"+-1", 0},        {"0099", 99},
        {"2147483647", INT_MAX},             {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},            {"-99999999999999999999999", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInt(text), value) << text;
}

TEST(ParamTables, LinkRateCodeFromTheRate) {
    const std::pair<const char*, int> cases[] = {
        {"4800", 1}, {"9600", 2}, {"19200", 3}, {"38400", 38400}, {"UNKNOW", 0}, {"", 0},
    };
    for (const auto& [rate, code] : cases) EXPECT_EQ(LinkRateCode(rate), code) << rate;
}

// Qt sets the user's locale at start-up; a decimal comma must change neither reading nor
// writing of a frequency. The locale is built in a private folder, as none may be installed.
TEST(ParamTables, NumbersIgnoreTheProcessLocale) {
    CTempDir dir;
    const std::string cmd = "localedef -i de_DE -f UTF-8 " + dir.Path() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "localedef or the de_DE source is missing";
    setenv("LOCPATH", dir.Path().c_str(), 1);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    std::string a;
    const ValueFault fault = CheckFrequency("450.125", &a);
    const std::string b = FormatDefaultChannel(410.5);
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(fault, ValueFault::None);
    EXPECT_EQ(a, "450.12500");
    EXPECT_EQ(b, "410.50000");
}

}  // namespace
