// Ctrl+C during an upload: taken by the main thread while the ports run, so that the upload
// stops between pages instead of the program ending with the radio in an unknown state.
#pragma once

#include <signal.h>

class CInterruptWatch {
public:
    // Blocks SIGINT in this thread and in every thread started after this.
    CInterruptWatch();
    ~CInterruptWatch();
    CInterruptWatch(const CInterruptWatch&) = delete;
    CInterruptWatch& operator=(const CInterruptWatch&) = delete;

    // Waits at most ms milliseconds; true when Ctrl+C came meanwhile.
    bool Wait(int ms);

private:
    sigset_t m_set;
};
