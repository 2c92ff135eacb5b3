// The window in the pseudo-language: with every catalogue's texts in brackets, whatever the
// main window, the About dialog, the message boxes, the file dialogs, the tooltips and the
// accessibility names show, in either language and after each kind of outcome, is bracketed.
// A word outside the brackets is a text that bypassed the catalogues. Numbers, port names,
// device paths and the radio's values are no texts: the values are left out, and a piece
// without a letter is punctuation or a number.
// The reasons the core gives (a failure's tooltip, a value rule's words under a box's first
// line) are the core catalogue's to bracket: pieces outside brackets there are printed and
// counted apart, not failed; any other piece fails the test.
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/UIAccessibility.h"
#include "parameters/CoreTexts.h"
#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/PseudoLanguage.h"
#include "ui/CommandLine.h"
#include "ui/DlgAbout.h"
#include "ui/WindowTexts.h"

namespace {

// Whether a piece outside the brackets holds a word: an ASCII letter or a CJK character.
bool HasWord(const std::string& piece) {
    for (size_t i = 0; i < piece.size(); ++i) {
        const auto c = static_cast<unsigned char>(piece[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
        if (c >= 0xE4 && c <= 0xE9) return true;  // the lead byte of U+4E00..U+9FFF
    }
    return false;
}

// The lists whose entries are the radio's or the port's values, not texts.
const std::set<std::string> kValueLists = {"ProtocolList", "PortBaudList", "LinkBaudList", "HighPowerList",
                                           "LowPowerList", "PortList",     "RateList"};

class PseudoLanguageTest : public CMainWindowFixture {
protected:
    // Before the window and its threads: every catalogue the window reads in brackets.
    PseudoLanguageTest() : m_core(CatalogueOf(CoreText{})), m_window(CatalogueOf(WindowText{})) {}

    ~PseudoLanguageTest() override {
        // One line per text found, so that the counts can be read from the log.
        for (const std::string& found : m_coreFound) std::printf("outside the core's catalogue: %s\n", found.c_str());
        std::printf("window texts outside the catalogues: %zu; core texts: %zu\n", m_found.size(), m_coreFound.size());
    }

    // core: the text is a reason from the core (see above).
    void Check(const std::string& where, const std::string& shown, bool core = false) {
        std::vector<std::string_view> values(m_values.begin(), m_values.end());
        for (const std::string& piece : TextOutsideBrackets(shown, values)) {
            if (!HasWord(piece)) continue;
            if (core) {
                m_coreFound.insert(piece);
            } else if (m_found.insert(piece).second) {
                ADD_FAILURE() << where << ": \"" << piece << "\" in \"" << shown << "\"";
            }
        }
    }
    // An error box's first line is the window's, the lines under it the core's; a question
    // is the window's whole (0xF0: the icon's bits).
    void CheckBox(const std::string& where, const std::string& text, unsigned flags) {
        const size_t end = (flags & 0xF0) == UIMB_ICONERROR ? text.find('\n') : std::string::npos;
        Check(where, text.substr(0, end));
        if (end != std::string::npos) Check(where, text.substr(end + 1), true);
    }

    // Every control's caption and tooltip under the root; edits and the value lists show
    // values, their tooltips are checked all the same.
    void WalkControls(CControlUI* control, const std::string& window) {
        if (!control) return;
        const std::string where = window + "/" + control->GetName();
        const bool values = dynamic_cast<CEditUI*>(control) || kValueLists.count(control->GetName());
        if (!values) Check(where, control->GetText());
        Check(where + " tooltip", control->GetToolTip(), m_bCoreReasons && control->GetName() == "StatusLabel");
        if (values && dynamic_cast<CComboBoxUI*>(control)) return;
        if (auto* container = dynamic_cast<CContainerUI*>(control)) {
            for (int i = 0; i < container->GetCount(); ++i) WalkControls(container->GetItemAt(i), window);
        }
    }

    // Every name and description a screen reader hears (the values are the fields' own, and
    // a value list's entries are values too).
    void WalkAccessibility(CAccessibilityUI& model, CControlUI* under, const std::string& window) {
        for (CControlUI* node : model.Children(under)) {
            const TAccDescription d = model.Describe(node);
            Check(window + " accessible name", d.sName);
            Check(window + " accessible description", d.sDescription, m_bCoreReasons && node->GetName() == "StatusLabel");
            if (!kValueLists.count(node->GetName())) WalkAccessibility(model, node, window);
        }
    }

    // The main window, the boxes and dialogs it asked for so far, as they are now. coreReasons:
    // the status line's tooltip is a reason from the core.
    void WalkMain(const std::string& scene, bool coreReasons = false) {
        m_bCoreReasons = coreReasons;
        PumpEvents();
        Check(scene + " title", Dlg().GetWindowText());
        WalkControls(Dlg().GetManager().GetRoot(), scene);
        WalkAccessibility(Dlg().GetManager().GetAccessibility(), nullptr, scene);
        for (const auto& box : Desktop().MessageBoxes()) {
            CheckBox(scene + " message box", box.sText, box.nFlags);
            Check(scene + " message box caption", box.sCaption);
        }
        for (const auto& dialog : Desktop().FileDialogs()) {
            Check(scene + " file dialog", dialog.sTitle);
            Check(scene + " file dialog filter", dialog.filter.sName);
        }
        Desktop().Clear();
    }

    DlgMain& Start(Language language) {
        WriteSettings(language == Language::Chinese ? "Port=0\nChinese=1\n" : "Port=0\nChinese=0\n");
        return CreateWindow();
    }
    std::string WriteFile(const std::string& name, const std::string& content) {
        const std::string path = m_dir.Path() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    TPseudoLanguage<CoreText, CNoLayout> m_core;
    TPseudoLanguage<WindowText, CWindowTextLayout> m_window;
    CTempDir m_dir;
    // What the test put in or the radio answered: shown as they are.
    std::vector<std::string> m_values = {"COM5", "UNKNOW"};
    std::set<std::string> m_found;
    std::set<std::string> m_coreFound;
    bool m_bCoreReasons = false;
};

class PseudoLanguageInEach : public PseudoLanguageTest, public ::testing::WithParamInterface<Language> {};

// Start, a Read (with a protocol the tool does not know), a refused channel on Write, the
// outcomes of Export and Import, and the menus' items after the language switch.
TEST_P(PseudoLanguageInEach, MainWindowBoxesAndTooltips) {
    CSimProcess& sim = StartSim({"--unknown-protocol"});
    m_values.push_back(sim.DevicePath());
    DlgMain& dlg = Start(GetParam());
    WalkMain("start");

    Ui(dlg).Click("ReadButton");
    WalkMain("read", true);
    Ui(dlg).Click("ConnectButton");
    Ui(dlg).Click("ReadButton");
    WalkMain("read after connect", true);

    TypeInto(Ui(dlg).Channel(3), "999");
    Ui(dlg).Click("WriteButton");
    WalkMain("refused channel", true);
    Ui(dlg).FillValid();
    Ui(dlg).Edit("SnEdit")->SetText("");
    Ui(dlg).Click("SnUnlockButton");
    Ui(dlg).Click("WriteButton");
    WalkMain("refused serial number", true);

    Desktop().QueueFileAnswer(m_dir.Path() + "/missing/radio.cfg");
    Ui(dlg).Click("ExportButton");
    WalkMain("export refused");
    Desktop().QueueFileAnswer(m_dir.Path());
    Ui(dlg).Click("ExportButton");
    WalkMain("export onto a folder");
    for (const auto& [name, content] : {std::pair<const char*, std::string>{"bad.cfg", "Channel3,999\r\n"},
                                        {"none.cfg", "Hello,1\r\n"},
                                        {"large.cfg", std::string(1024 * 1024 + 1, 'x')}}) {
        Desktop().QueueFileAnswer(WriteFile(name, content));
        Ui(dlg).Click("ImportButton");
        WalkMain(std::string("import ") + name, name == std::string("bad.cfg"));
    }
    Desktop().QueueFileAnswer(m_dir.Path() + "/absent.cfg");
    Ui(dlg).Click("ImportButton");
    WalkMain("import of a file that is not there");

    Ui(dlg).SwitchLanguage();
    WalkMain("switched");
    Ui(dlg).SwitchLanguage();
    WalkMain("switched back");

    // The radio gone: Connect fails, and the port list names the device that went.
    sim.Stop();
    Ui(dlg).Click("ConnectButton");
    Ui(dlg).Click("PortList");
    WalkMain("radio gone", true);
}

// A Read under way: the busy text with its count of commands, and the word a reader hears.
TEST_P(PseudoLanguageInEach, BusyText) {
    m_values.push_back(StartSim({"--delay", "30"}).DevicePath());
    DlgMain& dlg = Start(GetParam());
    // Pressed as a screen reader does, which returns at once: the test sees the Read going.
    ASSERT_TRUE(Dlg().GetManager().GetAccessibility().DoDefaultAction(Ui(dlg).Button("ReadButton")));
    for (int i = 0; i < 1000 && Ui(dlg).Status().find('/') == std::string::npos; ++i) PumpEvents(5);
    EXPECT_NE(Ui(dlg).Status().find('/'), std::string::npos) << "no count on the status line";
    WalkMain("busy");
    WaitForOperation();
}

// The upgrade under way and the question before closing during it.
TEST_P(PseudoLanguageInEach, UpgradeAndTheCloseQuestion) {
    CSimProcess& sim = StartSim({"--delay", "20"});
    m_values.push_back(sim.DevicePath());
    DlgMain& dlg = Start(GetParam());
    Desktop().QueueFileAnswer(WriteFile("image.dwn", std::string(4096 + 256 * 200, '\x5A')));
    Ui(dlg).ChooseItem("FileHeader", "UpgradeItem");
    for (int i = 0; i < 1000 && sim.Commands().size() < 8; ++i) PumpEvents(5);
    WalkMain("upgrade");
    Ui(dlg).ChooseItem("FileHeader", "ExitItem");  // No, the default: the upload goes on
    WalkMain("close question");
    EXPECT_EQ(TakeQuit(), -1);
}

// The About dialog, its texts and what a screen reader hears of it.
TEST_P(PseudoLanguageInEach, AboutDialog) {
    // The addresses, and the markup that underlines them, are no texts.
    m_values.insert(m_values.end(), {DlgAbout::kWebAddress, DlgAbout::kMailAddress, "{u}", "{/u}", "{a}", "{/a}"});
    DlgMain& dlg = Start(GetParam());
    bool ran = false;
    QTimer::singleShot(0, [&] {
        DlgAbout* about = DlgAbout::GetOpenDialog();
        ASSERT_NE(about, nullptr);
        ran = true;
        about->GetManager().UpdateLayout();
        Check("About title", about->GetWindowText());
        WalkControls(about->GetManager().GetRoot(), "About");
        WalkAccessibility(about->GetManager().GetAccessibility(), nullptr, "About");
        about->DestroyWindow();
    });
    Click(Ui(dlg).Button("HelpHeader"));
    MoveMouse(Centre(Ui(dlg).Button("HelpHeader")));
    Press(Ui(dlg).Button("AboutItem"));  // returns when the modal dialog is gone
    EXPECT_TRUE(ran);
}

// quorin-config --help and a refused argument.
TEST_P(PseudoLanguageInEach, CommandLine) {
    m_values.push_back("quorin-config");
    m_values.push_back("--bogus");
    for (const char* arg : {"--help", "--bogus"}) {
        const CStartRequest request = ParseStartCommandLine({arg}, GetParam());
        Check(std::string("command line ") + arg, request.sText);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PseudoLanguageInEach, ::testing::Values(Language::Chinese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& p) { return p.param == Language::Chinese ? "Chinese" : "English"; });

}  // namespace
