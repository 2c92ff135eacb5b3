// Whole-file replacement: every failure leaves the old file byte for byte and no temporary
// file; a writer killed at any moment leaves the old or the new content, never a part.
// QUORIN_KILLS=<n> runs the kill loop n times instead of 200.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "parameters/AtomicFile.h"
#include "tests/support/core/KillLoop.h"
#include "tests/support/core/OtherUser.h"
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

// A dangling link is followed as a link to an existing file is: the file is made where it
// points, and the link stays.
TEST_F(AtomicFile, ADanglingLinkGetsItsFileMadeWhereItPoints) {
    const std::string link = m_dir.Path() + "/dangling.cfg", made = m_dir.Path() + "/made.cfg";
    ASSERT_EQ(symlink("made.cfg", link.c_str()), 0);  // relative, as ln -s writes it
    ASSERT_TRUE(WriteFileAtomically(link, "via dangling link"));
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read(made), "via dangling link");
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A file with a second hard link is rewritten in place: both names show the new content, and
// no name is left behind with the old one.
TEST_F(AtomicFile, AFileWithOtherNamesGetsTheContentUnderEachOfThem) {
    const std::string other = m_dir.Path() + "/other.cfg";
    ASSERT_EQ(link(m_sPath.c_str(), other.c_str()), 0);
    const ino_t before = Inode(m_sPath);
    ASSERT_TRUE(WriteFileAtomically(m_sPath, "new"));
    EXPECT_EQ(Read(other), "new");
    ASSERT_TRUE(WriteFileIfChanged(other, "newer, and longer than before"));
    EXPECT_EQ(Read(m_sPath), "newer, and longer than before");
    ASSERT_TRUE(WriteFileAtomically(other, ""));
    EXPECT_EQ(Read(m_sPath), "");
    EXPECT_EQ(Inode(m_sPath), before);
    EXPECT_EQ(Inode(other), before);
    EXPECT_EQ(Sorted(FolderEntries(m_dir.Path())), (std::vector<std::string>{"other.cfg", "target.cfg"}));
}

// New files get 0666 (OwnerOnly: 0600) less the umask; an existing file keeps its mode, but
// one that hid the file from its owner gets the owner's read bit.
TEST_F(AtomicFile, ModesOfNewAndReplacedFiles) {
    const mode_t oldMask = umask(027);
    const struct {
        const char* name;
        int existing;  // -1: a new file
        ENewFileMode newMode;
        mode_t expected;
    } cases[] = {
        {"new.cfg", -1, ENewFileMode::Shared, 0640},
        {"settings", -1, ENewFileMode::OwnerOnly, 0600},
        {"shared.cfg", 0666, ENewFileMode::Shared, 0666},  // the umask is for new files only
        {"private.cfg", 0600, ENewFileMode::Shared, 0600},
        {"writeonly.cfg", 0200, ENewFileMode::Shared, 0600},
        {"group.cfg", 0020, ENewFileMode::OwnerOnly, 0420},
    };
    for (const auto& c : cases) {
        const std::string path = m_dir.Path() + "/" + c.name;
        if (c.existing >= 0) {
            ASSERT_TRUE(WriteFileAtomically(path, "old"));
            ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.existing)), 0);
        }
        EXPECT_TRUE(WriteFileAtomically(path, "new", nullptr, c.newMode)) << c.name;
        EXPECT_EQ(Mode(path), c.expected) << c.name;
    }
    umask(oldMask);
}

// A writer as an ordinary user may write where a plain open for writing could: not over a file
// that is not the user's to write (even in the user's own folder), but into a file the user may
// write in a folder that takes no new file (rewritten in place, same file).
TEST(AtomicFileAsUser, WritesWhereAPlainOpenWouldAndNowhereElse) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set up other users' files";
    CTempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string own = dir.Path() + "/own", root = dir.Path() + "/root", shared = dir.Path() + "/shared";
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    ASSERT_EQ(chown(own.c_str(), kOtherUid, kOtherGid), 0);
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const struct {
        std::string path;
        uid_t owner;
        mode_t mode;
        bool bWritten;
        EFileWriteFailure why;
        bool bInPlace;
    } cases[] = {
        {own + "/theirs.cfg", 0, 0644, false, EFileWriteFailure::NotWritable, false},
        {own + "/readonly.cfg", kOtherUid, 0444, false, EFileWriteFailure::NotWritable, false},
        {own + "/mine.cfg", kOtherUid, 0644, true, EFileWriteFailure::None, false},
        {root + "/mine.cfg", kOtherUid, 0640, true, EFileWriteFailure::None, true},
        {root + "/open.cfg", 0, 0666, true, EFileWriteFailure::None, true},
        {shared + "/open.cfg", 0, 0666, true, EFileWriteFailure::None, true},  // sticky: no rename over it
        {root + "/new.cfg", 0, 0, false, EFileWriteFailure::Failed, false},    // nowhere to create it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const bool bExisting = c.mode != 0;
        if (bExisting) {
            ASSERT_TRUE(WriteFileAtomically(c.path, "old content"));
            ASSERT_EQ(chown(c.path.c_str(), c.owner, c.owner == 0 ? 0 : kOtherGid), 0);
            ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
        }
        const ino_t before = bExisting ? Inode(c.path) : 0;
        const std::string folder = c.path.substr(0, c.path.rfind('/'));
        const std::vector<std::string> entries = FolderEntries(folder);
        const int rc = RunAsOtherUser([&] {
            EFileWriteFailure why = EFileWriteFailure::None;
            const bool bOk = WriteFileAtomically(c.path, "new", &why);
            return (bOk ? 16 : 0) | static_cast<int>(why);
        });
        ASSERT_GE(rc, 0);
        EXPECT_EQ((rc & 16) != 0, c.bWritten);
        EXPECT_EQ(static_cast<EFileWriteFailure>(rc & 15), c.why);
        if (bExisting) {
            EXPECT_EQ(Read(c.path), c.bWritten ? "new" : "old content");
            if (c.bInPlace) {
                EXPECT_EQ(Inode(c.path), before);
                EXPECT_EQ(Mode(c.path), c.mode);
            }
        }
        EXPECT_EQ(Sorted(FolderEntries(folder)), Sorted(entries)) << "no temporary file left";
    }
}

// A save by root over a user's file leaves the file theirs: its owner, group and mode as they
// were (the set-id bits too, which a change of owner clears), from either writer.
TEST(AtomicFileAsRoot, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to write another user's file";
    CTempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    using Writer = bool (*)(const std::string&, const std::string&, EFileWriteFailure*, ENewFileMode);
    const std::pair<const char*, Writer> writers[] = {{"WriteFileAtomically", WriteFileAtomically},
                                                      {"WriteFileIfChanged", WriteFileIfChanged}};
    for (const auto& [name, write] : writers) {
        for (const mode_t mode : {mode_t{0640}, mode_t{04750}}) {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            const std::string path = dir.Path() + "/theirs.cfg";
            ASSERT_TRUE(WriteFileAtomically(path, "old content"));
            ASSERT_EQ(chown(path.c_str(), kOtherUid, kOtherGid), 0);
            ASSERT_EQ(chmod(path.c_str(), mode), 0);
            const ino_t before = Inode(path);
            ASSERT_TRUE(write(path, "new", nullptr, ENewFileMode::Shared));
            EXPECT_EQ(Read(path), "new");
            EXPECT_NE(Inode(path), before) << "replaced, not rewritten in place";
            struct stat st {};
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, kOtherUid);
            EXPECT_EQ(st.st_gid, kOtherGid);
            EXPECT_EQ(st.st_mode & 07777, mode);
            // The owner may still read and write their file.
            EXPECT_EQ(RunAsOtherUser([&] { return access(path.c_str(), R_OK | W_OK) == 0 ? 0 : 1; }), 0);
            ASSERT_EQ(unlink(path.c_str()), 0);
        }
    }
}

// The protected_symlinks rule, which root is subject to as well: in a sticky world-writable
// folder a link is followed only when it is the writer's own or the folder owner's.
TEST(AtomicFileLinks, ALinkPlantedInASharedStickyFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
    CTempDir dir;
    const std::string victim = dir.Path() + "/victim.cfg", sticky = dir.Path() + "/tmp", plain = dir.Path() + "/open";
    ASSERT_TRUE(WriteFileAtomically(victim, "precious"));
    ASSERT_EQ(mkdir(sticky.c_str(), 01777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(plain.c_str(), 0777), 0);
    ASSERT_EQ(chmod(plain.c_str(), 0777), 0);
    auto plant = [](const std::string& link, const std::string& to, uid_t owner) {
        EXPECT_EQ(symlink(to.c_str(), link.c_str()), 0);
        EXPECT_EQ(lchown(link.c_str(), owner, owner), 0);
    };
    const std::string other = dir.Path() + "/other.cfg";
    plant(sticky + "/export.cfg", victim, kOtherUid);
    plant(sticky + "/new.cfg", dir.Path() + "/planted-new.cfg", kOtherUid);  // dangling
    plant(sticky + "/chain.cfg", sticky + "/export.cfg", 0);                   // own link to a planted one
    plant(sticky + "/mine.cfg", other, 0);
    plant(plain + "/theirs.cfg", dir.Path() + "/plain.cfg", kOtherUid);       // no sticky folder
    for (const char* name : {"/export.cfg", "/new.cfg", "/chain.cfg"}) {
        EFileWriteFailure why = EFileWriteFailure::None;
        EXPECT_FALSE(WriteFileAtomically(sticky + name, "planted", &why)) << name;
        EXPECT_EQ(why, EFileWriteFailure::UnsafeLink) << name;
    }
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_NE(access((dir.Path() + "/planted-new.cfg").c_str(), F_OK), 0);
    EXPECT_EQ(Sorted(FolderEntries(sticky)), (std::vector<std::string>{"chain.cfg", "export.cfg", "mine.cfg", "new.cfg"}));

    EXPECT_TRUE(WriteFileAtomically(sticky + "/mine.cfg", "mine"));
    EXPECT_EQ(Read(other), "mine");
    EXPECT_TRUE(WriteFileAtomically(plain + "/theirs.cfg", "plain"));
    EXPECT_EQ(Read(dir.Path() + "/plain.cfg"), "plain");
    // The folder's owner planted it: the rule lets it through.
    ASSERT_EQ(chown(sticky.c_str(), kOtherUid, kOtherGid), 0);
    EXPECT_TRUE(WriteFileAtomically(sticky + "/export.cfg", "owner's link"));
    EXPECT_EQ(Read(victim), "owner's link");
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
    const int kills = KillRuns(200);
    const std::string a(100 * 1024, 'a');
    const std::string b = "short content\r\n";
    ASSERT_TRUE(WriteFileAtomically(m_sPath, a));

    bool seenA = false, seenB = false;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay(0, 4000);
    for (int i = 0; i < kills; ++i) {
        ASSERT_TRUE(KillAWriter([&](unsigned n) { WriteFileAtomically(m_sPath, (n & 1) ? a : b); }, 0,
                                static_cast<useconds_t>(delay(rng))));
        const std::string now = Read(m_sPath);
        ASSERT_TRUE(now == a || now == b) << "iteration " << i << ": " << now.size() << " bytes";
        (now == a ? seenA : seenB) = true;
    }
    const size_t leftovers = FolderEntries(m_dir.Path()).size() - 1;
    std::printf("kills %d, temporary files left %zu, both contents seen %d\n", kills, leftovers, seenA && seenB);
    // Each temporary file left is a kill that landed mid-write, between its creation and the
    // rename: the case the test is for.
    if (kills >= 50) {
        EXPECT_GT(leftovers, 0u) << "no kill landed mid-write";
        EXPECT_TRUE(seenA && seenB) << "the kills did not land on both writes";
    }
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
