// A small kit window for the host's tests: its skin comes from the test, and it records what
// the kit reports to it (notifications, mouse moves, focus loss, messages, close requests).
// Plus input helpers that send real Qt events to a widget.
#pragma once

#include <QPoint>
#include <QString>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/WindowImplBase.h"

class QWidget;
class CQtWindowHost;

class CKitTestWindow : public WindowImplBase {
public:
    CKitTestWindow(int cx, int cy, std::string skin);
    ~CKitTestWindow() override;

    std::string GetSkinText() const override { return m_sSkin; }
    void OnNotify(TNotifyUI& msg) override;
    void OnWindowFocusLost() override { ++m_nFocusLost; }
    void OnWindowMouseMove(CDuiPoint pt) override { m_moves.push_back(pt); }
    bool HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) override;
    void OnCloseRequest(int code) override;
    void OnSystemClose() override { ++m_nSystemClose; }

    CQtWindowHost* QtHost() const;
    QWidget* Widget() const;
    CControlUI* Find(const std::string& name) const { return GetManager().FindControl(name); }
    // "type:name" of every notification, in order.
    std::vector<std::string> m_notes;
    // Text of the sender at each "killfocus", "killfocus:name=text".
    std::vector<std::string> m_killTexts;
    std::vector<CDuiPoint> m_moves;
    int m_nFocusLost = 0;
    int m_nSystemClose = 0;
    std::vector<int> m_closeRequests;
    // Close requests destroy the window (as a dialog does) instead of posting the quit.
    bool m_bDestroyOnClose = false;
    // Custom messages: the handler runs this, on the UI thread, and returns w + 1.
    std::function<void(uint32_t, UIWPARAM)> m_onMessage;
    std::atomic<int> m_nMessages{0};
    std::thread::id m_messageThread;
    // Runs inside the notification handler (after recording).
    std::function<void(TNotifyUI&)> m_onNotify;

private:
    std::string m_sSkin;
};

// The skin header every test window uses: fonts and the scrollbar style of the program.
std::string KitSkinHeader(int cx, int cy);

// Input as the user gives it: the events go through QApplication::notify to the widget.
void KitPress(QWidget* w, QPoint pt);
void KitRelease(QWidget* w, QPoint pt);
void KitMove(QWidget* w, QPoint pt, bool leftDown = false);
void KitDoubleClick(QWidget* w, QPoint pt);
void KitClick(QWidget* w, QPoint pt);
void KitKey(QWidget* w, int qtKey, int modifiers = 0, const QString& text = QString());
// Processes events until pred() or the hang guard runs out.
bool KitWaitFor(const std::function<bool()>& pred, int ms = 5000);
// Processes what is queued now.
void KitProcessEvents();
