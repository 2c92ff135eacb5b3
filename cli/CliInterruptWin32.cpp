// Ctrl+C on Windows: a console control handler that sets an event instead of ending the
// program; the main thread waits on the event and takes it as SIGINT.
#include "CliInterrupt.h"

#include <atomic>

#include <windows.h>

namespace {

std::atomic<HANDLE> g_event{nullptr};

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    if (HANDLE h = g_event.load()) SetEvent(h);
    return TRUE;
}

}  // namespace

CInterruptWatch::CInterruptWatch() : m_hEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    g_event = static_cast<HANDLE>(m_hEvent);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

CInterruptWatch::~CInterruptWatch() {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    g_event = nullptr;
    if (m_hEvent) CloseHandle(static_cast<HANDLE>(m_hEvent));
}

int CInterruptWatch::Wait(int ms) {
    if (!m_hEvent) {
        Sleep(static_cast<DWORD>(ms));
        return 0;
    }
    return WaitForSingleObject(static_cast<HANDLE>(m_hEvent), static_cast<DWORD>(ms)) == WAIT_OBJECT_0 ? SIGINT : 0;
}
