/*
 * Turns a link's traffic and notes into time-stamped lines and appends them to a file or standard
 * error. Received bytes come one at a time and are gathered under the trace's own lock; a send or
 * a note first writes out what was gathered, which keeps the lines in order. Gathered bytes are
 * written with that lock held, so the trace's lock is taken before the sink's. The trace holds a
 * reference to its sink and flushes when destroyed, so the sink must outlive it.
 */
#include "RadioTrace.h"

#include <cerrno>
#include <ctime>

#ifdef _WIN32
#include "parameters/TextCodec.h"
#else
#include <unistd.h>
#endif

namespace {

constexpr size_t kMaxReceivedLine = 64;
// Page packets are long: their hex is kept whole, but the text form is cut.
constexpr size_t kMaxPrintable = 80;

// Local time with microseconds: a count ending in 5123456 gives a second ending in 5 and the
// fraction ".123456".
std::string Stamp(std::chrono::system_clock::time_point at) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // Continues at the end of the date text, and pads with zeros so that 42 microseconds read
    // ".000042".
    std::snprintf(text + n, sizeof text - n, ".%06lld", static_cast<long long>(micros % 1000000));
    return text;
}

}  // namespace

// Standard error is borrowed, so only a file opened here is closed.
CTraceSink::~CTraceSink() {
    if (m_pFile && m_bOwnFile) std::fclose(m_pFile);
}

bool CTraceSink::Open(const std::string& path, EFileWriteFailure* pWhy) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Opening again lets go of the earlier file and forgets its write error, even if the new open
    // then fails.
    if (m_pFile && m_bOwnFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_nWriteError = 0;
    if (path == "-") {
        m_pFile = stderr;
        m_bOwnFile = false;
        return true;
    }
#ifdef _WIN32
    // The name goes as UTF-16. No "e" here: the system's C runtime refuses modes it does not
    // know, and a handle reaches only a program started to inherit handles.
    m_pFile = _wfopen(Utf8ToUtf16(path).c_str(), L"a");
    if (!m_pFile && pWhy) *pWhy = EFileWriteFailure::Failed;
#else
    const int fd = OpenFileForAppend(path, pWhy);
    m_pFile = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (fd >= 0 && !m_pFile) {
        // A failed fdopen does not take over the descriptor, so it is closed here.
        close(fd);
        if (pWhy) *pWhy = EFileWriteFailure::Failed;
    }
#endif
    m_bOwnFile = m_pFile != nullptr;
    return m_pFile != nullptr;
}

void CTraceSink::WriteLine(const std::string& line) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_pFile) return;
    // Cleared first so that an error left by some earlier call is not taken for this line's.
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), m_pFile) == line.size() &&
                         std::fputc('\n', m_pFile) != EOF &&
                         // A trace is read after something went wrong, perhaps after a crash: keep it on disk.
                         std::fflush(m_pFile) == 0;
    if (written) return;
    // Only the first error is kept; EIO stands in when the failed write set no errno, since 0
    // means no error.
    if (m_nWriteError == 0) m_nWriteError = errno != 0 ? errno : EIO;
    // The file stays in use after a failure, and later lines are still tried.
    std::clearerr(m_pFile);
}

int CTraceSink::WriteError() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nWriteError;
}

CRadioTrace::CRadioTrace(CTraceSink& sink, std::string label) : m_sink(sink), m_sLabel(std::move(label)) {}

CRadioTrace::~CRadioTrace() { Flush(); }

std::string CRadioTrace::Printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        // Tested before each byte, so the text can pass the limit a little: at 79 characters a
        // \xHH still fits in, making 83, and "..." follows only if more bytes remain.
        if (text.size() >= kMaxPrintable) {
            text += "...";
            break;
        }
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\\') {
            // Doubled so that a backslash in the data can't be mistaken for the start of an
            // escape.
            text += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

// "OK\r" becomes "4f 4b 0d".
std::string CRadioTrace::Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (!hex.empty()) hex += ' ';
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// The count and the hex cover all the bytes, even where the quoted text was cut.
void CRadioTrace::Write(Clock::time_point at, const char* direction, const std::string& bytes) {
    m_sink.WriteLine(Stamp(at) + " " + m_sLabel + " " + direction + " \"" + Printable(bytes) + "\" [" +
                     std::to_string(bytes.size()) + ": " + Hex(bytes) + "]");
}

void CRadioTrace::Sent(const void* bytes, size_t count) {
    Flush();
    Write(Clock::now(), ">", std::string(static_cast<const char*>(bytes), count));
}

// In "\rOK\r" the first CR only opens the line and the second ends it. The size limit writes out
// bytes that come without such a CR.
void CRadioTrace::Received(uint8_t byte) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_sReceived.empty()) m_receivedAt = Clock::now();
    m_sReceived.push_back(static_cast<char>(byte));
    // A reply is framed by CRs: the line ends at a CR that follows some text.
    const bool ended = byte == '\r' && m_sReceived.find_first_not_of("\r\n") != std::string::npos;
    if (ended || m_sReceived.size() >= kMaxReceivedLine) FlushLocked();
}

void CRadioTrace::Note(const std::string& text) {
    Flush();
    m_sink.WriteLine(Stamp(Clock::now()) + " " + m_sLabel + " - " + text);
}

void CRadioTrace::Flush() {
    std::lock_guard<std::mutex> guard(m_lock);
    FlushLocked();
}

// The caller holds m_lock. Emptying the text makes the next byte set a new start time.
void CRadioTrace::FlushLocked() {
    if (m_sReceived.empty()) return;
    Write(m_receivedAt, "<", m_sReceived);
    m_sReceived.clear();
}
