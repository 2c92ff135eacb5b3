// The program: one main window and the message loop. The command line does not change the
// window: --help and --version are answered without a display, anything else is refused
// (exit 64), and Qt gets the program's name only, so that its own options (-qwindowtitle,
// -geometry, -style, ...) cannot reach it. The platform comes from QT_QPA_PLATFORM when
// needed. On Windows the kit's Win32 host takes Qt's place.
//
// For measuring start-up only (on Qt): with QUORIN_EXIT_AFTER_FIRST_FRAME=1 the program writes
// "first-frame <CLOCK_MONOTONIC nanoseconds>" to standard output right after its first frame
// and then ends as its Exit item does, with 0.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/UIManager.h"
#include "parameters/ProgramArguments.h"
#include "parameters/UserLanguage.h"
#ifdef _WIN32
#include "kit/win32/Win32Console.h"
#include "kit/win32/Win32Platform.h"
#else
#include <cstring>
#include <ctime>

#include "kit/UIPlatform.h"
#include "kit/qt/QtPlatform.h"
#endif
#include "resources/Resources.h"
#include "ui/CommandLine.h"
#include "ui/DlgMain.h"

namespace {

// --help, --version or a usage error, on standard output or standard error; 1 when the text
// could not be written.
int AnswerCommandLine(const CStartRequest& request) {
    const bool bError = request.nAction == CStartRequest::UsageError;
#ifdef _WIN32
    const bool bWritten = WriteToParentConsole(request.sText, bError);
#else
    FILE* out = bError ? stderr : stdout;
    const bool bWritten = std::fputs(request.sText.c_str(), out) >= 0 && std::fflush(out) == 0;
    if (!bWritten && !bError) std::fprintf(stderr, "quorin-config: cannot write standard output: %s\n", std::strerror(errno));
#endif
    return bWritten || bError ? request.nExitCode : 1;
}

#ifndef _WIN32
void ReportFirstFrameAndQuit() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    GetUIPlatform()->PostQuit(0);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const CStartRequest request = ParseStartCommandLine(ProgramArguments(argc, argv), LocaleLanguage());
    if (request.nAction != CStartRequest::Run) return AnswerCommandLine(request);
#ifdef _WIN32
    CWin32Application app;
#else
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    CQtApplication app(qtArgc, qtArgv);
    const char* exitAfterFrame = std::getenv("QUORIN_EXIT_AFTER_FIRST_FRAME");
    if (exitAfterFrame && std::strcmp(exitAfterFrame, "1") == 0) app.AfterFirstFrame(ReportFirstFrameAndQuit);
#endif
    RegisterProgramResources();
    auto dlg = std::make_unique<DlgMain>();
    CPaintManagerUI::MessageLoop();
    // The destructor saves the settings and closes the port while the window still exists.
    dlg.reset();
    // That was all the program owes at its end. Taking the host (Qt), its fonts and caches
    // apart would only free memory the system takes back anyway, and would make the end slower.
    std::fflush(nullptr);
    std::_Exit(0);
}
