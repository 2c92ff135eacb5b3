// Read: asks the radio for every value it reports and shows each in its control.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "parameters/RadioParameters.h"
#include "parameters/TextCodec.h"
#include "ui/DlgMain.h"

namespace {

// The reply without the CR that starts it, as text: the radio speaks the tool's narrow code
// page.
std::string ReplyText(const std::string& reply) {
    if (!reply.empty() && reply.front() == '\r') return GbkToUtf8(reply.substr(1));
    return GbkToUtf8(reply);
}

// Cuts a UTF-8 text to its first n characters.
void CutToChars(CEditUI* edit, size_t n) {
    const std::string text = edit->GetText();
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == n) {
            edit->SetText(text.substr(0, i));
            return;
        }
        ++chars;
    }
}

// The protocol index a reply names, or -1. TRIMA and SOTH are the spellings that older
// radios use for TRIMMK3 and SOUTH.
int ProtocolOfReply(const DlgMain& dlg) {
    if (dlg.ReplyContains("TRIMTALK")) return 0;
    if (dlg.ReplyContains("TRIMA")) return 3;
    if (dlg.ReplyContains("SOTH")) return 4;
    const std::vector<std::string>& names = ProtocolNames();
    for (size_t p = 1; p < names.size(); ++p) {
        if (dlg.ReplyContains(names[p])) return static_cast<int>(p);
    }
    return -1;
}

}  // namespace

void DlgMain::ReadParameters() {
    bool ok = OpenRadioPort(false);

    if (ok) {
        ok = SendText("cfg_ch_n\r") && ReplyContains("current channel");
        if (ok) {
            const std::string reply = GetReply();
            m_pCurrentChannelList->SelectItem(reply.back() - '1');
        }
    }

    if (ok) {
        if (!SendText("cfg_prtl\r")) {
            ok = false;
        } else {
            const int p = ProtocolOfReply(*this);
            ok = p >= 0;
            if (ok) {
                m_pProtocolList->SetToolTip("");
                m_pProtocolList->SelectItem(p);
            } else {
                // The list can only show its entries: name what the radio said on hover.
                m_pProtocolList->SetToolTip(Tr("电台协议: ", "Radio protocol: ") + ReplyText(GetReply()));
            }
        }
    }

    // A radio with a protocol the tool does not know still has its other values read.
    if (ReplyContains("KNOW")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ok = true;
    }

    if (ok) {
        if (!SendText("cfg_sbau\r")) {
            ok = false;
        } else {
            static const char* const kRates[] = {"9600", "19200", "38400", "57600", "115200"};
            int k = -1;
            for (int i = 0; i < 5 && k < 0; ++i) {
                if (ReplyContains(kRates[i])) k = i;
            }
            m_pPortBaudList->SelectItem(k);
            ok = k >= 0;
        }
    }

    if (ok && SendText("cfg_baud\r")) {
        // The highest rate named wins: a reply with 19200 also holds no smaller match.
        std::string value;
        for (const char* rate : {" 4800", " 9600", " 19200"}) {
            if (ReplyContains(rate + 1)) value = rate;
        }
        ok = !value.empty();
        for (int pos = 0; pos < 5; ++pos) {
            m_pLinkBaudList->SelectItem(pos);
            if (value.find(m_pLinkBaudList->GetText()) != std::string::npos) break;
        }
    } else {
        FillCombo(m_pLinkBaudList, {"UNKNOW"});
        if (ReplyContains("UNKNOW")) m_pLinkBaudList->SelectItem(0);
        ok = true;
    }

    if (ok) {
        ok = SendText("cfg_firm\r");
        if (ok) m_pFirmwareEdit->SetText(ReplyText(GetReply()));
    }
    if (ok) {
        ok = SendText("cfg_hard\r");
        if (ok) m_pHardwareEdit->SetText(ReplyText(GetReply()));
    }
    if (ok) {
        ok = SendText("cfg_sern\r");
        if (ok) m_pSnEdit->SetText(ReplyText(GetReply()));
    }

    CutToChars(m_pSnEdit, 9);
    CutToChars(m_pHardwareEdit, 4);

    bool result = false;
    if (ok) {
        result = SendText("SREV\r");
        if (result) m_pSubFirmwareEdit->SetText(ReplyText(GetReply()));
    }

    for (int d = 1; d <= 8 && result; ++d) {
        const std::string command = "cfg_ch_" + std::to_string(d) + "\r";
        const std::string pair = std::to_string(d) + " ";
        result = SendText(command.c_str());
        if (!result) break;
        const std::string reply = GetReply();
        const size_t at = reply.find(pair);
        result = at != std::string::npos;
        if (result) m_pChannelEdits[d]->SetText(GbkToUtf8(reply.substr(at + pair.size())));
    }

    ReportStatus(result, m_pReadButton);
}
