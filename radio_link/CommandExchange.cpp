// One request, one reply: reply assembly on the monitor thread, polling on the sender's.
#include "CommandExchange.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr int kPollSleeps = 31;
// No answer of the radio comes near this; a radio that floods the line must not make the
// reply grow without end while the sender waits.
constexpr size_t kMaxReply = 4096;
constexpr auto kPollStep = std::chrono::milliseconds(15);
}  // namespace

CCommandExchange::CCommandExchange() : m_serialPort(this) {}

// The port goes first: its monitor thread must not deliver into a reply being destroyed.
CCommandExchange::~CCommandExchange() { m_serialPort.Close(); }

void CCommandExchange::OnSerialByte(uint8_t byte) {
    if (CRadioTrace* trace = m_pTrace.load()) trace->Received(byte);
    std::lock_guard<std::mutex> guard(m_replyLock);
    if (byte == kCr) {
        if (m_sReply.empty()) {
            m_sReply.push_back(static_cast<char>(kCr));
        } else if (m_sReply.size() > 1) {
            m_bReplyComplete = true;
        }
        return;
    }
    if (byte == kLf) return;
    if (m_bReplyComplete.load() || m_sReply.empty() || m_sReply.size() >= kMaxReply) return;
    m_sReply.push_back(static_cast<char>(byte));
    const size_t n = m_sReply.size();
    if (byte == 'K' && n >= 3 && m_sReply[n - 2] == 'C' && m_sReply[n - 3] == 'A') m_bReplyComplete = true;
}

void CCommandExchange::ResetReply() {
    std::lock_guard<std::mutex> guard(m_replyLock);
    m_sReply.clear();
    m_bReplyComplete = false;
}

bool CCommandExchange::IsSendRefused() {
    m_bSendStopped = m_pStop && m_pStop->load();
    return m_bSendStopped;
}

bool CCommandExchange::SendCommand(const void* bytes, size_t count) {
    ResetReply();
    if (IsSendRefused()) return false;
    if (CRadioTrace* trace = m_pTrace.load()) trace->Sent(bytes, count);
    m_serialPort.Write(bytes, count);
    // 31 sleeps of 15 ms; only the first 30 may end early.
    for (int sleeps = 1; !m_bReplyComplete.load() && sleeps <= kPollSleeps; ++sleeps) {
        PollSleep(kPollStep);
        if (sleeps < kPollSleeps && m_bReplyComplete.load()) break;
    }
    return m_bReplyComplete.load();
}

void CCommandExchange::PollSleep(std::chrono::milliseconds step) { std::this_thread::sleep_for(step); }

bool CCommandExchange::SendOnly(const void* bytes, size_t count) {
    if (IsSendRefused()) return false;
    if (CRadioTrace* trace = m_pTrace.load()) trace->Sent(bytes, count);
    m_serialPort.Write(bytes, count);
    return m_serialPort.IsOpen();
}

bool CCommandExchange::SendText(const char* text) { return SendCommand(text, std::strlen(text)); }

bool CCommandExchange::SendExpectOk(const char* text) {
    return SendText(text) && ReplyContains("OK");
}

std::string CCommandExchange::GetReply() const {
    std::lock_guard<std::mutex> guard(m_replyLock);
    return m_sReply;
}

bool CCommandExchange::ReplyContains(std::string_view text) const {
    std::lock_guard<std::mutex> guard(m_replyLock);
    return std::string_view(m_sReply).find(text) != std::string_view::npos;
}
