// Ctrl+C, SIGTERM and SIGHUP while the ports run: taken by the main thread, so that each
// operation stops between two commands (an upload between pages) and says what it left
// unfinished, instead of the program ending with the radio in an unknown state.
#pragma once

#include <signal.h>

class CInterruptWatch {
public:
    // Blocks SIGINT, SIGTERM and SIGHUP in this thread and in every thread started after this
    // (Windows: takes the console's Ctrl+C and Ctrl+Break from the default handler, which
    // would end the program).
    CInterruptWatch();
    ~CInterruptWatch();
    CInterruptWatch(const CInterruptWatch&) = delete;
    CInterruptWatch& operator=(const CInterruptWatch&) = delete;

    // Waits at most ms milliseconds; the signal that came meanwhile (SIGINT for Ctrl+C), 0
    // when none did.
    int Wait(int ms);

private:
#ifdef _WIN32
    void* m_hEvent = nullptr;  // HANDLE, signalled by the console handler
#else
    sigset_t m_set;
#endif
};
