// The settings file: where it lives, what the reader makes of bad content, and the writer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parameters/AtomicFile.h"
#include "parameters/SettingsFile.h"
#include "tests/support/core/OtherUser.h"
#include "tests/support/core/SimProcess.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Sets or clears an environment variable for the object's life.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value) : m_pszName(name) {
        if (const char* old = getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~CScopedEnv() {
        if (m_old) setenv(m_pszName, m_old->c_str(), 1);
        else unsetenv(m_pszName);
    }

private:
    const char* m_pszName;
    std::optional<std::string> m_old;
};

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(SettingsFile, FolderFollowsXdgConfigHome) {
    const CScopedEnv home("HOME", "/home/op");
    const std::pair<const char*, std::string> cases[] = {
        {"/srv/conf", "/srv/conf/RororuR"},
        {nullptr, "/home/op/.config/RororuR"},
        {"", "/home/op/.config/RororuR"},          // empty: ignored
        {"rel/conf", "/home/op/.config/RororuR"},  // relative: ignored
    };
    for (const auto& [xdg, folder] : cases) {
        const CScopedEnv env("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(SettingsFolder(), folder) << (xdg ? xdg : "(unset)");
        EXPECT_EQ(SettingsFilePath(), folder + "/settings");
    }
}

TEST(SettingsFile, ReaderTakesNameValueLinesInFileOrder) {
    CTempDir dir;
    const std::string path = dir.Path() + "/settings";
    const std::string n255(255, 'n'), v255(255, 'v');
    const struct {
        std::string bytes;
        Values values;
    } cases[] = {
        {"Port=1\nBaud=4\nChinese=0\n", {{"Port", "1"}, {"Baud", "4"}, {"Chinese", "0"}}},
        {"Chinese=1\r\nPort=-1\r\nBaud=2", {{"Chinese", "1"}, {"Port", "-1"}, {"Baud", "2"}}},
        {"Baud=2\r\r\n", {{"Baud", "2"}}},
        {"no equals\n\n=\nBaud==3\nPort= 2 \n", {{"", ""}, {"Baud", "=3"}, {"Port", " 2 "}}},
        {"Baud=1\nBaud=2\n", {{"Baud", "1"}, {"Baud", "2"}}},
        // Names and values that would not fit the reader's 256-byte buffers skip their line only.
        {n255 + "=" + v255 + "\n" + n255 + "n=1\nBaud=" + v255 + "v\nPort=0\n", {{n255, v255}, {"Port", "0"}}},
        {"", {}},
        // Not text, or too large: the file says nothing at all.
        {std::string("Baud=4\n\0Port=1\n", 15), {}},
        {"Baud=4\n" + std::string(64 * 1024, 'x'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        WriteRaw(path, c.bytes);
        Values values{{"stale", "entry"}};
        EXPECT_TRUE(ReadSettingsFile(path, values));
        EXPECT_EQ(values, c.values);
    }
    WriteRaw(path, "Baud=4\n" + std::string(64 * 1024 - 7, 'x'));  // exactly 64 KiB is still read
    Values values;
    EXPECT_TRUE(ReadSettingsFile(path, values));
    EXPECT_EQ(values, (Values{{"Baud", "4"}}));
}

TEST(SettingsFile, NoFileMeansNoSettings) {
    CTempDir dir;
    Values values{{"stale", "entry"}};
    EXPECT_FALSE(ReadSettingsFile(dir.Path() + "/settings", values));
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(ReadSettingsFile(dir.Path(), values));  // a folder is not a file
}

TEST(SettingsFile, WriterCreatesPrivateFoldersAndReadsBack) {
    CTempDir dir;
    const std::string path = dir.Path() + "/a/RororuR/settings";
    const Values values = {{"Port", "-1"}, {"Baud", "4"}, {"Chinese", "1"}};
    ASSERT_TRUE(WriteSettingsFile(path, values));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, 1000));
    EXPECT_EQ(bytes, "Port=-1\nBaud=4\nChinese=1\n");
    struct stat st {};
    ASSERT_EQ(stat((dir.Path() + "/a/RororuR").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    Values back;
    ASSERT_TRUE(ReadSettingsFile(path, back));
    EXPECT_EQ(back, values);
}

// Storing the same choices again (every run's end) leaves the file itself in place; a change,
// or a file with anything else in it, is written anew.
TEST(SettingsFile, WriterLeavesAFileWithTheSameValuesAlone) {
    CTempDir dir;
    const std::string path = dir.Path() + "/settings";
    auto inode = [&] {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const Values values = {{"Port", "0"}, {"Baud", "2"}};
    ASSERT_TRUE(WriteSettingsFile(path, values));
    const ino_t first = inode();
    ASSERT_TRUE(WriteSettingsFile(path, values));
    EXPECT_EQ(inode(), first);
    WriteRaw(path, "Port=0\nBaud=2\nextra\n");
    const ino_t edited = inode();
    ASSERT_TRUE(WriteSettingsFile(path, values));
    EXPECT_NE(inode(), edited);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, 1000));
    EXPECT_EQ(bytes, "Port=0\nBaud=2\n");
    ASSERT_TRUE(WriteSettingsFile(path, {{"Port", "1"}, {"Baud", "2"}}));
    ASSERT_TRUE(ReadWholeFile(path, bytes, 1000));
    EXPECT_EQ(bytes, "Port=1\nBaud=2\n");
}

TEST(SettingsFile, WriterRefusesWhatWouldNotReadBack) {
    CTempDir dir;
    const std::string path = dir.Path() + "/settings";
    ASSERT_TRUE(WriteSettingsFile(path, {{"Baud", "2"}}));
    const Values bad[] = {
        {{"Ba=ud", "1"}},
        {{"Baud", "1\nPort=3"}},
        {{"Baud", "1\r"}},
        {{"Baud", std::string("1\0", 2)}},
        {{"Baud", std::string(256, '1')}},
    };
    for (const Values& values : bad) {
        EXPECT_FALSE(WriteSettingsFile(path, values));
        EXPECT_FALSE(IsStorableSetting(values[0].first, values[0].second)) << "the check a caller asks first agrees";
    }
    EXPECT_FALSE(WriteSettingsFile(dir.Path() + "/settings/x", {{"Baud", "1"}}));  // folder is a file
    Values back;
    ASSERT_TRUE(ReadSettingsFile(path, back));
    EXPECT_EQ(back, (Values{{"Baud", "2"}}));
}

// The file dialogs' folder: any path the store takes comes back byte for byte, beside the
// values of the registry's names.
TEST(SettingsFile, AFolderPathComesBackAsWritten) {
    CTempDir dir;
    const std::string path = dir.Path() + "/settings";
    for (const std::string& folder : {std::string("/home/u/radio files/"), std::string("/data/a=b/固件 2026/"),
                                      std::string("/") + std::string(253, 'd') + "/"}) {
        ASSERT_TRUE(IsStorableSetting("Folder", folder)) << folder;
        const Values values = {{"Port", "0"}, {"Baud", "2"}, {"Chinese", "1"}, {"Folder", folder}};
        ASSERT_TRUE(WriteSettingsFile(path, values));
        Values back;
        ASSERT_TRUE(ReadSettingsFile(path, back));
        EXPECT_EQ(back, values);
    }
    EXPECT_FALSE(IsStorableSetting("Folder", "/" + std::string(254, 'd') + "/"));
}

// A settings file that its owner cannot read (mode 0000 or 0200) still gives its values, so
// the end of the program saves them instead of the defaults, and it is readable from then on.
// New settings files are the owner's alone. Run as an ordinary user: root reads any file.
TEST(SettingsFile, AFileItsOwnerCannotReadStillGivesItsValues) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    CTempDir dir;
    ASSERT_EQ(chown(dir.Path().c_str(), kOtherUid, kOtherGid), 0);
    for (const mode_t mode : {0000, 0200, 0040}) {
        SCOPED_TRACE(mode);
        const std::string path = dir.Path() + "/settings";
        const int rc = RunAsOtherUser([&] {
            umask(022);
            unlink(path.c_str());
            if (!WriteSettingsFile(path, {{"Port", "2"}, {"Baud", "4"}, {"Chinese", "0"}})) return 1;
            struct stat st {};
            if (stat(path.c_str(), &st) != 0 || (st.st_mode & 0777) != 0600) return 2;
            if (chmod(path.c_str(), mode) != 0) return 3;
            Values values;
            if (!ReadSettingsFile(path, values)) return 4;
            if (values != Values{{"Port", "2"}, {"Baud", "4"}, {"Chinese", "0"}}) return 5;
            // What the end of the program does with them.
            if (!WriteSettingsFile(path, values)) return 6;
            if (!ReadSettingsFile(path, values) || values.size() != 3) return 7;
            return 0;
        });
        EXPECT_EQ(rc, 0);
    }
}

// No home folder gives no store at all, never one in a shared folder such as /tmp.
TEST(SettingsFile, WithoutAHomeFolderNothingIsStored) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a user without a passwd entry";
    const CScopedEnv home("HOME", nullptr);
    const CScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    constexpr uid_t kNoEntry = 54321;
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(kNoEntry, kNoEntry, kNoEntry) != 0 ||
            setresuid(kNoEntry, kNoEntry, kNoEntry) != 0) {
            _exit(255);
        }
        const bool none = SettingsFolder().empty() && SettingsFilePath().empty() && !IsSafeSettingsPath(SettingsFilePath());
        _exit(none && !WriteSettingsFile(SettingsFilePath(), {{"Port", "1"}}) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The settings folder is used only where no other user may change names in it or above it:
// one that another user owns (with a link planted to the user's file, or a dangling one), one
// that anyone or another group may write, one below a folder anyone may write. A folder of
// the user's own, also below a sticky one as /tmp is, works.
TEST(SettingsFile, OnlyAFolderOfTheUsersOwnHoldsTheSettings) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    struct {
        const char* name;
        mode_t parentMode;  // the folder XDG_CONFIG_HOME names, the user's
        bool bOthersFolder;  // RororuR made by the other user, with the link planted
        mode_t folderMode;
        gid_t folderGroup;
        bool bDangling;  // the planted link points at no file
        bool bSafe;
    } cases[] = {
        {"another user's folder", 0755, true, 0755, kOtherGid, false, false},
        {"another user's folder, dangling link", 0755, true, 0755, kOtherGid, true, false},
        {"anyone may write it", 0755, false, 0777, 0, false, false},
        {"another group may write it", 0755, false, 0770, kOtherGid, false, false},
        {"below a folder anyone may write", 0777, false, 0700, 0, false, false},
        {"the user's own", 0755, false, 0700, 0, false, true},
        {"the user's own, below a sticky folder", 01777, false, 0700, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        const std::string base = dir.Path() + "/xdg", folder = base + "/RororuR", victim = dir.Path() + "/victim";
        ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
        ASSERT_EQ(chmod(base.c_str(), c.parentMode), 0);
        ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
        WriteRaw(victim, "the user's own file\n");
        if (c.bOthersFolder) {
            ASSERT_EQ(chown(base.c_str(), kOtherUid, kOtherGid), 0);
            const int rc = RunAsOtherUser([&] {
                if (mkdir(folder.c_str(), c.folderMode) != 0) return 1;
                return symlink(c.bDangling ? (dir.Path() + "/created").c_str() : victim.c_str(), (folder + "/settings").c_str());
            });
            ASSERT_EQ(rc, 0);
        } else {
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            ASSERT_EQ(chown(folder.c_str(), 0, c.folderGroup), 0);
            ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        }
        const CScopedEnv xdg("XDG_CONFIG_HOME", base.c_str());
        EXPECT_EQ(IsSafeSettingsPath(SettingsFilePath()), c.bSafe);
        EXPECT_EQ(WriteSettingsFile(SettingsFilePath(), {{"Port", "1"}}), c.bSafe);
        Values values;
        EXPECT_EQ(ReadSettingsFile(SettingsFilePath(), values), c.bSafe);
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own file\n");
        EXPECT_NE(access((dir.Path() + "/created").c_str(), F_OK), 0);
    }
}

}  // namespace
