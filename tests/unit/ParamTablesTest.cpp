// The value tables, the number readers and formats, and the channel check.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "parameters/RadioParameters.h"
#include "tests/support/core/SimProcess.h"

namespace {

using Texts = std::vector<std::string>;

// What each protocol offers is the window's test (choosing a protocol fills the link-rate
// list); here only that the radio's spelling of each name is the list's entry without its
// leading blank, which the Read relies on.
TEST(ParamTables, ProtocolNamesAreTheEntriesWithoutTheBlank) {
    const auto& table = ProtocolLinkRates();
    ASSERT_EQ(ProtocolNames().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(" " + ProtocolNames()[i], table[i].pszEntry);
}

TEST(ParamTables, FixedLists) {
    EXPECT_EQ(PortRateEntries(), (Texts{" 9600", " 19200", " 38400", " 57600", " 115200"}));
    EXPECT_EQ(DefaultLinkRateEntries(), (Texts{" 4800", " 9600", " 19200"}));
    EXPECT_EQ(HighPowerEntries(), (Texts{" 28W", " 25W", " 20W"}));
    EXPECT_EQ(LowPowerEntries(), (Texts{" 15W", " 10W", " 5W"}));
    const Texts en = CurrentChannelEntries(false);
    const Texts zh = CurrentChannelEntries(true);
    ASSERT_EQ(en.size(), 8u);
    ASSERT_EQ(zh.size(), 8u);
    EXPECT_EQ(en.front(), " Channel1");
    EXPECT_EQ(en.back(), " Channel8");
    EXPECT_EQ(zh.front(), " \xe9\xa2\x91\xe9\x81\x93" "1");  // " 频道1"
    EXPECT_EQ(zh.back(), " 频道8");
}

TEST(ParamTables, ChannelCheckAndNormalForm) {
    struct Case {
        const char* typed;
        bool valid;
        const char* normal;  // FormatChannel of the value, when valid
    };
    const Case cases[] = {
        {"450.1", true, "450.10000"},   {" 410 ", true, "410.00000"},  {"470", true, "470.00000"},
        {"4.5e2", true, "450.00000"},   {"450abc", true, "450.00000"}, {"\t+455.5", true, "455.50000"},
        {"450.e0", true, "450.00000"},  {"450e", true, "450.00000"},   {"409.99999", false, ""},
        {"470.00001", false, ""},       {"abc", false, ""},            {"-450", false, ""},
        {"", false, ""},                {"0x1c2", false, ""},          {"inf", false, ""},
        {"nan", false, ""},             {"1e999", false, ""},          {".", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string trimmed = TrimBlanks(c.typed);
        EXPECT_EQ(IsValidChannelText(trimmed), c.valid);
        if (c.valid) {
            EXPECT_EQ(FormatChannel(LeadingDouble(trimmed)), c.normal);
        }
    }
    EXPECT_EQ(LeadingDouble("abc"), 0.0);
    EXPECT_EQ(LeadingDouble("-12.5x"), -12.5);
    EXPECT_EQ(FormatDefaultChannel(410.125), "410.12500");
    EXPECT_EQ(FormatDefaultChannel(5.5), "  5.50000");
    EXPECT_EQ(FormatChannel(5.5), "005.50000");
    EXPECT_EQ(FormatChannel(-5.5), "-05.50000");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks("\t450 "), "\t450");  // blanks only, not tabs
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

TEST(ParamTables, LinkRateCodeFromTheEntryNumber) {
    const std::pair<const char*, int> cases[] = {
        {" 4800", 1}, {" 9600", 2}, {" 19200", 3}, {" 38400", 38400}, {" UNKNOW", 0}, {"", 0},
    };
    for (const auto& [entry, code] : cases) EXPECT_EQ(LinkRateCode(entry), code) << entry;
}

// Qt sets the user's locale at start-up; a decimal comma must change neither reading nor
// writing of a frequency. The locale is built in a private folder, as none may be installed.
TEST(ParamTables, NumbersIgnoreTheProcessLocale) {
    CTempDir dir;
    const std::string cmd = "localedef -i de_DE -f UTF-8 " + dir.Path() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "localedef or the de_DE source is missing";
    setenv("LOCPATH", dir.Path().c_str(), 1);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const double x = LeadingDouble("450.125");
    const std::string a = FormatChannel(450.1);
    const std::string b = FormatDefaultChannel(410.5);
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(x, 450.125);
    EXPECT_EQ(a, "450.10000");
    EXPECT_EQ(b, "410.50000");
}

}  // namespace
