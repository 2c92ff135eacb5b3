// The kit's host on Qt 6 Widgets: the platform (message loop, cross-thread calls, image
// decoding, desktop services) and one native window per kit window. This header includes no
// Qt header, so that the program's entry point can start Qt without knowing it:
//
//     int main(int argc, char** argv) {
//         CQtApplication app(argc, argv);   // QApplication + platform, installed
//         RegisterProgramResources();
//         ... create the main window, CPaintManagerUI::MessageLoop() ...
//     }
//
// Skin keys the host reads for the drop-down list's vertical scrollbar, from the skin's default
// attribute list of "VScrollBar" (image strings as the kit's controls use them):
//   button1normalimage button1hotimage button1pushedimage button1disabledimage  (up arrow)
//   button2normalimage button2hotimage button2pushedimage button2disabledimage  (down arrow)
//   thumbnormalimage thumbhotimage thumbpushedimage thumbdisabledimage
//   railnormalimage railhotimage railpushedimage raildisabledimage              (on the thumb)
//   bknormalimage bkhotimage bkpushedimage bkdisabledimage                      (the track)
//   width (default 16)
#pragma once

#include <functional>
#include <memory>

#include "kit/UIPlatform.h"

// The Qt platform. Create it after a QApplication exists, on that application's thread,
// which becomes the UI thread. It maps the skin's font "微软雅黑" to an installed CJK sans
// face. The caller installs it with SetUIPlatform.
std::unique_ptr<IPlatform> CreateQtPlatform();

// A QApplication with the Qt platform installed (SetUIPlatform) for its lifetime; the
// platform is removed again before the application goes away. On Unix, SIGTERM, SIGINT and
// SIGHUP post the quit message (code 0) instead of killing the process.
class CQtApplication {
public:
    CQtApplication(int& argc, char** argv);
    ~CQtApplication();
    CQtApplication(const CQtApplication&) = delete;
    CQtApplication& operator=(const CQtApplication&) = delete;

    IPlatform& Platform();

    // Calls fn once, on the UI thread, right after the first frame of a window was painted
    // and handed to the window system (for measuring start-up).
    void AfterFirstFrame(std::function<void()> fn);

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
