// The start folder's facts on Linux: stat(2) for a folder, the XDG user-dirs file for the
// documents folder, $HOME (or the password database) for the home folder.
#include <cstdlib>
#include <fstream>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/StartFolder.h"

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs, as xdg-user-dirs writes it: a quoted path that may
// start with $HOME. Empty when the file does not name one.
std::string XdgDocumentsFolder(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string folder = line.substr(key.size(), end - key.size());
        if (folder.rfind("$HOME", 0) == 0) folder = home + folder.substr(5);
        return folder;
    }
    return {};
}

}  // namespace

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    // xdg-user-dirs sets the documents folder to home itself where it has none of its own.
    if (const std::string documents = XdgDocumentsFolder(home); !documents.empty() && documents.front() == '/' && IsFolder(documents))
        return documents.back() == '/' ? documents : documents + "/";
    return home.empty() ? "/" : home + "/";
}
