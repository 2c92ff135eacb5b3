// CSerialPort through a real pseudo-terminal: opening, exclusive use, line settings, bad
// ports, hang-up and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/fsuid.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "radio_link/CommandExchange.h"
#include "radio_link/SerialPort.h"
#include "tests/support/core/PtyLine.h"
#include "tests/support/core/SimProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The rate the simulated radio answers at.
constexpr unsigned kRate = CSimProcess::kDefaultRate;

class CNoReceiver : public ISerialReceiver {
public:
    void OnSerialByte(uint8_t) override {}
};

// Keeps every byte it is handed.
class CRecorder : public ISerialReceiver {
public:
    void OnSerialByte(uint8_t byte) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sBytes.push_back(static_cast<char>(byte));
    }
    std::string Bytes() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_sBytes;
    }
    bool WaitFor(size_t count, int timeoutMs) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Bytes().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    mutable std::mutex m_lock;
    std::string m_sBytes;
};

struct CFd {
    explicit CFd(int fd) : h(fd) {}
    ~CFd() {
        if (h >= 0) close(h);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int h;
};

double ProcessCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

TEST(SerialPort, PortWithoutDeviceFailsAndStartsNothing) {
    CScopedConfigHome home;
    CNoReceiver r;
    CSerialPort port(&r);
    EXPECT_FALSE(port.Open(42, kRate));
    EXPECT_EQ(port.GetLastOpenError(), SerialOpenError::Missing);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.StartMonitor());
    EXPECT_FALSE(port.IsMonitorRunning());
}

TEST(SerialPort, OpenSetsRawLineAtTheRate) {
    CScopedConfigHome home;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    // Opened first: once the port is open, exclusive mode keeps out everyone but root.
    CFd fd(open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    ASSERT_GE(fd.h, 0);
    CNoReceiver r;
    CSerialPort port(&r);
    ASSERT_TRUE(port.Open(sim.Com(), 9600));
    EXPECT_EQ(port.GetRate(), 9600u);
    termios tio;
    ASSERT_EQ(tcgetattr(fd.h, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B9600);
    EXPECT_EQ(cfgetispeed(&tio), B9600);
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
}

TEST(SerialPort, BusyPortIsRefused) {
    CScopedConfigHome home;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    CNoReceiver r;
    CSerialPort first(&r), second(&r);
    ASSERT_TRUE(first.Open(sim.Com(), kRate));
    ASSERT_TRUE(first.StartMonitor());
    EXPECT_FALSE(second.Open(sim.Com(), kRate));
    EXPECT_EQ(second.GetLastOpenError(), SerialOpenError::Busy);
    first.Close();
    // Free again once the first one let go.
    EXPECT_TRUE(second.Open(sim.Com(), kRate));
    EXPECT_TRUE(second.StartMonitor());
    second.Close();

    // Another program holding the device's lock.
    CFd other(open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    ASSERT_GE(other.h, 0);
    ASSERT_EQ(flock(other.h, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(first.Open(sim.Com(), kRate));
    EXPECT_EQ(first.GetLastOpenError(), SerialOpenError::Busy);
    EXPECT_FALSE(first.IsOpen());
}

TEST(SerialPort, NoPermissionIsReported) {
    CScopedConfigHome home;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_EQ(chmod(sim.DevicePath().c_str(), 0), 0);
    // Under root this thread opens files as an ordinary user (the file-system user id is per
    // thread), so that the device's mode bits count.
    const bool root = geteuid() == 0;
    for (const std::string& dir : {home.Path(), home.Path() + "/RororuR", home.PortsFolder()})
        chmod(dir.c_str(), 0755);
    if (root) setfsuid(65534);
    CNoReceiver r;
    CSerialPort port(&r);
    const bool opened = port.Open(sim.Com(), kRate);
    if (root) setfsuid(0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(port.GetLastOpenError(), SerialOpenError::Permission);
}

// A line that does not drain (nobody reads the other end) stalls the monitor thread in its
// write while the caller, its reply timed out, writes the next commands: every block that
// reaches the line is one whole buffer, never one finished from the next. Output processing,
// set on the line from the side, makes the driver take each block in pieces between its tabs,
// so that the stall falls inside a block.
TEST(SerialPort, WriteDuringAStalledSendKeepsEachBufferWhole) {
    CScopedConfigHome home;
    CPtyLine line(3);
    ASSERT_TRUE(line.IsOpen());
    CNoReceiver r;
    CSerialPort port(&r);
    ASSERT_TRUE(port.Open(3, 115200));
    ASSERT_TRUE(port.StartMonitor());
    port.Write("x", 1);  // past the monitor's flush at start
    ASSERT_EQ(line.Receive(1, 2000), "x");
    constexpr size_t kBlock = CSerialPort::kSendBufferSize;
    termios tio;
    ASSERT_EQ(tcgetattr(line.ToolSide(), &tio), 0);
    tio.c_oflag |= OPOST;
    ASSERT_EQ(tcsetattr(line.ToolSide(), TCSANOW, &tio), 0);

    int writes = 0;
    std::string block(kBlock, 'A');
    auto writeBlock = [&] {
        std::fill(block.begin(), block.end(), static_cast<char>('A' + writes++ % 26));
        for (size_t t = 99; t < kBlock; t += 100) block[t] = '\t';
        port.Write(block.data(), block.size());
        std::this_thread::sleep_for(200us);
    };
    auto lineHasRoom = [&] {
        pollfd room{line.ToolSide(), POLLOUT, 0};
        return poll(&room, 1, 0) == 1;
    };
    // Writes until the line takes no more: the monitor thread's send waits for room.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (lineHasRoom() && std::chrono::steady_clock::now() < deadline) writeBlock();
    ASSERT_FALSE(lineHasRoom()) << "the line never filled, so no send stalled";
    // More come while it waits.
    for (int i = 0; i < 20; ++i) writeBlock();

    // Drain the line until it stays quiet, then end the port.
    std::string received;
    for (std::string more; !(more = line.Receive(1 << 20, 300)).empty();) received += more;
    port.Close();
    ASSERT_EQ(received.size() % kBlock, 0u);
    // Writes came while a send was stalled, and replaced one another.
    EXPECT_LT(received.size() / kBlock, static_cast<size_t>(writes));
    for (size_t at = 0; at < received.size(); at += kBlock) {
        const std::string_view b(received.data() + at, kBlock);
        ASSERT_EQ(b.find_first_not_of(std::string{b[0], '\t'}), std::string_view::npos) << "block at " << at << " is mixed";
    }
}

// A pseudo-terminal linked as COM3 whose other end the test holds and reads itself: what the
// port sends stays queued there until the test reads it, as on a line that does not drain.
class CBarePty {
public:
    explicit CBarePty(const CScopedConfigHome& home) {
        int master = -1, slave = -1;
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
        m_master.h = master;
        m_slave.h = slave;
        char name[64];
        if (ttyname_r(slave, name, sizeof name) != 0) return;
        fs::create_directories(home.PortsFolder());
        fs::create_symlink(name, home.PortsFolder() + "/com3");
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    // The bytes queued for the test to read, without taking them.
    int Queued() const {
        int n = -1;
        return ioctl(m_master.h, FIONREAD, &n) == 0 ? n : -1;
    }
    // Waits until n bytes are queued (at most 2 s); false when they did not come.
    bool WaitQueued(int n) const {
        for (int i = 0; i < 400 && Queued() < n; ++i) std::this_thread::sleep_for(5ms);
        return Queued() >= n;
    }
    std::string ReadAll() const {
        std::string got;
        char buf[4096];
        for (ssize_t n; (n = read(m_master.h, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
        return got;
    }

private:
    CFd m_master{-1};
    CFd m_slave{-1};
};

// A send that does not fit the buffer whole is refused, not cut: its first 1024 bytes without
// the CR would sit in the radio's input and spoil the next command.
TEST(SerialPort, ASendLongerThanTheBufferIsRefusedWhole) {
    CScopedConfigHome home;
    CBarePty line(home);
    CNoReceiver r;
    CSerialPort port(&r);
    ASSERT_TRUE(port.Open(3, 19200));
    ASSERT_TRUE(port.StartMonitor());
    constexpr size_t kMax = CSerialPort::kSendBufferSize;
    const std::string tooLong = "cfg_ch_1 " + std::string(kMax - 9, '4') + "\r";
    ASSERT_EQ(tooLong.size(), kMax + 1);
    EXPECT_FALSE(port.Write(tooLong.data(), tooLong.size()));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(line.Queued(), 0);
    const std::string fits = tooLong.substr(0, kMax - 1) + "\r";
    EXPECT_TRUE(port.Write(fits.data(), fits.size()));
    ASSERT_TRUE(line.WaitQueued(static_cast<int>(kMax)));
    EXPECT_EQ(line.ReadAll(), fits);
    port.Close();
    EXPECT_FALSE(port.Write("control\r", 8));  // no port: refused too
}

// A ports link to something that is not a terminal must fail at once, never block.
TEST(SerialPort, LinkToNonTerminalFailsWithoutBlocking) {
    CScopedConfigHome home;
    CTempDir dir;
    fs::create_directories(home.PortsFolder());
    const std::string file = dir.Path() + "/plain", fifo = dir.Path() + "/fifo";
    std::ofstream(file) << "x";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct {
        unsigned com;
        std::string target;
        SerialOpenError error;
    } cases[] = {
        {1, file, SerialOpenError::NotTerminal},
        {2, fifo, SerialOpenError::NotTerminal},
        {3, dir.Path() + "/missing", SerialOpenError::Missing},
        {4, dir.Path(), SerialOpenError::NotTerminal},
        {5, "/dev/null", SerialOpenError::NotTerminal},  // a character device, but no terminal
    };
    for (const auto& c : cases) {
        fs::create_symlink(c.target, home.PortsFolder() + "/com" + std::to_string(c.com));
        CNoReceiver r;
        CSerialPort port(&r);
        auto result = std::async(std::launch::async, [&] { return port.Open(c.com, kRate); });
        ASSERT_EQ(result.wait_for(5s), std::future_status::ready) << c.target;  // hang guard
        EXPECT_FALSE(result.get()) << c.target;
        EXPECT_EQ(port.GetLastOpenError(), c.error) << c.target;
        EXPECT_FALSE(port.IsOpen());
    }
}

TEST(SerialPort, CloseAndWriteWithoutAnOpenPortDoNothing) {
    CScopedConfigHome home;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    CNoReceiver r;
    CSerialPort port(&r);
    port.Close();
    port.Write("control\r", 8);  // never opened
    ASSERT_TRUE(port.Open(sim.Com(), kRate));
    port.Write("control\r", 8);  // open, but no monitor to send it
    ASSERT_TRUE(port.StartMonitor());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.IsMonitorRunning());
    port.Close();
    port.Write("control\r", 8);  // closed again
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(sim.Commands().empty());
    // The port still works after all that.
    CCommandExchange x;
    ASSERT_TRUE(x.GetSerialPort().Open(sim.Com(), kRate));
    ASSERT_TRUE(x.GetSerialPort().StartMonitor());
    EXPECT_TRUE(x.SendText("control\r"));
    EXPECT_EQ(sim.Commands(), std::vector<std::string>{"control\\r"});
}

TEST(SerialPort, ReopenWhileMonitorRunsStopsTheOldMonitor) {
    CScopedConfigHome home;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    CCommandExchange x;
    CSerialPort& port = x.GetSerialPort();
    ASSERT_TRUE(port.Open(sim.Com(), 9600));
    ASSERT_TRUE(port.StartMonitor());
    EXPECT_FALSE(x.SendText("control\r"));  // the radio does not hear 9600
    ASSERT_TRUE(port.Open(sim.Com(), kRate));  // no Close in between
    EXPECT_FALSE(port.IsMonitorRunning());
    ASSERT_TRUE(port.StartMonitor());
    EXPECT_TRUE(x.SendText("cfg_firm\r"));
    EXPECT_EQ(x.GetReply(), "\rV1.2.0");
    EXPECT_EQ(sim.Transcript(), (std::vector<std::string>{"@rate 9600", "control\\r", "@rate 38400", "cfg_firm\\r"}));
}

// Bytes that wait unread in the driver when a send starts belong to an earlier exchange and
// go with it. Canonical mode, set on the line from the side, keeps them there as the
// monitor thread would not have taken them yet: a line without its end is not readable.
TEST(SerialPort, InputQueuedUnreadWhenASendStartsIsDiscarded) {
    CScopedConfigHome home;
    CPtyLine line(3);
    ASSERT_TRUE(line.IsOpen());
    CRecorder received;
    CSerialPort port(&received);
    ASSERT_TRUE(port.Open(3, kRate));
    ASSERT_TRUE(port.StartMonitor());
    // A first send: the monitor thread is past its own flush at start.
    port.Write("cfg_ch_n\r", 9);
    ASSERT_EQ(line.Receive(9, 2000), "cfg_ch_n\r");

    termios tio;
    ASSERT_EQ(tcgetattr(line.ToolSide(), &tio), 0);
    const termios raw = tio;
    tio.c_lflag |= ICANON;
    ASSERT_EQ(tcsetattr(line.ToolSide(), TCSANOW, &tio), 0);
    ASSERT_TRUE(line.Send("\rcurrent channel 1\r"));
    std::this_thread::sleep_for(50ms);  // through the driver's buffers
    port.Write("cfg_firm\r", 9);
    ASSERT_EQ(line.Receive(9, 2000), "cfg_firm\r");
    // Raw again: whatever is still queued becomes readable, and the reply follows.
    ASSERT_EQ(tcsetattr(line.ToolSide(), TCSANOW, &raw), 0);
    ASSERT_TRUE(line.Send("\rV1.2.0\r"));
    EXPECT_TRUE(received.WaitFor(8, 2000));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(received.Bytes(), "\rV1.2.0\r");
    port.Close();
}

// Close keeps the line quiet for 300 ms after it stops the monitor: it never returns sooner.
TEST(SerialPort, CloseReturnsNoSoonerThan300ms) {
    CScopedConfigHome home;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    CCommandExchange x;
    CSerialPort& port = x.GetSerialPort();
    ASSERT_TRUE(port.Open(sim.Com(), kRate));
    ASSERT_TRUE(port.StartMonitor());
    ASSERT_TRUE(x.SendText("control\r"));
    const auto start = std::chrono::steady_clock::now();
    port.Close();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_FALSE(port.IsOpen());
}

// Input that waits in the driver when the monitor thread starts is not taken for a reply.
// The stale bytes are pushed into the terminal's input queue from a child that takes it as
// its controlling terminal once the port is open (TIOCSTI); before, it is no session's
// terminal, as a port must be.
TEST(SerialPort, InputQueuedBeforeTheMonitorStartsIsDiscarded) {
    CScopedConfigHome home;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start());
    const std::string dev = sim.DevicePath();
    // The child and the peek open before the port does (exclusive mode); the bytes go in
    // after Open, which flushes.
    CFd peek(open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    ASSERT_GE(peek.h, 0);
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int fd = open(dev.c_str(), O_RDWR | O_NOCTTY);
        char c = 0;
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1 || fd < 0) _exit(2);
        if (ioctl(fd, TIOCSCTTY, 0) != 0) _exit(4);  // the controlling terminal from now on
        for (char b : std::string("\rSTALE\r")) {
            if (ioctl(fd, TIOCSTI, &b) != 0) _exit(3);
        }
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    CCommandExchange x;
    CSerialPort& port = x.GetSerialPort();
    const bool bOpened = port.Open(sim.Com(), kRate);
    EXPECT_EQ(write(go[1], &c, 1), 1);
    close(ready[0]);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(bOpened);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "TIOCSTI not allowed here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    int queued = 0;
    ASSERT_EQ(ioctl(peek.h, FIONREAD, &queued), 0);
    ASSERT_EQ(queued, 7);  // the stale reply waits in the driver

    ASSERT_TRUE(port.StartMonitor());
    EXPECT_TRUE(x.SendText("cfg_firm\r"));
    EXPECT_EQ(x.GetReply(), "\rV1.2.0");
}

// The radio goes away mid-exchange: the next command fails, and the monitor thread does not
// spin on the dead line.
TEST(SerialPort, HangUpLeavesAnIdleMonitor) {
    CScopedConfigHome home;
    CSimProcess sim({"--hangup-after", "1"});
    ASSERT_TRUE(sim.Start());
    CCommandExchange x;
    CSerialPort& port = x.GetSerialPort();
    ASSERT_TRUE(port.Open(sim.Com(), kRate));
    ASSERT_TRUE(port.StartMonitor());
    ASSERT_TRUE(x.SendText("control\r"));
    for (int i = 0; i < 500 && sim.IsRunning(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(sim.IsRunning());

    EXPECT_FALSE(x.SendText("cfg_firm\r"));
    EXPECT_TRUE(port.IsMonitorRunning());
    // A spin guard, not a speed goal: an idle thread uses next to nothing in a second.
    const double before = ProcessCpuMs();
    std::this_thread::sleep_for(1s);
    EXPECT_LT(ProcessCpuMs() - before, 100.0);

    auto closed = std::async(std::launch::async, [&] { port.Close(); });
    ASSERT_EQ(closed.wait_for(5s), std::future_status::ready);  // hang guard
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Open(sim.Com(), kRate));  // the link went with the radio
    EXPECT_EQ(port.GetLastOpenError(), SerialOpenError::Missing);
}

TEST(SerialPort, CloseWhileAnExchangeWaitsFailsIt) {
    CScopedConfigHome home;
    CSimProcess sim({"--silent", "cfg_firm"});
    ASSERT_TRUE(sim.Start());
    CCommandExchange x;
    CSerialPort& port = x.GetSerialPort();
    ASSERT_TRUE(port.Open(sim.Com(), kRate));
    ASSERT_TRUE(port.StartMonitor());
    auto waiting = std::async(std::launch::async, [&] { return x.SendText("cfg_firm\r"); });
    std::this_thread::sleep_for(50ms);
    port.Close();
    EXPECT_FALSE(waiting.get());
    EXPECT_FALSE(x.SendText("control\r"));  // nothing goes out on the closed port
    EXPECT_EQ(sim.Commands(), std::vector<std::string>{"cfg_firm\\r"});
}

}  // namespace
