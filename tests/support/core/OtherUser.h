// Runs a piece of a test as an ordinary user, so that permission bits count (tests run as root
// in CI, and root may write any file).
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The user that the tests act as: "nobody".
constexpr uid_t kOtherUid = 65534;
constexpr gid_t kOtherGid = 65534;

// Runs fn in a child process as kOtherUid (needs root) and gives back its exit code; -1 when
// the child could not become that user or did not exit normally.
template <class Fn> int RunAsOtherUser(Fn fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(kOtherGid, kOtherGid, kOtherGid) != 0 ||
            setresuid(kOtherUid, kOtherUid, kOtherUid) != 0)
            _exit(255);
        _exit(fn());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}
