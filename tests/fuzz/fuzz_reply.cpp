// Reply assembly: the input is what the radio sends, handed over one byte at a time as the
// monitor thread does. The serial port stays closed; no device is touched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "parameters/ConfigFile.h"
#include "parameters/RadioValues.h"
#include "radio_link/CommandExchange.h"

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

class CFuzzExchange : public CCommandExchange {
public:
    using CCommandExchange::ResetReply;
    // Size and last byte without a copy, so that checking after every byte stays cheap.
    size_t ReplySize() const {
        std::lock_guard<std::mutex> guard(m_replyLock);
        return m_sReply.size();
    }
    char ReplyBack() const {
        std::lock_guard<std::mutex> guard(m_replyLock);
        return m_sReply.empty() ? '\0' : m_sReply.back();
    }
};

struct CExpected {
    std::string sReply;
    bool bComplete = false;
};

// The reply read off the whole input at once: CR, then the first non-empty line after the
// first CR (line feeds do not count), ended by the next CR or cut right after "ACK".
CExpected ExpectedReply(const uint8_t* data, size_t size) {
    std::string s;
    for (size_t i = 0; i < size; ++i)
        if (data[i] != kLf) s.push_back(static_cast<char>(data[i]));
    CExpected e;
    size_t i = s.find(kCr);
    if (i == std::string::npos) return e;
    e.sReply.push_back(kCr);
    for (++i; i < s.size() && s[i] == kCr; ++i) {
    }
    for (; i < s.size(); ++i) {
        if (s[i] == kCr) {
            e.bComplete = true;
            break;
        }
        e.sReply.push_back(s[i]);
        if (e.sReply.size() >= 4 && e.sReply.compare(e.sReply.size() - 3, 3, "ACK") == 0) {
            e.bComplete = true;
            break;
        }
    }
    return e;
}

void CheckShape(const std::string& reply) {
    FUZZ_CHECK(reply.empty() || reply[0] == kCr, "a reply starts with its CR");
    FUZZ_CHECK(reply.find(kLf) == std::string::npos, "line feeds are never stored");
    FUZZ_CHECK(reply.find(kCr, 1) == std::string::npos, "the CR that ends a reply is not stored");
}

// Feeds the input and checks the reply after every byte: it only grows, by the byte just
// received, and not at all once complete. Returns the final reply.
CExpected Feed(CFuzzExchange& x, const uint8_t* data, size_t size) {
    size_t nBefore = x.ReplySize();
    bool bWasComplete = x.IsReplyComplete();
    std::string frozen;
    for (size_t i = 0; i < size; ++i) {
        const char b = static_cast<char>(data[i]);
        x.OnSerialByte(data[i]);
        const size_t n = x.ReplySize();
        const bool bComplete = x.IsReplyComplete();
        FUZZ_CHECK(n == nBefore || n == nBefore + 1, "a byte adds at most one byte");
        if (n == nBefore + 1) {
            FUZZ_CHECK(x.ReplyBack() == b, "the byte added is the byte received");
            FUZZ_CHECK(b != kLf, "line feeds are never stored");
            FUZZ_CHECK(b != kCr || n == 1, "only the first CR is stored");
        }
        if (bWasComplete) {
            FUZZ_CHECK(bComplete, "a complete reply stays complete");
            FUZZ_CHECK(n == nBefore, "a complete reply no longer grows");
        } else if (bComplete) {
            FUZZ_CHECK(n > 1, "only a reply with text completes");
            frozen = x.GetReply();
        }
        nBefore = n;
        bWasComplete = bComplete;
    }
    const std::string reply = x.GetReply();
    CheckShape(reply);
    if (bWasComplete && !frozen.empty()) FUZZ_CHECK(reply == frozen, "a complete reply no longer changes");
    FUZZ_CHECK(x.ReplyContains(reply), "the reply contains itself");
    return {reply, bWasComplete};
}

// What each value of the table takes from a complete reply meets that value's rule, so that
// nothing read from a radio can reach another one unchecked; a reply it does not take leaves
// the value as it was (the current channel and port rate then choose none, as a fresh record).
void CheckValuesTaken(const std::string& reply) {
    for (const CRadioValue& value : RadioValues()) {
        if (!value.takeReply) continue;
        for (int channel = value.field == RadioField::Channel ? 1 : 0;
             channel <= (value.field == RadioField::Channel ? 8 : 0); ++channel) {
            RadioParameters p;
            const std::string before = FormatConfigFile(p);
            const ValueFault fault = value.takeReply(reply, channel, p);
            if (fault != ValueFault::None) {
                // The link-rate list is left on an entry even then, as it always has been.
                if (value.field != RadioField::LinkBaudRate)
                    FUZZ_CHECK(FormatConfigFile(p) == before, "a reply not taken changes nothing");
                continue;
            }
            switch (value.kind) {
            case ValueKind::Frequency:
                FUZZ_CHECK(CheckFrequency(p.Channel[static_cast<size_t>(channel)]) == ValueFault::None,
                           "a channel taken is a frequency");
                break;
            case ValueKind::List: {
                const int index = ListIndex(p, value.field);
                FUZZ_CHECK(index >= 0 && static_cast<size_t>(index) < ListValues(p, value.field).size(),
                           "a list value taken is one of the list's");
                break;
            }
            case ValueKind::Text: {
                const ValueFault rule = CheckRadioText(ValueText(p, value.field, 0), value.nMaxBytes);
                FUZZ_CHECK(rule == ValueFault::None || (rule == ValueFault::HoldsAck && !value.bWritten),
                           "a text taken is one the radio could be sent");
                break;
            }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFuzzExchange x;
    x.ResetReply();  // as every send does first
    const CExpected first = Feed(x, data, size);
    const CExpected expected = ExpectedReply(data, size);
    FUZZ_CHECK(first.sReply == expected.sReply, "the reply is the first non-empty line");
    FUZZ_CHECK(first.bComplete == expected.bComplete, "completion as the framing says");
    FUZZ_CHECK(x.ReplyContains("OK") == (first.sReply.find("OK") != std::string::npos),
               "the OK test is a substring test");
    if (first.bComplete) CheckValuesTaken(first.sReply);

    // The next send starts from nothing: the same bytes give the same reply.
    x.ResetReply();
    FUZZ_CHECK(x.GetReply().empty() && !x.IsReplyComplete(), "a reset empties the reply");
    const CExpected second = Feed(x, data, size);
    FUZZ_CHECK(second.sReply == first.sReply && second.bComplete == first.bComplete,
               "a reset leaves nothing behind");
    return 0;
}
