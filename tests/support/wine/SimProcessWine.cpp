// The test helpers for the Windows build under Wine. The simulated radio is the Linux program:
// Wine starts a Unix program given by its Z: path, but hands back no handle that can wait for
// it or stop it, and no output, so a shell in between records the process id and the output
// in files, and another shell stops it. Its port link goes straight into the Wine prefix's
// dosdevices folder (the folder the simulator links into is made a link to it), where Wine
// finds \\.\COMn. Folders are made under the Unix /tmp through drive Z:, which both sides see.
#include "tests/support/core/SimProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <windows.h>

#include "parameters/TextCodec.h"

namespace {

std::string WindowsPath(const std::string& unixPath) {
    std::string p = "Z:" + unixPath;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// One shell word. The command line reaches the shell as UTF-16 and then UTF-8, so bytes that
// are not ASCII (a GBK reply text) travel as printf's octal escapes.
std::string ShellQuote(const std::string& s) {
    const bool bAscii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!bAscii) {
        std::string q = "\"$(printf '";
        for (char c : s) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned char>(c));
            q += esc;
        }
        return q + "')\"";
    }
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Runs a shell command line as a Unix process of its own; does not wait for it. The script is
// one argument in double quotes: its own double quotes are escaped as \" (none of its
// backslashes comes before one).
bool RunShell(const std::string& script) {
    std::string escaped;
    for (char c : script) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    std::wstring cmd = L"Z:\\bin\\sh -c \"" + Utf8ToUtf16(escaped) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool ReadText(const std::string& unixPath, std::string& text) {
    std::ifstream in(WindowsPath(unixPath), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The state letter of /proc/<pid>/stat ('Z' for a process that has exited); 0 when gone.
char ProcessState(int pid) {
    std::string stat;
    if (!ReadText("/proc/" + std::to_string(pid) + "/stat", stat)) return 0;
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = folder + L"\\" + name;
            // A link (the ports folder) is removed itself, never followed.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(full);
            else if (!DeleteFileW(full.c_str()))
                RemoveDirectoryW(full.c_str());
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileW((Utf8ToUtf16(folder) + L"\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Utf16ToUtf8(data.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(h, &data));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// The path is the Unix one: the simulator gets it as it is.
CTempDir::CTempDir() {
    static unsigned s_nCount = 0;
    for (int attempt = 0; attempt < 100 && m_sPath.empty(); ++attempt) {
        const std::string path = "/tmp/quorin-wine-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(GetTickCount()) + "-" + std::to_string(++s_nCount);
        if (CreateDirectoryW(Utf8ToUtf16(WindowsPath(path)).c_str(), nullptr)) m_sPath = path;
    }
}

CTempDir::~CTempDir() {
    if (!m_sPath.empty()) RemoveTree(Utf8ToUtf16(WindowsPath(m_sPath)));
}

CScopedConfigHome::CScopedConfigHome() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        m_bHadOld = true;
        m_sOld = old;
    }
    _putenv_s("XDG_CONFIG_HOME", m_dir.Path().c_str());
}

CScopedConfigHome::~CScopedConfigHome() { _putenv_s("XDG_CONFIG_HOME", m_bHadOld ? m_sOld.c_str() : ""); }

std::string CScopedConfigHome::PortsFolder() const { return Path() + "/RororuR/ports"; }

CSimProcess::CSimProcess(std::vector<std::string> args, unsigned com) : m_args(std::move(args)), m_nCom(com) {
    m_sTranscript = m_dir.Path() + "/transcript.txt";
}

CSimProcess::~CSimProcess() { Stop(); }

bool CSimProcess::Start() {
    if (m_pid > 0) return true;
    const std::string prefix = Env("WINEPREFIX");
    std::string config = Env("XDG_CONFIG_HOME");
    if (prefix.empty() || config.empty()) return false;
    const std::string out = m_dir.Path() + "/out.txt";
    const std::string pidFile = m_dir.Path() + "/pid.txt";
    std::string cmd = "mkdir -p " + ShellQuote(config + "/RororuR") + " && ln -sfn " +
                      ShellQuote(prefix + "/dosdevices") + " " + ShellQuote(config + "/RororuR/ports") +
                      " && echo $$ > " + ShellQuote(pidFile) + ".new && mv " + ShellQuote(pidFile) + ".new " +
                      ShellQuote(pidFile) + " && XDG_CONFIG_HOME=" + ShellQuote(config) + " exec " +
                      ShellQuote(QUORIN_RADIOSIM) + " --com " + std::to_string(m_nCom) + " --transcript " +
                      ShellQuote(m_sTranscript) + " --timestamps";
    if (std::find(m_args.begin(), m_args.end(), "--rate") == m_args.end()) {
        cmd += " --rate " + std::to_string(kDefaultRate);
    }
    for (const std::string& a : m_args) cmd += " " + ShellQuote(a);
    cmd += " > " + ShellQuote(out) + " 2>&1";
    if (!RunShell(cmd)) return false;

    // The first line is the device path; then the link exists in dosdevices.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string pid;
        if (m_pid <= 0 && ReadText(pidFile, pid)) m_pid = std::atoi(pid.c_str());
        if (m_pid > 0 && ReadText(out, text) && text.find('\n') != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const size_t eol = text.find('\n');
    const std::wstring link = Utf8ToUtf16(WindowsPath(prefix + "/dosdevices/com" + std::to_string(m_nCom)));
    if (m_pid <= 0 || eol == std::string::npos || eol == 0 ||
        GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Stop();
        return false;
    }
    // The device as a Windows program opens it: the simulator's pty is Wine's COM port there,
    // and the Windows build opens nothing but COM ports.
    m_sDevice = "\\\\.\\COM" + std::to_string(m_nCom);
    return true;
}

void CSimProcess::Stop() {
    if (m_pid <= 0) return;
    RunShell("kill -TERM " + std::to_string(m_pid));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (IsRunning()) {
        if (std::chrono::steady_clock::now() > deadline) {
            RunShell("kill -KILL " + std::to_string(m_pid));
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
}

bool CSimProcess::IsRunning() const {
    if (m_pid <= 0) return false;
    const char state = ProcessState(m_pid);
    return state != 0 && state != 'Z';
}

// The times are the simulator's monotonic clock: under Wine they compare with one another,
// not with this program's clock.
std::string CSimProcess::TranscriptFile() const { return WindowsPath(m_sTranscript); }

