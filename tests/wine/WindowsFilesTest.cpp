// The Windows files of the core: settings in the registry, files replaced whole, the port
// list from the system's serial device map, and the program's arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "parameters/AtomicFile.h"
#include "parameters/SettingsFile.h"
#include "parameters/TextCodec.h"
#include "radio_link/SerialPorts.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// The order of an enumeration is the system's (Windows: mostly creation order; Wine: by name),
// so results are compared sorted.
template <typename T>
std::vector<T> Sorted(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A key of its own under HKCU\Software for each test, removed afterwards.
class SettingsRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        m_sKey = "Software\\RororuR-test-" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, m_sKey.c_str());
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, m_sKey.c_str()); }
    std::string m_sKey;
};

TEST_F(SettingsRegistry, TheProgramsKeyAndARoundTrip) {
    EXPECT_EQ(SettingsFilePath(), "Software\\RororuR");
    Values values;
    EXPECT_FALSE(ReadSettingsFile(m_sKey, values));  // no key yet

    // With the file dialogs' folder beside the three values the registry's readers know.
    const Values written = {{"Port", "3"}, {"Baud", "-1"}, {"Chinese", "0"}, {"Folder", "C:\\Users\\u\\My Radios\\"}};
    ASSERT_TRUE(WriteSettingsFile(m_sKey, written));
    ASSERT_TRUE(ReadSettingsFile(m_sKey, values));
    EXPECT_EQ(Sorted(values), Sorted(written));

    // Each value is REG_SZ data of exactly 256 bytes: the text, then zeros.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, m_sKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    BYTE data[512];
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "Baud", nullptr, &type, data, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data)), "-1");

    // Written again, the values are replaced, not added.
    const Values again = {{"Port", "0"}, {"Baud", "4"}, {"Chinese", "1"}, {"Folder", "D:\\"}};
    ASSERT_TRUE(WriteSettingsFile(m_sKey, again));
    ASSERT_TRUE(ReadSettingsFile(m_sKey, values));
    EXPECT_EQ(Sorted(values), Sorted(again));
}

TEST_F(SettingsRegistry, ValuesOfOtherTypesAndSizesAsTheReaderSeesThem) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, m_sKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string longData(300, '7');
    const DWORD dword = 0x31;  // "1" in its first byte: the reader ignores the type
    RegSetValueExA(key, "Port", 0, REG_SZ, reinterpret_cast<const BYTE*>("2"), 2);
    RegSetValueExA(key, "Baud", 0, REG_SZ, reinterpret_cast<const BYTE*>(longData.c_str()), DWORD(longData.size() + 1));
    RegSetValueExA(key, "Chinese", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), sizeof dword);
    RegCloseKey(key);

    Values values;
    ASSERT_TRUE(ReadSettingsFile(m_sKey, values));
    // Data larger than 256 bytes counts as absent.
    EXPECT_EQ(Sorted(values), Sorted(Values{{"Port", "2"}, {"Chinese", "1"}}));
    // Nothing is written that the reader would not give back.
    EXPECT_FALSE(WriteSettingsFile(m_sKey, {{"Port", std::string(256, '1')}}));
    EXPECT_FALSE(IsStorableSetting("Folder", std::string(256, 'd')));
    EXPECT_TRUE(IsStorableSetting("Folder", std::string(255, 'd')));
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t base[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, base), 0u);
        m_sWide = std::wstring(base) + L"quorin-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount());
        ASSERT_TRUE(CreateDirectoryW(m_sWide.c_str(), nullptr));
        m_sPath = Utf16ToUtf8(m_sWide);
    }
    void TearDown() override {
        for (const std::string& name : Entries()) DeleteFileW((m_sWide + L"\\" + Utf8ToUtf16(name)).c_str());
        RemoveDirectoryW(m_sWide.c_str());
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        const HANDLE h = FindFirstFileW((m_sWide + L"\\*").c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") names.push_back(Utf16ToUtf8(name));
        } while (FindNextFileW(h, &data));
        FindClose(h);
        return names;
    }
    std::wstring m_sWide;
    std::string m_sPath;
};

TEST_F(TempFolder, AFileIsReplacedWholeUnderAChineseNameWithNoTemporaryFileLeft) {
    const std::string path = m_sPath + "\\频道.cfg";
    std::string content;
    EXPECT_FALSE(ReadWholeFile(path, content, 1024));
    ASSERT_TRUE(WriteFileAtomically(path, "first\r\n"));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    ASSERT_TRUE(ReadWholeFile(path, content, 1024));
    EXPECT_EQ(content, "second");
    EXPECT_EQ(Entries(), std::vector<std::string>{"频道.cfg"});
    // Limits: larger than allowed, a prefix, a folder.
    EXPECT_FALSE(ReadWholeFile(path, content, 5));
    ASSERT_TRUE(ReadFilePrefix(path, content, 3));
    EXPECT_EQ(content, "sec");
    EXPECT_FALSE(ReadFilePrefix(m_sPath, content, 3));
    EXPECT_FALSE(WriteFileAtomically(m_sPath, "x"));
}

TEST_F(TempFolder, AStaleTemporaryFileOfACutOffWriteIsRemovedAFreshOneKept) {
    const std::wstring stale = m_sWide + L"\\.a.cfg.tmpabc123";
    const std::wstring fresh = m_sWide + L"\\.a.cfg.tmpxyz789";
    for (const std::wstring& name : {stale, fresh}) {
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        if (name == stale) {
            FILETIME ft;
            GetSystemTimeAsFileTime(&ft);
            ULARGE_INTEGER t{{ft.dwLowDateTime, ft.dwHighDateTime}};
            t.QuadPart -= 120ULL * 10000000ULL;  // two minutes old
            ft = {t.LowPart, t.HighPart};
            SetFileTime(h, nullptr, nullptr, &ft);
        }
        CloseHandle(h);
    }
    ASSERT_TRUE(WriteFileAtomically(m_sPath + "\\a.cfg", "x"));
    auto names = Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".a.cfg.tmpxyz789", "a.cfg"}));
}

// The device map is the system's; the test adds values of its own and takes them out again.
// Only values named COM<n> are ports, each number once: not a printer port, a name without a
// number or with more after it, nor a second value of a port already listed.
TEST(SerialPortList, FollowsTheDeviceMapWithoutNmserial) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::vector<unsigned int> before = ListSerialPorts();
    const std::pair<const char*, const char*> added[] = {
        {"\\Device\\QuorinTest12", "COM12"}, {"\\Device\\QuorinNmserial3", "COM33"}, {"\\Device\\QuorinTest4", "COM4"},
        {"\\Device\\QuorinLpt", "LPT61"},  {"\\Device\\QuorinBare", "COM"},       {"\\Device\\QuorinTest12b", "COM12"},
        {"\\Device\\QuorinOdd", "COM62x"}};
    for (const auto& [name, port] : added)
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(port), DWORD(strlen(port) + 1));
    const std::vector<unsigned int> after = ListSerialPorts();
    for (const auto& [name, port] : added) RegDeleteValueA(key, name);
    RegCloseKey(key);

    std::vector<unsigned int> expected = before;
    expected.push_back(12);
    expected.push_back(4);
    EXPECT_EQ(Sorted(after), Sorted(expected));
    EXPECT_EQ(SerialPortDevicePath(12), "\\\\.\\COM12");
}

// quorin-cli started with a wide command line, as Explorer or a script starts it: its exit
// code, 999 when it did not start or end.
DWORD RunCli(const std::wstring& args) {
    std::wstring line = L"\"" + Utf8ToUtf16(QUORIN_CLI_EXE) + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return 999;
    DWORD code = 999;
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(pi.hProcess, &code)) code = 999;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// An argument that is no UTF-16 text (a lone surrogate) is refused before any port is
// opened (3), as the Linux build refuses bytes that are not UTF-8 in a value; a surrogate
// pair is text. No COM99 exists: a command line that is taken gets as far as the port (2).
TEST(CommandLine, AnArgumentThatIsNoTextIsRefused) {
    EXPECT_EQ(RunCli(L"--port COM99 read --cfg a\xD83D.cfg"), 3u);
    EXPECT_EQ(RunCli(L"--port COM99 read --cfg a\xDE00\xD83D.cfg"), 3u);
    EXPECT_EQ(RunCli(L"--port COM99 read --cfg a\xD83D\xDE00.cfg"), 2u);
}

}  // namespace
