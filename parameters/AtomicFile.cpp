#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor closed with its owner unless Close() already did, and checked it.
class CFd {
public:
    explicit CFd(int h = -1) : m_h(h) {}
    ~CFd() {
        if (m_h >= 0) close(m_h);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_h; }
    bool Close() {
        const int h = m_h;
        m_h = -1;
        return h < 0 || close(h) == 0;
    }

private:
    int m_h;
};

class CDir {
public:
    explicit CDir(const std::string& path) : m_p(opendir(path.c_str())) {}
    ~CDir() {
        if (m_p) closedir(m_p);
    }
    CDir(const CDir&) = delete;
    CDir& operator=(const CDir&) = delete;
    DIR* Get() const { return m_p; }

private:
    DIR* m_p;
};

constexpr time_t kStaleSeconds = 60;

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int FsyncRetry(int fd) {
    int r;
    do r = fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

// Whether name is ".<base>.tmp" followed by the six characters mkstemp fills in.
bool IsOurTempName(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

// A write killed between creating its temporary file and the rename leaves that file behind;
// it never becomes the target, so removing it later is safe. A minute's age keeps us off the
// file of a write that is running right now in another process.
void RemoveStaleTempFiles(const std::string& folder, const std::string& prefix) {
    CDir dir(folder);
    if (!dir.Get()) return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir.Get())) {
        const std::string name = entry->d_name;
        if (!IsOurTempName(name, prefix)) continue;
        struct stat st {};
        const std::string full = folder + "/" + name;
        if (lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime < kStaleSeconds) continue;
        unlink(full.c_str());
    }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& content) {
    if (path.empty()) return false;
    std::string target = path;
    // A settings or config file that the user keeps as a link stays a link: write where it points.
    struct stat lst {};
    if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved) {
            target = resolved;
            free(resolved);
        }
    }

    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) return false;

    mode_t mode = 0644;
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return false;  // a folder or device is never replaced
        mode = st.st_mode & 07777;
    }

    const std::string prefix = "." + base + ".tmp";
    RemoveStaleTempFiles(folder, prefix);

    std::string temp = (folder == "/" ? "" : folder) + "/" + prefix + "XXXXXX";
    CFd fd(mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) return false;

    const bool bWritten = fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), content.data(), content.size()) &&
                          FsyncRetry(fd.Get()) == 0;
    // close() may report a deferred write error (NFS, quota): it counts.
    const bool bClosed = fd.Close();
    if (!bWritten || !bClosed || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }

    // Make the rename itself durable. The new content is in place whatever this says, so a
    // folder that cannot be synced (some file systems refuse) does not turn it into a failure.
    CFd dirFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() >= 0) FsyncRetry(dirFd.Get());
    return true;
}

bool ReadFilePrefix(const std::string& path, std::string& content, size_t maxBytes) {
    content.clear();
    // O_NONBLOCK: opening a pipe must not wait for a writer; regular files ignore it.
    CFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char buf[16384];
    while (content.size() < maxBytes) {
        const size_t want = maxBytes - content.size() < sizeof buf ? maxBytes - content.size() : sizeof buf;
        const ssize_t n = read(fd.Get(), buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            content.clear();
            return false;
        }
        if (n == 0) break;
        content.append(buf, static_cast<size_t>(n));
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& content, size_t maxBytes) {
    const size_t probe = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    if (!ReadFilePrefix(path, content, probe)) return false;
    if (content.size() > maxBytes) {
        content.clear();
        return false;
    }
    return true;
}
