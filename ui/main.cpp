// The program: one main window and the message loop. The command line is not used (Qt may
// still take its own options, such as -platform).
#include <memory>

#include "kit/UIManager.h"
#include "kit/qt/QtPlatform.h"
#include "resources/Resources.h"
#include "ui/DlgMain.h"

int main(int argc, char** argv) {
    CQtApplication app(argc, argv);
    RegisterProgramResources();
    auto dlg = std::make_unique<DlgMain>();
    CPaintManagerUI::MessageLoop();
    // The destructor saves the settings and closes the port while the window still exists.
    dlg.reset();
    return 0;
}
