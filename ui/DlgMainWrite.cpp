// Write: checks the values in the window, then sends them one acknowledged command at a time.
#include <string>

#include "parameters/RadioParameters.h"
#include "parameters/TextCodec.h"
#include "ui/DlgMain.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

// A text that goes into a command must not carry its own CR or other control bytes: they
// would end the command early and send the rest as a command of its own.
bool IsSendable(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

bool DlgMain::CheckNotEmpty(CControlUI* control, const std::string& caption) {
    const std::string text = control->GetText();
    if (!text.empty() && IsSendable(text)) return true;
    GetDesktopServices().MessageBox(caption + Tr("无效！", "Invalid!"), Tr("错误", "Error"), UIMB_ICONERROR);
    return false;
}

void DlgMain::WriteParameters() {
    bool ok = true;

    for (int i = 1; i <= 8; ++i) {
        const std::string text = m_pChannelEdits[i]->GetText();
        if (IsValidChannelText(text) && IsSendable(text)) continue;
        const std::string n = std::to_string(i);
        GetDesktopServices().MessageBox(Tr("频道" + n + ": 无效！", "Channel" + n + ": Invalid!"),
                                        Tr("错误", "Error"), UIMB_ICONERROR);
        ok = false;
        break;
    }

    ok = ok && CheckNotEmpty(m_pProtocolList, m_pProtocolLabel->GetText());
    ok = ok && CheckNotEmpty(m_pCurrentChannelList, m_pCurrentChannelLabel->GetText());
    ok = ok && CheckNotEmpty(m_pPortBaudList, m_pPortBaudLabel->GetText());
    ok = ok && CheckNotEmpty(m_pLinkBaudList, m_pLinkBaudLabel->GetText());
    if (m_bSnUnlocked) ok = ok && CheckNotEmpty(m_pSnEdit, m_pSnLabel->GetText());
    if (m_bHardwareUnlocked) ok = ok && CheckNotEmpty(m_pHardwareEdit, m_pHardwareLabel->GetText());

    ok = ok && OpenRadioPort(false);

    for (int i = 1; i <= 8 && ok; ++i) {
        const std::string command = "cfg_ch_" + std::to_string(i) + " " + Utf8ToGbk(m_pChannelEdits[i]->GetText()) + "\r";
        ok = SendExpectOk(command.c_str());
    }

    // A list without a selection has nothing to send and does not fail the write.
    auto sendNumber = [this, &ok](const char* name, int number) {
        if (!ok) return;
        const std::string command = std::string(name) + " " + std::to_string(number) + "\r";
        ok = SendExpectOk(command.c_str());
    };
    if (const int k = m_pCurrentChannelList->GetCurSel(); k >= 0) sendNumber("cfg_ch_n", k + 1);
    if (const int k = m_pPortBaudList->GetCurSel(); k >= 0) sendNumber("cfg_sbau", k + 1);
    if (m_pLinkBaudList->GetCurSel() >= 0) sendNumber("cfg_baud", LinkRateCode(m_pLinkBaudList->GetText()));
    if (const int k = m_pProtocolList->GetCurSel(); k >= 0) sendNumber("cfg_prtl", k + 1);

    // The radio takes texts in the tool's narrow code page.
    if (m_bSnUnlocked && ok) ok = SendExpectOk(("cfg_sern " + Utf8ToGbk(m_pSnEdit->GetText()) + "\r").c_str());
    if (m_bHardwareUnlocked && ok) ok = SendExpectOk(("cfg_hard " + Utf8ToGbk(m_pHardwareEdit->GetText()) + "\r").c_str());

    // Every write locks both fields again, so that the next one sends them only on purpose.
    m_pSnRow->SetEnabled(false);
    m_pHardwareRow->SetEnabled(false);
    m_bSnUnlocked = false;
    m_bHardwareUnlocked = false;

    ReportStatus(ok, m_pWriteButton);
}
