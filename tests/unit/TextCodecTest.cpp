// The GBK codec: the same results from iconv on Linux and the system's code page 936 on Windows.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "parameters/TextCodec.h"

namespace {

TEST(TextCodec, GbkLengthsOfTheGroupCaptions) {
    const std::pair<const char*, size_t> cases[] = {
        {"TX Frequency(MHZ)", 17}, {"端口设置", 8}, {"发射频率(MHZ)", 13}, {"Communication Port", 18},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(GbkByteLength(text), n) << text;
}

// Lengths are counted without the converter for ASCII and the ideographs U+4E00 to U+9FA5:
// each of those is two bytes in the converter too, and a text with anything else is measured
// by converting it.
TEST(TextCodec, GbkLengthCountedAsTheConverterConverts) {
    for (unsigned cp = 0x4E00; cp <= 0x9FA5; ++cp) {
        const std::string ideograph{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                                    static_cast<char>(0x80 | (cp & 0x3F))};
        ASSERT_EQ(Utf8ToGbk(ideograph).size(), 2u) << std::hex << cp;
        ASSERT_EQ(GbkByteLength(ideograph), 2u) << std::hex << cp;
    }
    for (const char* text : {"A\x01~\x7f", "频道（1）", "H\xE2\x82\xAC频", "a\xF0\x9F\x98\x80" "b\xff\xe9\xa2" "c", "\xE4\xB8", "\xEF\xBF\xBD"})
        EXPECT_EQ(GbkByteLength(text), Utf8ToGbk(text).size()) << text;
}

TEST(TextCodec, ConvertsBothWaysAndSurvivesBadBytes) {
    EXPECT_EQ(Utf8ToGbk("频道1"), "\xc6\xb5\xb5\xc0" "1");
    EXPECT_EQ(GbkToUtf8("\xc6\xb5\xb5\xc0" "1"), "频道1");
    // A character GBK has no room for, and bytes that are not UTF-8, become one '?' each.
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80" "b\xff\xe9\xa2" "c"), "a?b???c");
    EXPECT_EQ(GbkByteLength("\xF0\x9F\x98\x80"), 1u);
    // An invalid GBK byte costs only itself: the ASCII byte after it survives.
    EXPECT_EQ(GbkToUtf8("\x81 A\xc6"), "\xEF\xBF\xBD" " A\xEF\xBF\xBD");
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_FALSE(GbkToUtf8(all + all).empty());
    EXPECT_EQ(Utf8ToGbk(""), "");
}

// The serial-number and hardware fields hold 9 and 4 bytes of GBK: a cut counts the bytes the
// radio and the file see, and never splits a character.
// Whole in GBK: every character converts, so nothing would reach the radio as '?'.
TEST(TextCodec, WholeInGbkOnlyWhenNothingBecomesAQuestionMark) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"QR?1", true},                      // a real '?'
        {"H频道", true},
        {"H\xE2\x82\xAC", true},            // U+20AC
        {"\xC3\xA9", true},                 // U+00E9
        {"QR\xF0\x9F\x98\x80" "1", false},  // an emoji
        {"QR\xE2\x80\xAE" "1", false},      // U+202E
        {"QR\xFF" "1", false},              // not UTF-8
        {"\xE9\xA2", false},                // cut short
    };
    for (const auto& [text, whole] : cases) {
        EXPECT_EQ(IsWholeInGbk(text), whole) << text;
        EXPECT_EQ(Utf8ToGbk(text).find('?') == std::string(text).find('?'), whole) << text;
    }
}

TEST(TextCodec, CutsToAByteBudgetBetweenCharacters) {
    const struct {
        const char* text;
        size_t max;
        const char* cut;
    } cases[] = {
        {"九个汉字的序列号码啊", 9, "九个汉字"},  // 10 characters, 20 bytes: 4 fit in 9
        {"九个汉字的序列号码啊", 8, "九个汉字"},
        {"AB汉字", 4, "AB汉"},
        {"AB汉字", 3, "AB"},                       // the character would end past the budget
        {"A汉B", 3, "A汉"},
        {"SN123456789", 9, "SN1234567"},
        {"硬件", 4, "硬件"},
        {"硬件版本", 4, "硬件"},
        {"abc", 0, ""},
        {"", 9, ""},
        {"a\xF0\x9F\x98\x80" "bc", 3, "a\xF0\x9F\x98\x80" "b"},  // no GBK form: one '?'
        {"\xff" "ab", 2, "\xff" "a"},                                   // not UTF-8: one '?'
    };
    for (const auto& c : cases) {
        const std::string cut = CutToGbkBytes(c.text, c.max);
        EXPECT_EQ(cut, c.cut) << c.text << " to " << c.max;
        EXPECT_LE(GbkByteLength(cut), c.max) << c.text;
    }
}

TEST(TextCodec, EveryGbkPairThatDecodesEncodesBackToItself) {
    int decoded = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = GbkToUtf8(pair);
            if (utf8.find("\xEF\xBF\xBD") != std::string::npos) continue;
            ++decoded;
            EXPECT_EQ(Utf8ToGbk(utf8), pair) << std::hex << lead << ' ' << trail;
        }
    }
    // GB 2312's 7445 characters at least, which every channel name a user types comes from.
    EXPECT_GE(decoded, 7445);
}

}  // namespace
