// The program's two file writers, the configuration export and the settings save, killed at a
// random moment while they replace their file over and over: afterwards the file holds the
// old or the new content byte for byte, never a part or nothing, and what the kills leave
// behind is at most one temporary file each, which the stale-file cleanup takes away.
// QUORIN_KILLS=<n> runs n kills of each writer instead of 1000.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "parameters/AtomicFile.h"
#include "parameters/ConfigFile.h"
#include "parameters/SettingsFile.h"
#include "tests/support/core/KillLoop.h"
#include "tests/support/core/SimProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::vector<std::pair<std::string, std::string>>;

std::string Read(const std::string& path) {
    std::string s;
    return ReadWholeFile(path, s, 1 << 20) ? s : "<unreadable>";
}

// Puts every file of the folder an hour into the past, so that the next write counts the
// leftovers among them as stale.
void Age(const std::string& folder) {
    const timeval old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const std::string& name : FolderEntries(folder)) utimes((folder + "/" + name).c_str(), old);
}

RadioParameters Parameters(bool bNew) {
    RadioParameters p;
    if (bNew) {
        p.Channel = {"", "450.12500", "455.00000", "460.25000", "465.50000", "412.00000", "420.75000", "430.00000",
                     "469.99000", ""};
        p.ProtocolType = 8;
        p.CurrentChannel = 2;
        p.PortBaudRate = 4;
        p.LinkBaudRate = 1;
        p.HighPower = 0;
        p.LowPower = 2;
    } else {
        p.Channel = {"458.05000", "450.05000", "", "", "", "", "", "", "", "频道十"};
    }
    return p;
}

// One writer of the program: where it writes and how, old or new content.
struct Writer {
    const char* name;
    std::function<std::string(const std::string& home)> target;
    std::function<bool(const std::string& path, bool bNew)> write;
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

const Writer kWriters[] = {
    {"ConfigExport",
     [](const std::string& home) { return ConfigSaveName(home + "/exported"); },
     [](const std::string& path, bool bNew) { return WriteFileAtomically(path, FormatConfigFile(Parameters(bNew))); }},
    {"SettingsSave",
     [](const std::string&) { return SettingsFilePath(); },
     [](const std::string& path, bool bNew) {
         return WriteSettingsFile(path, bNew ? Values{{"Port", "11"}, {"Baud", "4"}, {"Chinese", "0"}}
                                             : Values{{"Port", "0"}, {"Baud", "2"}, {"Chinese", "1"}});
     }},
};

class CrashSafeFiles : public ::testing::TestWithParam<Writer> {
protected:
    CScopedConfigHome m_home;
};

TEST_P(CrashSafeFiles, AKilledWriterLeavesTheOldOrTheNewContent) {
    const Writer& w = GetParam();
    const int kills = KillRuns(1000);
    const std::string path = w.target(m_home.Path());
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string base = path.substr(path.rfind('/') + 1);
    const std::string tempPrefix = "." + base + ".tmp";

    // The two contents as the writer itself puts them on disk.
    ASSERT_TRUE(w.write(path, false));
    const std::string oldBytes = Read(path);
    ASSERT_TRUE(w.write(path, true));
    const std::string newBytes = Read(path);
    ASSERT_FALSE(oldBytes.empty());
    ASSERT_NE(oldBytes, newBytes);

    // Kills spread over a few writes: the range follows what one write costs on this disk.
    const auto probeStart = Clock::now();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(w.write(path, i & 1));
    const auto writeUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - probeStart).count() / 10;
    std::mt19937 rng(4711);
    std::uniform_int_distribution<long> delay(0, 200 + 3 * writeUs);

    int seenOld = 0, seenNew = 0, midWrite = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kills; ++i) {
        // Leftovers of earlier kills are stale for this child: its cleanup runs under the kill too.
        Age(folder);
        ASSERT_TRUE(KillAWriter([&](unsigned n) { w.write(path, n & 1); }, static_cast<unsigned>(i),
                                static_cast<useconds_t>(delay(rng))));

        const std::string now = Read(path);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "kill " << i << ": " << now.size() << " bytes:\n" << now;
        ++(now == oldBytes ? seenOld : seenNew);
        // Every file but the target is a temporary file of ours; the aged ones are earlier
        // kills' leftovers, a fresh one is this kill's: a kill cuts off one write, and a
        // finished write leaves nothing.
        int fresh = 0;
        for (const std::string& name : FolderEntries(folder)) {
            if (name == base) continue;
            ASSERT_TRUE(name.size() == tempPrefix.size() + 6 && name.rfind(tempPrefix, 0) == 0)
                << "kill " << i << " left " << name;
            struct stat st {};
            if (stat((folder + "/" + name).c_str(), &st) == 0 && st.st_mtime > time(nullptr) - 600) ++fresh;
        }
        ASSERT_LE(fresh, 1) << "kill " << i;
        midWrite += fresh;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const size_t left = FolderEntries(folder).size() - 1;
    std::printf("%s: kills %d, old %d, new %d, cut mid-write %d, temporary files left %zu, write %ld us, %.1f s\n",
                w.name, kills, seenOld, seenNew, midWrite, left, static_cast<long>(writeUs), seconds);
    if (kills >= 100) {
        // Otherwise the kills missed the writes and proved nothing.
        EXPECT_GT(seenOld, 0);
        EXPECT_GT(seenNew, 0);
        EXPECT_GT(midWrite, 0);
    }

    // The next write succeeds beside the leftovers and, as they are stale, removes them all.
    Age(folder);
    ASSERT_TRUE(w.write(path, false));
    EXPECT_EQ(Read(path), oldBytes);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{base});
}

INSTANTIATE_TEST_SUITE_P(Writers, CrashSafeFiles, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& param) { return std::string(param.param.name); });

}  // namespace
