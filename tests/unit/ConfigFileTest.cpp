// The configuration file: field split, what the formatter writes, the pieces the import reads
// and what each piece says, the reader's cap, and the save name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "parameters/ConfigFile.h"
#include "tests/support/core/SimProcess.h"

namespace {

using Texts = std::vector<std::string>;

TEST(ConfigFile, SplitStringDropsOnlyAnEmptyLastField) {
    const struct {
        const char* text;
        const char* sep;
        Texts fields;
    } cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a"}},
        {",a", ",", {"", "a"}},
        {"", ",", {}},
        {",", ",", {""}},
        {"a,b,\r\n", ",", {"a", "b", "\r\n"}},
        {"a::b::", "::", {"a", "b"}},
        {"abc", ",", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitString(c.text, c.sep), c.fields) << c.text;
}

// The sixteen lines in order, byte for byte, are the window's export test (from the controls
// to the file); here what only the formatter decides.
TEST(ConfigFile, TextsGoOutInGbkAndNoSelectionAsMinusOne) {
    RadioParameters q;
    q.Channel[9] = "频道 450";
    const std::string file = FormatConfigFile(q);
    EXPECT_NE(file.find("Channel9,\xc6\xb5\xb5\xc0 450\r\n"), std::string::npos);
    EXPECT_NE(file.find("ProtocolType,-1\r\n"), std::string::npos);
    EXPECT_NE(file.find("LowPower,-1\r\n"), std::string::npos);
}

TEST(ConfigFile, PiecesEndAtALineFeedOrAfter254Bytes) {
    const std::string x254(254, 'x');
    const struct {
        std::string file;
        Texts pieces;
    } cases[] = {
        {"", {}},
        {"a\nb", {"a\n", "b"}},  // a last line without line end counts
        {"a\r\r\nb\r\nc\n", {"a\r\r\n", "b\r\n", "c\n"}},
        {"\n\n", {"\n", "\n"}},
        {std::string(253, 'x') + "\nb", {std::string(253, 'x') + "\n", "b"}},  // a line end as the 254th byte
        {x254 + "\n", {x254, "\n"}},  // the line end of a full read comes as a piece of its own
        {x254 + "yz\n", {x254, "yz\n"}},
        {std::string(600, 'q'), {std::string(254, 'q'), std::string(254, 'q'), std::string(92, 'q')}},
        {std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitConfigPieces(c.file), c.pieces) << c.file.size();
}

TEST(ConfigFile, WhatAPieceSays) {
    const struct {
        const char* piece;
        int key;
        const char* value;
    } cases[] = {
        {"ProtocolType,99\r\n", 10, "99"},
        {"CurrentChannel,10\n", 11, "10"},
        {"HighPower,-1\r\r\n", 14, "-1"},
        {"LowPower,x", 15, "x"},
        {"xxChannel3yy,460\r\n", 3, "460"},  // the key may sit inside other characters
        {"channel3,460\r\n", -1, ""},        // case counts
        {"Channel10,1\r\n", 1, "1"},         // the first key in test order that occurs wins
        {"Channel0,450.1,7\r\n", 0, "450.1"},
        {"Channel0,abc\r\n", 0, "abc"},
        {"Channel4,\r\n", 4, ""},            // an empty edit comes back empty
        {"Channel4,", -1, ""},               // one field only: skipped
        {"Channel4\r\n", -1, ""},
        {",Channel4,1\r\n", -1, ""},         // the key must be in the first field
        {"Baud,2\r\n", -1, ""},
        {"Channel2,\xc6\xb5\xb5\xc0\n", 2, "频道"},
        {"Channel2,\x81 \n", 2, "\xEF\xBF\xBD "},
        {"PortBaudRate,\xc6\xb5\r\n", 12, "\xc6\xb5"},  // list values stay as bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        const ConfigLine line = ParseConfigPiece(c.piece);
        EXPECT_EQ(line.nKey, c.key);
        if (c.key >= 0) {
            EXPECT_EQ(line.sValue, c.value);
        }
    }
}

TEST(ConfigFile, LineEndsDoNotMatter) {
    const char* const ends[] = {"\n", "\r\n", "\r\r\n"};
    for (const char* end : ends) {
        const std::string file = std::string("Channel1,450.1") + end + "ProtocolType,8" + end + "LinkBaudRate,1";
        const Texts pieces = SplitConfigPieces(file);
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(ParseConfigPiece(pieces[0]).sValue, "450.1");
        EXPECT_EQ(ParseConfigPiece(pieces[1]).sValue, "8");
        EXPECT_EQ(ParseConfigPiece(pieces[2]).sValue, "1");
    }
}

// A file up to 1 MiB is read whole; a larger one is refused whole, never read in part (its
// first MiB would end in the middle of a line: "CurrentChannel,12" read as "CurrentChannel,1").
TEST(ConfigFile, ReaderTakesTheWholeFileOrNothing) {
    CTempDir dir;
    const std::string path = dir.Path() + "/radio.cfg";
    const std::string line = "CurrentChannel,12\r\n";
    const size_t cap = 1024 * 1024;
    const struct {
        size_t size;
        bool ok;
        EConfigReadFailure why;
    } cases[] = {
        {cap, true, EConfigReadFailure::None},
        {cap + 1, false, EConfigReadFailure::TooLarge},
        {cap + line.size() - 3, false, EConfigReadFailure::TooLarge},  // the cut at "CurrentChannel,1"
        {4 * cap, false, EConfigReadFailure::TooLarge},
    };
    for (const auto& c : cases) {
        const std::string bytes = std::string(c.size - line.size(), '#') + line;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        std::string got = "stale";
        EConfigReadFailure why = EConfigReadFailure::Unreadable;
        EXPECT_EQ(ReadConfigFile(path, got, &why), c.ok) << c.size;
        EXPECT_EQ(why, c.why) << c.size;
        EXPECT_EQ(got, c.ok ? bytes : std::string()) << c.size;
    }
    std::string got;
    EConfigReadFailure why = EConfigReadFailure::None;
    EXPECT_FALSE(ReadConfigFile(dir.Path(), got, &why));
    EXPECT_EQ(why, EConfigReadFailure::Unreadable);
}

TEST(ConfigFile, SaveNameGetsTheExtension) {
    const std::string longPath = "/tmp/" + std::string(300, 'n');
    const std::pair<std::string, std::string> cases[] = {
        {"radio.CFG", "radio.CFG.cfg"},
        {"radio", "radio.cfg"},
        {"radio.cfg", "radio.cfg"},
        {"a.cfg", "a.cfg"},
        {".cfg", ".cfg.cfg"},  // fewer than 5 characters
        {"/home/u/x.cfgz", "/home/u/x.cfgz.cfg"},
        {longPath, longPath + ".cfg"},  // long paths too: Linux paths are not cut at 255 bytes
        {longPath + ".cfg", longPath + ".cfg"},
    };
    for (const auto& [typed, used] : cases) EXPECT_EQ(ConfigSaveName(typed), used) << typed;
}

TEST(ConfigFile, SuggestedNameIsTheSerialNumber) {
    const std::pair<std::string, std::string> cases[] = {
        {"QR2405117", "QR2405117.cfg"},
        {"", "radio.cfg"},
        {"A/B\\C:D*", "A_B_C_D_.cfg"},
        {"?\"<>|\t", "______.cfg"},
        {"..", "radio.cfg"},
        {"SN. ", "SN.cfg"},
        {"电台07", "电台07.cfg"},
    };
    for (const auto& [serial, name] : cases) EXPECT_EQ(ConfigSuggestedName(serial), name) << serial;
}

}  // namespace
