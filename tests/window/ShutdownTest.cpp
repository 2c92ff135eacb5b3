// The end of the program while the firmware worker is busy: the window goes away cleanly,
// the worker stops without touching it again, and the settings are still saved.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/app/MainWindowFixture.h"

namespace {

class ShutdownTest : public CMainWindowFixture {
protected:
    std::string WriteImage(size_t size) {
        const std::string path = m_dir.Path() + "/big.dwn";
        std::ofstream(path, std::ios::binary) << std::string(size, '\x5A');
        return path;
    }

    // Destroys the window and says how long it took (a generous hang guard, not a goal).
    double DestroyTimed() {
        const auto start = std::chrono::steady_clock::now();
        DestroyWindow();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    CTempDir m_dir;
};

// Mid-upload: the worker is between pages or waiting for a reply when the window goes.
TEST_F(ShutdownTest, WindowDestroyedDuringUploadStopsTheWorkerAndSavesSettings) {
    // Late answers keep the upload busy in its reply waits.
    CSimProcess& sim = StartSim({"--delay", "20"});
    WriteSettings("Port=0\nBaud=1\nChinese=0\n");
    DlgMain& dlg = CreateWindow();
    Desktop().QueueFileAnswer(WriteImage(4096 + 256 * 200));
    dlg.m_bUpgradeRequested = true;
    // Wait until some program pages went out.
    for (int i = 0; i < 1000 && sim.Commands().size() < 8; ++i) PumpEvents(5);
    ASSERT_GE(sim.Commands().size(), 8u) << "the upload did not start";

    EXPECT_LT(DestroyTimed(), 10.0);
    EXPECT_FALSE(HasWindow());
    const std::string settings = ReadSettings();
    EXPECT_NE(settings.find("Baud=1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Chinese=0"), std::string::npos) << settings;

    // Nothing more goes out once the window is gone, and the upload never finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto commands = sim.Commands();
    for (const std::string& c : commands) EXPECT_NE(c, "ISP finish");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(sim.Commands().size(), commands.size());
}

// The worker is blocked in its call to the UI thread for the file dialog when the program
// ends: it is released, and no dialog appears during the shutdown.
TEST_F(ShutdownTest, FileDialogIsNotShownWhileTheProgramEnds) {
    StartSim();
    DlgMain& dlg = CreateWindow();
    Desktop().QueueFileAnswer(WriteImage(4096 + 512));
    dlg.m_bUpgradeRequested = true;
    // No events are pumped: the worker's request for the dialog waits for the UI thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(DestroyTimed(), 10.0);
    EXPECT_TRUE(Desktop().FileDialogs().empty());
    EXPECT_NE(ReadSettings().find("Chinese="), std::string::npos);
}

// A window destroyed right away, with the worker only polling.
TEST_F(ShutdownTest, IdleWorkerStopsAtOnce) {
    CreateWindow();
    EXPECT_LT(DestroyTimed(), 10.0);
    EXPECT_NE(ReadSettings().find("Port="), std::string::npos);
}

}  // namespace
