// One request, one reply: the byte-level exchange with the radio. The radio's operations
// (CRadioLink) derive from this class; the serial port's monitor thread hands it every
// received byte.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "RadioTrace.h"
#include "SerialPort.h"

class CCommandExchange : public ISerialReceiver {
public:
    CCommandExchange();
    ~CCommandExchange() override;

    // Reply assembly, on the monitor thread: the reply starts at the first CR, line feeds
    // are dropped, and it completes at the next CR (after some text) or right after "ACK".
    // Text past 4 KiB is dropped.
    void OnSerialByte(uint8_t byte) override;

    // Empties the reply, sends the bytes and sleeps in 15 ms steps, at most 31 times, until
    // the reply is complete. True when it completed.
    bool SendCommand(const void* bytes, size_t count);
    // SendCommand with the text's bytes, without the terminator.
    bool SendText(const char* text);
    // SendText, and true only when the reply is complete and contains "OK".
    bool SendExpectOk(const char* text);

    // Sends the bytes without awaiting a reply and without touching the reply; false when the
    // port refused them.
    bool SendOnly(const void* bytes, size_t count);

    // Once *stop is set, every later send is refused (nothing sent, no wait), so that an
    // operation ends between two commands, after the exchange under way (null: never). Set it
    // while no port is open; the flag is the caller's, set from any thread.
    void SetStopRequest(const std::atomic<bool>* stop) { m_pStop = stop; }
    // True when the latest send was refused for the stop request.
    bool WasSendStopped() const { return m_bSendStopped; }

    // While one lives, the stop request is held off: a send that must follow the one before
    // it (the page a loader has asked for) goes even when a stop came meanwhile. Made and
    // ended by the sending thread.
    class CStopHold {
    public:
        explicit CStopHold(CCommandExchange& exchange) : m_exchange(exchange), m_pStop(exchange.m_pStop) {
            exchange.m_pStop = nullptr;
        }
        ~CStopHold() { m_exchange.m_pStop = m_pStop; }
        CStopHold(const CStopHold&) = delete;
        CStopHold& operator=(const CStopHold&) = delete;

    private:
        CCommandExchange& m_exchange;
        const std::atomic<bool>* m_pStop;
    };

    // Every byte sent and received from now on also goes to the trace (null: none). Set it
    // while no port is open.
    void SetTrace(CRadioTrace* trace) { m_pTrace = trace; }
    CRadioTrace* GetTrace() const { return m_pTrace.load(); }

    // The reply as assembled so far (copied under the reply lock).
    std::string GetReply() const;
    bool ReplyContains(std::string_view text) const;
    bool IsReplyComplete() const { return m_bReplyComplete.load(); }

    CSerialPort& GetSerialPort() { return m_serialPort; }

protected:
    // Empties the reply and clears the completion mark.
    void ResetReply();
    // One step of the wait for a reply: sleeps for step. The only place the exchange waits,
    // so that a test can count and time the steps.
    virtual void PollSleep(std::chrono::milliseconds step);

    mutable std::mutex m_replyLock;  // guards m_sReply
    std::string m_sReply;
    std::atomic<bool> m_bReplyComplete{true};
    CSerialPort m_serialPort;
    std::atomic<CRadioTrace*> m_pTrace{nullptr};

private:
    // Refuses the send when a stop was requested; the sending thread's own state.
    bool IsSendRefused();
    const std::atomic<bool>* m_pStop = nullptr;
    bool m_bSendStopped = false;
};
