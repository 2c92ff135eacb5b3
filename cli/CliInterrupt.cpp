/*
 * Keeps three signals blocked, so that they stay pending until Wait collects one with
 * sigtimedwait, and no handler runs.
 */
#include "CliInterrupt.h"

#include <ctime>
#include <initializer_list>

CInterruptWatch::CInterruptWatch() {
    sigemptyset(&m_set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&m_set, signal);
    pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
}

CInterruptWatch::~CInterruptWatch() { pthread_sigmask(SIG_UNBLOCK, &m_set, nullptr); }

int CInterruptWatch::Wait(int ms) {
    // 1500 ms becomes 1 s and 500,000,000 ns; tv_nsec must stay below one second.
    const timespec wait{ms / 1000, (ms % 1000) * 1000L * 1000L};
    const int signal = sigtimedwait(&m_set, nullptr, &wait);
    return signal > 0 ? signal : 0;
}
