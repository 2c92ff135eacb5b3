// The About dialog alone on the Win32 host, for the screenshots under Wine on Xvfb
// (tests/wine/about_window.sh): "zh" or "en" as the argument. Ends when the dialog closes.
#include <cstring>

#include "kit/win32/Win32Platform.h"
#include "resources/Resources.h"
#include "ui/DlgAbout.h"

int main(int argc, char** argv) {
    CWin32Application app;
    RegisterProgramResources();
    const Language language = argc < 2 || std::strcmp(argv[1], "en") != 0 ? Language::Chinese : Language::English;
    DlgAbout dlg(nullptr, language);
    return 0;
}
