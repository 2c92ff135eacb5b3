// Files replaced whole on Windows: a temporary file beside the target, flushed with
// FlushFileBuffers, then moved over the target with MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH (the rename is durable when the call returns).
#include "AtomicFile.h"

#include <climits>
#include <cstdint>

#include <windows.h>

#include "TextCodec.h"

namespace {

// A handle closed with its owner unless Close() already did, and checked it.
class CHandle {
public:
    explicit CHandle(HANDLE h) : m_h(h) {}
    ~CHandle() {
        if (Valid()) CloseHandle(m_h);
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE Get() const { return m_h; }
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    bool Close() {
        const HANDLE h = m_h;
        m_h = INVALID_HANDLE_VALUE;
        return h == INVALID_HANDLE_VALUE || CloseHandle(h);
    }

private:
    HANDLE m_h;
};

class CFind {
public:
    CFind(const std::wstring& pattern, WIN32_FIND_DATAW& data) : m_h(FindFirstFileW(pattern.c_str(), &data)) {}
    ~CFind() {
        if (m_h != INVALID_HANDLE_VALUE) FindClose(m_h);
    }
    CFind(const CFind&) = delete;
    CFind& operator=(const CFind&) = delete;
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

constexpr ULONGLONG kStale100ns = 60ULL * 10000000ULL;  // a minute

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A write killed between creating its temporary file and the move leaves that file behind;
// it never becomes the target, so removing it later is safe. A minute's age keeps us off the
// file of a write that is running right now in another process.
void RemoveStaleTempFiles(const std::wstring& folder, const std::wstring& prefix) {
    WIN32_FIND_DATAW data;
    CFind find(folder + L"\\" + prefix + L"??????", data);
    if (find.Get() == INVALID_HANDLE_VALUE) return;
    FILETIME nowFt;
    GetSystemTimeAsFileTime(&nowFt);
    const ULONGLONG now = (ULONGLONG(nowFt.dwHighDateTime) << 32) | nowFt.dwLowDateTime;
    do {
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (std::wstring(data.cFileName).size() != prefix.size() + 6) continue;
        const ULONGLONG written = (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        if (now - written < kStale100ns) continue;
        DeleteFileW((folder + L"\\" + data.cFileName).c_str());
    } while (FindNextFileW(find.Get(), &data));
}

// A new temporary file ".<base>.tmpXXXXXX" in folder, opened for writing; the name goes to temp.
HANDLE CreateTempFile(const std::wstring& folder, const std::wstring& prefix, std::wstring& temp) {
    static const wchar_t kChars[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    LARGE_INTEGER seed;
    QueryPerformanceCounter(&seed);
    uint64_t x = uint64_t(seed.QuadPart) ^ (uint64_t(GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = prefix;
        for (int i = 0; i < 6; ++i) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            name += kChars[(x >> 33) % 36];
        }
        temp = folder + L"\\" + name;
        const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE h, const char* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool WriteReplacing(const std::string& path, const std::string& content, EFileWriteFailure& why) {
    if (path.empty()) return false;
    size_t slash = path.size();
    while (slash > 0 && !IsSeparator(path[slash - 1])) --slash;
    const std::string base = path.substr(slash);
    if (base.empty()) return false;
    const std::wstring target = Utf8ToUtf16(path);
    const std::wstring folder = slash == 0 ? L"." : Utf8ToUtf16(path.substr(0, slash > 1 ? slash - 1 : slash));

    // A folder or device is never replaced.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = EFileWriteFailure::NotAFile;
        return false;
    }
    // A read-only file is one the user may not write.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        why = EFileWriteFailure::NotWritable;
        return false;
    }

    const std::wstring prefix = L"." + Utf8ToUtf16(base) + L".tmp";
    RemoveStaleTempFiles(folder, prefix);

    std::wstring temp;
    CHandle file(CreateTempFile(folder, prefix, temp));
    if (!file.Valid()) return false;
    const bool bWritten = WriteAll(file.Get(), content.data(), content.size()) && FlushFileBuffers(file.Get());
    const bool bClosed = file.Close();
    if (!bWritten || !bClosed ||
        !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& content, EFileWriteFailure* pWhy,
                         ENewFileMode newMode) {
    // The new file inherits the folder's access rules, as any file made there would: the
    // registry, not a file, holds the settings, so no file needs to be the owner's alone.
    (void)newMode;
    EFileWriteFailure why = EFileWriteFailure::Failed;
    const bool ok = WriteReplacing(path, content, why);
    if (pWhy) *pWhy = ok ? EFileWriteFailure::None : why;
    return ok;
}

bool ReadFilePrefix(const std::string& path, std::string& content, size_t maxBytes) {
    content.clear();
    CHandle file(CreateFileW(Utf8ToUtf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Only a regular disk file: folders do not open this way, pipes and devices are refused.
    if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK) return false;
    char buf[16384];
    while (content.size() < maxBytes) {
        const size_t want = maxBytes - content.size() < sizeof buf ? maxBytes - content.size() : sizeof buf;
        DWORD n = 0;
        if (!ReadFile(file.Get(), buf, static_cast<DWORD>(want), &n, nullptr)) {
            content.clear();
            return false;
        }
        if (n == 0) break;
        content.append(buf, n);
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
