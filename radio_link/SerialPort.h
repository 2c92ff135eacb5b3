// The serial port to the radio: exclusive open with fixed line settings, a monitor thread
// that does every read and write of the device, and the list of the system's ports.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
struct termios;
#endif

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
    Missing,      // no such port number, or the device it names does not exist
    Busy,         // in use by another program
    Permission,   // the user may not open the device
    NotTerminal,  // the path is not a terminal device (regular file, FIFO, ...)
    OwnTerminal,  // the program's own controlling terminal, not a line to a radio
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
#ifdef _WIN32
    static void SignalEvent(void* event);
#else
    static void SignalEvent(int event);
#endif

    ISerialReceiver* const m_pReceiver;
    unsigned int m_nPort = 0;
    unsigned int m_nRate = 0;
#ifdef _WIN32
    void* m_hPort = nullptr;  // device HANDLE; null when closed
#else
    int m_hPort = -1;  // device descriptor; -1 when closed
    // The line settings the device had before Open, given back when it is closed, as a
    // well-behaved serial program leaves a line (null when they could not be read).
    std::unique_ptr<termios> m_pSavedLine;
#endif
    std::thread m_hMonitor;
    std::mutex m_lock;  // every use of the device
    std::atomic<bool> m_bMonitorRunning{false};
    // Event descriptors of the three slots the monitor waits on: stop, send (the device is
    // the I/O slot). Created at the first Open, kept until the destructor so that a Write
    // racing a Close never signals a descriptor number that was reused.
#ifdef _WIN32
    // Event HANDLEs, with the I/O slot's own: the overlapped serial-event wait signals it.
    void* m_hStopEvent = nullptr;
    void* m_hIoEvent = nullptr;
    void* m_hSendEvent = nullptr;
#else
    int m_hStopEvent = -1;
    int m_hSendEvent = -1;
#endif
    // A caller's Write may come while the monitor thread still sends the previous buffer (a
    // reply that timed out on a stalled line): the buffer and its count are taken under
    // their own short lock, and the monitor thread sends a copy.
    std::mutex m_sendLock;
    std::unique_ptr<uint8_t[]> m_pSendBuffer;
    std::atomic<unsigned int> m_nSendCount{0};
    // Mirrors "m_hPort holds a device" for readers that do not take m_lock (IsOpen, Write).
    std::atomic<bool> m_bPortOpen{false};
    SerialOpenError m_lastOpenError = SerialOpenError::None;
};

// The serial ports the system offers, as COM numbers, in device-map order. Linux: first the
// links comN in $XDG_CONFIG_HOME/RororuR/ports/ (N decimal), then the real serial devices of
// /sys/class/tty that no link names, numbered with the lowest free numbers. Windows: the
// values of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM in enumeration order. Entries whose names
// contain "Nmserial" are skipped.
std::vector<unsigned int> ListSerialPorts();

// The device path that COM port maps to (empty when none; "\\.\COMn" on Windows), and a
// description of it for the port list's tooltip: the path and, for a USB adapter, its maker
// and product names (Windows: the device manager's name of the port, its maker and product,
// and a USB adapter's vendor and product IDs; the device map's device name when the manager
// knows no device). Both look the port up in the latest listing (on Linux a comN link is
// read afresh), so that an Open or a tooltip does not scan the system again; without a
// listing they make one.
std::string SerialPortDevicePath(unsigned int port);
std::string SerialPortDescription(unsigned int port);

// One port of the list with what the system tells of it, for a program that shows the
// parts separately (the command line's port list).
struct CSerialPortInfo {
    unsigned int nPort = 0;
    std::string sDevice;
    // For a USB adapter, from its USB device; empty for other ports and unknown strings.
    // Windows: the maker is the one the driver names (Mfg), for every port that has one.
    std::string sMaker;
    std::string sProduct;
    std::string sSerialNumber;
    // Windows only: the name Device Manager shows ("USB Serial Port (COM3)"), else the device
    // map's device name (\Device\Serial0); and a USB adapter's vendor and product IDs, "0403:6001".
    std::string sFriendlyName;
    std::string sUsbId;
};
// Every port of ListSerialPorts, in its order, from one look at the system.
std::vector<CSerialPortInfo> ListSerialPortInfo();
// The same listing with only the device each number names, which costs no look at the
// adapters' USB strings (the window's port list, which describes the selected port alone).
struct CSerialPortListing {
    unsigned int nPort = 0;
    std::string sDevice;
};
std::vector<CSerialPortListing> ListSerialPortDevices();

#ifndef _WIN32
// The ports folder of the device map ($XDG_CONFIG_HOME/RororuR/ports, ~/.config/... when
// XDG_CONFIG_HOME is unset).
std::string SerialPortLinkFolder();
#endif
