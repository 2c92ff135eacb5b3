#pragma once
// The kill loops of the crash-safety tests: a child repeats a write forever and is killed
// with SIGKILL at a random moment, again and again, and the file must hold a whole content
// after every kill. QUORIN_KILLS=<n> sets the number of kills of every such loop (a quick run
// while working, a long one before a release).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

// The number of kills: QUORIN_KILLS when set, else the loop's own default.
inline int KillRuns(int nDefault) {
    if (const char* env = std::getenv("QUORIN_KILLS")) return std::max(1, std::atoi(env));
    return nDefault;
}

// Forks a child that runs write(n) for n = first, first + 1, ... until it is killed, kills it
// after delayUs microseconds and reaps it. The child dies with the test process, so a failed
// assertion in the parent leaves no writer behind. False when fork or waitpid fails.
template <typename Write>
bool KillAWriter(Write write, unsigned first, useconds_t delayUs) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        for (unsigned n = first;; ++n) write(n);
    }
    usleep(delayUs);
    kill(pid, SIGKILL);
    int status = 0;
    return waitpid(pid, &status, 0) == pid;
}
