// The kit's host on Win32: the platform (message loop, cross-thread calls, image decoding with
// GDI+, the system's message boxes, file dialogs and ShellExecuteW) and one native window per
// kit window. This header includes no system header, so that the program's entry point can
// start the host without knowing it:
//
//     int main() {
//         CWin32Application app;   // GDI+, common controls, platform installed
//         RegisterProgramResources();
//         ... create the main window, CPaintManagerUI::MessageLoop() ...
//     }
#pragma once

#include <memory>

#include "kit/UIPlatform.h"

// GDI+ and the common controls started, and the Win32 platform installed (SetUIPlatform) for
// its lifetime, on the thread that creates it, which becomes the UI thread. It maps the skin's
// font "微软雅黑" to an installed face when the system lacks it (Wine).
class CWin32Application {
public:
    CWin32Application();
    ~CWin32Application();
    CWin32Application(const CWin32Application&) = delete;
    CWin32Application& operator=(const CWin32Application&) = delete;

    IPlatform& Platform();

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
