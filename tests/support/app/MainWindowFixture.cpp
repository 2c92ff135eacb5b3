/*
 * Gives each test a main window with its own settings, desktop and simulated radios, and restores
 * the process-wide state afterwards. A test writes settings and starts simulators first, then
 * calls CreateWindow; TearDown destroys the window and takes any quit left over. Input goes
 * through a CMainPage made for each call, so it needs a live window. PumpEvents drives both Qt and
 * the kit wherever the fixture creates, destroys or waits.
 */
#include "tests/support/app/MainWindowFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/UIManager.h"
#include "kit/qt/QtWindowHost.h"
#include "parameters/SettingsFile.h"

CMainWindowFixture::CMainWindowFixture() {
    if (const char* old = std::getenv("QUORIN_SYSFS_ROOT")) {
        m_bHadSysfsRoot = true;
        // Copied, because the setenv below may invalidate the pointer from getenv. The flag tells
        // a variable that was unset from one that was empty.
        m_sOldSysfsRoot = old;
    }
    const std::string emptySysfs = m_configHome.Path() + "/no-sysfs";
    std::error_code ec;
    std::filesystem::create_directories(emptySysfs, ec);
    setenv("QUORIN_SYSFS_ROOT", emptySysfs.c_str(), 1);
}

CMainWindowFixture::~CMainWindowFixture() {
    // Does nothing after a normal TearDown. It comes first so that the window never sees the
    // restored variable.
    DestroyWindow();
    if (m_bHadSysfsRoot) {
        setenv("QUORIN_SYSFS_ROOT", m_sOldSysfsRoot.c_str(), 1);
    } else {
        unsetenv("QUORIN_SYSFS_ROOT");
    }
}

void CMainWindowFixture::TearDown() {
    // The window goes before the quit is taken, so a quit posted during its destruction is caught
    // too.
    DestroyWindow();
    // A quit posted by the test must not end the next test's loops.
    (void)TakeQuit();
}

CSimProcess& CMainWindowFixture::StartSim(std::vector<std::string> args, unsigned com) {
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    m_sims.push_back(std::make_unique<CSimProcess>(std::move(args), com));
    CSimProcess& sim = *m_sims.back();
    EXPECT_TRUE(sim.Start()) << "the simulated radio did not come up on COM" << com;
    return sim;
}

std::string CMainWindowFixture::SettingsPath() const { return SettingsFilePath(); }

void CMainWindowFixture::WriteSettings(const std::string& content) {
    std::error_code ec;
    std::filesystem::create_directories(SettingsFolder(), ec);
    std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << "cannot write " << SettingsPath();
}

std::string CMainWindowFixture::ReadSettings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    // A missing file and an empty one both read as an empty string.
    if (!in) return "";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

DlgMain& CMainWindowFixture::CreateWindow() {
    // The assignment below would build the new window before deleting the old one. Destroying
    // first keeps them apart, and the old settings are saved before the new window starts.
    DestroyWindow();
    m_pDlg = std::make_unique<DlgMain>();
    PumpEvents();
    return *m_pDlg;
}

void CMainWindowFixture::DestroyWindow() {
    if (!m_pDlg) return;
    m_pDlg.reset();
    // Lets Qt delete the widgets it was told to delete later.
    PumpEvents();
}

CDuiPoint CMainWindowFixture::Centre(const CControlUI* control) { return CMainPage::Centre(control); }

void CMainWindowFixture::Press(CControlUI* control) { Page().Press(control); }

void CMainWindowFixture::Release(CControlUI* control) { Page().Release(control); }

void CMainWindowFixture::Click(CControlUI* control) { Page().Click(control); }

void CMainWindowFixture::MoveMouse(CDuiPoint pt) { Page().MoveMouse(pt); }

void CMainWindowFixture::TypeInto(CEditUI* edit, const std::string& text) { Page().TypeInto(edit, text); }

void CMainWindowFixture::PumpEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    // The body runs before the time is tested, so 0 still gives one round; 50 repeats rounds until
    // 50 ms have passed.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (IPlatform* platform = GetUIPlatform()) platform->ProcessPendingCalls();
    } while (timer.elapsed() < ms);
}

void CMainWindowFixture::WaitForOperation() {
    QElapsedTimer timer;
    timer.start();
    while (m_pDlg && m_pDlg->IsOperationRunning() && timer.elapsed() < 60000) PumpEvents();
    if (m_pDlg && m_pDlg->IsOperationRunning()) ADD_FAILURE() << "the operation did not end within 60 s";
}

int CMainWindowFixture::TakeQuit() {
    IPlatform* platform = GetUIPlatform();
    // Checked first, because without a posted quit MessageLoop would keep running and block the
    // test.
    if (!platform || !platform->IsQuitPosted()) return -1;
    // With the quit already posted the loop returns at once and takes it.
    return CPaintManagerUI::MessageLoop();
}

QImage CMainWindowFixture::Grab() {
    if (!m_pDlg) return {};
    CPaintManagerUI& pm = m_pDlg->GetManager();
    // Applies a pending layout, so that the picture shows the latest changes.
    if (pm.IsUpdateNeeded()) pm.UpdateLayout();
    auto* host = dynamic_cast<CQtWindowHost*>(m_pDlg->GetHost());
    if (!host || !host->Widget()) return {};
    return host->Widget()->grab().toImage();
}

bool CMainWindowFixture::SaveScreenshot(const std::string& path) {
    const QImage image = Grab();
    // Without a window or Qt host the image is null, and the result is false with no file written.
    return !image.isNull() && image.save(QString::fromStdString(path));
}
