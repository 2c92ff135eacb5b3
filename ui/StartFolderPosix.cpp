// The start folder's facts on Linux: /proc for the executable, access(2) for the user's rights,
// $HOME (or the password database) for the home folder.
#include <climits>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/StartFolder.h"

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return FolderOfFile(std::string(buffer, static_cast<size_t>(n)));
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableFolder(const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

std::string DocumentsFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/";
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return std::string(pw->pw_dir) + "/";
    return "/";
}
