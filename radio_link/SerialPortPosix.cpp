// CSerialPort on a POSIX terminal device: the monitor thread polls the stop event, the device
// and the send event, in that order of precedence.
#include "SerialPort.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Whether some process has the terminal as its controlling terminal: the /proc/PID/stat of
// each process it may see names its terminal by device number (tty_nr). The kernel answers
// TIOCGSID on a terminal's own end only for the caller's own terminal, so another session's
// cannot be asked for directly.
bool IsAnyProcessTerminal(dev_t device) {
    const unsigned long maj = major(device), min = minor(device);
    const unsigned long wanted = (min & 0xffUL) | (maj << 8) | ((min & ~0xffUL) << 12);
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool found = false;
    while (const dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        const std::string path = std::string("/proc/") + entry->d_name + "/stat";
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char buf[1024];
        const ssize_t n = read(fd, buf, sizeof buf - 1);
        close(fd);
        if (n <= 0) continue;
        buf[n] = '\0';
        // "PID (COMMAND) STATE PPID PGRP SESSION TTY_NR ...": the command may hold blanks and
        // parentheses, so the fields are counted from its last ')'.
        const char* p = std::strrchr(buf, ')');
        char state = 0;
        long ppid = 0, pgrp = 0, session = 0;
        unsigned long tty = 0;
        if (p && std::sscanf(p + 1, " %c %ld %ld %ld %lu", &state, &ppid, &pgrp, &session, &tty) == 5 && tty == wanted) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

struct CRate {
    unsigned int nRate;
    speed_t speed;
};

constexpr CRate kRates[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedOf(unsigned int rate, speed_t& speed) {
    for (const CRate& r : kRates) {
        if (r.nRate == rate) {
            speed = r.speed;
            return true;
        }
    }
    return false;
}

unsigned int RateOf(speed_t speed) {
    for (const CRate& r : kRates) {
        if (r.speed == speed) return r.nRate;
    }
    return 0;
}

SerialOpenError ErrorOf(int err) {
    switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
    case EIO:  // a pseudo-terminal whose other side is gone
        return SerialOpenError::Missing;
    case EBUSY:
    case EWOULDBLOCK:
        return SerialOpenError::Busy;
    case EACCES:
    case EPERM:
    case EROFS:
        return SerialOpenError::Permission;
    default:
        return SerialOpenError::Other;
    }
}

void Signal(int event) {
    const uint64_t one = 1;
    ssize_t n;
    do {
        n = write(event, &one, sizeof one);
    } while (n < 0 && errno == EINTR);
}

void Reset(int event) {
    uint64_t value;
    while (read(event, &value, sizeof value) > 0) {
    }
}

// Writes everything, waiting for room when the device is full, but gives up after ~1 s so
// that a stuck line cannot hold the port lock for ever.
void WriteAll(int fd, const uint8_t* p, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (count > 0) {
        const ssize_t n = write(fd, p, count);
        if (n > 0) {
            p += n;
            count -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd out{fd, POLLOUT, 0};
        if (poll(&out, 1, static_cast<int>(left.count())) <= 0 && errno != EINTR) return;
        if (out.revents & (POLLERR | POLLHUP | POLLNVAL)) return;
    }
}

}  // namespace

struct CSerialPort::CDevice {
    int hPort = -1;  // device descriptor; -1 when closed
    // eventfd descriptors of the stop and send slots (the device is the I/O slot).
    int hStopEvent = -1;
    int hSendEvent = -1;
    // The line settings the device had before Open, given back when it is closed, as a
    // well-behaved serial program leaves a line (null when they could not be read).
    std::unique_ptr<termios> pSavedLine;
};

CSerialPort::CSerialPort(ISerialReceiver* receiver) : m_pReceiver(receiver), m_pDevice(std::make_unique<CDevice>()) {}

void CSerialPort::SignalStop() { Signal(m_pDevice->hStopEvent); }

void CSerialPort::SignalSend() { Signal(m_pDevice->hSendEvent); }

void CSerialPort::DropLine() {
    const int lines = TIOCM_DTR;
    ioctl(m_pDevice->hPort, TIOCMBIC, &lines);
    tcflush(m_pDevice->hPort, TCIOFLUSH);
}

CSerialPort::~CSerialPort() {
    Close();
    // An Open without a monitor leaves the device open; the owner's end closes it.
    StopMonitor();
    CloseDevice();
    if (m_pDevice->hStopEvent >= 0) close(m_pDevice->hStopEvent);
    if (m_pDevice->hSendEvent >= 0) close(m_pDevice->hSendEvent);
}


void CSerialPort::CloseDevice() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pDevice->hPort < 0) return;
    // Exclusive mode stays on the terminal while anyone else holds it open (the simulator
    // keeps its side open): give it up, or the next non-root open would be refused.
    ioctl(m_pDevice->hPort, TIOCNXCL);
    if (m_pDevice->pSavedLine) tcsetattr(m_pDevice->hPort, TCSANOW, m_pDevice->pSavedLine.get());
    m_pDevice->pSavedLine.reset();
    close(m_pDevice->hPort);
    m_pDevice->hPort = -1;
    m_bPortOpen = false;
}


bool CSerialPort::OpenPath(const std::string& path, unsigned int port, unsigned int rate) {
    StopMonitor();

    if (m_pDevice->hStopEvent < 0) m_pDevice->hStopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_pDevice->hSendEvent < 0) m_pDevice->hSendEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_pDevice->hStopEvent < 0 || m_pDevice->hSendEvent < 0) {
        m_lastOpenError = SerialOpenError::Other;
        return false;
    }
    Reset(m_pDevice->hStopEvent);
    Reset(m_pDevice->hSendEvent);

    m_pSendBuffer = std::make_unique<uint8_t[]>(kSendBufferSize);
    m_nSendCount = 0;
    m_nPort = port;
    m_nRate = 0;

    CloseDevice();
    std::lock_guard<std::mutex> guard(m_lock);

    if (path.empty()) {
        m_lastOpenError = SerialOpenError::Missing;
        return false;
    }
    // Look before opening: a FIFO or a regular file behind a port link is no terminal, and
    // a dangling link is a missing device.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        m_lastOpenError = ErrorOf(errno);
        return false;
    }
    if (!S_ISCHR(st.st_mode)) {
        m_lastOpenError = SerialOpenError::NotTerminal;
        return false;
    }
    // O_NONBLOCK also keeps a FIFO swapped in after the check from blocking the open.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_lastOpenError = ErrorOf(errno);
        return false;
    }
    if (!isatty(fd)) {
        close(fd);
        m_lastOpenError = SerialOpenError::NotTerminal;
        return false;
    }
    // A terminal some session types in (the user's own, reached as /dev/tty or by its /dev/pts
    // name, or another window's) is no radio: raw mode would take its echo and line editing,
    // and the commands would land on its screen. A serial line is no process's terminal, as
    // this program and the simulator open their lines without taking them as their own.
    pid_t session = 0;
    struct stat opened {};
    if (ioctl(fd, TIOCGSID, &session) == 0 || (fstat(fd, &opened) == 0 && IsAnyProcessTerminal(opened.st_rdev))) {
        close(fd);
        m_lastOpenError = SerialOpenError::SessionTerminal;
        return false;
    }
    // TIOCEXCL keeps out other programs but not root; the lock keeps out root too.
    if (ioctl(fd, TIOCEXCL) != 0 && errno == EBUSY) {
        close(fd);
        m_lastOpenError = SerialOpenError::Busy;
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        m_lastOpenError = (err == EWOULDBLOCK) ? SerialOpenError::Busy : ErrorOf(err);
        return false;
    }

    // Line settings that fail stay silent: the port is open with what did take effect.
    termios tio;
    if (tcgetattr(fd, &tio) == 0) {
        m_pDevice->pSavedLine = std::make_unique<termios>(tio);
        cfmakeraw(&tio);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        // VMIN 1: a non-blocking read with nothing queued fails with EAGAIN, so that a
        // read of 0 bytes means the line hung up (VMIN 0 would return 0 for "nothing yet").
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        speed_t speed;
        if (SpeedOf(rate, speed)) {
            cfsetispeed(&tio, speed);
            cfsetospeed(&tio, speed);
        }
        tcsetattr(fd, TCSANOW, &tio);
        if (tcgetattr(fd, &tio) == 0) m_nRate = RateOf(cfgetospeed(&tio));
    }
    // A pseudo-terminal has no modem lines and answers ENOTTY here.
    const int lines = TIOCM_RTS | TIOCM_DTR;
    ioctl(fd, TIOCMBIS, &lines);
    tcflush(fd, TCIOFLUSH);

    m_pDevice->hPort = fd;
    m_bPortOpen = true;
    m_lastOpenError = SerialOpenError::None;
    return true;
}

void CSerialPort::MonitorThread() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        tcflush(m_pDevice->hPort, TCIOFLUSH);
    }
    bool bDeviceAlive = true;
    for (;;) {
        // Only this thread and Close (after joining it) touch the device while it runs.
        pollfd slots[3] = {
            {m_pDevice->hStopEvent, POLLIN, 0},
            {bDeviceAlive ? m_pDevice->hPort : -1, POLLIN, 0},
            {m_pDevice->hSendEvent, POLLIN, 0},
        };
        if (poll(slots, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (slots[0].revents) break;
        if (slots[1].revents) {
            bool bAlive = true;
            if (slots[1].revents & POLLIN) bAlive = DrainInput();
            // Hung up: watching the device again would report the same at once, for ever.
            if (slots[1].revents & (POLLHUP | POLLERR | POLLNVAL)) bAlive = false;
            bDeviceAlive = bAlive;
        }
        if (slots[2].revents & POLLIN) SendPending(bDeviceAlive);
    }
}

bool CSerialPort::DrainInput() {
    uint8_t chunk[256];
    for (;;) {
        ssize_t n;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            n = read(m_pDevice->hPort, chunk, sizeof chunk);
        }
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN;
        }
        for (ssize_t i = 0; i < n; ++i) m_pReceiver->OnSerialByte(chunk[i]);
    }
}

void CSerialPort::SendPending(bool bDeviceAlive) {
    Reset(m_pDevice->hSendEvent);
    uint8_t pending[kSendBufferSize];
    unsigned int count = 0;
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        count = m_nSendCount.exchange(0, std::memory_order_acquire);
        if (count > 0) std::memcpy(pending, m_pSendBuffer.get(), count);
    }
    if (!bDeviceAlive || count == 0) return;
    std::lock_guard<std::mutex> guard(m_lock);
    // Queued input belongs to an earlier exchange (a reply that came too late). The output
    // queue is left to drain: write() returns once the bytes are queued, not sent, so an
    // earlier command may still be going out (at 1200 baud a long one outlasts its reply's
    // time-out), and discarding it would cut it in the middle and glue its head, without
    // its CR, to this command. Left alone it reaches the radio whole, ahead of this one.
    tcflush(m_pDevice->hPort, TCIFLUSH);
    WriteAll(m_pDevice->hPort, pending, count);
}
