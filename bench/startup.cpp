// Start-up of whole processes: the program (QUORIN_EXIT_AFTER_FIRST_FRAME=1) and a bare Qt 6
// Widgets window of the same size (bench_bare_window) that shows the program's title, started
// the same way on Qt's offscreen platform and under Xvfb, alternating, each ending itself right
// after its first frame. The bare window runs twice over: with the title in Qt's default font
// (its fallback picks a small CJK face) and in the program's own faces (BARE_WINDOW_FACE=
// program: the large CJK family, bold and regular), which the program's look needs. Per run:
// start to first frame (from just before the spawn to the frame's clock reading, which the
// child writes to its standard output), the whole process (to its reaping), the quit (first
// frame to reaping), the CPU time (user and system, from its rusage: what a busy machine
// changes least) and the peak resident memory (ru_maxrss). Reports min and median of each
// and the program's ratios to both bare windows.
//
//     bench_startup [--runs N] [--idle] [--program PATH]
//
// --program measures another build of the program (an older one, say) against the same bare
// window.
// --idle also starts the program and the bare window to stay open and counts their threads'
// context switches (voluntary and not, from /proc/PID/task/*/status) over 10 s of idling,
// then how long each takes to end after SIGTERM.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/core/SimProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The parent's environment with some variables set (NAME=value entries).
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                          [&](const std::string& o) { return o.rfind(name, 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

// A child with its standard output on a pipe and its standard error discarded.
struct TChild {
    pid_t pid = -1;
    int out = -1;  // read end of its standard output
};

TChild Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    TChild child;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

std::string ReadAll(int fd) {
    std::string text;
    char buf[256];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

struct TRun {
    bool bOk = false;
    double frameMs = 0;  // start to first frame
    double wholeMs = 0;  // start to reaped
    double quitMs = 0;   // first frame to reaped
    double rssMiB = 0;   // peak resident memory
    double cpuMs = 0;    // user and system time of all its threads (less sensitive to a busy machine)
};

TRun RunOnce(const std::string& program, const std::vector<std::string>& env) {
    TRun run;
    const int64_t start = NowNs();
    TChild child = Spawn({program}, env);
    if (child.pid < 0) return run;
    const std::string out = ReadAll(child.out);
    close(child.out);
    int status = 0;
    rusage usage{};
    const pid_t reaped = wait4(child.pid, &status, 0, &usage);
    const int64_t end = NowNs();
    long long frame = 0;
    if (reaped != child.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(out.c_str(), "first-frame %lld", &frame) != 1) {
        return run;
    }
    run.bOk = true;
    run.frameMs = static_cast<double>(frame - start) / 1e6;
    run.wholeMs = static_cast<double>(end - start) / 1e6;
    run.quitMs = static_cast<double>(end - frame) / 1e6;
    run.rssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return run;
}

struct TStat {
    double min = 0;
    double median = 0;
};

TStat Stat(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2};
}

// An Xvfb server for the runs under X; its display number comes back on -displayfd.
class CXvfb {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp", "-noreset"};
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!spawned) {
            close(fds[0]);
            m_pid = -1;
            return false;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        m_sDisplay = ":" + number;
        return true;
    }
    ~CXvfb() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& Display() const { return m_sDisplay; }

private:
    pid_t m_pid = -1;
    std::string m_sDisplay;
};

struct TTarget {
    const char* name;
    std::string program;
    std::vector<std::string> variables;  // besides the platform's
    std::vector<std::string> stay;       // instead of the end after the first frame
};

std::string g_sProgram = QUORIN_PROGRAM_PATH;

const TTarget& Program() {
    static const TTarget t{"program", g_sProgram, {"QUORIN_EXIT_AFTER_FIRST_FRAME=1"},
                           {"QUORIN_EXIT_AFTER_FIRST_FRAME=0"}};
    return t;
}

const TTarget& Bare() {
    static const TTarget t{"bare, default font", BARE_WINDOW_PATH, {"BARE_WINDOW_STAY=0"}, {"BARE_WINDOW_STAY=1"}};
    return t;
}

const TTarget& BareInProgramFace() {
    static const TTarget t{"bare, program's face", BARE_WINDOW_PATH, {"BARE_WINDOW_STAY=0", "BARE_WINDOW_FACE=program"},
                           {"BARE_WINDOW_STAY=1", "BARE_WINDOW_FACE=program"}};
    return t;
}

// The platform's variables and those that make the target end after its first frame, or stay.
std::vector<std::string> RunEnvironment(const TTarget& target, const std::vector<std::string>& platform, bool stay) {
    std::vector<std::string> overrides = platform;
    const std::vector<std::string>& own = stay ? target.stay : target.variables;
    overrides.insert(overrides.end(), own.begin(), own.end());
    return Environment(overrides);
}

bool Compare(const char* platformName, const std::vector<std::string>& platform, int runs) {
    const TTarget* targets[] = {&Program(), &Bare(), &BareInProgramFace()};
    constexpr int kTargets = 3;
    std::vector<TRun> results[kTargets];
    // One unmeasured run each fills the page cache and the font caches.
    for (const TTarget* t : targets) RunOnce(t->program, RunEnvironment(*t, platform, false));
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        // The order rotates too, so that none always runs right after another.
        for (int k = 0; k < kTargets; ++k) {
            const int which = (i + k) % kTargets;
            const TRun r = RunOnce(targets[which]->program, RunEnvironment(*targets[which], platform, false));
            if (r.bOk) results[which].push_back(r);
            else ++failures;
        }
    }
    std::printf("\n%s, %d runs each, alternating%s\n", platformName, runs,
                failures ? (" (" + std::to_string(failures) + " failed runs)").c_str() : "");
    std::printf("  %-25s %15s %15s %15s %13s %13s\n", "", "program", "bare, default", "bare, prog face",
                "ratio default", "ratio face");
    std::printf("  %-25s", "");
    for (int k = 0; k < kTargets; ++k) std::printf(" %7s %7s", "min", "median");
    std::printf(" %6s %6s %6s %6s\n", "min", "median", "min", "median");
    struct TRow {
        const char* label;
        double TRun::*field;
    };
    const TRow rows[] = {{"start to first frame, ms", &TRun::frameMs},
                         {"whole process, ms", &TRun::wholeMs},
                         {"quit (frame to end), ms", &TRun::quitMs},
                         {"CPU time, ms", &TRun::cpuMs},
                         {"peak resident, MiB", &TRun::rssMiB}};
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (const TRow& row : rows) {
        TStat s[kTargets];
        for (int k = 0; k < kTargets; ++k) {
            std::vector<double> v;
            for (const TRun& r : results[k]) v.push_back(r.*row.field);
            s[k] = Stat(v);
        }
        std::printf("  %-25s", row.label);
        for (int k = 0; k < kTargets; ++k) std::printf(" %7.1f %7.1f", s[k].min, s[k].median);
        std::printf(" %6.2f %6.2f %6.2f %6.2f\n", ratio(s[0].min, s[1].min), ratio(s[0].median, s[1].median),
                    ratio(s[0].min, s[2].min), ratio(s[0].median, s[2].median));
    }
    return failures == 0;
}

// Context switches of all threads of a process so far.
long long ContextSwitches(pid_t pid) {
    long long total = 0;
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    return total;
}

int Threads(pid_t pid) {
    std::error_code ec;
    int n = 0;
    for ([[maybe_unused]] const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        ++n;
    return n;
}

// Both programs of both platforms idle side by side: their wake-ups over 10 s, then the end.
void Idle(const std::vector<std::pair<const char*, std::vector<std::string>>>& platforms) {
    struct TIdle {
        std::string label;
        TChild child;
        long long before = 0;
        int threads = 0;
    };
    std::vector<TIdle> idle;
    for (const auto& [name, platform] : platforms)
        for (const TTarget* t : {&Program(), &Bare()})
            idle.push_back({std::string(t->name) + ", " + name, Spawn({t->program}, RunEnvironment(*t, platform, true))});
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (TIdle& i : idle) {
        i.before = ContextSwitches(i.child.pid);
        i.threads = Threads(i.child.pid);
    }
    constexpr int kSeconds = 10;
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    std::printf("\nidle for %d s (context switches of all threads), then SIGTERM\n", kSeconds);
    for (TIdle& i : idle) {
        const long long switches = ContextSwitches(i.child.pid) - i.before;
        const int64_t start = NowNs();
        kill(i.child.pid, SIGTERM);
        int status = 0;
        waitpid(i.child.pid, &status, 0);
        const double endMs = static_cast<double>(NowNs() - start) / 1e6;
        close(i.child.out);
        std::printf("  %-26s %2d threads %5lld wake-ups  ended in %6.1f ms with %d\n", i.label.c_str(), i.threads,
                    switches, endMs, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20;
    bool idle = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--idle") == 0) idle = true;
        else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) g_sProgram = argv[++i];
    }
    // A private settings folder: the first run writes the settings the others read, and no
    // user file is touched.
    CScopedConfigHome home;
    CXvfb xvfb;
    std::vector<std::pair<const char*, std::vector<std::string>>> platforms = {
        {"offscreen", {"QT_QPA_PLATFORM=offscreen"}}};
    if (xvfb.Start()) platforms.push_back({"Xvfb", {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.Display()}});
    else std::printf("Xvfb did not start: offscreen only\n");
    std::printf("program: %s\n", g_sProgram.c_str());
    bool ok = true;
    for (const auto& [name, platform] : platforms) ok = Compare(name, platform, runs) && ok;
    if (idle) Idle(platforms);
    return ok ? 0 : 1;
}
