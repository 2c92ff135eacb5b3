// A gtest fixture for tests of the main window on Qt's offscreen platform: a private config
// home and a scripted desktop per test, the simulated radio, input through the kit's model in
// window coordinates, event pumping and screenshots. The port list sees only the simulators
// started by the test (the machine's own serial devices are hidden).
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/app/DesktopFake.h"
#include "tests/support/app/MainPage.h"
#include "tests/support/core/SimProcess.h"
#include "ui/DlgMain.h"

class CMainWindowFixture : public ::testing::Test {
protected:
    CMainWindowFixture();
    ~CMainWindowFixture() override;
    void TearDown() override;

    // Starts quorin-radiosim as COM com with the extra arguments; call it before CreateWindow
    // so that the port list sees it. Fails the test when the simulator does not come up.
    CSimProcess& StartSim(std::vector<std::string> args = {}, unsigned com = 5);
    // Replaces the settings file with content (written as is, the folder created).
    void WriteSettings(const std::string& content);
    std::string SettingsPath() const;
    // The settings file's content, empty when there is none.
    std::string ReadSettings() const;

    // Constructs the main window (created, centred, shown) and pumps the events once.
    DlgMain& CreateWindow();
    // Destroys the window, which saves the settings; nothing when there is none.
    void DestroyWindow();
    bool HasWindow() const { return m_pDlg != nullptr; }

    // Input through the kit's model, at the centre of the control (window coordinates).
    void Click(CControlUI* control);
    void Press(CControlUI* control);
    void Release(CControlUI* control);
    void MoveMouse(CDuiPoint pt);
    // Focuses the edit as a click does and types the text over its content in the native
    // line edit, which stays open: the edit gets the text when the host writes it back.
    void TypeInto(CEditUI* edit, const std::string& text);
    // Processes Qt events and the kit's queued calls, for ms milliseconds (once for 0).
    void PumpEvents(int ms = 0);
    // Pumps the events until the radio operation under way has reported (at most 60 s): for
    // an operation started by a key or through the accessibility interface.
    void WaitForOperation();
    // The quit code when a quit is posted (the quit is taken, as the message loop would),
    // -1 when none is.
    int TakeQuit();

    // The host widget as drawn now; null image without a host.
    QImage Grab();
    bool SaveScreenshot(const std::string& path);

    static CDuiPoint Centre(const CControlUI* control);

    DlgMain& Dlg() { return *m_pDlg; }
    // The window's driver: its controls by name, input and what they show.
    CMainPage Page() { return CMainPage(*m_pDlg); }
    CDesktopFake& Desktop() { return m_desktop; }
    const CScopedConfigHome& ConfigHome() const { return m_configHome; }

private:
    // Declaration order is destruction order reversed: the window goes first (saving the
    // settings into the config home), then the simulators, the fake, the config home.
    CScopedConfigHome m_configHome;
    // The port list shows only the simulators' ports: no real serial device of the machine.
    std::string m_sOldSysfsRoot;
    bool m_bHadSysfsRoot = false;
    CDesktopFake m_desktop;
    std::vector<std::unique_ptr<CSimProcess>> m_sims;
    std::unique_ptr<DlgMain> m_pDlg;
};
