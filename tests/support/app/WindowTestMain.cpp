// main() of the window test programs: a Qt application on the offscreen platform (unless the
// environment names another one, as the Xvfb demo does), with the kit's Qt platform
// installed and the program's images registered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "kit/qt/QtPlatform.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; a fresh one per run avoids its warnings.
        std::string dir = "/tmp/quorin-xdg-" + std::to_string(getuid()) + "-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    testing::InitGoogleMock(&argc, argv);
    CQtApplication app(argc, argv);
    RegisterProgramResources();
    return RUN_ALL_TESTS();
}
