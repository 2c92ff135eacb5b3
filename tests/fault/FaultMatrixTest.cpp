// Every radio operation against every fault of the radio and of the port, through a real
// pseudo-terminal: the operation ends within its bound, the status label says what happened,
// no thread is left spinning, and a healthy radio on the same COM number works right after.
// Each cell prints one table row: operation, fault, status text, milliseconds.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "kit/UIManager.h"
#include "tests/support/app/MainWindowFixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class Op { Connect, Disconnect, Read, Write, Upgrade, ImportDuringUpgrade, ExportDuringUpgrade };
enum class Fault {
    None, SilentRadio, SilentOnOne, LateWithin, LateBeyond, Echo, CrLf, Noise, NoCr, Refused,
    HangUp, Removed, Busy, NoPermission, RegularFile, Fifo, DanglingLink,
    // Faults of a radio gone wrong, tried on the operations that read most: an answer of
    // 100,000 bytes, and an answer that never ends (a CR, then bytes without CR at the line
    // rate, for ever).
    OverlongReply, Flood,
    // The firmware file changes on disk once the upload is under way: cut to its header and
    // one page, or four pages longer.
    FileShrinks, FileGrows,
};

const char* OpName(Op op) {
    switch (op) {
    case Op::Connect: return "Connect";
    case Op::Disconnect: return "Disconnect";
    case Op::Read: return "Read";
    case Op::Write: return "Write";
    case Op::Upgrade: return "Upgrade";
    case Op::ImportDuringUpgrade: return "ImportDuringUpgrade";
    case Op::ExportDuringUpgrade: return "ExportDuringUpgrade";
    }
    return "?";
}

const char* FaultName(Fault f) {
    switch (f) {
    case Fault::None: return "None";
    case Fault::SilentRadio: return "SilentRadio";
    case Fault::SilentOnOne: return "SilentOnOne";
    case Fault::LateWithin: return "Late300ms";
    case Fault::LateBeyond: return "Late600ms";
    case Fault::Echo: return "Echo";
    case Fault::CrLf: return "CrLf";
    case Fault::Noise: return "Noise";
    case Fault::NoCr: return "NoCr";
    case Fault::Refused: return "Refused";
    case Fault::HangUp: return "HangUp";
    case Fault::Removed: return "RemovedAfterListing";
    case Fault::Busy: return "Busy";
    case Fault::NoPermission: return "NoPermission";
    case Fault::RegularFile: return "LinkToRegularFile";
    case Fault::Fifo: return "LinkToFifo";
    case Fault::DanglingLink: return "DanglingLink";
    case Fault::OverlongReply: return "OverlongReply";
    case Fault::Flood: return "FloodWithoutCr";
    case Fault::FileShrinks: return "FileShrinks";
    case Fault::FileGrows: return "FileGrows";
    }
    return "?";
}

bool IsFileChange(Fault f) { return f == Fault::FileShrinks || f == Fault::FileGrows; }

bool IsUpgrade(Op op) { return op == Op::Upgrade || op == Op::ImportDuringUpgrade || op == Op::ExportDuringUpgrade; }

constexpr unsigned kCom = 5;
constexpr int kProgramPages = 4;
constexpr long kSleepsPerCommand = 31;
constexpr long kCommandMs = kSleepsPerCommand * 15;
constexpr long kCloseMs = 300;

// Commands the operation may send at most: boot_start, write page and the header page, then
// two exchanges per program page for an upgrade.
long MaxCommands(Op op) {
    switch (op) {
    case Op::Connect:
    case Op::Disconnect: return 1;
    case Op::Read: return 16;
    case Op::Write: return 14;
    default: return 3 + 2 * kProgramPages;
    }
}

// Its commands' waits and its pauses: the nominal bound it must end within. An upgrade adds
// 50 ms per program page, the 100 ms after "ISP finish" and the worker's 50 ms poll.
long BoundMs(Op op) {
    const long pauses = IsUpgrade(op) ? kProgramPages * 50 + 100 + 50 : 0;
    return MaxCommands(op) * kCommandMs + pauses + kCloseMs;
}
// The bound with its slack: each 15 ms sleep may overrun by 2 ms on a loaded two-core machine
// (sanitizers, tests in parallel), and 250 ms go to the window's event pumping, thread starts
// and scheduling.
long CeilingMs(Op op) { return BoundMs(op) + 2 * kSleepsPerCommand * MaxCommands(op) + 250; }

// The one command that the single-command faults aim at, per operation.
std::string TargetCommand(Op op, Fault f) {
    switch (op) {
    case Op::Connect: return "control";
    case Op::Disconnect: return "exitcnt";
    case Op::Read: return f == Fault::Refused ? "cfg_ch_5" : "cfg_ch_4";
    case Op::Write: return "cfg_ch_3";
    default: return f == Fault::Refused || f == Fault::OverlongReply ? "write page" : "page";
    }
}

// Replies answered before the line goes: after the only reply for Connect and Disconnect
// (so it hangs up during the close), in the middle for the others (mid-upload for the upgrade).
int HangupAfter(Op op) {
    switch (op) {
    case Op::Connect:
    case Op::Disconnect: return 1;
    case Op::Read: return 5;
    case Op::Write: return 3;
    default: return 6;
    }
}

std::vector<std::string> SimArgs(Op op, Fault f) {
    switch (f) {
    case Fault::SilentRadio: {
        std::vector<std::string> args;
        for (const char* c : {"control", "exitcnt", "cfg_ch_n", "cfg_prtl", "cfg_sbau", "cfg_baud", "cfg_firm",
                              "cfg_hard", "cfg_sern", "SREV", "cfg_ch_1", "cfg_ch_2", "cfg_ch_3", "cfg_ch_4",
                              "cfg_ch_5", "cfg_ch_6", "cfg_ch_7", "cfg_ch_8", "boot_start", "write page", "page"}) {
            args.insert(args.end(), {"--silent", c});
        }
        return args;
    }
    case Fault::SilentOnOne: return {"--silent", TargetCommand(op, f)};
    case Fault::LateWithin: return {"--delay", "300"};
    case Fault::LateBeyond: return {"--delay", "600"};
    case Fault::Echo: return {"--echo"};
    case Fault::CrLf: return {"--crlf"};
    case Fault::Noise: return {"--noise"};
    case Fault::NoCr: return {"--no-cr"};
    case Fault::Refused: return {"--refuse", TargetCommand(op, f)};
    case Fault::HangUp: return {"--hangup-after", std::to_string(HangupAfter(op))};
    case Fault::OverlongReply: return {"--long-reply", TargetCommand(op, f) + "=100000"};
    case Fault::Flood: return {"--flood", TargetCommand(op, f)};
    default: return {};
    }
}

bool ExpectSuccess(Op op, Fault f) {
    switch (f) {
    case Fault::None:
    case Fault::LateWithin:
    case Fault::Echo:
    case Fault::CrLf:
    case Fault::Noise: return true;
    // The answer holds what was asked for; a channel's trailing text makes it no frequency,
    // which a Read does not take.
    case Fault::OverlongReply: return op != Op::Read;
    case Fault::FileShrinks:
    case Fault::FileGrows: return true;  // the file as it was at the start goes whole
    case Fault::HangUp: return op == Op::Connect || op == Op::Disconnect;
    default: return false;
    }
}

// What the status label's tooltip names when the port could not be opened.
const char* ExpectedReason(Fault f) {
    switch (f) {
    case Fault::Removed:
    case Fault::DanglingLink: return "does not exist";
    case Fault::Busy: return "busy";
    case Fault::NoPermission: return "No permission";
    case Fault::RegularFile:
    case Fault::Fifo: return "not a serial port";
    default: return nullptr;
    }
}

// The process's resident memory in bytes, and its largest value while something runs.
long ResidentBytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

class CPeakResident {
public:
    CPeakResident() : m_nStart(ResidentBytes()), m_nPeak(m_nStart), m_sampler([this] { Sample(); }) {}
    ~CPeakResident() { Stop(); }
    CPeakResident(const CPeakResident&) = delete;
    CPeakResident& operator=(const CPeakResident&) = delete;
    // Growth over the start, in bytes, up to now.
    long Stop() {
        m_bStop = true;
        if (m_sampler.joinable()) m_sampler.join();
        return m_nPeak.load() - m_nStart;
    }

private:
    void Sample() {
        while (!m_bStop.load()) {
            const long now = ResidentBytes();
            if (now > m_nPeak.load()) m_nPeak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    const long m_nStart;
    std::atomic<long> m_nPeak;
    std::atomic<bool> m_bStop{false};
    std::thread m_sampler;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The main window, with a hook after every WM_OPERATION it handles (on the UI thread, while
// the worker waits for the message to return).
class CFaultWindow : public DlgMain {
public:
    std::function<void(UIWPARAM, UILPARAM)> m_afterOperation;

    bool HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) override {
        const bool handled = DlgMain::HandleCustomMessage(msg, w, l, result);
        if (msg == WM_OPERATION && m_afterOperation) m_afterOperation(w, l);
        return handled;
    }
};

// Holds an exclusive lock on a device, as another program using the port would.
class CDeviceLock {
public:
    explicit CDeviceLock(const std::string& path) : m_h(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        if (m_h >= 0 && flock(m_h, LOCK_EX | LOCK_NB) != 0) {
            close(m_h);
            m_h = -1;
        }
    }
    ~CDeviceLock() { Release(); }
    CDeviceLock(const CDeviceLock&) = delete;
    CDeviceLock& operator=(const CDeviceLock&) = delete;
    bool Held() const { return m_h >= 0; }
    void Release() {
        if (m_h >= 0) close(m_h);
        m_h = -1;
    }

private:
    int m_h;
};

// Makes the process open files as an ordinary user: giving up root's effective user id drops
// its override of file permissions. Tests run as root, where a device's mode bits would not
// stop an open.
class CUnprivilegedFiles {
public:
    // Every thread's: the window opens the port on its worker. (glibc's seteuid changes all
    // of the process's threads; setfsuid only the caller's.)
    CUnprivilegedFiles() : m_bActive(geteuid() == 0) {
        if (m_bActive && seteuid(65534) != 0) m_bActive = false;
    }
    ~CUnprivilegedFiles() { Restore(); }
    CUnprivilegedFiles(const CUnprivilegedFiles&) = delete;
    CUnprivilegedFiles& operator=(const CUnprivilegedFiles&) = delete;
    void Restore() {
        if (m_bActive && seteuid(0) != 0) std::abort();
        m_bActive = false;
    }

private:
    bool m_bActive;
};

struct Cell {
    Op op;
    Fault fault;
};

class FaultMatrix : public CMainWindowFixture, public ::testing::WithParamInterface<Cell> {
protected:
    ~FaultMatrix() override { m_pWindow.reset(); }

    CFaultWindow& Window() {
        m_pWindow.reset();
        PumpEvents();
        WriteSettings("Port=0\nBaud=2\nChinese=0\n");
        m_pWindow = std::make_unique<CFaultWindow>();
        PumpEvents();
        return *m_pWindow;
    }

    void ClickOn(CControlUI* c) {
        CPaintManagerUI& pm = m_pWindow->GetManager();
        if (pm.IsUpdateNeeded()) pm.UpdateLayout();
        m_pWindow->OnHostMouseMove(Centre(c));
        pm.OnMouseDown(Centre(c));
        pm.OnMouseUp(Centre(c));
    }

    // Valid values in every field that a write checks.
    std::string WriteImage() {
        // No CR byte in the pages, nor in their sums (0x5A00): an echo of a page must not
        // start a reply.
        const std::string path = m_dir.Path() + "/image.dwn";
        std::ofstream(path, std::ios::binary) << std::string(4096 + kProgramPages * 256, '\x5A');
        return path;
    }

    std::string ReceivedPath() const { return m_dir.Path() + "/received.bin"; }

    // Once the first program page went, the image on disk changes.
    void ChangeImageDuringUpload(Fault f) {
        m_pWindow->m_afterOperation = [this, f](UIWPARAM, UILPARAM l) {
            if (l != OPERATION_PROGRESS || m_bImageChanged) return;
            m_bImageChanged = true;
            if (f == Fault::FileShrinks) {
                EXPECT_EQ(truncate(m_sImage.c_str(), 4096 + 256), 0);
            } else {
                std::ofstream(m_sImage, std::ios::binary | std::ios::app) << std::string(4 * 256, '\x5A');
            }
        };
    }

    std::string LinkPath() const { return ConfigHome().PortsFolder() + "/com" + std::to_string(kCom); }

    void MakeLink(const std::string& target) {
        fs::create_directories(ConfigHome().PortsFolder());
        fs::remove(LinkPath());
        fs::create_symlink(target, LinkPath());
    }

    // Runs the operation as the user would start it; the milliseconds until it has ended.
    long RunOperation(Op op) {
        CFaultWindow& dlg = *m_pWindow;
        const auto start = Clock::now();
        switch (op) {
        case Op::Connect: ClickOn(Ui(dlg).Button("ConnectButton")); break;
        case Op::Disconnect: ClickOn(Ui(dlg).Button("DisconnectButton")); break;
        case Op::Read: ClickOn(Ui(dlg).Button("ReadButton")); break;
        case Op::Write: ClickOn(Ui(dlg).Button("WriteButton")); break;
        default: break;
        }
        switch (op) {
        case Op::Connect:
        case Op::Disconnect:
        case Op::Read:
        case Op::Write: {
            // The operation runs on the window's worker: it has ended when it has reported.
            const auto end = start + std::chrono::milliseconds(CeilingMs(op) + 5000);
            while (dlg.IsOperationRunning() && Clock::now() < end) PumpEvents(2);
            break;
        }
        default: {
            Desktop().QueueFileAnswer(m_sImage);
            Ui(dlg).ChooseItem("FileHeader", "UpgradeItem");
            const auto end = start + std::chrono::milliseconds(CeilingMs(op) + 5000);
            while (dlg.IsOperationRunning() && Clock::now() < end) PumpEvents(2);
            PumpEvents();
            break;
        }
        }
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    // During an upgrade, Import or Export is clicked right after the lock and again once the
    // upload is under way: nothing happens, and the upgrade's port stays open.
    void ClickLockedFileButtonDuringUpgrade(Op op) {
        CFaultWindow& dlg = *m_pWindow;
        CControlUI* const button = op == Op::ImportDuringUpgrade ? Ui(dlg).Button("ImportButton") : Ui(dlg).Button("ExportButton");
        CControlUI* const item = op == Op::ImportDuringUpgrade ? Ui(dlg).Button("ImportItem") : Ui(dlg).Button("ExportItem");
        dlg.m_afterOperation = [this, &dlg, button, item](UIWPARAM w, UILPARAM l) {
            const bool atLock = l == OPERATION_LOCK && w == 1;
            const bool firstProgress = l == OPERATION_PROGRESS && !m_bClickedUnderWay;
            if (!atLock && !firstProgress) return;
            EXPECT_FALSE(button->IsEnabled());
            EXPECT_FALSE(item->IsEnabled());
            const bool wasOpen = dlg.IsPortOpen();
            ClickOn(button);
            ++m_nLockedClicks;
            if (firstProgress) {
                m_bClickedUnderWay = true;
                EXPECT_TRUE(wasOpen);
                EXPECT_TRUE(dlg.IsPortOpen()) << "the click closed the upgrade's port";
            }
        };
    }

    CTempDir m_dir;
    // Written before the operation: under the no-permission fault this thread cannot write.
    const std::string m_sImage = WriteImage();
    std::unique_ptr<CFaultWindow> m_pWindow;
    int m_nLockedClicks = 0;
    bool m_bClickedUnderWay = false;
    bool m_bImageChanged = false;
};

TEST_P(FaultMatrix, EndsInTimeReportsAndRecovers) {
    const Op op = GetParam().op;
    const Fault fault = GetParam().fault;

    // Set-up of the fault on the port side.
    CSimProcess* sim = nullptr;
    std::unique_ptr<CDeviceLock> lock;
    switch (fault) {
    case Fault::RegularFile: {
        const std::string file = m_dir.Path() + "/plain";
        std::ofstream(file) << "not a device\n";
        MakeLink(file);
        break;
    }
    case Fault::Fifo: {
        const std::string fifo = m_dir.Path() + "/fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        MakeLink(fifo);
        break;
    }
    case Fault::DanglingLink: MakeLink(m_dir.Path() + "/no-such-device"); break;
    default: {
        std::vector<std::string> args = SimArgs(op, fault);
        if (IsFileChange(fault)) args.insert(args.end(), {"--firmware-out", ReceivedPath()});
        sim = &StartSim(args, kCom);
        break;
    }
    }
    CFaultWindow& dlg = Window();
    ASSERT_EQ(Ui(dlg).List("PortList")->GetText(), " COM" + std::to_string(kCom)) << "the port list did not list the port";
    if (op == Op::Write) Ui(*m_pWindow).FillValid();
    if (op == Op::ImportDuringUpgrade || op == Op::ExportDuringUpgrade) ClickLockedFileButtonDuringUpgrade(op);
    std::string image;
    if (IsFileChange(fault)) {
        image = ReadWhole(m_sImage);
        ChangeImageDuringUpload(fault);
    }

    if (fault == Fault::Removed) sim->Stop();
    if (fault == Fault::Busy) {
        lock = std::make_unique<CDeviceLock>(sim->DevicePath());
        ASSERT_TRUE(lock->Held());
    }
    if (fault == Fault::NoPermission) {
        // Only the device may refuse: the folders on the way to the port link, and the
        // firmware image the upgrade reads, stay readable.
        for (const std::string& dir : {ConfigHome().Path(), ConfigHome().Path() + "/RororuR", ConfigHome().PortsFolder(), m_dir.Path()})
            chmod(dir.c_str(), 0755);
        chmod(m_sImage.c_str(), 0644);
    }

    long ms = 0;
    long grown = 0;
    {
        CUnprivilegedFiles unprivileged;
        if (fault != Fault::NoPermission) unprivileged.Restore();
        CPeakResident peak;
        ms = RunOperation(op);
        grown = peak.Stop();
    }
    dlg.m_afterOperation = nullptr;

    const std::string status = Ui(dlg).Status();
    const bool ok = ExpectSuccess(op, fault);
    std::printf("| %-19s | %-19s | %-24s | %5ld ms | bound %5ld ms | +%6ld KiB |\n", OpName(op), FaultName(fault),
                status.c_str(), ms, BoundMs(op), grown / 1024);
    std::fflush(stdout);

    EXPECT_LT(ms, CeilingMs(op)) << "the operation did not end within its bound and slack";
    // A guard against memory that grows with what the radio sends, not a size goal: the
    // reply stops at 4 KiB, and a flood that grew it would pass this by far. Under
    // AddressSanitizer a quiet upgrade alone comes near 8 MiB (its quarantine).
    EXPECT_LT(grown, 16L << 20) << "memory grew by " << grown / 1024 << " KiB during the operation";
    const std::string caption = IsUpgrade(op) ? "Upgrade Firmware" : OpName(op);
    EXPECT_EQ(status, caption + (ok ? " Success" : " Failure"));
    EXPECT_EQ(Ui(dlg).StatusColour(), ok ? 0xFF99FF99u : 0xFFFF9999u);
    if (const char* reason = ExpectedReason(fault)) {
        EXPECT_NE(Ui(dlg).StatusTip().find(reason), std::string::npos) << "tooltip: " << Ui(dlg).StatusTip();
    }
    // The port is closed and its monitor thread gone; the radio commands are unlocked.
    EXPECT_FALSE(dlg.IsPortOpen());
    EXPECT_TRUE(Ui(dlg).Button("ConnectButton")->IsEnabled());
    EXPECT_TRUE(Ui(dlg).Button("ImportButton")->IsEnabled());
    if (IsFileChange(fault)) {
        EXPECT_TRUE(m_bImageChanged);
        // The radio got the header page and every program page of the file as it was.
        const std::string received = ReadWhole(ReceivedPath());
        EXPECT_TRUE(received == image.substr(0, 256) + image.substr(4096)) << received.size() << " bytes received";
    }
    if (op == Op::ImportDuringUpgrade || op == Op::ExportDuringUpgrade) {
        EXPECT_GE(m_nLockedClicks, 1);
        // The firmware file's dialog only: the locked button asked for no file.
        EXPECT_EQ(Desktop().FileDialogs().size(), 1u);
    }

    // No thread spins: the process stays idle (the worker polls every 50 ms).
    const double cpuBefore = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.15) << "CPU time while idle: " << cpu << " s";

    // A healthy radio on the same COM number works at once.
    lock.reset();
    if (sim) sim->Stop();
    fs::remove(LinkPath());
    StartSim({}, kCom);
    const long connectMs = RunOperation(Op::Connect);
    EXPECT_EQ(Ui(dlg).Status(), "Connect Success") << "after " << OpName(op) << " / " << FaultName(fault);
    EXPECT_LT(connectMs, CeilingMs(Op::Connect));
}

std::vector<Cell> AllCells() {
    std::vector<Cell> cells;
    for (Op op : {Op::Connect, Op::Disconnect, Op::Read, Op::Write, Op::Upgrade, Op::ImportDuringUpgrade,
                  Op::ExportDuringUpgrade}) {
        for (int f = 0; f <= static_cast<int>(Fault::DanglingLink); ++f) cells.push_back({op, static_cast<Fault>(f)});
    }
    for (Op op : {Op::Read, Op::Upgrade}) {
        for (Fault f : {Fault::OverlongReply, Fault::Flood}) cells.push_back({op, f});
    }
    for (Fault f : {Fault::FileShrinks, Fault::FileGrows}) cells.push_back({Op::Upgrade, f});
    return cells;
}

std::string CellName(const ::testing::TestParamInfo<Cell>& cell) {
    return std::string(OpName(cell.param.op)) + "_" + FaultName(cell.param.fault);
}

INSTANTIATE_TEST_SUITE_P(Cells, FaultMatrix, ::testing::ValuesIn(AllCells()), CellName);

}  // namespace
