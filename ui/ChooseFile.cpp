// The tool's file dialog: the desktop's open or save dialog, started in the tool's own folder.
#include "ui/ChooseFile.h"

#include <climits>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#ifdef _WIN32
// The Win32 host starts the system's dialog in the program's own folder when given none.
std::string FileDialogStartFolder() { return {}; }
#else
namespace {

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);  // with the separator, as the dialog expects a folder
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/";
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        return std::string(pw->pw_dir) + "/";
    }
    return "/";
}

}  // namespace

std::string FileDialogStartFolder() {
    // An installed tool lives in a folder the user cannot write to; saving there would fail,
    // so such users start in their home folder instead.
    const std::string folder = ExecutableFolder();
    if (!folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0) return folder;
    return HomeFolder();
}
#endif

bool ChooseFile(std::string& path, const TFileFilter& filter, const std::string& title, bool save,
                WindowImplBase* owner) {
    std::string chosen;
    if (!GetDesktopServices().ChooseFile(owner, save, title, filter, FileDialogStartFolder(), chosen)) {
        return false;
    }
    if (chosen.empty()) return false;
    path = chosen;
    return true;
}
