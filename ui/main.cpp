// The program: one main window and the message loop. The command line has no effect: Qt gets
// the program's name only, so that its own options (-qwindowtitle, -geometry, -style, ...)
// cannot change the window either. The platform comes from QT_QPA_PLATFORM when needed.
#include <memory>

#include "kit/UIManager.h"
#include "kit/qt/QtPlatform.h"
#include "resources/Resources.h"
#include "ui/DlgMain.h"

int main(int, char** argv) {
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    CQtApplication app(qtArgc, qtArgv);
    RegisterProgramResources();
    auto dlg = std::make_unique<DlgMain>();
    CPaintManagerUI::MessageLoop();
    // The destructor saves the settings and closes the port while the window still exists.
    dlg.reset();
    return 0;
}
