#include "SettingsFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"

namespace {

// The registry reader's buffers held 256 bytes with the terminating zero.
constexpr size_t kMaxText = 255;
constexpr size_t kMaxFile = 64 * 1024;

// Empty when the user has none: a shared folder such as /tmp is anyone's to plant names in.
std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// Whether no one but the user (and root) may add, remove or rename names in folder or in any
// folder above it: each is owned by the user or root, and writable by no other user or group
// unless it is sticky (where the link rule of the atomic write takes over). The folders not
// made yet are made the user's own.
bool IsPrivateFolder(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    std::string existing = folder;
    struct stat st {};
    while (stat(existing.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        existing.resize(existing.rfind('/'));
        // A character, not a literal: GCC 12 at -O3 warns wrongly of the literal's copy.
        if (existing.empty()) existing.push_back('/');
    }
    char real[PATH_MAX];
    if (!realpath(existing.c_str(), real)) return false;
    for (std::string path = real;;) {
        if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        const bool owned = st.st_uid == geteuid() || st.st_uid == 0;
        const bool othersWrite = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != getegid());
        if (!owned || (othersWrite && !(st.st_mode & S_ISVTX))) return false;
        if (path == "/") return true;
        path.resize(path.rfind('/'));
        if (path.empty()) path.push_back('/');
    }
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p with mode 0700 for the folders it creates.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return true;
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The settings file is the program's own: one that its owner can no longer read (a chmod by
// hand, a copy from elsewhere) gets the owner's read and write bits back, so that its values
// are read rather than taken for absent and overwritten with the defaults at the end.
void RestoreOwnerAccess(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return;
    if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0) return;
    chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

}  // namespace

std::string SettingsFolder() {
    // XDG: only an absolute XDG_CONFIG_HOME counts; an empty or relative one is ignored.
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/RororuR";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/RororuR";
}

std::string SettingsFilePath() {
    const std::string folder = SettingsFolder();
    return folder.empty() ? std::string() : folder + "/settings";
}

bool IsSafeSettingsPath(const std::string& path) { return !path.empty() && IsPrivateFolder(FolderOf(path)); }

// A name or value that the reader would give back differently is not written.
bool IsStorableSetting(const std::string& name, const std::string& value) {
    if (name.size() > kMaxText || value.size() > kMaxText) return false;
    if (name.find_first_of(std::string("=\n\r\0", 4)) != std::string::npos) return false;
    if (value.find_first_of(std::string("\n\0", 2)) != std::string::npos) return false;
    return value.empty() || value.back() != '\r';
}

bool ReadSettingsFile(const std::string& path, std::vector<std::pair<std::string, std::string>>& values) {
    values.clear();
    std::string text;
    if (!IsSafeSettingsPath(path)) return false;
    RestoreOwnerAccess(path);
    if (!ReadFilePrefix(path, text, kMaxFile + 1)) return false;
    // Too large, or not text: the file is there, but says nothing.
    if (text.size() > kMaxFile || text.find('\0') != std::string::npos) return true;

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (name.size() > kMaxText || value.size() > kMaxText) continue;
        if (name.find('\r') != std::string::npos) continue;
        values.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

bool WriteSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text;
    for (const auto& [name, value] : values) {
        if (!IsStorableSetting(name, value)) return false;
        text += name + "=" + value + "\n";
    }
    if (!IsSafeSettingsPath(path) || !MakeFolders(FolderOf(path))) return false;
    // Every run ends by storing its choices; unchanged ones leave the file alone, so that
    // ending the program does not wait for the disk.
    return WriteFileIfChanged(path, text, nullptr, ENewFileMode::OwnerOnly);
}
