// Standard output shared by the threads of several ports: each piece is written whole.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

class CConsole {
public:
    void Write(const std::string& text) {
        std::lock_guard<std::mutex> guard(m_lock);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

private:
    std::mutex m_lock;
};
