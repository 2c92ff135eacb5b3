// Where the file dialogs start: the rule alone, then Export Config, Import Config and the
// firmware's dialog following the last file chosen, within a run and across runs.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/app/MainWindowFixture.h"
#include "ui/StartFolder.h"

namespace fs = std::filesystem;

TEST(StartFolderRule, LastFolderThenDocuments) {
    struct Case {
        const char* name;
        CStartFolderFacts facts;
        const char* expected;
    };
    const Case cases[] = {
        {"last folder first", {"/data/radios/", true, "/home/u/Documents/"}, "/data/radios/"},
        {"last folder gone", {"/media/stick/", false, "/home/u/Documents/"}, "/home/u/Documents/"},
        {"none yet", {"", false, "/home/u/Documents/"}, "/home/u/Documents/"},
    };
    for (const Case& c : cases) EXPECT_EQ(PickStartFolder(c.facts), c.expected) << c.name;
}

TEST(StartFolderRule, FolderOfAFileKeepsItsSeparator) {
    EXPECT_EQ(FolderOfFile("/home/u/radio files/base.cfg"), "/home/u/radio files/");
    EXPECT_EQ(FolderOfFile("/base.cfg"), "/");
    EXPECT_EQ(FolderOfFile("base.cfg"), "");
}

namespace {

class FileFolderTest : public CMainWindowFixture {
protected:
    void SetUp() override {
        if (const char* home = std::getenv("HOME")) m_sOldHome = home;
        setenv("HOME", fs::path(Home()).parent_path().c_str(), 1);
        WriteSettings("Chinese=0\n");
        CreateWindow();
    }
    void TearDown() override {
        CMainWindowFixture::TearDown();
        setenv("HOME", m_sOldHome.c_str(), 1);
    }

    // A folder of the test's own; with a name, a subfolder of it.
    std::string Folder(const std::string& name) const {
        const std::string folder = m_dir.Path() + "/" + name + "/";
        fs::create_directories(folder);
        return folder;
    }
    // The test's home folder; xdg-user-dirs' file in the test's config folder names its documents.
    std::string Home() const { return Folder("home"); }
    void WriteUserDirs(const std::string& line) const { std::ofstream(ConfigHome().Path() + "/user-dirs.dirs") << line << "\n"; }

    // A click on Export Config or Import Config, whose dialog answers with the path ("" cancels).
    void ClickAnswering(CButtonUI* button, const std::string& answer) {
        Desktop().QueueFileAnswer(answer);
        Click(button);
        PumpEvents();
    }
    void Export(const std::string& answer) { ClickAnswering(Ui(Dlg()).Button("ExportButton"), answer); }
    void Import(const std::string& answer) { ClickAnswering(Ui(Dlg()).Button("ImportButton"), answer); }
    // The firmware's dialog runs for the worker thread; a file this small fails before any
    // port is opened.
    void Upgrade(const std::string& answer) {
        if (!answer.empty()) std::ofstream(answer, std::ios::binary) << std::string(100, 'x');
        Desktop().QueueFileAnswer(answer);
        Ui(Dlg()).ChooseItem("FileHeader", "UpgradeItem");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Dlg().IsOperationRunning() && std::chrono::steady_clock::now() < end) PumpEvents(5);
        EXPECT_FALSE(Dlg().IsOperationRunning()) << "the upgrade did not end";
        PumpEvents();
    }
    std::string LastStart() {
        const auto dialogs = Desktop().FileDialogs();
        return dialogs.empty() ? std::string("(no dialog)") : dialogs.back().sStartFolder;
    }

    CTempDir m_dir;
    std::string m_sOldHome;
};

}  // namespace

// Each dialog starts where the last chosen file lies, whichever dialog chose it; a cancelled
// dialog changes nothing.
TEST_F(FileFolderTest, EveryDialogStartsInTheFolderOfTheLastFileChosen) {
    const std::string a = Folder("a"), b = Folder("b b"), c = Folder("固件");
    Import("");
    EXPECT_EQ(LastStart(), Home()) << "a first start, without a documents folder";

    Export(a + "values.cfg");
    EXPECT_EQ(Ui(Dlg()).Status(), "Export Config Success");
    Import("");
    EXPECT_EQ(LastStart(), a) << "Import after Export";
    Upgrade("");
    EXPECT_EQ(LastStart(), a) << "the firmware's dialog after a cancelled Import";

    Import(b + "missing.cfg");  // chosen, even though it cannot be read
    Upgrade(c + "image.dwn");
    EXPECT_EQ(Ui(Dlg()).Status(), "Upgrade Firmware Failure");
    Export("");
    EXPECT_EQ(LastStart(), c) << "Export after the firmware's dialog";
    const auto dialogs = Desktop().FileDialogs();
    ASSERT_EQ(dialogs.size(), 7u);
    EXPECT_EQ(dialogs[4].sStartFolder, a) << "Import after a cancelled firmware dialog";
    EXPECT_EQ(dialogs[5].sStartFolder, b) << "the firmware's dialog after Import";
}

// Without a last file the dialogs start in the user's documents folder as xdg-user-dirs names
// it, else at home; never in the program's folder, though the tests may write there.
TEST_F(FileFolderTest, AFirstDialogStartsInTheDocumentsFolder) {
    const std::string documents = Folder("home/文档");
    struct Case {
        const char* name;
        std::string userDirs;
        std::string expected;
    };
    const Case cases[] = {
        {"no user-dirs file", "", Home()},
        {"documents under $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"", documents},
        {"an absolute documents folder", "XDG_DOCUMENTS_DIR=\"" + documents.substr(0, documents.size() - 1) + "\"", documents},
        {"a documents folder that is gone", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", Home()},
        {"documents set to home itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"", Home()},
    };
    for (const Case& c : cases) {
        WriteUserDirs(c.userDirs);
        Import("");
        EXPECT_EQ(LastStart(), c.expected) << c.name;
    }
}

// The folder is stored beside the other settings and used at the next start while it exists;
// a folder that is gone, or one too long for the store, falls back without losing the rest.
TEST_F(FileFolderTest, TheFolderIsRememberedAcrossRuns) {
    const std::string a = Folder("kept");
    Export(a + "values.cfg");
    DestroyWindow();
    const std::string stored = ReadSettings();
    EXPECT_NE(stored.find("\nFolder=" + a + "\n"), std::string::npos) << stored;
    EXPECT_EQ(stored.rfind("Port=", 0), 0u) << "the known values come first: " << stored;

    CreateWindow();
    Import("");
    EXPECT_EQ(LastStart(), a);
    DestroyWindow();
    EXPECT_EQ(ReadSettings(), stored) << "an unchanged folder is stored again as it was";

    // Names the program does not know, before and after it, are passed over.
    WriteSettings("Colour=blue\nChinese=0\nFolder=" + a + "\nBaud=4\nLater=1\n");
    CreateWindow();
    Import("");
    EXPECT_EQ(LastStart(), a);
    EXPECT_EQ(Ui(Dlg()).List("RateList")->GetCurSel(), 4);
    DestroyWindow();

    fs::remove_all(a);
    CreateWindow();
    Import("");
    EXPECT_EQ(LastStart(), Home()) << "the remembered folder is gone";

    // A path longer than the store holds: the other settings are still written.
    std::string deep = m_dir.Path();
    while (deep.size() <= 300) deep += "/" + std::string(60, 'd');
    fs::create_directories(deep);
    Ui(Dlg()).SwitchLanguage();
    Export(deep + "/values.cfg");
    EXPECT_EQ(Ui(Dlg()).Status(), "导出配置成功");
    Import("");
    EXPECT_EQ(LastStart(), deep + "/") << "within the run the long folder is kept";
    DestroyWindow();
    const std::string after = ReadSettings();
    EXPECT_NE(after.find("Chinese=1\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("Folder="), std::string::npos) << after;
}
