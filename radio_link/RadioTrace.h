// A trace of what went over the line, for support: every byte sent and received with the
// time, as text and as hex, and how each step ended. Nothing is traced unless asked for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "parameters/AtomicFile.h"

// Where trace lines go: a file (appended to) or standard error. Lines of several links
// sharing one sink are written whole, never interleaved.
class CTraceSink {
public:
    CTraceSink() = default;
    ~CTraceSink();
    CTraceSink(const CTraceSink&) = delete;
    CTraceSink& operator=(const CTraceSink&) = delete;

    // "-" is standard error. False when the file cannot be opened for appending, with *pWhy
    // (when given) saying why: a link another user planted in a shared sticky folder (/tmp)
    // is refused as a .cfg save refuses it.
    bool Open(const std::string& path, EFileWriteFailure* pWhy = nullptr);
    bool IsOpen() const { return m_pFile != nullptr; }
    void WriteLine(const std::string& line);
    // The system's error of the first line that could not be written whole (a full disk,
    // /dev/full); 0 while every line was.
    int WriteError() const;

private:
    mutable std::mutex m_lock;
    FILE* m_pFile = nullptr;
    bool m_bOwnFile = false;
    int m_nWriteError = 0;
};

// The trace of one link: sends and notes are written at once; received bytes are gathered
// into one line up to the CR that ends a reply (or 64 bytes), stamped with the time of their first byte.
class CRadioTrace {
public:
    // label names the link in every line ("COM7", "/dev/ttyUSB0").
    CRadioTrace(CTraceSink& sink, std::string label);
    ~CRadioTrace();
    CRadioTrace(const CRadioTrace&) = delete;
    CRadioTrace& operator=(const CRadioTrace&) = delete;

    void Sent(const void* bytes, size_t count);
    // On the monitor thread.
    void Received(uint8_t byte);
    void Note(const std::string& text);
    // Writes the received bytes gathered so far.
    void Flush();

    // "control\r" as control\r, other non-printables as \xHH; then the bytes in hex.
    static std::string Printable(const std::string& bytes);
    static std::string Hex(const std::string& bytes);

private:
    using Clock = std::chrono::system_clock;
    void Write(Clock::time_point at, const char* direction, const std::string& bytes);
    void FlushLocked();

    CTraceSink& m_sink;
    const std::string m_sLabel;
    std::mutex m_lock;  // the received bytes gathered, from the monitor thread
    std::string m_sReceived;
    Clock::time_point m_receivedAt;
};
