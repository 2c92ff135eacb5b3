// Import Config of the real main window on arbitrary file content: each input gets a window
// made afresh on Qt's offscreen platform (the lists and channels as the program starts), goes
// in through the Import Config button and the scripted open-file dialog, is drawn once, and is
// checked in what the window then shows (read through the window's control names, as the
// window tests do): the channel texts the file gives, list selections, the protocol's link
// rates, and that an export of it imports back the same; a file without any key is refused and
// changes nothing.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QCoreApplication>

#include "FuzzCheck.h"
#include "kit/UIManager.h"
#include "kit/qt/QtPlatform.h"
#include "parameters/ConfigFile.h"
#include "parameters/RadioParameters.h"
#include "tests/support/app/DesktopFake.h"
#include "tests/support/app/MainPage.h"
#include "ui/DlgMain.h"

namespace fs = std::filesystem;

namespace {

// Made once and never destroyed: reachable from here, so leak checks do not count them.
fs::path g_dir;
CQtApplication* g_app = nullptr;
CDesktopFake* g_desktop = nullptr;
// The window of the input under way.
DlgMain* g_dlg = nullptr;

// The import looks at the first MiB of a file only.
constexpr size_t kImportBytes = 1024 * 1024;

struct CValues {
    std::array<std::string, kChannelSlots> channels;
    std::array<int, 6> lists{};  // protocol, current channel, port rate, link rate, powers
    bool operator==(const CValues&) const = default;
};

// The values in C notation, for the report of a failed check.
std::string Describe(const CValues& v) {
    std::string out;
    for (const std::string& c : v.channels) {
        out += '"';
        for (unsigned char ch : c) {
            char hex[8];
            if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\') out += static_cast<char>(ch);
            else std::snprintf(hex, sizeof hex, "\\x%02x", ch), out += hex;
        }
        out += "\" ";
    }
    for (int n : v.lists) out += std::to_string(n) + " ";
    return out;
}

std::array<CComboBoxUI*, 6> ParameterLists(DlgMain& d) {
    const CMainPage ui = Ui(d);
    return {ui.List("ProtocolList"), ui.List("CurrentChannelList"), ui.List("PortBaudList"),
            ui.List("LinkBaudList"), ui.List("HighPowerList"),      ui.List("LowPowerList")};
}

CValues Shown(DlgMain& d) {
    CValues v;
    for (int i = 0; i < kChannelSlots; ++i) v.channels[i] = Ui(d).Channel(static_cast<size_t>(i))->GetText();
    const auto lists = ParameterLists(d);
    for (size_t i = 0; i < lists.size(); ++i) v.lists[i] = lists[i]->GetCurSel();
    return v;
}

void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (IPlatform* platform = GetUIPlatform()) platform->ProcessPendingCalls();
}

// A click as the user gives it, through the kit's mouse handling at the button's centre.
void ClickWithFile(const char* button, const std::string& path) {
    g_desktop->QueueFileAnswer(path);
    Ui(*g_dlg).Click(button);
}

std::string Status(DlgMain& d) { return Ui(d).Status(); }

bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 1;
        if (c >= 0x80) {
            if (c >= 0xC2 && c <= 0xDF) n = 2;
            else if (c >= 0xE0 && c <= 0xEF) n = 3;
            else if (c >= 0xF0 && c <= 0xF4) n = 4;
            else return false;
        }
        if (i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Channel edits hold the texts given, whole (the maximum characters limit typing only) and as
// whole UTF-8 characters; every list's selection is -1 or one of its entries; a chosen
// protocol shows its own link rates.
void CheckWindow(DlgMain& d, const std::array<std::string, kChannelSlots>& channels) {
    const CMainPage ui = Ui(d);
    for (int i = 0; i < kChannelSlots; ++i) {
        const CEditUI* edit = ui.Channel(static_cast<size_t>(i));
        // No typing limit: a frequency too long is refused by its rule, never cut short.
        FUZZ_CHECK(edit->GetMaxChar() == 0, "a channel edit takes what the file holds whole");
        FUZZ_CHECK(edit->GetText() == channels[i], "a channel edit holds the file's text whole");
        FUZZ_CHECK(IsUtf8(edit->GetText()), "a channel text is whole UTF-8 characters");
    }
    for (const char* name : {"ProtocolList", "CurrentChannelList", "PortBaudList", "LinkBaudList", "HighPowerList",
                             "LowPowerList", "PortList", "RateList"}) {
        CComboBoxUI* list = ui.List(name);
        const int sel = list->GetCurSel();
        FUZZ_CHECK(sel >= -1 && sel < list->GetCount(), "a selection is -1 or inside its list");
        FUZZ_CHECK(sel < 0 || list->GetText() == list->GetItemAt(sel)->GetText(), "the list shows its selection");
    }
    const int protocol = ui.List("ProtocolList")->GetCurSel();
    CComboBoxUI* linkRates = ui.List("LinkBaudList");
    if (protocol >= 0) {
        const std::vector<std::string>& rates = LinkRatesOf(protocol);
        FUZZ_CHECK(linkRates->GetCount() == static_cast<int>(rates.size()), "the protocol's link rates");
        for (size_t i = 0; i < rates.size(); ++i)
            FUZZ_CHECK(linkRates->GetItemAt(static_cast<int>(i))->GetText() == " " + rates[i], "the protocol's link rates");
    }
}

// What an export of v imports as: the file holds channel texts in GBK, which has no U+FFFD
// (the mark of bytes that were not GBK); it is written as '?'.
CValues AfterFile(CValues v) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    for (std::string& c : v.channels)
        for (size_t at = c.find(kReplacement); at != std::string::npos; at = c.find(kReplacement, at))
            c.replace(at, kReplacement.size(), "?");
    return v;
}

// Changes every value, so that an import that leaves one alone shows. A protocol that is not
// chosen stays so: choosing one would replace the link-rate list the export was made against.
void ChangeAll(DlgMain& d, const CValues& v) {
    for (int i = 0; i < kChannelSlots; ++i)
        Ui(d).Channel(static_cast<size_t>(i))->SetText(v.channels[i] == "1" ? "2" : "1");
    const auto lists = ParameterLists(d);
    for (size_t i = 0; i < lists.size(); ++i) {
        const int n = lists[i]->GetCount();
        if ((i == 0 && v.lists[0] < 0) || n == 0) continue;
        const int next = (v.lists[i] + 1) % n;
        if (next != v.lists[i]) lists[i]->SelectItem(next);
    }
}

// The window as the program starts: a new one (its lists without a selection, the default
// link-rate list among them).
DlgMain& Reset() {
    g_desktop->Clear();
    delete g_dlg;
    g_dlg = new DlgMain;
    PumpEvents();
    return *g_dlg;
}

// The channel texts an import of bytes leaves: each channel's last line, as the reader takes
// it, over the texts before.
std::array<std::string, kChannelSlots> ChannelsAfter(const std::string& bytes,
                                                     std::array<std::string, kChannelSlots> channels) {
    for (const std::string& piece : SplitConfigPieces(bytes.substr(0, kImportBytes))) {
        const ConfigLine line = ParseConfigPiece(piece);
        if (line.nKey >= 0 && line.nKey < kChannelSlots) channels[static_cast<size_t>(line.nKey)] = line.sValue;
    }
    return channels;
}

// Whether an import of bytes finds one of the keys at all: a file without any is refused.
bool NamesAKey(const std::string& bytes) {
    for (const std::string& piece : SplitConfigPieces(bytes.substr(0, kImportBytes))) {
        if (ParseConfigPiece(piece).nKey >= 0) return true;
    }
    return false;
}

// Whether the core refuses the file for a value its rule does not take: the window must then
// change nothing.
bool BreaksARule(const std::string& bytes) {
    RadioParameters scratch;
    return !ImportConfigFile(bytes.substr(0, kImportBytes), scratch).problems.empty();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good(), "the input file is written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("quorin-fuzz-config-window-" + std::to_string(getpid()));
    // A private config home: no settings but English, no port links; no serial device either.
    fs::create_directories(g_dir / "config" / "RororuR");
    fs::create_directories(g_dir / "no-sysfs");
    std::ofstream(g_dir / "config" / "RororuR" / "settings") << "Chinese=0\n";
    setenv("XDG_CONFIG_HOME", (g_dir / "config").c_str(), 1);
    setenv("QUORIN_SYSFS_ROOT", (g_dir / "no-sysfs").c_str(), 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        fs::create_directories(g_dir / "runtime");
        fs::permissions(g_dir / "runtime", fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (g_dir / "runtime").c_str(), 1);
    }
    std::atexit([] {
        std::error_code e;
        fs::remove_all(g_dir, e);
    });

    g_app = new CQtApplication(*argc, *argv);
    g_desktop = new CDesktopFake;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DlgMain& d = Reset();
    const CValues start = Shown(d);
    const std::array<std::string, kChannelSlots> before = start.channels;
    const std::string in = (g_dir / "in.cfg").string();
    WriteFile(in, data, size);
    ClickWithFile("ImportButton", in);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!NamesAKey(bytes) || BreaksARule(bytes)) {
        FUZZ_CHECK(Status(d) == "Import Config Failure", "a file without a key, or with a value refused, is refused");
        FUZZ_CHECK(Shown(d) == start, "a refused file changes nothing");
        return 0;
    }
    FUZZ_CHECK(Status(d) == "Import Config Success", "a regular file with a key imports");
    CheckWindow(d, ChannelsAfter(std::string(reinterpret_cast<const char*>(data), size), before));
    // Draws the window once with what the file put into it; the other steps need no events.
    PumpEvents();

    const CValues shown = Shown(d);
    const CValues expected = AfterFile(shown);
    const std::string out = (g_dir / "out.cfg").string();
    ClickWithFile("ExportButton", out);
    FUZZ_CHECK(Status(d) == "Export Config Success", "what the window shows exports");
    ChangeAll(d, shown);
    ClickWithFile("ImportButton", out);
    FUZZ_CHECK(Status(d) == "Import Config Success", "the export imports");
    CheckWindow(d, expected.channels);
    const CValues back = Shown(d);
    if (!(back == expected))
        std::fprintf(stderr, "imported back: %s\nexpected:      %s\n", Describe(back).c_str(),
                     Describe(expected).c_str());
    FUZZ_CHECK(back == expected, "export then import gives the same values");
    return 0;
}
