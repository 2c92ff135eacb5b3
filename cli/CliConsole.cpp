/*
 * Keeps the texts of several threads apart by writing each one under a single lock. The public
 * methods that write take m_lock and pass the text on to Out, Err or NoteFailure, which expect it
 * held; the mutex is not recursive, so these must not call a public method that locks. Out
 * remembers whether standard output stopped in the middle of a line, and Err ends such a line
 * before its own text.
 */
#include "CliConsole.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "CliTexts.h"

namespace {

// 0 when the whole text was written and flushed, the system's error otherwise.
int WriteWhole(FILE* file, const std::string& text) {
    // A short write need not set errno: starting from 0 keeps an older error from being reported
    // for this one, and EIO then stands in.
    errno = 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    if (ok) return 0;
    std::clearerr(file);
    return errno != 0 ? errno : EIO;
}

}  // namespace

bool CConsole::Write(const std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    return Out(text);
}

void CConsole::WriteError(const std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    Err(text);
}

void CConsole::Complain(const std::string& message) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Written whole: a value's escaped NUL must not end the message early.
    Err("quorin-cli: " + message + "\n");
}

void CConsole::EndLine() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_bLineOpen) Out("\n");
}

bool CConsole::Out(const std::string& text) {
    if (!text.empty()) m_bLineOpen = text.back() != '\n';
    const int err = WriteWhole(stdout, text);
    if (err == 0) return true;
    m_bOutputLost = true;
    NoteFailure(m_texts.Text(CliText::StandardOutput), err);
    return false;
}

void CConsole::Err(const std::string& text) {
    // Both often reach one terminal: a bar left open there would run into the message.
    if (m_bLineOpen) Out("\n");
    if (WriteWhole(stderr, text) != 0) m_bFailed = true;
}

void CConsole::ReportFailure(const std::string& what, int err) {
    std::lock_guard<std::mutex> guard(m_lock);
    NoteFailure(what, err);
}

void CConsole::NoteFailure(const std::string& what, int err) {
    if (m_bFailed) return;
    m_bFailed = true;
    // Goes straight to WriteWhole: Err would first try to end an open line on standard output,
    // which may be the very stream that just failed.
    WriteWhole(stderr, "quorin-cli: " + m_texts.Format(CliText::CannotWrite, what.c_str(), std::strerror(err)) + "\n");
}

bool CConsole::Failed() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bFailed;
}

bool CConsole::OutputLost() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bOutputLost;
}

CliExit CConsole::Exit(CliExit code) const { return code == kExitOk && Failed() ? kExitBadInput : code; }

void CConsole::KeepStandardSlots() {
#ifndef _WIN32
    // open takes the lowest free descriptor, and the slots below are filled by then, so the new
    // one lands in this slot: with 0 and 2 closed, the first pass gets 0 and the third gets 2.
    for (int slot = 0; slot <= 2; ++slot) {
        if (fcntl(slot, F_GETFD) >= 0 || errno != EBADF) continue;
        // Read-only: a write to standard output or error there fails with EBADF.
        const int fd = open("/dev/null", O_RDONLY);
        if (fd >= 0 && fd != slot) close(fd);
    }
#endif
}

size_t CConsole::OutputColumns() {
#ifndef _WIN32
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
    const char* columns = std::getenv("COLUMNS");
    const long n = columns ? std::strtol(columns, nullptr, 10) : 0;
    // "abc" and "-5" both come out as 0, width unknown.
    return n > 0 && n < 10000 ? static_cast<size_t>(n) : 0;
}
