// The radio operations on the worker: the window's commands locked while one runs, the busy
// text on the status line as its commands go out, and the report once it has ended.
#include <utility>

#include "ui/DlgMain.h"

void DlgMain::RunOperation(EOperation op, size_t steps, std::function<CRadioResult()> work,
                           std::function<void(const CRadioResult&)> done) {
    // The window takes no second command while one runs (its controls are locked as well).
    if (m_eOperation != EOperation::None || m_runner.IsStopping()) return;
    m_eOperation = op;
    m_nOperationSteps = steps;
    m_nOperationDone = 0;
    m_bStopOperation = false;
    // The lock takes the focus from the control that started the operation; it gets it back
    // at the end, so that the keyboard and a screen reader are where they were. A menu item's
    // focus is its press: the control before the menu opened gets it back (the lock may have
    // refused it the menu's own return).
    CControlUI* focused = m_pm.GetFocus();
    if (m_menus.IsMenuItem(focused)) focused = m_pm.GetMenus().GetReturnFocus();
    m_pFocusBeforeOperation = focused;
    m_view.LockOperations(true, true);
    ShowBusy();
    const bool started = m_runner.Run([this, work = std::move(work), done = std::move(done)] {
        CRadioResult result = work();
        m_runner.PostToUi([this, result = std::move(result), done] {
            m_eOperation = EOperation::None;
            m_view.LockOperations(false);
            // Unless the user has put the focus somewhere meanwhile (the status line, say, to
            // hear the outcome there).
            if (m_pFocusBeforeOperation && m_pFocusBeforeOperation->IsEnabled() && !m_pm.GetFocus())
                m_pm.SetFocus(m_pFocusBeforeOperation);
            m_pFocusBeforeOperation = nullptr;
            done(result);
            if (m_bQuitAfterOperation) PostQuitMessage(0);
        });
    });
    if (!started) {
        m_eOperation = EOperation::None;
        m_view.LockOperations(false);
    }
}

void DlgMain::ShowBusy() {
    std::string text;
    switch (m_eOperation) {
    case EOperation::Connect: text = m_texts.Text(WindowText::Connecting); break;
    case EOperation::Disconnect: text = m_texts.Text(WindowText::Disconnecting); break;
    case EOperation::Read: text = m_texts.Text(WindowText::Reading); break;
    case EOperation::Write: text = m_texts.Text(WindowText::Writing); break;
    case EOperation::Upgrade:
    case EOperation::None: return;  // the upgrade shows its bar
    }
    // The count is numbers, not words: it follows the text in every language.
    if (m_nOperationSteps > 1) {
        // Appended piece by piece: GCC 12 at -O3 warns wrongly of a literal before a string.
        text += ' ';
        text += std::to_string(m_nOperationDone);
        text += '/';
        text += std::to_string(m_nOperationSteps);
    }
    // Until the report, a language switch shows this text again rather than an old outcome.
    m_outcome.bShown = false;
    m_view.ShowBusy(text);
}
