// The check of a typed channel frequency: an edit left is checked at the next focus
// elsewhere, put into the channel format or refused with a message.
#include "parameters/RadioValues.h"
#include "ui/DlgMain.h"

void DlgMain::MarkChannelPending(CControlUI* edit) {
    for (bool pending : m_bChannelPending) {
        if (pending) return;  // at most one edit waits for its check
    }
    for (int i = 0; i < kChannelSlots; ++i) {
        if (m_ui.pChannelEdits[static_cast<size_t>(i)] == edit) {
            m_bChannelPending[static_cast<size_t>(i)] = true;
            return;
        }
    }
}

bool DlgMain::ValidatePendingChannel(CControlUI* sender) {
    int slot = -1;
    for (int i = 0; i < kChannelSlots; ++i) {
        if (m_bChannelPending[static_cast<size_t>(i)] && m_ui.pChannelEdits[static_cast<size_t>(i)] != sender) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return true;

    CEditUI* edit = m_ui.pChannelEdits[static_cast<size_t>(slot)];
    const std::string text = edit->GetText();
    bool ok = true;
    std::string radioForm;
    if (!TrimBlanks(text).empty()) {
        const ValueFault fault = CheckFrequency(text, &radioForm);
        if (fault == ValueFault::None) {
            edit->SetText(radioForm);
        } else {
            // Refused whole, never cut to its leading number: the message says what is taken.
            GetDesktopServices().MessageBox(ChannelInvalidText(slot), m_texts.Text(WindowText::Error), UIMB_ICONERROR);
            // The edit keeps what was typed and takes the focus back; the check of that
            // "setfocus" finds the edit itself pending and passes.
            m_pm.SetFocus(edit);
            ok = false;
        }
    }
    m_bChannelPending[static_cast<size_t>(slot)] = false;
    return ok;
}
