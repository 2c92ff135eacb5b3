// The settings file: where it lives, what the reader makes of bad content, and the writer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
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

}  // namespace
