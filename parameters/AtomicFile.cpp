#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>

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

// Splits a path into its folder and final name ("." for a bare name).
void SplitPath(const std::string& path, std::string& folder, std::string& base) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's protected_symlinks rule: in a folder that is both sticky and world-writable
// (such as /tmp), a link is followed only when it belongs to the follower or to the folder's
// owner; anyone could have planted any other link there.
bool MayFollowLink(const struct stat& link, const std::string& folder) {
    struct stat dir {};
    if (stat(folder.c_str(), &dir) != 0) return false;
    const bool bShared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !bShared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

// Follows links at the final name, as an open for writing would, each one under the rule
// above, to the name that the write creates or replaces (a dangling link gives the name it
// points to, so it is treated as a link to an existing file is).
bool ResolveFinalLinks(const std::string& path, std::string& target, EFileWriteFailure& why) {
    constexpr int kMaxLinks = 40;  // the kernel's own limit
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        std::string folder, base;
        SplitPath(current, folder, base);
        if (!MayFollowLink(st, folder)) {
            why = EFileWriteFailure::UnsafeLink;
            return false;
        }
        char buf[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) break;
        const std::string text(buf, static_cast<size_t>(n));
        current = text[0] == '/' ? text : (folder == "/" ? "" : folder) + "/" + text;
    }
    why = EFileWriteFailure::Failed;
    return false;
}

bool IsPermissionError(int err) { return err == EACCES || err == EPERM; }

// A new file next to the target with our temporary name; -1 with errno when none could be
// made. open() applies the umask (and a default ACL) to mode, as for any new file.
int CreateTempFile(const std::string& folder, const std::string& prefix, mode_t mode, std::string& temp) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars - 1)];
        temp = (folder == "/" ? "" : folder) + "/" + name;
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The plain rewrite of a file whose folder takes no new file, or that has other names: from
// the start, cut to the new length, flushed. Not atomic, but what an ordinary save does there.
bool RewriteInPlace(const std::string& target, const std::string& content) {
    CFd fd(open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    return fd.Get() >= 0 && fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) &&
           WriteAll(fd.Get(), content.data(), content.size()) &&
           ftruncate(fd.Get(), static_cast<off_t>(content.size())) == 0 && FsyncRetry(fd.Get()) == 0 && fd.Close();
}

// Gives the replacement the old file's owner and group, as far as the writer may: root any,
// a user their own id and a group they belong to. Best effort: the content counts more, and
// the file is the user's to write either way.
bool KeepOwner(int fd, const struct stat& old) {
    return fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

bool Fail(EFileWriteFailure* pWhy, EFileWriteFailure why) {
    if (pWhy) *pWhy = why;
    return false;
}

bool Replace(const std::string& path, const std::string& content, EFileWriteFailure* pWhy, ENewFileMode newMode,
             bool bKeepSame) {
    if (pWhy) *pWhy = EFileWriteFailure::None;
    if (path.empty()) return Fail(pWhy, EFileWriteFailure::Failed);
    std::string target;
    EFileWriteFailure why = EFileWriteFailure::None;
    if (!ResolveFinalLinks(path, target, why)) return Fail(pWhy, why);

    std::string folder, base;
    SplitPath(target, folder, base);
    if (base.empty()) return Fail(pWhy, EFileWriteFailure::NotAFile);

    // An existing file is written only where the user may open it for writing.
    mode_t mode = newMode == ENewFileMode::OwnerOnly ? 0600 : 0666;
    struct stat st {};
    const bool bExists = lstat(target.c_str(), &st) == 0;
    if (bExists) {
        if (!S_ISREG(st.st_mode)) return Fail(pWhy, EFileWriteFailure::NotAFile);
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            const int err = errno;
            return Fail(pWhy, IsPermissionError(err) || err == EROFS || err == ETXTBSY
                                  ? EFileWriteFailure::NotWritable
                                  : EFileWriteFailure::Failed);
        }
        // The file's own mode, but never one that hides it from its owner.
        mode = (st.st_mode & 07777) | S_IRUSR;
    }
    // A folder that takes no new file, or a sticky one that keeps another user's file from
    // being replaced, leaves the plain rewrite of the file that the user may write.
    auto inPlace = [&](int err) {
        if (!bExists || !IsPermissionError(err)) return Fail(pWhy, EFileWriteFailure::Failed);
        return RewriteInPlace(target, content) || Fail(pWhy, EFileWriteFailure::Failed);
    };

    const std::string prefix = "." + base + ".tmp";
    RemoveStaleTempFiles(folder, prefix);
    std::string current;
    if (bKeepSame && ReadFilePrefix(target, current, content.size() + 1) && current == content) return true;
    // A new file under one name would leave the file's other names with the old content.
    if (bExists && st.st_nlink > 1) return RewriteInPlace(target, content) || Fail(pWhy, EFileWriteFailure::Failed);

    std::string temp;
    CFd fd(CreateTempFile(folder, prefix, mode, temp));
    if (fd.Get() < 0) return inPlace(errno);

    // The owner first: a change of owner clears the set-id bits that the mode then restores.
    if (bExists) KeepOwner(fd.Get(), st);
    const bool bWritten = (!bExists || fchmod(fd.Get(), mode) == 0) &&
                          WriteAll(fd.Get(), content.data(), content.size()) && FsyncRetry(fd.Get()) == 0;
    // close() may report a deferred write error (NFS, quota): it counts.
    const bool bClosed = fd.Close();
    if (!bWritten || !bClosed) {
        unlink(temp.c_str());
        return Fail(pWhy, EFileWriteFailure::Failed);
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        return inPlace(err);
    }

    // Make the rename itself durable. The new content is in place whatever this says, so a
    // folder that cannot be synced (some file systems refuse) does not turn it into a failure.
    CFd dirFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() >= 0) FsyncRetry(dirFd.Get());
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& content, EFileWriteFailure* pWhy,
                         ENewFileMode newMode) {
    return Replace(path, content, pWhy, newMode, false);
}

bool WriteFileIfChanged(const std::string& path, const std::string& content, EFileWriteFailure* pWhy,
                        ENewFileMode newMode) {
    return Replace(path, content, pWhy, newMode, true);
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

int OpenFileForAppend(const std::string& path, EFileWriteFailure* pWhy) {
    if (pWhy) *pWhy = EFileWriteFailure::None;
    std::string target;
    EFileWriteFailure why = EFileWriteFailure::Failed;
    if (path.empty() || !ResolveFinalLinks(path, target, why)) {
        Fail(pWhy, why);
        return -1;
    }
    // O_NONBLOCK: a pipe that nobody reads must be refused, not waited for (the wait would
    // outlast every signal the caller has taken over); the writes then block as usual.
    const int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
        close(fd);
        Fail(pWhy, EFileWriteFailure::Failed);
        return -1;
    }
    const int err = errno;
    Fail(pWhy, err == ELOOP                                  ? EFileWriteFailure::UnsafeLink
               : err == EISDIR || err == ENXIO               ? EFileWriteFailure::NotAFile
               : IsPermissionError(err) || err == EROFS      ? EFileWriteFailure::NotWritable
                                                             : EFileWriteFailure::Failed);
    return -1;
}
