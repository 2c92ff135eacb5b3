// The serial port to the radio: exclusive open with fixed line settings, and a monitor thread
// that does every read and write of the device. The system's list of ports is in
// SerialPorts.h.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Gets every received byte, one at a time and in arrival order, on the monitor thread,
// outside the port lock.
class ISerialReceiver {
public:
    virtual ~ISerialReceiver() = default;
    virtual void OnSerialByte(uint8_t byte) = 0;
};

// Why the last Open failed, so that the window can say it in plain words.
enum class SerialOpenError {
    None,
    Missing,          // no such port number, or the device it names does not exist
    Busy,             // in use by another program
    Permission,       // the user may not open the device
    NotTerminal,      // the path is not a terminal device (regular file, FIFO, ...)
    SessionTerminal,  // a session's controlling terminal (this program's or another's), not a line to a radio
    Other,
};

class CSerialPort {
public:
    static constexpr size_t kSendBufferSize = 1024;

    explicit CSerialPort(ISerialReceiver* receiver);
    virtual ~CSerialPort();

    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens COM port, exclusively, raw 8N1 at rate, no flow control, RTS and DTR raised,
    // both queues flushed. Stops a monitor thread of an earlier open first. Does not start
    // the monitor thread.
    bool Open(unsigned int port, unsigned int rate);
    // The same with the device's path (its port number is then 0).
    bool OpenDevice(const std::string& path, unsigned int rate);
    bool StartMonitor();
    // Copies the bytes and signals the monitor thread, which discards queued input and sends
    // them after what earlier sends still have queued.
    // Returns at once. A send is refused whole (false, nothing sent) when no port is open or
    // when it does not fit the kSendBufferSize buffer: a cut command would reach the radio
    // without its CR and spoil the one after it.
    bool Write(const void* bytes, size_t count);
    // Stops the monitor thread and closes the port; drops DTR, flushes and pauses at least
    // 300 ms. Does nothing when no port is open or no monitor runs.
    void Close();

    bool IsOpen() const;
    bool IsMonitorRunning() const { return m_bMonitorRunning.load(); }
    unsigned int GetPortNumber() const { return m_nPort; }
    SerialOpenError GetLastOpenError() const { return m_lastOpenError; }
    // The line rate the device was set to by the last successful Open.
    unsigned int GetRate() const { return m_nRate; }

private:
    bool OpenPath(const std::string& path, unsigned int port, unsigned int rate);
    void MonitorThread();
    // Reads what is queued and hands it on; false when the device hung up.
    bool DrainInput();
    // Sends the pending buffer; a buffer for a device that hung up is dropped.
    void SendPending(bool bDeviceAlive);
    // Closes the device under m_lock if it is open (exclusive mode and lock go with it).
    void CloseDevice();
    // Stops a running monitor thread and waits for its end.
    void StopMonitor();
    // The system's part of Close, under m_lock: DTR dropped, both queues flushed, and the
    // monitor's wait on the device ended.
    void DropLine();
    // Wake the monitor thread: to end, or to send the pending buffer.
    void SignalStop();
    void SignalSend();

    // The system's handles: the device and the events the monitor waits on, defined by
    // SerialPortPosix.cpp and SerialPortWin32.cpp. The events are made at the first Open and
    // kept until the destructor, so that a Write racing a Close never signals a handle that
    // was reused.
    struct CDevice;

    ISerialReceiver* const m_pReceiver;
    unsigned int m_nPort = 0;
    unsigned int m_nRate = 0;
    const std::unique_ptr<CDevice> m_pDevice;
    std::thread m_hMonitor;
    std::mutex m_lock;  // every use of the device
    std::atomic<bool> m_bMonitorRunning{false};
    // A caller's Write may come while the monitor thread still sends the previous buffer (a
    // reply that timed out on a stalled line): the buffer and its count are taken under
    // their own short lock, and the monitor thread sends a copy.
    std::mutex m_sendLock;
    std::unique_ptr<uint8_t[]> m_pSendBuffer;
    std::atomic<unsigned int> m_nSendCount{0};
    // Mirrors "the device is open" for readers that do not take m_lock (IsOpen, Write).
    std::atomic<bool> m_bPortOpen{false};
    SerialOpenError m_lastOpenError = SerialOpenError::None;
};
