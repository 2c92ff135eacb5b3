// The program: one main window and the message loop. The command line has no effect: Qt gets
// the program's name only, so that its own options (-qwindowtitle, -geometry, -style, ...)
// cannot change the window either. The platform comes from QT_QPA_PLATFORM when needed. On
// Windows the kit's Win32 host takes Qt's place.
#include <memory>

#include "kit/UIManager.h"
#ifdef _WIN32
#include "kit/win32/Win32Platform.h"
#else
#include "kit/qt/QtPlatform.h"
#endif
#include "resources/Resources.h"
#include "ui/DlgMain.h"

int main(int, char** argv) {
#ifdef _WIN32
    (void)argv;
    CWin32Application app;
#else
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    CQtApplication app(qtArgc, qtArgv);
#endif
    RegisterProgramResources();
    auto dlg = std::make_unique<DlgMain>();
    CPaintManagerUI::MessageLoop();
    // The destructor saves the settings and closes the port while the window still exists.
    dlg.reset();
    return 0;
}
