/*
 * Works the main window through its control names, with mouse input given directly to the window
 * and its paint manager. Press and Release bring the layout up to date, aim at the control's
 * centre and then wait for an operation that the input started; Click and ChooseItem are built on
 * them. FillValid and ValidWritten describe the same values from both ends, so a change to one
 * needs the other.
 */
#include "tests/support/app/MainPage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include "kit/UIManager.h"
#include "kit/UIPlatform.h"
#include "kit/qt/QtWindowHost.h"

CControlUI* CMainPage::Find(const std::string& name) const {
    CControlUI* control = m_dlg.FindControl(name);
    // ADD_FAILURE does not stop the test, so the null still reaches the caller.
    if (!control) ADD_FAILURE() << "the window has no control " << name;
    return control;
}

std::vector<std::string> CMainPage::Entries(const std::string& list) const {
    std::vector<std::string> texts;
    CComboBoxUI* combo = List(list);
    // A missing list gives an empty result, since combo is tested before each use.
    for (int i = 0; combo && i < combo->GetCount(); ++i) texts.push_back(combo->GetItemAt(i)->GetText());
    return texts;
}

CDuiPoint CMainPage::Centre(const CControlUI* control) {
    const CDuiRect& rc = control->GetPos();
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void CMainPage::Press(CControlUI* control) {
    // Read before the input: afterwards an operation it started looks the same as one already
    // under way.
    const bool wasRunning = m_dlg.IsOperationRunning();
    CPaintManagerUI& pm = m_dlg.GetManager();
    // Centre reads the control's position, which is stale while a layout is pending.
    if (pm.IsUpdateNeeded()) pm.UpdateLayout();
    const CDuiPoint pt = Centre(control);
    m_dlg.OnHostMouseMove(pt);
    pm.OnMouseDown(pt);
    WaitForOperationStarted(wasRunning);
}

void CMainPage::Release(CControlUI* control) {
    const bool wasRunning = m_dlg.IsOperationRunning();
    CPaintManagerUI& pm = m_dlg.GetManager();
    // The press may have changed the layout, so the centre is worked out afresh for the release.
    if (pm.IsUpdateNeeded()) pm.UpdateLayout();
    pm.OnMouseUp(Centre(control));
    WaitForOperationStarted(wasRunning);
}

void CMainPage::WaitForOperationStarted(bool wasRunning) const {
    // An upgrade goes on for long: its tests act while it runs, and wait for it themselves.
    if (wasRunning || m_dlg.RunningOperation() == DlgMain::EOperation::Upgrade) return;
    QElapsedTimer timer;
    timer.start();
    while (m_dlg.IsOperationRunning() && timer.elapsed() < kOperationWaitMs) {
        // Qt's events and the kit's queued calls are pumped separately, and each round needs both.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (IPlatform* platform = GetUIPlatform()) platform->ProcessPendingCalls();
    }
    if (m_dlg.IsOperationRunning()) ADD_FAILURE() << "the operation did not end within " << kOperationWaitMs << " ms";
}

void CMainPage::Click(CControlUI* control) {
    Press(control);
    Release(control);
}

void CMainPage::MoveMouse(CDuiPoint pt) { m_dlg.OnHostMouseMove(pt); }

void CMainPage::TypeInto(CEditUI* edit, const std::string& text) {
    Click(edit);
    auto* host = dynamic_cast<CQtWindowHost*>(m_dlg.GetHost());
    QLineEdit* line = host ? host->LineEdit() : nullptr;
    // A line edit still open over another edit must not get this text.
    if (!line || host->Editing() != edit) {
        ADD_FAILURE() << "the click did not open the line edit over the edit";
        return;
    }
    // Only the line edit gets the text: the host writes it back when the editing ends.
    line->selectAll();
    // insert replaces the selection, so the old content goes.
    line->insert(QString::fromStdString(text));
}

void CMainPage::FillValid() {
    for (size_t i = 1; i <= 8; ++i) Channel(i)->SetText("45" + std::to_string(i) + ".12500");
    // The protocol comes before the link rate because it decides which rates are offered: index 1
    // of 4800, 9600, 19200 is 9600.
    List("ProtocolList")->SelectItem(1);
    List("CurrentChannelList")->SelectItem(2);
    List("PortBaudList")->SelectItem(1);
    List("LinkBaudList")->SelectItem(1);  // " 9600"
}

radio_seq::CWrite CMainPage::ValidWritten() {
    radio_seq::CWrite w;
    for (size_t i = 1; i <= 8; ++i) w.channels[i - 1] = "45" + std::to_string(i) + ".12500";
    // TRANSMDS is protocol 2, " 9600" link code 2, 19200 port rate 2.
    w.currentChannel = "3";
    // The codes are the indexes selected in FillValid plus one: port rate index 1 gives 2, current
    // channel index 2 gives 3.
    w.portRate = "2";
    w.linkRate = "2";
    w.protocol = "2";
    return w;
}

void CMainPage::ChooseItem(const std::string& header, const std::string& item) {
    CControlUI* const headerControl = Find(header);
    Click(headerControl);
    // In menu mode the hover over the header shows its drop-down; the item runs on its press.
    CPaintManagerUI& pm = m_dlg.GetManager();
    if (pm.IsUpdateNeeded()) pm.UpdateLayout();
    MoveMouse(Centre(headerControl));
    Click(item);
}
