/*
 * Opens a pseudo-terminal pair and links its slave end as a COM port, so that the program opens it
 * like a serial device while the test reads and writes the master. A constructor that fails at
 * some step returns early with m_bLinked still false, which IsOpen reports.
 */
#include "tests/support/core/PtyLine.h"

#include <cerrno>
#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "radio_link/SerialPorts.h"

CPtyLine::CPtyLine(unsigned com) {
    termios raw{};
    // Raw mode from the start means no echo, line editing or newline translation, so bytes pass
    // unchanged both ways.
    cfmakeraw(&raw);
    if (openpty(&m_hMaster, &m_hSlave, nullptr, &raw, nullptr) != 0) return;
    fcntl(m_hMaster, F_SETFL, fcntl(m_hMaster, F_GETFL) | O_NONBLOCK);
    char name[64];
    if (ttyname_r(m_hSlave, name, sizeof name) != 0) return;
    std::error_code ec;
    const std::string folder = SerialPortLinkFolder();
    std::filesystem::create_directories(folder, ec);
    const std::string link = folder + "/com" + std::to_string(com);
    // A link left under this name would make create_symlink fail. Only the last call's result in
    // ec decides m_bLinked.
    std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(name, link, ec);
    m_bLinked = !ec;
}

CPtyLine::~CPtyLine() {
    if (m_hMaster >= 0) close(m_hMaster);
    if (m_hSlave >= 0) close(m_hSlave);
}

std::string CPtyLine::Receive(size_t count, int timeoutMs) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{m_hMaster, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[4096];
        // The read is capped at what is still wanted: with count 10 and 7 bytes received it takes
        // at most 3, and the rest waits for the next call.
        const ssize_t n = read(m_hMaster, buf, std::min(sizeof buf, count - got.size()));
        if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

bool CPtyLine::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(m_hMaster, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) {
            return false;
        }
    }
    return true;
}
