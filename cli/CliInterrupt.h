// Ctrl+C during an upload: taken by the main thread while the ports run, so that the upload
// stops between pages instead of the program ending with the radio in an unknown state.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

class CInterruptWatch {
public:
    // Blocks SIGINT in this thread and in every thread started after this (Windows: takes the
    // console's Ctrl+C and Ctrl+Break from the default handler, which would end the program).
    CInterruptWatch();
    ~CInterruptWatch();
    CInterruptWatch(const CInterruptWatch&) = delete;
    CInterruptWatch& operator=(const CInterruptWatch&) = delete;

    // Waits at most ms milliseconds; true when Ctrl+C came meanwhile.
    bool Wait(int ms);

private:
#ifdef _WIN32
    void* m_hEvent = nullptr;  // HANDLE, signalled by the console handler
#else
    sigset_t m_set;
#endif
};
