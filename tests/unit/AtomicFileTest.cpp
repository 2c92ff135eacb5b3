// Whole-file replacement: every failure leaves the old file byte for byte and no temporary
// file; a writer killed at any moment leaves the old or the new content, never a part.
// QUORIN_ATOMIC_KILLS=<n> runs the kill loop n times instead of 200.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "parameters/AtomicFile.h"
#include "tests/support/core/SimProcess.h"

namespace {

std::string Read(const std::string& path) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(path, s, 1 << 24)) << path;
    return s;
}

mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Runs fn in a child and gives back its exit code (-1 when it did not exit normally).
template <class Fn> int InChild(Fn fn) {
    const pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class AtomicFile : public ::testing::Test {
protected:
    CTempDir m_dir;
    std::string m_sPath = m_dir.Path() + "/target.cfg";
    const std::string m_sOld = "old content\r\n";

    void SetUp() override { ASSERT_TRUE(WriteFileAtomically(m_sPath, m_sOld)); }
};

TEST_F(AtomicFile, ReplacesTheContentAndKeepsThePermissions) {
    EXPECT_EQ(Mode(m_sPath), 0644u);
    ASSERT_EQ(chmod(m_sPath.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(m_sPath, "new"));
    EXPECT_EQ(Read(m_sPath), "new");
    EXPECT_EQ(Mode(m_sPath), 0600u);
    ASSERT_TRUE(WriteFileAtomically(m_sPath, ""));
    EXPECT_EQ(Read(m_sPath), "");
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"target.cfg"});
}

TEST_F(AtomicFile, WritesThroughALinkAndKeepsIt) {
    const std::string link = m_dir.Path() + "/link.cfg";
    ASSERT_EQ(symlink(m_sPath.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(link, "via link"));
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read(m_sPath), "via link");
}

TEST_F(AtomicFile, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    // A folder that does not exist.
    EXPECT_FALSE(WriteFileAtomically(m_dir.Path() + "/missing/target.cfg", "x"));
    // A target that is a folder.
    const std::string folder = m_dir.Path() + "/folder.cfg";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(WriteFileAtomically(folder, "x"));
    EXPECT_TRUE(FolderEntries(folder).empty());
    EXPECT_FALSE(WriteFileAtomically("", "x"));

    // A full disk: a file size limit makes write() fail with EFBIG part way.
    const std::string big(256 * 1024, 'b');
    const int rc = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 2;
        return WriteFileAtomically(m_sPath, big) ? 1 : 0;
    });
    EXPECT_EQ(rc, 0) << "the write past the size limit must fail";

    EXPECT_EQ(Read(m_sPath), m_sOld);
    std::vector<std::string> names = FolderEntries(m_dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.cfg", "target.cfg"}));
}

TEST_F(AtomicFile, ReadsAreCappedAndRefuseNonFiles) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(m_sPath, s, m_sOld.size()));
    EXPECT_EQ(s, m_sOld);
    EXPECT_FALSE(ReadWholeFile(m_sPath, s, m_sOld.size() - 1));
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(ReadFilePrefix(m_sPath, s, 3));
    EXPECT_EQ(s, "old");
    EXPECT_FALSE(ReadWholeFile(m_dir.Path(), s, 100));
    EXPECT_FALSE(ReadWholeFile(m_dir.Path() + "/none", s, 100));
    // A pipe without a writer must not block the reader.
    const std::string fifo = m_dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(fifo, s, 100));
}

// A leftover of a killed write is removed by a later write once it is a minute old; a fresh
// one may belong to a write running now and is left.
TEST_F(AtomicFile, StaleTemporaryFilesAreRemoved) {
    const std::string stale = m_dir.Path() + "/.target.cfg.tmpAb12Cd";
    const std::string fresh = m_dir.Path() + "/.target.cfg.tmpZz99Yy";
    const std::string other = m_dir.Path() + "/.other.cfg.tmpAb12Cd";
    for (const std::string& p : {stale, fresh, other}) ASSERT_TRUE(WriteFileAtomically(p, "part"));
    const timeval old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes(stale.c_str(), old), 0);
    ASSERT_EQ(utimes(other.c_str(), old), 0);
    ASSERT_TRUE(WriteFileAtomically(m_sPath, "new"));
    EXPECT_NE(access(stale.c_str(), F_OK), 0);
    EXPECT_EQ(access(fresh.c_str(), F_OK), 0);
    EXPECT_EQ(access(other.c_str(), F_OK), 0);  // another file's leftovers are its own business
}

TEST_F(AtomicFile, AKilledWriterLeavesTheOldOrTheNewContent) {
    int kills = 200;
    if (const char* env = getenv("QUORIN_ATOMIC_KILLS")) kills = std::max(1, atoi(env));
    const std::string a(100 * 1024, 'a');
    const std::string b = "short content\r\n";
    ASSERT_TRUE(WriteFileAtomically(m_sPath, a));

    bool seenA = false, seenB = false;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay(0, 4000);
    for (int i = 0; i < kills; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (unsigned n = 0;; ++n) WriteFileAtomically(m_sPath, (n & 1) ? a : b);
        }
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string now = Read(m_sPath);
        ASSERT_TRUE(now == a || now == b) << "iteration " << i << ": " << now.size() << " bytes";
        (now == a ? seenA : seenB) = true;
    }
    const size_t leftovers = FolderEntries(m_dir.Path()).size() - 1;
    std::printf("kills %d, temporary files left %zu, both contents seen %d\n", kills, leftovers, seenA && seenB);
    // Leftovers of the kills are harmless: the next write succeeds, and once they are a minute
    // old it removes them.
    ASSERT_TRUE(WriteFileAtomically(m_sPath, b));
    EXPECT_EQ(Read(m_sPath), b);
    const timeval old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const std::string& name : FolderEntries(m_dir.Path())) utimes((m_dir.Path() + "/" + name).c_str(), old);
    ASSERT_TRUE(WriteFileAtomically(m_sPath, a));
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"target.cfg"});
}

}  // namespace
