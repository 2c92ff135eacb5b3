// Start and end of the program: first start, the stored settings (good, bad and unwritable),
// the language switch's effect on the lists, and every way of closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "kit/qt/QtWindowHost.h"
#include "parameters/SettingsFile.h"
#include "tests/support/app/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

const char* const kChineseTitle = "璞拓外置电台配置工具-V001.02.00";
const char* const kEnglishTitle = "Quorin Configuration Tool-V001.02.00";

class Lifecycle : public CMainWindowFixture {
protected:
    QWidget* HostWidget() {
        auto* host = dynamic_cast<CQtWindowHost*>(Dlg().GetHost());
        return host ? host->Widget() : nullptr;
    }
    void ExpectDefaults() {
        DlgMain& dlg = Dlg();
        EXPECT_EQ(Ui(dlg).LanguageShown(), Language::Chinese);
        EXPECT_EQ(Ui(dlg).Label("TitleLabel")->GetText(), kChineseTitle);
        EXPECT_EQ(Ui(dlg).Button("LanguageItem")->GetText(), "英语");
        EXPECT_EQ(Ui(dlg).List("RateList")->GetText(), " 38400");
        EXPECT_EQ(Ui(dlg).List("PortList")->GetCurSel(), 0);
        EXPECT_TRUE(Desktop().MessageBoxes().empty());
    }
};

}  // namespace

TEST_F(Lifecycle, FirstStartIsChineseWithTheFirstPortAnd38400) {
    StartSim({}, 5);
    StartSim({}, 6);
    DlgMain& dlg = CreateWindow();
    ExpectDefaults();
    EXPECT_EQ(Ui(dlg).List("PortList")->GetText(), " COM5");
    EXPECT_EQ(Ui(dlg).List("PortList")->GetCount(), 2);
    EXPECT_EQ(dlg.GetWindowText(), kChineseTitle);
    // The port list names the device behind the entry.
    EXPECT_NE(Ui(dlg).List("PortList")->GetToolTip().find("/dev/"), std::string::npos) << Ui(dlg).List("PortList")->GetToolTip();
    // Shown at once, at the skin's size.
    ASSERT_NE(HostWidget(), nullptr);
    EXPECT_TRUE(dlg.GetHost()->IsVisible());
    EXPECT_EQ(HostWidget()->size(), QSize(588, 489));
    // The version rows are disabled, the SN and hardware edits limited.
    EXPECT_FALSE(Ui(dlg).Edit("SnEdit")->IsEnabled());
    EXPECT_FALSE(Ui(dlg).Label("FirmwareLabel")->IsEnabled());
    EXPECT_EQ(Ui(dlg).Edit("SnEdit")->GetMaxChar(), 9);
    EXPECT_EQ(Ui(dlg).Edit("HardwareEdit")->GetMaxChar(), 4);
    EXPECT_TRUE(Ui(dlg).Button("ConnectButton")->IsEnabled());
}

TEST_F(Lifecycle, WithoutPortsTheFourRadioButtonsAreDisabled) {
    DlgMain& dlg = CreateWindow();
    EXPECT_EQ(Ui(dlg).List("PortList")->GetCount(), 0);
    for (CButtonUI* b : {Ui(dlg).Button("ConnectButton"), Ui(dlg).Button("DisconnectButton"), Ui(dlg).Button("ReadButton"), Ui(dlg).Button("WriteButton")}) {
        EXPECT_FALSE(b->IsEnabled());
    }
    EXPECT_TRUE(Ui(dlg).Button("ImportButton")->IsEnabled());
    DestroyWindow();
    // No port selected is stored as -1, and the next start ignores it.
    EXPECT_NE(ReadSettings().find("Port=-1\n"), std::string::npos) << ReadSettings();
    StartSim();
    CreateWindow();
    EXPECT_EQ(Ui(Dlg()).List("PortList")->GetCurSel(), 0);
}

TEST_F(Lifecycle, StoredEnglishOpensInEnglishAndTheNativeTitleFollows) {
    StartSim();
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    EXPECT_EQ(Ui(dlg).LanguageShown(), Language::English);
    EXPECT_EQ(Ui(dlg).Label("TitleLabel")->GetText(), kEnglishTitle);
    EXPECT_EQ(dlg.GetWindowText(), kEnglishTitle);
    ASSERT_NE(HostWidget(), nullptr);
    EXPECT_EQ(HostWidget()->windowTitle().toStdString(), kEnglishTitle);
    EXPECT_EQ(Ui(dlg).Button("LanguageItem")->GetText(), "Chinese");
    EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetItemAt(0)->GetText(), " Channel1");
}

// The standard dialogs follow the window's language from the start and at every switch.
TEST_F(Lifecycle, TheDialogsTakeTheLanguageAtStartAndAtEverySwitch) {
    for (const char* stored : {"Chinese=1\n", "Chinese=0\n"}) {
        WriteSettings(stored);
        Desktop().Clear();
        DlgMain& dlg = CreateWindow();
        const std::string first = Ui(dlg).LanguageShown() == Language::Chinese ? "zh_CN" : "en";
        const std::string other = Ui(dlg).LanguageShown() == Language::Chinese ? "en" : "zh_CN";
        EXPECT_EQ(Desktop().DialogLanguages(), (std::vector<std::string>{first})) << stored;
        Ui(dlg).SwitchLanguage();
        Ui(dlg).SwitchLanguage();
        EXPECT_EQ(Desktop().DialogLanguages(), (std::vector<std::string>{first, other, first})) << stored;
    }
}

TEST_F(Lifecycle, StoredValuesAreTakenInFileOrderWithTheirRules) {
    struct Case {
        const char* content;
        const char* rate;
        int port;
        Language language;
    };
    const Case cases[] = {
        {"Baud=4\n", " 115200", 0, Language::Chinese},
        {"Baud=5\n", " 38400", 0, Language::Chinese},
        {"Baud=-1\n", " 38400", 0, Language::Chinese},
        {"Baud=abc\n", " 9600", 0, Language::Chinese},  // no digits counts as 0
        {"Baud=  3xyz\n", " 57600", 0, Language::Chinese},
        {"Baud=99999999999999999999\n", " 38400", 0, Language::Chinese},
        {"Port=1\nChinese=1\n", " 38400", 1, Language::Chinese},
        {"Port=3\n", " 38400", 0, Language::Chinese},  // only two ports
        {"Chinese=2\n", " 38400", 0, Language::English},
        {"Chinese=0\n", " 38400", 0, Language::English},
        {"Chinese=\n", " 38400", 0, Language::English},
        {"Chinese= 1\r\n", " 38400", 0, Language::Chinese},
        {"baud=4\nCHINESE=0\nPort =1\n", " 38400", 0, Language::Chinese},  // names match exactly
        {"Baud=4\nBaud=1\nChinese=0\nChinese=1\n", " 19200", 0, Language::Chinese},
    };
    StartSim({}, 5);
    StartSim({}, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteSettings(c.content);
        DlgMain& dlg = CreateWindow();
        EXPECT_EQ(Ui(dlg).List("RateList")->GetText(), c.rate);
        EXPECT_EQ(Ui(dlg).List("PortList")->GetCurSel(), c.port);
        EXPECT_EQ(Ui(dlg).LanguageShown(), c.language);
        EXPECT_EQ(Ui(dlg).Label("TitleLabel")->GetText(), c.language == Language::Chinese ? kChineseTitle : kEnglishTitle);
        EXPECT_TRUE(Desktop().MessageBoxes().empty());
        DestroyWindow();
    }
}

TEST_F(Lifecycle, BadSettingsContentStartsWithTheDefaults) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"binary", std::string("Baud=4\nChinese=0\n\0\x01\xff\xfe", 21)},
        {"huge", "Baud=4\nChinese=0\n" + std::string(70000, 'x')},
        {"no values", "Other=1\n[Section]\n\n"},
        {"negative indices", "Baud=-3\nPort=-1\n"},
        {"out of range", "Baud=5\nPort=7\n"},
        {"name too long", std::string(300, 'B') + "=4\nChinese=" + std::string(300, '0') + "\n"},
        {"value too long", "Chinese=0" + std::string(300, ' ') + "\n"},
        {"empty", ""},
    };
    StartSim();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.content);
        CreateWindow();
        ExpectDefaults();
        DestroyWindow();
    }
}

TEST_F(Lifecycle, UnreadableSettingsStartWithTheDefaults) {
    StartSim();
    fs::create_directories(SettingsFilePath());  // a folder where the file should be
    CreateWindow();
    ExpectDefaults();
}

TEST_F(Lifecycle, ClosingSavesTheChoicesAndTheNextStartRestoresThem) {
    StartSim({}, 5);
    StartSim({}, 6);
    DlgMain& dlg = CreateWindow();
    Ui(dlg).SwitchLanguage();
    Ui(dlg).List("RateList")->SelectItem(4);
    Ui(dlg).List("PortList")->SelectItem(1);
    DestroyWindow();
    EXPECT_EQ(ReadSettings(), "Port=1\nBaud=4\nChinese=0\nPortName=COM6\n");

    DlgMain& again = CreateWindow();
    EXPECT_EQ(Ui(again).LanguageShown(), Language::English);
    EXPECT_EQ(Ui(again).List("RateList")->GetText(), " 115200");
    EXPECT_EQ(Ui(again).List("PortList")->GetText(), " COM6");
    EXPECT_NE(Ui(again).List("PortList")->GetToolTip().find("/dev/"), std::string::npos);
}

TEST_F(Lifecycle, AFailedSaveIsSilentAndLosesNothing) {
    StartSim();
    // The settings path is a folder with something in it.
    fs::create_directories(SettingsFilePath());
    { std::ofstream(SettingsFilePath() + "/keep") << "kept"; }
    CreateWindow();
    DestroyWindow();
    EXPECT_TRUE(fs::is_directory(SettingsFilePath()));
    EXPECT_TRUE(fs::exists(SettingsFilePath() + "/keep"));

    // The settings folder cannot be made: a file holds its name.
    fs::remove_all(SettingsFolder());
    { std::ofstream(SettingsFolder()) << "not a folder"; }
    CreateWindow();
    DestroyWindow();
    std::ifstream in(SettingsFolder());
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not a folder");
    EXPECT_TRUE(Desktop().MessageBoxes().empty());
}

// Every list keeps its entries and its selection across a switch (the current channel's in
// the new language), and the rate that is saved at the end is the one chosen.
TEST_F(Lifecycle, ALanguageSwitchKeepsEveryListsEntryAndTheRate) {
    StartSim({}, 5);
    StartSim({}, 6);
    DlgMain& dlg = CreateWindow();
    Ui(dlg).List("ProtocolList")->SelectItem(8);  // SATEL: 9600, 19200
    Ui(dlg).List("LinkBaudList")->SelectItem(0);
    Ui(dlg).List("CurrentChannelList")->SelectItem(3);
    Ui(dlg).List("PortBaudList")->SelectItem(1);
    Ui(dlg).List("HighPowerList")->SelectItem(1);
    Ui(dlg).List("LowPowerList")->SelectItem(2);
    Ui(dlg).List("RateList")->SelectItem(4);
    Ui(dlg).List("PortList")->SelectItem(1);
    Ui(dlg).Channel(2)->SetText("451.00000");
    Ui(dlg).Channel(9)->SetText("460.00000");
    Ui(dlg).Edit("HardwareEdit")->SetText("V1");

    for (int round = 0; round < 2; ++round) {
        Ui(dlg).SwitchLanguage();
        EXPECT_EQ(Ui(dlg).List("ProtocolList")->GetText(), " SATEL");
        EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetCount(), 2);
        EXPECT_EQ(Ui(dlg).List("LinkBaudList")->GetText(), " 9600");
        EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetText(), Ui(dlg).LanguageShown() == Language::Chinese ? " 频道4" : " Channel4");
        EXPECT_EQ(Ui(dlg).List("CurrentChannelList")->GetItemAt(7)->GetText(), Ui(dlg).LanguageShown() == Language::Chinese ? " 频道8" : " Channel8");
        EXPECT_EQ(Ui(dlg).List("PortBaudList")->GetText(), " 19200");
        EXPECT_EQ(Ui(dlg).List("HighPowerList")->GetText(), " 25W");
        EXPECT_EQ(Ui(dlg).List("LowPowerList")->GetText(), " 5W");
        EXPECT_EQ(Ui(dlg).List("RateList")->GetText(), " 115200");
        EXPECT_EQ(Ui(dlg).List("PortList")->GetText(), " COM6");
        EXPECT_EQ(Ui(dlg).Channel(2)->GetText(), "451.00000");
        EXPECT_EQ(Ui(dlg).Channel(9)->GetText(), "460.00000");
        EXPECT_EQ(Ui(dlg).Edit("HardwareEdit")->GetText(), "V1");
    }
    DestroyWindow();
    EXPECT_EQ(ReadSettings(), "Port=1\nBaud=4\nChinese=1\nPortName=COM6\n");
}

TEST_F(Lifecycle, EscapeAndTheSystemCloseEndTheLoopWithCodeZero) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    dlg.OnHostKeyDown(UIKEY_ESCAPE, false);
    PumpEvents(50);
    EXPECT_EQ(TakeQuit(), 0);

    dlg.OnHostClose();
    PumpEvents();
    EXPECT_EQ(TakeQuit(), 0);
    EXPECT_EQ(TakeQuit(), -1);

    // The title bar's close button ends it the same way.
    Click(Ui(dlg).Button("CloseButton"));
    PumpEvents(50);
    EXPECT_EQ(TakeQuit(), 0);

    // The loop ends on a posted quit, and the window still exists afterwards.
    dlg.Close();
    EXPECT_EQ(CPaintManagerUI::MessageLoop(), 0);
    EXPECT_TRUE(dlg.IsWindow());
}

// Without a window system the real program says in one line what it needs and ends with 1:
// no display named at all, and a display named that does not answer.
TEST(LifecycleWithoutDisplay, OneLineOnStandardErrorAndExitCodeOne) {
    CTempDir dir;
    const std::string err = dir.Path() + "/stderr.txt";
    for (const char* display : {"-u DISPLAY", "DISPLAY=:987"}) {
        const std::string command = std::string("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + display + " XDG_CONFIG_HOME='" +
                                    dir.Path() + "' '" QUORIN_CONFIG_EXE "' > /dev/null 2> '" + err + "'";
        const int status = std::system(command.c_str());
        SCOPED_TRACE(display);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ifstream in(err);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.back());
        EXPECT_EQ(lines[0], "quorin-config: needs a graphical display (DISPLAY or WAYLAND_DISPLAY), and none could be opened");
        EXPECT_FALSE(fs::exists(dir.Path() + "/RororuR/settings")) << "it started without a window";
    }
}

// The port is remembered by its name: a start where the list holds other ports before it still
// selects it; a name not listed leaves the index rule.
TEST_F(Lifecycle, TheStoredPortNameWinsOverItsOldPlace) {
    struct Case {
        const char* settings;
        const char* selected;
    };
    const Case cases[] = {
        {"Port=0\nPortName=COM7\n", " COM7"},  // COM7 moved from place 0 to place 1
        {"Port=1\nPortName=COM9\n", " COM7"},  // COM9 is gone: place 1 as before
        {"Port=0\n", " COM5"},                 // a file of an older version
    };
    StartSim({}, 5);
    StartSim({}, 7);
    for (const Case& c : cases) {
        WriteSettings(c.settings);
        DlgMain& dlg = CreateWindow();
        EXPECT_EQ(Ui(dlg).List("PortList")->GetText(), c.selected) << c.settings;
        DestroyWindow();
    }
    EXPECT_NE(ReadSettings().find("PortName=COM5\n"), std::string::npos) << ReadSettings();
}

// The end writes the file only when a choice differs from what the start read: a file that
// another copy of the program rewrote meanwhile is left as it is when nothing changed here.
TEST_F(Lifecycle, ClosingWritesOnlyChangedChoices) {
    struct Case {
        const char* name;
        bool switchLanguage;
        const char* expected;
    };
    const char* const stored = "Port=0\nBaud=2\nChinese=1\nPortName=COM5\n";
    const char* const meanwhile = "Port=0\nBaud=4\nChinese=1\nPortName=COM5\n";
    const Case cases[] = {
        {"unchanged", false, meanwhile},
        {"language switched", true, "Port=0\nBaud=2\nChinese=0\nPortName=COM5\n"},
    };
    StartSim();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(stored);
        DlgMain& dlg = CreateWindow();
        if (c.switchLanguage) Ui(dlg).SwitchLanguage();
        WriteSettings(meanwhile);
        DestroyWindow();
        EXPECT_EQ(ReadSettings(), c.expected);
    }
}
