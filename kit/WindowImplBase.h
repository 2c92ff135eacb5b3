// The base of every kit window: native window through the platform, skin built from a text,
// the InitWindow hook, notifications, close handling, centring, modal run and messages.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "UIDefs.h"
#include "UIManager.h"
#include "UIPlatform.h"

class WindowImplBase : public INotifyUI {
public:
    // cx, cy: the client size that goes into the skin's "size" attribute.
    WindowImplBase(int cx, int cy);
    ~WindowImplBase() override;

    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;

    // Creates the native window, builds the skin from GetSkinText(), attaches the root,
    // calls InitWindow, and resizes the window to the skin's size. When no root control can be
    // built: the message box of KitText::SkinLoadFailed with the error icon,
    // then the process ends with exit code 1.
    void Create(WindowImplBase* owner, const std::string& title);

    // The skin text (XML, a Window element). Windows override it.
    virtual std::string GetSkinText() const = 0;
    virtual void InitWindow() {}
    void OnNotify(TNotifyUI& msg) override;
    // The top-level window lost the keyboard focus (deactivated).
    virtual void OnWindowFocusLost() {}
    // Every mouse move over the window, in client coordinates.
    virtual void OnWindowMouseMove(CDuiPoint pt) { (void)pt; }
    // Messages from UIWM_USER upward; return true when handled and set result.
    virtual bool HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result);
    // A close request (Escape, Close): the default posts the quit message with code 0.
    virtual void OnCloseRequest(int code);
    // The system close command (Alt+F4, the window manager's close): posts quit with code 0.
    virtual void OnSystemClose();

    CPaintManagerUI& GetManager() { return m_pm; }
    const CPaintManagerUI& GetManager() const { return m_pm; }
    IWindowHost* GetHost() const { return m_pHost.get(); }
    CDuiSize GetSkinSize() const { return {m_cxSkin, m_cySkin}; }

    void CenterWindow();
    void ShowWindow(bool show = true);
    // Runs modally: the owner is disabled until the window is gone; a quit posted meanwhile
    // ends the modal loop and stays posted for the outer loop. Afterwards the owner is
    // enabled again and activated.
    void ShowModal();
    // Posts a close request with the code (as WM_CLOSE).
    void Close(int code = 0);
    void DestroyWindow();
    bool IsWindow() const;
    void SetWindowText(const std::string& title);
    const std::string& GetWindowText() const { return m_sTitle; }
    void Minimize();

    // Handles a message on the UI thread: UIWM_CLOSE calls OnCloseRequest, others from
    // UIWM_USER go to HandleCustomMessage. Unhandled messages give 0.
    UILRESULT HandleMessage(uint32_t msg, UIWPARAM w, UILPARAM l);
    // From any thread: runs HandleMessage on the UI thread and waits for it. After
    // BeginShutdown it returns 0 at once without handling.
    UILRESULT SendMessage(uint32_t msg, UIWPARAM w, UILPARAM l);
    // From any thread: queues HandleMessage on the UI thread.
    void PostMessage(uint32_t msg, UIWPARAM w, UILPARAM l);
    // Stops handling sent and posted messages (the window is being destroyed). A derived
    // window whose threads may still send calls it first in its own destructor; those threads
    // must have ended before the object is gone.
    void BeginShutdown();

    // Called by the host.
    // A key: the kit's first (menus, focus, the focused control); an Escape it did not use is a
    // close request.
    void OnHostKeyDown(int key, bool shift, bool alt = false);
    void OnHostActivate(bool active);
    void OnHostMouseMove(CDuiPoint pt);
    void OnHostClose();  // the system close command

protected:
    CPaintManagerUI m_pm;

private:
    bool BuildSkin();

    int m_cxSkin;
    int m_cySkin;
    WindowImplBase* m_pOwner = nullptr;
    std::unique_ptr<IWindowHost> m_pHost;
    std::string m_sTitle;
    bool m_bCreated = false;
    bool m_bDestroyed = false;
    std::atomic<bool> m_bShuttingDown{false};
    // Shared with queued calls so that a call queued before the window went away finds out.
    std::shared_ptr<std::atomic<bool>> m_pAlive;
};

// Posts the quit message with the code: the message loop (and any modal loop) ends.
void PostQuitMessage(int code);
