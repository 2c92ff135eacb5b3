/*
 * Gives tests a throwaway folder, a redirected configuration folder and a simulated radio running
 * as a child process. CSimProcess::Start spawns the simulator, reads its device path from a pipe
 * and then checks for the port link under XDG_CONFIG_HOME. The child inherits that variable, so a
 * CScopedConfigHome has to exist before Start and outlive the simulator's use of the folder. Stop
 * ends and reaps the child, and m_pid tells the methods whether there is one to handle.
 */
#include "tests/support/core/SimProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// mkdtemp replaces the X's in pattern itself. When it fails, m_sPath stays empty and the
// destructor removes nothing.
CTempDir::CTempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorin-XXXXXX";
    if (mkdtemp(pattern.data())) m_sPath = pattern;
}

CTempDir::~CTempDir() {
    if (m_sPath.empty()) return;
    std::error_code ec;
    fs::remove_all(m_sPath, ec);
}

CScopedConfigHome::CScopedConfigHome() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        // The flag tells a variable that was set but empty from one that was not set, which the
        // destructor must unset again.
        m_bHadOld = true;
        m_sOld = old;
    }
    setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
}

// The variable is restored before m_dir is destroyed, so it no longer names the folder when that
// is removed. Nested objects must end in reverse order to restore the right values.
CScopedConfigHome::~CScopedConfigHome() {
    if (m_bHadOld) {
        setenv("XDG_CONFIG_HOME", m_sOld.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

std::string CScopedConfigHome::PortsFolder() const { return Path() + "/RororuR/ports"; }

// Waits without a time limit, so the arguments must make the simulator end by itself.
int RunSimulatorOnce(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QUORIN_RADIOSIM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn rather than fork: the test process has threads.
    if (posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, cargs.data(), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

CSimProcess::CSimProcess(std::vector<std::string> args, unsigned com)
    : m_args(std::move(args)), m_nCom(com) {
    // Set in the body because m_dir is declared after m_sTranscript and is not yet constructed
    // when that member is initialised.
    m_sTranscript = m_dir.Path() + "/transcript.txt";
}

// Stopping here ends the child before m_dir removes the folder that holds its transcript.
CSimProcess::~CSimProcess() { Stop(); }

bool CSimProcess::Start() {
    // A child that has exited by itself still counts as started until Stop clears m_pid; call Stop
    // first to start another.
    if (m_pid > 0) return true;
    std::vector<std::string> argv = {QUORIN_RADIOSIM, "--com", std::to_string(m_nCom), "--transcript", m_sTranscript,
                                     "--timestamps"};
    if (std::find(m_args.begin(), m_args.end(), "--rate") == m_args.end()) {
        argv.insert(argv.end(), {"--rate", std::to_string(kDefaultRate)});
    }
    argv.insert(argv.end(), m_args.begin(), m_args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    // posix_spawn rather than fork: the test process has threads.
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a simulator that dies before printing gives end of file
    // at once instead of using up the deadline.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return false;
    }
    m_pid = pid;

    // The first line is the device path.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool bGotLine = false;
    while (!bGotLine) {
        // The time left is worked out again for each byte, so the 5 s cover the whole line: after
        // 2 s, poll waits at most 3 s more.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            if (errno == EINTR) continue;
            break;
        }
        char c;
        const ssize_t n = read(out[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') {
            bGotLine = true;
        } else {
            line.push_back(c);
        }
    }
    close(out[0]);
    if (!bGotLine || line.empty()) {
        Stop();
        return false;
    }
    m_sDevice = line;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string link = std::string(config ? config : "") + "/RororuR/ports/com" + std::to_string(m_nCom);
    std::error_code ec;
    // symlink_status looks at the link itself rather than its target, so a plain file of that name
    // does not pass.
    if (!fs::is_symlink(fs::symlink_status(link, ec))) {
        Stop();
        return false;
    }
    return true;
}

void CSimProcess::Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        // A waitpid error other than EINTR also ends the loop, since there is then no child left
        // to wait for.
        if (r == m_pid || (r < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
}

bool CSimProcess::IsRunning() const {
    if (m_pid <= 0) return false;
    // Reaps nothing: a child that has exited stays a zombie until Stop, and answers here.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    // With WNOHANG, waitid also succeeds when the child has not exited; si_pid then stays 0, while
    // an exited child puts its own id there.
    return info.si_pid == 0;
}

std::string CSimProcess::TranscriptFile() const { return m_sTranscript; }

