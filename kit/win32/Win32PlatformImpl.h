// The Win32 platform object (internal to kit/win32 and its tests): the message loop and modal
// loops on the UI thread's queue, calls from other threads through a message-only window,
// PNG decoding with GDI+ and the system's desktop services.
#pragma once

#include <functional>
#include <memory>

#include "kit/UIPlatformBase.h"
#include "kit/win32/Win32Api.h"
#include "kit/win32/Win32Desktop.h"

class CWin32Platform : public CUIPlatformBase {
public:
    CWin32Platform();
    ~CWin32Platform() override;

    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase* window, WindowImplBase* owner) override;
    int MessageLoop() override;
    void ModalLoop(const std::function<bool()>& done) override;
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char* data, size_t size, UIColor mask) override;
    IDesktopServices& Desktop() override { return m_desktop; }

    // Wakes the loop so that it looks at its end conditions again (a window went away).
    void WakeLoops();

protected:
    void WakeForCalls() override;
    void EndLoops() override { WakeLoops(); }

private:
    static LRESULT CALLBACK InvokerProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
    // Takes and dispatches one message, waiting for it; false when the queue saw WM_QUIT.
    bool PumpOne();

    CWin32Desktop m_desktop{*this};
    HWND m_hInvoker = nullptr;  // message-only window of the UI thread: calls and wake-ups
};
