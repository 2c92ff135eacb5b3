// What the serial port does the same way on every system: opening by number, the monitor's
// start and stop, the hand-over of a send, and the closing order with its pause. The system's
// own calls are in SerialPortPosix.cpp and SerialPortWin32.cpp.
#include "SerialPort.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "SerialPorts.h"

bool CSerialPort::Open(unsigned int port, unsigned int rate) {
    return OpenPath(SerialPortDevicePath(port), port, rate);
}

bool CSerialPort::OpenDevice(const std::string& path, unsigned int rate) { return OpenPath(path, 0, rate); }

bool CSerialPort::IsOpen() const { return m_bPortOpen.load(); }

bool CSerialPort::StartMonitor() {
    if (!IsOpen()) return false;
    if (m_hMonitor.joinable()) return true;
    // Set before the thread exists, so that a Close right after this call sees it.
    m_bMonitorRunning = true;
    m_hMonitor = std::thread(&CSerialPort::MonitorThread, this);
    return true;
}

void CSerialPort::StopMonitor() {
    if (!m_hMonitor.joinable()) return;
    SignalStop();
    m_hMonitor.join();
    m_bMonitorRunning = false;
}

bool CSerialPort::Write(const void* bytes, size_t count) {
    if (!IsOpen() || !m_bMonitorRunning.load() || !m_pSendBuffer || count > kSendBufferSize) return false;
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        std::memcpy(m_pSendBuffer.get(), bytes, count);
        m_nSendCount.store(static_cast<unsigned int>(count), std::memory_order_release);
    }
    SignalSend();
    return true;
}

void CSerialPort::Close() {
    if (!IsOpen() || !m_bMonitorRunning.load()) return;
    const auto start = std::chrono::steady_clock::now();
    SignalStop();
    m_bMonitorRunning = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        DropLine();
    }
    if (m_hMonitor.joinable()) m_hMonitor.join();
    // The radio needs the line quiet for a while before the next open.
    const auto pause = std::chrono::milliseconds(300) - (std::chrono::steady_clock::now() - start);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    CloseDevice();
}
