/*
 * Runs the command-line program as a child, collects what it writes and turns the way it ended
 * into an exit code. Start builds the argument and environment arrays, lays out the standard
 * streams and, in terminal mode, starts a thread that gathers the terminal's text in m_sTerminal
 * under m_lock. Output returns the text so far from the file or the terminal, so WaitForOutput can
 * poll it while the child runs. Wait reaps the child before it reads the results. The setters must
 * come before Start, which reads their fields.
 */
#include "tests/support/core/CliProcess.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

CCliProcess::CCliProcess(std::vector<std::string> args, std::vector<std::string> env)
    : m_args(std::move(args)), m_env(std::move(env)) {}

CCliProcess::~CCliProcess() {
    // Wait sets m_pid to -1 once it has reaped the child, so a process id that the system may have
    // given out again is not signalled here.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    // The reader uses m_hMaster, so it has to end before the descriptor is closed.
    if (m_reader.joinable()) m_reader.join();
    if (m_hMaster >= 0) close(m_hMaster);
}

bool CCliProcess::Start() {
    std::vector<std::string> argv = {QUORIN_CLI};
    argv.insert(argv.end(), m_args.begin(), m_args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const std::string& m : m_env) {
            const std::string name = m.substr(0, m.find('='));
            // The added "=" makes the whole name count: "HOME" drops "HOME=/root" but keeps
            // "HOMEPAGE=x".
            changed = changed || entry.rfind(name + "=", 0) == 0;
        }
        if (!changed) env.push_back(entry);
    }
    for (const std::string& m : m_env) {
        // A bare name was dropped by the loop above and is not put back, which removes the
        // variable.
        if (m.find('=') != std::string::npos) env.push_back(m);
    }
    std::vector<char*> cenv;
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    int slave = -1;
    if (m_bTerminal) {
        m_hMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_hMaster < 0 || grantpt(m_hMaster) != 0 || unlockpt(m_hMaster) != 0) return false;
        // Held open until the child has its own, so that the reader never sees a hang-up early.
        slave = open(ptsname(m_hMaster), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0) return false;
        // A session leader's first open of a terminal without O_NOCTTY makes it the
        // session's controlling terminal (the new session comes before the file actions).
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, ptsname(m_hMaster), O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, slave, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (!m_bOutputFile) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (m_dir.Path() + "/out").c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        } else if (m_sOutputFile.empty()) {
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        } else {
            // Without O_CREAT the file must already exist, as a device does; otherwise the spawn
            // fails and Start returns false.
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_sOutputFile.c_str(), O_WRONLY, 0);
        }
    }
    const std::string err = m_sErrorFile.empty() ? m_dir.Path() + "/err" : m_sErrorFile;
    if (m_bTerminal && m_bTerminalError) {
        posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = -1;
    // posix_spawn rather than fork: the test process has threads.
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While the parent kept this copy open, the reader would not get the EIO that ends it, and the
    // join in Wait would hang.
    if (slave >= 0) close(slave);
    if (rc != 0) return false;
    m_pid = pid;
    if (m_bTerminal) {
        m_reader = std::thread([this] {
            char buf[4096];
            for (;;) {
                const ssize_t n = read(m_hMaster, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;  // EIO once the child's end is closed
                std::lock_guard<std::mutex> guard(m_lock);
                m_sTerminal.append(buf, static_cast<size_t>(n));
            }
        });
    }
    return true;
}

void CCliProcess::Signal(int signal) const {
    if (m_pid > 0) kill(m_pid, signal);
}

// Without a started child, or after a Wait that reaped it, this returns the default outcome with
// nExit -1.
CCliOutcome CCliProcess::Wait(int timeoutMs) {
    CCliOutcome outcome;
    if (m_pid <= 0) return outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) break;
        if (r < 0 && errno != EINTR) return outcome;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_pid = -1;
    // Joining first puts the terminal's last bytes into m_sTerminal before Output copies them.
    if (m_reader.joinable()) m_reader.join();
    // Exit code 3 stays 3; a child killed at the deadline by SIGKILL (signal 9) gives 128 + 9 =
    // 137.
    outcome.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.sOut = Output();
    outcome.sErr = FileBytes(m_dir.Path() + "/err");
    return outcome;
}

std::string CCliProcess::Output() const {
    if (!m_bTerminal) return FileBytes(m_dir.Path() + "/out");
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sTerminal;
}

// Searches the whole output from its start, so text printed before the call counts too. The search
// comes before the time check: a timeout of 0 still finds text already there. A child that exits
// early does not shorten the wait.
bool CCliProcess::WaitForOutput(const std::string& text, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Output().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

CCliOutcome RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    CCliProcess cli(args, env);
    if (!cli.Start()) return {};
    return cli.Wait();
}
