// Export Config and Import Config through the window: what a file restores, how the reader
// treats lines the writer never makes, the save name, and failures that must not lose data.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include "parameters/TextCodec.h"
#include "tests/support/app/MainWindowFixture.h"
#include "ui/StartFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The values a file carries, as the window shows them.
struct CWindowValues {
    std::array<std::string, kChannelSlots> channels;
    int protocol = -1, currentChannel = -1, portBaud = -1, linkBaud = -1, highPower = -1, lowPower = -1;
    bool operator==(const CWindowValues&) const = default;
};

std::ostream& operator<<(std::ostream& os, const CWindowValues& v) {
    for (const std::string& c : v.channels) os << '[' << c << ']';
    return os << " prtl " << v.protocol << " ch " << v.currentChannel << " sbau " << v.portBaud
              << " baud " << v.linkBaud << " hp " << v.highPower << " lp " << v.lowPower;
}

class ConfigTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        WriteSettings("Chinese=0\n");
        CreateWindow();
    }

    std::string File(const std::string& name) const { return m_dir.Path() + "/" + name; }

    CWindowValues Values() {
        DlgMain& d = Dlg();
        CWindowValues v;
        for (int i = 0; i < kChannelSlots; ++i) v.channels[i] = Ui(d).Channel(i)->GetText();
        v.protocol = Ui(d).List("ProtocolList")->GetCurSel();
        v.currentChannel = Ui(d).List("CurrentChannelList")->GetCurSel();
        v.portBaud = Ui(d).List("PortBaudList")->GetCurSel();
        v.linkBaud = Ui(d).List("LinkBaudList")->GetCurSel();
        v.highPower = Ui(d).List("HighPowerList")->GetCurSel();
        v.lowPower = Ui(d).List("LowPowerList")->GetCurSel();
        return v;
    }

    // The protocol first: choosing it replaces the link-rate list.
    void SetValues(const CWindowValues& v) {
        DlgMain& d = Dlg();
        for (int i = 0; i < kChannelSlots; ++i) Ui(d).Channel(i)->SetText(v.channels[i]);
        Ui(d).List("ProtocolList")->SelectItem(v.protocol);
        Ui(d).List("CurrentChannelList")->SelectItem(v.currentChannel);
        Ui(d).List("PortBaudList")->SelectItem(v.portBaud);
        Ui(d).List("LinkBaudList")->SelectItem(v.linkBaud);
        Ui(d).List("HighPowerList")->SelectItem(v.highPower);
        Ui(d).List("LowPowerList")->SelectItem(v.lowPower);
    }

    void Export(const std::string& answer) {
        Desktop().QueueFileAnswer(answer);
        Click(Ui(Dlg()).Button("ExportButton"));
        PumpEvents();
    }
    void Import(const std::string& answer) {
        Desktop().QueueFileAnswer(answer);
        Click(Ui(Dlg()).Button("ImportButton"));
        PumpEvents();
    }
    void ImportBytes(const std::string& bytes) {
        WriteBytes(File("in.cfg"), bytes);
        Import(File("in.cfg"));
    }
    std::string Status() { return Ui(Dlg()).Status(); }

    CTempDir m_dir;
};

TEST_F(ConfigTest, DialogsAskWithTheFilterTitlesAndStartFolder) {
    Export(File("a.cfg"));
    Import(File("a.cfg"));
    const auto dialogs = Desktop().FileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[0].bSave);
    EXPECT_EQ(dialogs[0].sTitle, "Export Config");
    EXPECT_FALSE(dialogs[1].bSave);
    EXPECT_EQ(dialogs[1].sTitle, "Import Config");
    // The save dialog itself gives a typed name its extension, so that its overwrite and
    // create questions are about the file written.
    ASSERT_TRUE(dialogs[0].filter.fnSaveName);
    for (const auto& [typed, saved] : std::vector<std::pair<std::string, std::string>>{
             {"/d/radio", "/d/radio.cfg"}, {"/d/radio.cfg", "/d/radio.cfg"}, {"/d/radio.CFG", "/d/radio.CFG.cfg"}})
        EXPECT_EQ(dialogs[0].filter.fnSaveName(typed), saved);
    for (const auto& d : dialogs) {
        EXPECT_EQ(d.filter.sName, "Config File(*.cfg)");
        EXPECT_EQ(d.filter.sPattern, "*.cfg");
    }
    // The first dialog starts in the documents folder, though the test program's folder is
    // writable; the next one where the file was saved (FileFolderTest has the rest of the rule).
    EXPECT_EQ(dialogs[0].sStartFolder, DocumentsFolder());
    EXPECT_EQ(dialogs[1].sStartFolder, m_dir.Path() + "/");
    // Export suggests a name: radio.cfg without a serial number, else the serial number.
    EXPECT_EQ(dialogs[0].sSuggestedName, "radio.cfg");
    EXPECT_EQ(dialogs[1].sSuggestedName, "");
    // In Chinese the titles and the filter follow the language.
    Ui(Dlg()).SwitchLanguage();
    Ui(Dlg()).Edit("SnEdit")->SetText("QR2405117");
    Export(File("b.cfg"));
    Import(File("b.cfg"));
    const auto chinese = Desktop().FileDialogs();
    ASSERT_EQ(chinese.size(), 4u);
    EXPECT_EQ(chinese[2].sTitle, "导出配置");
    EXPECT_EQ(chinese[3].sTitle, "导入配置");
    EXPECT_EQ(chinese[2].sSuggestedName, "QR2405117.cfg");
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(chinese[i].filter.sName, "配置文件(*.cfg)");
        EXPECT_EQ(chinese[i].filter.sPattern, "*.cfg");
    }
    EXPECT_EQ(Status(), "导入配置成功");
}

// Every edit and every selection comes back, for each protocol's own link-rate list (its last
// entry, so that an index read against the wrong list shows).
TEST_F(ConfigTest, ExportThenImportRestoresEverythingForEveryProtocol) {
    const std::array<size_t, 9> rateCounts = {1, 3, 3, 1, 2, 3, 0, 3, 2};
    for (int p = 0; p < 9; ++p) {
        SCOPED_TRACE("protocol " + std::to_string(p));
        CWindowValues v;
        for (int i = 0; i < kChannelSlots; ++i) v.channels[i] = std::to_string(410 + i) + ".1250" + std::to_string(p);
        v.channels[9] = "频道九";  // a text the file holds in GBK
        v.channels[4] = "";
        v.protocol = p;
        v.currentChannel = p % 8;
        v.portBaud = p % 5;
        v.linkBaud = static_cast<int>(rateCounts[p]) - 1;
        v.highPower = p % 3;
        v.lowPower = (p + 1) % 3 == 0 ? -1 : (p + 1) % 3;
        SetValues(v);
        ASSERT_EQ(Values(), v) << "the window did not take the values";

        Export(File("round.cfg"));
        EXPECT_EQ(Status(), "Export Config Success");
        const std::string bytes = ReadBytes(File("round.cfg"));
        EXPECT_NE(bytes.find("Channel9," + Utf8ToGbk("频道九") + "\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("\r\nChannel4,\r\n"), std::string::npos);

        // Change everything, then read the file back.
        CWindowValues other;
        // Moved in, not assigned from a literal: GCC 12 at -O3 warns falsely on the latter here.
        for (int i = 0; i < kChannelSlots; ++i) other.channels[i] = std::string(1, 'x');
        other.protocol = (p + 1) % 9;
        other.currentChannel = (p + 3) % 8;
        other.portBaud = (p + 2) % 5;
        other.linkBaud = 0;
        other.highPower = (p + 1) % 3;
        other.lowPower = 0;
        SetValues(other);
        Import(File("round.cfg"));
        EXPECT_EQ(Status(), "Import Config Success");
        EXPECT_EQ(Values(), v);
    }
}

TEST_F(ConfigTest, ExportWritesTheSixteenLinesInOrder) {
    CWindowValues v;
    v.channels = {"", "450.12500", "455.00000", "460.25000", "463.12500", "", "", "", "", ""};
    v.protocol = 8;
    v.currentChannel = 0;
    v.portBaud = 4;
    v.linkBaud = 1;
    v.highPower = 0;
    v.lowPower = 2;
    SetValues(v);
    Export(File("sample.cfg"));
    EXPECT_EQ(ReadBytes(File("sample.cfg")),
              "Channel0,\r\nChannel1,450.12500\r\nChannel2,455.00000\r\nChannel3,460.25000\r\n"
              "Channel4,463.12500\r\nChannel5,\r\nChannel6,\r\nChannel7,\r\nChannel8,\r\nChannel9,\r\n"
              "ProtocolType,8\r\nCurrentChannel,0\r\nPortBaudRate,4\r\nLinkBaudRate,1\r\n"
              "HighPower,0\r\nLowPower,2\r\n");
}

// One import: the file's bytes and what must differ from the starting values afterwards.
struct ImportCase {
    const char* name;
    std::string bytes;
    void (*expect)(CWindowValues&);  // turns the starting values into the expected ones
};

class ConfigImportTest : public ConfigTest, public ::testing::WithParamInterface<ImportCase> {};

// Starting values: TRANSMDS (three link rates, 9600 chosen), every list on a middle entry.
CWindowValues StartValues() {
    CWindowValues v;
    for (int i = 0; i < kChannelSlots; ++i) v.channels[i] = "400.0000" + std::to_string(i);
    v.protocol = 1;
    v.currentChannel = 2;
    v.portBaud = 2;
    v.linkBaud = 1;
    v.highPower = 1;
    v.lowPower = 1;
    return v;
}

TEST_P(ConfigImportTest, AppliesTheLinesAsTheyCome) {
    SetValues(StartValues());
    ImportBytes(GetParam().bytes);
    EXPECT_EQ(Status(), "Import Config Success");
    CWindowValues expected = StartValues();
    GetParam().expect(expected);
    EXPECT_EQ(Values(), expected);
}

const std::string kLongPrefix(254, 'z');

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigImportTest,
    ::testing::Values(
        ImportCase{"CrLf", "Channel3,451.00000\r\nHighPower,2\r\n", [](CWindowValues& v) { v.channels[3] = "451.00000"; v.highPower = 2; }},
        ImportCase{"Lf", "Channel3,451.00000\nHighPower,2\n", [](CWindowValues& v) { v.channels[3] = "451.00000"; v.highPower = 2; }},
        ImportCase{"CrCrLf", "Channel3,451.00000\r\r\nHighPower,2\r\r\n", [](CWindowValues& v) { v.channels[3] = "451.00000"; v.highPower = 2; }},
        ImportCase{"LastLineWithoutEnd", "Channel1,411.00000\r\nChannel2,452.00000", [](CWindowValues& v) { v.channels[1] = "411.00000"; v.channels[2] = "452.00000"; }},
        ImportCase{"EmptyChannelClears", "Channel4,\r\n", [](CWindowValues& v) { v.channels[4] = ""; }},
        ImportCase{"EmptyChannelAtEndWithoutLineEndIsSkipped", "Channel1,411.00000\r\nChannel4,", [](CWindowValues& v) { v.channels[1] = "411.00000"; }},
        ImportCase{"ProtocolPastTheEndTakesSatel", "ProtocolType,99\r\n", [](CWindowValues& v) { v.protocol = 8; v.linkBaud = 1; }},
        ImportCase{"CurrentChannelPastTheEndTakesTheLast", "CurrentChannel,10\r\n", [](CWindowValues& v) { v.currentChannel = 7; }},
        ImportCase{"NegativeClears", "HighPower,-1\r\n", [](CWindowValues& v) { v.highPower = -1; }},
        ImportCase{"BlanksAroundANumber", "PortBaudRate, 4 \r\n", [](CWindowValues& v) { v.portBaud = 4; }},
        ImportCase{"KeyInsideOtherCharacters", "xxChannel3yy,455.50000\r\n", [](CWindowValues& v) { v.channels[3] = "455.50000"; }},
        ImportCase{"LowerCaseKeyIsSkipped", "channel3,455.50000\r\nprotocoltype,5\r\nLowPower,2\r\n", [](CWindowValues& v) { v.lowPower = 2; }},
        ImportCase{"FieldsAfterTheSecondAreIgnored", "Channel0,450.1,7\r\n", [](CWindowValues& v) { v.channels[0] = "450.1"; }},
        // The spare slots are never sent, so their texts are kept as the file has them.
        ImportCase{"ChannelTextIsNotValidated", "Channel0,abc\r\n", [](CWindowValues& v) { v.channels[0] = "abc"; }},
        ImportCase{"SpareSlotNineIsNotValidated", "Channel9,999\r\n", [](CWindowValues& v) { v.channels[9] = "999"; }},
        // A radio's channel is taken as the file spells it; Write puts it into the radio's form.
        ImportCase{"ChannelIsTakenAsSpelt", "Channel4, 451.5\r\n", [](CWindowValues& v) { v.channels[4] = " 451.5"; }},
        ImportCase{"ChannelTextInGbk", "Channel9," + Utf8ToGbk("频道") + "\r\n", [](CWindowValues& v) { v.channels[9] = "频道"; }},
        ImportCase{"UnknownAndShortLinesAreSkipped", "Hello,1\r\nChannel5\r\n\r\n,,\r\nLowPower,2\r\n", [](CWindowValues& v) { v.lowPower = 2; }},
        ImportCase{"LaterLineWins", "Channel2,451\r\nChannel2,452\r\n", [](CWindowValues& v) { v.channels[2] = "452"; }},
        // The link rate indexes the list of the protocol chosen before it ...
        ImportCase{"ProtocolThenLinkRate", "ProtocolType,4\r\nLinkBaudRate,1\r\n", [](CWindowValues& v) { v.protocol = 4; v.linkBaud = 1; }},
        // ... and a protocol chosen after it undoes it.
        ImportCase{"LinkRateBeforeProtocolIsUndone", "LinkBaudRate,2\r\nProtocolType,5\r\n", [](CWindowValues& v) { v.protocol = 5; v.linkBaud = 1; }},
        // Without a protocol line the list in place is indexed.
        ImportCase{"NoProtocolLineKeepsTheList", "LinkBaudRate,2\r\n", [](CWindowValues& v) { v.linkBaud = 2; }},
        // A line is read in pieces of 254 characters, each one a line of its own.
        ImportCase{"LongLineIsReadInPieces", kLongPrefix + "Channel6,457.00000\r\n", [](CWindowValues& v) { v.channels[6] = "457.00000"; }}),
    [](const ::testing::TestParamInfo<ImportCase>& param) { return std::string(param.param.name); });

// A file with a value its rule refuses: nothing of it is taken, not even the valid lines
// before the bad one, and the tooltip names every bad line by its number.
struct RefusedImportCase {
    const char* name;
    std::string bytes;
    bool chinese;
    std::vector<std::string> lines;  // the tooltip's lines after its first
};

class ConfigRefusedImportTest : public ConfigTest, public ::testing::WithParamInterface<RefusedImportCase> {};

TEST_P(ConfigRefusedImportTest, ChangesNothingAndNamesEveryBadLine) {
    const RefusedImportCase& c = GetParam();
    if (c.chinese) Ui(Dlg()).SwitchLanguage();
    SetValues(StartValues());
    ImportBytes(c.bytes);
    EXPECT_EQ(Status(), c.chinese ? "导入配置失败" : "Import Config Failure");
    EXPECT_EQ(Values(), StartValues());
    std::string tip = c.chinese ? "文件中有无效的值，未导入任何内容：" : "The file holds values that are not valid, so nothing was imported:";
    for (const std::string& line : c.lines) tip += "\n" + line;
    EXPECT_EQ(Ui(Dlg()).StatusTip(), tip);
}

const std::string kFrequencyRule = "410.00000–470.00000, such as 450.12500";

INSTANTIATE_TEST_SUITE_P(
    Refused, ConfigRefusedImportTest,
    ::testing::Values(
        RefusedImportCase{"TwoBadChannelsAfterAGoodOne", "Channel1,451.00000\r\nChannel2,999\r\nChannel3,abc\r\n", false,
                          {"line 2: Channel2 \"999\": " + kFrequencyRule, "line 3: Channel3 \"abc\": " + kFrequencyRule}},
        // A command hidden after a frequency is not cut off and taken.
        RefusedImportCase{"CommandAfterAFrequency", "Channel1,450.5 cfg_sern HACKED\r\n", false,
                          {"line 1: Channel1 \"450.5 cfg_sern HACKED\": " + kFrequencyRule}},
        RefusedImportCase{"SixthDecimal", "CurrentChannel,3\r\nChannel8,450.123456\r\n", false,
                          {"line 2: Channel8 \"450.123456\": " + kFrequencyRule}},
        RefusedImportCase{"NotANumber", "LowPower,x\r\n", false, {"line 1: LowPower \"x\": a whole number is needed"}},
        RefusedImportCase{"LeadingIntegerOnly", "HighPower,2\r\nPortBaudRate, 4abc\r\n", false,
                          {"line 2: PortBaudRate \" 4abc\": a whole number is needed"}},
        RefusedImportCase{"InChinese", "Channel5,4.5e2\r\n", true,
                          {"第 1 行：Channel5 \"4.5e2\"：应为 410.00000–470.00000，例如 450.12500"}}),
    [](const ::testing::TestParamInfo<RefusedImportCase>& param) { return std::string(param.param.name); });

// The refusal as painted: the status box in the light red of a failure, the channels as before.
TEST_F(ConfigTest, ScreenshotAfterARefusedImport) {
    SetValues(StartValues());
    ImportBytes("Channel1,451.00000\r\nChannel2,999\r\nChannel3,abc\r\n");
    ASSERT_EQ(Status(), "Import Config Failure");
    PumpEvents(50);
    const QImage image = Grab();
    ASSERT_FALSE(image.isNull());
    const CDuiRect& rc = Ui(Dlg()).Label("StatusLabel")->GetPos();
    EXPECT_EQ(image.pixel(rc.left + 3, (rc.top + rc.bottom) / 2) & 0xFFFFFF, 0xFF9999u);
    fs::create_directories("screenshots");
    EXPECT_TRUE(SaveScreenshot("screenshots/import_refused.png"));
}

TEST_F(ConfigTest, LinkRateListFollowsAnImportedProtocol) {
    SetValues(StartValues());
    ImportBytes("ProtocolType,6\r\nLinkBaudRate,0\r\n");  // BURN-IN offers no link rate
    EXPECT_EQ(Ui(Dlg()).List("ProtocolList")->GetText(), " BURN-IN");
    EXPECT_EQ(Ui(Dlg()).List("LinkBaudList")->GetCount(), 0);
    EXPECT_EQ(Ui(Dlg()).List("LinkBaudList")->GetCurSel(), -1);
}

// A file larger than 1 MiB is not the user's configuration: refused whole, not even its first
// lines applied, with the reason in the tooltip.
TEST_F(ConfigTest, OversizedFileIsRefusedWholeAndChangesNothing) {
    SetValues(StartValues());
    std::string bytes = "Channel1,411.00000\r\n";
    bytes += std::string(1024 * 1024, '#');
    bytes += "\r\nChannel2,452.00000\r\n";
    ImportBytes(bytes);
    EXPECT_EQ(Status(), "Import Config Failure");
    EXPECT_NE(Ui(Dlg()).StatusTip().find("larger than 1 MiB"), std::string::npos)
        << Ui(Dlg()).StatusTip();
    EXPECT_EQ(Values(), StartValues());
}

TEST_F(ConfigTest, ImportOfAFileThatCannotBeReadReportsFailureAndChangesNothing) {
    SetValues(StartValues());
    fs::create_directory(File("folder.cfg"));
    for (const std::string& path : {File("missing.cfg"), File("folder.cfg")}) {
        Ui(Dlg()).Label("StatusLabel")->SetText("");
        Import(path);
        EXPECT_EQ(Status(), "Import Config Failure") << path;
        EXPECT_EQ(Values(), StartValues());
    }
}

// A file that names not one of the sixteen keys is no configuration: failure, nothing changed.
TEST_F(ConfigTest, ImportOfAFileWithoutAnyKeyReportsFailureAndChangesNothing) {
    SetValues(StartValues());
    const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
    const std::string png(header, sizeof header - 1);
    const std::string cases[] = {"", png + std::string(200, '\xff'), "channel3,455.5\r\nCurrentChannel\r\nHello,1\r\n"};
    for (const std::string& bytes : cases) {
        Ui(Dlg()).Label("StatusLabel")->SetText("");
        ImportBytes(bytes);
        EXPECT_EQ(Status(), "Import Config Failure") << bytes.size() << " bytes";
        EXPECT_NE(Ui(Dlg()).StatusTip().find("none of the configuration"), std::string::npos);
        EXPECT_EQ(Values(), StartValues());
    }
}

// Every report sets the tooltip: a File command never shows the reason of an earlier failure.
TEST_F(ConfigTest, FileReportsReplaceAnEarlierReason) {
    ASSERT_EQ(Ui(Dlg()).List("PortList")->GetCount(), 0);
    auto failConnect = [this] {
        // Without a port the buttons are disabled; the File menu's item still runs.
        Ui(Dlg()).ChooseItem("FileHeader", "ConnectItem");
        ASSERT_NE(Ui(Dlg()).StatusTip().find("does not exist"), std::string::npos);
    };
    failConnect();
    Export(File("a.cfg"));
    EXPECT_EQ(Status(), "Export Config Success");
    EXPECT_EQ(Ui(Dlg()).StatusTip(), "");
    failConnect();
    Import(File("a.cfg"));
    EXPECT_EQ(Status(), "Import Config Success");
    EXPECT_EQ(Ui(Dlg()).StatusTip(), "");
    failConnect();
    Export(File("no/folder/b.cfg"));
    EXPECT_EQ(Ui(Dlg()).StatusTip().rfind("The file could not be written", 0), 0u) << Ui(Dlg()).StatusTip();
    Import(File("missing.cfg"));
    EXPECT_EQ(Ui(Dlg()).StatusTip(), "The file cannot be read");
}

TEST_F(ConfigTest, SaveNameGetsTheExtensionOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"radio", "radio.cfg"}, {"radio.cfg", "radio.cfg"}, {"radio.CFG", "radio.CFG.cfg"}};
    for (const auto& [typed, saved] : cases) {
        Export(File(typed));
        EXPECT_EQ(Status(), "Export Config Success") << typed;
        EXPECT_TRUE(fs::is_regular_file(File(saved))) << typed << " -> " << saved;
    }
    // Only the expected names exist (no "radio" without the extension, no temporary files).
    EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"radio.CFG.cfg", "radio.cfg"}));
}

// A path far beyond the old 256-byte buffer is used whole, extension added.
TEST_F(ConfigTest, LongPathIsUsedWhole) {
    std::string folder = m_dir.Path();
    for (int i = 0; i < 4; ++i) folder += "/" + std::string(70, static_cast<char>('a' + i));
    fs::create_directories(folder);
    const std::string typed = folder + "/radio";
    ASSERT_GT(typed.size(), 290u);
    Export(typed);
    EXPECT_EQ(Status(), "Export Config Success");
    EXPECT_TRUE(fs::is_regular_file(typed + ".cfg"));
}

TEST_F(ConfigTest, CancelDoesNothing) {
    SetValues(StartValues());
    Ui(Dlg()).Label("StatusLabel")->SetText("before");
    Export("");
    Import("");
    EXPECT_EQ(Status(), "before");
    EXPECT_EQ(Values(), StartValues());
    EXPECT_TRUE(fs::is_empty(m_dir.Path()));
    EXPECT_EQ(Desktop().FileDialogs().size(), 2u);
}

// The menu items report for the buttons, as the buttons do.
TEST_F(ConfigTest, MenuItemsReportUnderTheButtonCaption) {
    DlgMain& d = Dlg();
    Desktop().QueueFileAnswer(File("menu.cfg"));
    Click(Ui(d).Button("FileHeader"));
    MoveMouse(Centre(Ui(d).Button("FileHeader")));  // menu mode opens the drop-down under the mouse
    Press(Ui(d).Button("ExportItem"));
    PumpEvents();
    EXPECT_EQ(Status(), "Export Config Success");
    Desktop().QueueFileAnswer(File("menu.cfg"));
    Click(Ui(d).Button("FileHeader"));
    MoveMouse(Centre(Ui(d).Button("FileHeader")));
    Press(Ui(d).Button("ImportItem"));
    PumpEvents();
    EXPECT_EQ(Status(), "Import Config Success");
}

class ConfigExportFailureTest : public ConfigTest {
protected:
    const std::string kOld = "Channel1,old content that must survive\r\n";
};

TEST_F(ConfigExportFailureTest, MissingFolderOrFolderTargetReportsFailure) {
    fs::create_directory(File("taken.cfg"));
    for (const std::string& path : {File("no/such/folder/x.cfg"), File("taken.cfg")}) {
        Export(path);
        EXPECT_EQ(Status(), "Export Config Failure") << path;
    }
    EXPECT_TRUE(fs::is_directory(File("taken.cfg")));
    EXPECT_TRUE(fs::is_empty(File("taken.cfg")));
    EXPECT_FALSE(fs::exists(File("no")));
}

// A disk that fills up while the file is written: the previous file stays byte for byte and
// the report says failure. The file size limit only binds a child process, which runs the
// export and tells by its exit code what the label said.
TEST_F(ConfigExportFailureTest, FullDiskKeepsThePreviousFile) {
    WriteBytes(File("keep.cfg"), kOld);
    Desktop().QueueFileAnswer(File("keep.cfg"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of killing the process
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        Ui(Dlg()).Click("ExportButton");
        _exit(Status() == "Export Config Failure" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's label did not say Export Config Failure";
    EXPECT_EQ(ReadBytes(File("keep.cfg")), kOld);
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"keep.cfg"}) << "a temporary file was left behind";
}

// The export refuses what a plain open for writing would not do, and the tooltip says why: a
// link another user planted in a shared sticky folder (as in /tmp), a file the user may not
// write (root may write any, so that case runs as an ordinary user in the core's tests).
TEST_F(ConfigExportFailureTest, ALinkPlantedInASharedFolderIsRefusedWithItsReason) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
    const std::string shared = File("tmp");
    ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    WriteBytes(File("victim.cfg"), kOld);
    const std::string link = shared + "/radio.cfg";
    ASSERT_EQ(symlink(File("victim.cfg").c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    Export(link);
    EXPECT_EQ(Status(), "Export Config Failure");
    EXPECT_NE(Ui(Dlg()).StatusTip().find("link that another user put in a shared folder"), std::string::npos)
        << Ui(Dlg()).StatusTip();
    EXPECT_EQ(ReadBytes(File("victim.cfg")), kOld);
    // The next export that works leaves no reason behind.
    Export(File("fine.cfg"));
    EXPECT_EQ(Status(), "Export Config Success");
    EXPECT_EQ(Ui(Dlg()).StatusTip(), "");
}

}  // namespace
