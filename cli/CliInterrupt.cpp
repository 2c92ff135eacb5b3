#include "CliInterrupt.h"

#include <ctime>

CInterruptWatch::CInterruptWatch() {
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
}

CInterruptWatch::~CInterruptWatch() { pthread_sigmask(SIG_UNBLOCK, &m_set, nullptr); }

bool CInterruptWatch::Wait(int ms) {
    const timespec wait{ms / 1000, (ms % 1000) * 1000L * 1000L};
    return sigtimedwait(&m_set, nullptr, &wait) == SIGINT;
}
