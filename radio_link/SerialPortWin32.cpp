// CSerialPort on a Windows COM port: overlapped I/O, and a monitor thread that waits on the
// stop event, the serial-event wait's event and the send event, in that order of precedence.
#include "SerialPort.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include <windows.h>

#include "SerialPortDevicesWindows.h"
#include "parameters/TextCodec.h"

namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

SerialOpenError ErrorOf(DWORD err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
        return SerialOpenError::Missing;
    // A port in use by another program answers "access denied".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return SerialOpenError::Busy;
    default:
        return SerialOpenError::Other;
    }
}

// Waits for an overlapped operation started on h; false when it failed or was cancelled.
bool Finish(HANDLE h, OVERLAPPED& ov, DWORD& n) { return GetOverlappedResult(h, &ov, &n, TRUE) != FALSE; }

}  // namespace

struct CSerialPort::CDevice {
    HANDLE hPort = nullptr;  // null when closed
    // Events of the three slots the monitor waits on: stop, I/O (the overlapped serial-event
    // wait signals it) and send.
    HANDLE hStopEvent = nullptr;
    HANDLE hIoEvent = nullptr;
    HANDLE hSendEvent = nullptr;
};

CSerialPort::CSerialPort(ISerialReceiver* receiver) : m_pReceiver(receiver), m_pDevice(std::make_unique<CDevice>()) {}

void CSerialPort::SignalStop() { SetEvent(m_pDevice->hStopEvent); }

void CSerialPort::SignalSend() { SetEvent(m_pDevice->hSendEvent); }

void CSerialPort::DropLine() {
    // A new mask ends the monitor's pending serial-event wait.
    SetCommMask(m_pDevice->hPort, EV_TXEMPTY);
    EscapeCommFunction(m_pDevice->hPort, CLRDTR);
    PurgeComm(m_pDevice->hPort, kPurgeAll);
}

CSerialPort::~CSerialPort() {
    Close();
    // An Open without a monitor leaves the device open; the owner's end closes it.
    StopMonitor();
    CloseDevice();
    for (void* h : {m_pDevice->hStopEvent, m_pDevice->hIoEvent, m_pDevice->hSendEvent})
        if (h) CloseHandle(h);
}


void CSerialPort::CloseDevice() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_pDevice->hPort) return;
    CloseHandle(m_pDevice->hPort);
    m_pDevice->hPort = nullptr;
    m_bPortOpen = false;
}



bool CSerialPort::OpenPath(const std::string& path, unsigned int port, unsigned int rate) {
    StopMonitor();

    // Manual-reset events: the monitor resets each one when it handles it.
    for (void** h : {&m_pDevice->hStopEvent, &m_pDevice->hIoEvent, &m_pDevice->hSendEvent}) {
        if (!*h) *h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!*h) {
            m_lastOpenError = SerialOpenError::Other;
            return false;
        }
        ResetEvent(*h);
    }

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
    // Only a COM port, by its name or as \\.\COM<n>: any other device name (a file, the null
    // device through \\.\GLOBALROOT) would be opened and written to.
    const std::string name = path.rfind("\\\\.\\", 0) == 0 ? path.substr(4) : path;
    if (ComPortNumber(name) == 0) {
        m_lastOpenError = SerialOpenError::NotTerminal;
        return false;
    }
    // Not shared: the port is ours alone while it is open.
    const std::wstring device = Utf8ToUtf16("\\\\.\\" + name);
    const HANDLE h = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_lastOpenError = ErrorOf(GetLastError());
        return false;
    }
    if (GetFileType(h) != FILE_TYPE_CHAR) {
        CloseHandle(h);
        m_lastOpenError = SerialOpenError::NotTerminal;
        return false;
    }

    // Line settings that fail stay silent: the port is open with what did take effect.
    COMMTIMEOUTS timeouts = {1000, 1000, 1000, 1000, 1000};
    if (SetCommTimeouts(h, &timeouts) && SetCommMask(h, EV_RXCHAR)) {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        char settings[64];
        std::snprintf(settings, sizeof settings, "baud=%u parity=N data=8 stop=1", rate);
        if (GetCommState(h, &dcb) && BuildCommDCBA(settings, &dcb)) {
            dcb.fBinary = TRUE;
            dcb.fParity = FALSE;
            dcb.fOutxCtsFlow = FALSE;
            dcb.fOutxDsrFlow = FALSE;
            dcb.fDsrSensitivity = FALSE;
            dcb.fOutX = FALSE;
            dcb.fInX = FALSE;
            dcb.fNull = FALSE;
            dcb.fAbortOnError = FALSE;
            dcb.fDtrControl = DTR_CONTROL_ENABLE;
            dcb.fRtsControl = RTS_CONTROL_ENABLE;
            SetCommState(h, &dcb);
        }
        if (GetCommState(h, &dcb)) m_nRate = dcb.BaudRate;
    }
    // Raised by the line state above already; Wine on a pseudo-terminal refuses both (error
    // 50), which leaves nothing undone there.
    EscapeCommFunction(h, SETRTS);
    EscapeCommFunction(h, SETDTR);
    PurgeComm(h, kPurgeAll);

    m_pDevice->hPort = h;
    m_bPortOpen = true;
    m_lastOpenError = SerialOpenError::None;
    return true;
}

void CSerialPort::MonitorThread() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        PurgeComm(m_pDevice->hPort, PURGE_TXCLEAR | PURGE_RXCLEAR);
    }
    OVERLAPPED wait{};
    wait.hEvent = m_pDevice->hIoEvent;
    DWORD mask = 0;
    bool bPending = false;     // a serial-event wait is under way
    bool bDeviceAlive = true;  // false once the device refuses the wait (pulled, gone)
    for (;;) {
        // Only this thread and Close (after joining it) use the device's waits while it runs.
        if (bDeviceAlive && !bPending) {
            mask = 0;
            if (WaitCommEvent(m_pDevice->hPort, &mask, &wait)) {
                // Complete at once: go on only when there is input to read.
                DWORD errors = 0;
                COMSTAT stat{};
                ClearCommError(m_pDevice->hPort, &errors, &stat);
                if (stat.cbInQue == 0) continue;
            } else if (GetLastError() == ERROR_IO_PENDING) {
                bPending = true;
            } else {
                // Watching the device again would fail the same way at once, for ever.
                bDeviceAlive = false;
                ResetEvent(m_pDevice->hIoEvent);
            }
        }
        const HANDLE slots[3] = {m_pDevice->hStopEvent, m_pDevice->hIoEvent, m_pDevice->hSendEvent};
        const DWORD r = WaitForMultipleObjects(3, slots, FALSE, INFINITE);
        if (r == WAIT_OBJECT_0) break;
        if (r == WAIT_OBJECT_0 + 1) {
            DWORD n = 0;
            bool bDone = true;
            if (bPending) {
                bPending = false;
                // Wine cancels a pending wait on a pseudo-terminal after ~2 ms (error 995):
                // the wait is simply started again.
                bDone = Finish(m_pDevice->hPort, wait, n);
            }
            ResetEvent(m_pDevice->hIoEvent);
            if (bDone && (mask & EV_RXCHAR)) bDeviceAlive = DrainInput();
        } else if (r == WAIT_OBJECT_0 + 2) {
            SendPending(bDeviceAlive);
        }
    }
    if (bPending) {
        // The wait writes into `wait` until it ends: end it before the frame goes.
        CancelIo(m_pDevice->hPort);
        DWORD n = 0;
        Finish(m_pDevice->hPort, wait, n);
    }
}

bool CSerialPort::DrainInput() {
    OVERLAPPED read{};
    read.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!read.hEvent) return true;
    bool bAlive = true;
    for (;;) {
        uint8_t chunk[256];
        DWORD n = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            DWORD errors = 0;
            COMSTAT stat{};
            if (!ClearCommError(m_pDevice->hPort, &errors, &stat)) {
                bAlive = false;
                break;
            }
            if (stat.cbInQue == 0) break;
            // Only what is queued: the read never waits for bytes still to come.
            const DWORD want = stat.cbInQue < sizeof chunk ? stat.cbInQue : DWORD(sizeof chunk);
            read.Offset = 0;
            read.OffsetHigh = 0;
            if (!ReadFile(m_pDevice->hPort, chunk, want, &n, &read)) {
                if (GetLastError() != ERROR_IO_PENDING || !Finish(m_pDevice->hPort, read, n)) n = 0;
            }
        }
        if (n == 0) break;
        for (DWORD i = 0; i < n; ++i) m_pReceiver->OnSerialByte(chunk[i]);
    }
    CloseHandle(read.hEvent);
    return bAlive;
}

void CSerialPort::SendPending(bool bDeviceAlive) {
    ResetEvent(m_pDevice->hSendEvent);
    uint8_t pending[kSendBufferSize];
    unsigned int count = 0;
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        count = m_nSendCount.exchange(0, std::memory_order_acquire);
        if (count > 0) std::memcpy(pending, m_pSendBuffer.get(), count);
    }
    if (!bDeviceAlive || count == 0) return;
    OVERLAPPED write{};
    write.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!write.hEvent) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Queued input belongs to an earlier exchange (a reply that came too late). The output
        // queue is left to drain: an earlier command may still be going out, and discarding
        // it would cut it in the middle and glue its head to this command.
        PurgeComm(m_pDevice->hPort, PURGE_RXCLEAR);
        DWORD n = 0;
        if (!WriteFile(m_pDevice->hPort, pending, count, &n, &write) && GetLastError() == ERROR_IO_PENDING) {
            // A stuck line must not hold the port lock for ever: give up after a second.
            if (WaitForSingleObject(write.hEvent, 1000) != WAIT_OBJECT_0) CancelIo(m_pDevice->hPort);
            Finish(m_pDevice->hPort, write, n);
        }
    }
    CloseHandle(write.hEvent);
}
