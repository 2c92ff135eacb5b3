// One request, one reply: the byte-level exchange with the radio. The main window derives
// from this class; the serial port's monitor thread hands it every received byte.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "SerialPort.h"

class CCommandExchange : public ISerialReceiver {
public:
    CCommandExchange();
    ~CCommandExchange() override;

    // Reply assembly, on the monitor thread: the reply starts at the first CR, line feeds
    // are dropped, and it completes at the next CR (after some text) or right after "ACK".
    void OnSerialByte(uint8_t byte) override;

    // Empties the reply, sends the bytes and sleeps in 15 ms steps, at most 31 times, until
    // the reply is complete. True when it completed.
    bool SendCommand(const void* bytes, size_t count);
    // SendCommand with the text's bytes, without the terminator.
    bool SendText(const char* text);
    // SendText, and true only when the reply is complete and contains "OK".
    bool SendExpectOk(const char* text);

    // The reply as assembled so far (copied under the reply lock).
    std::string GetReply() const;
    bool ReplyContains(std::string_view text) const;
    bool IsReplyComplete() const { return m_bReplyComplete.load(); }

    CSerialPort& GetSerialPort() { return m_serialPort; }

protected:
    // Empties the reply and clears the completion mark.
    void ResetReply();

    mutable std::mutex m_replyLock;  // guards m_sReply
    std::string m_sReply;
    std::atomic<bool> m_bReplyComplete{true};
    CSerialPort m_serialPort;
};
