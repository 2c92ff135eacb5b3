#include "FirmwareImage.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>

#include "parameters/TextCodec.h"
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The C runtime of Windows: UTF-16 file names, binary mode.
int OpenForReading(const std::string& path) {
    return _wopen(Utf8ToUtf16(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool IsRegularFile(int fd, uint64_t& size) {
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}
long long ReadSome(int fd, char* p, size_t count) { return _read(fd, p, static_cast<unsigned>(count)); }
#else
// O_NONBLOCK: a FIFO put in the file's place must not block the open.
int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }
bool IsRegularFile(int fd, uint64_t& size) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}
long long ReadSome(int fd, char* p, size_t count) { return read(fd, p, count); }
#endif

// The descriptor of one read, closed with its owner.
class CReadFd {
public:
    explicit CReadFd(int h) : m_h(h) {}
    ~CReadFd() {
        if (m_h >= 0) close(m_h);
    }
    CReadFd(const CReadFd&) = delete;
    CReadFd& operator=(const CReadFd&) = delete;
    int Get() const { return m_h; }

private:
    int m_h;
};

// The part of the file before the program pages that is not sent: all but the header page.
constexpr uint64_t kSkippedBytes = kFirmwareProgramOffset - kFirmwarePageSize;

}  // namespace

uint16_t PageSum(const uint8_t* page) {
    unsigned sum = 0;
    for (size_t i = 0; i < kFirmwarePageSize; ++i) sum += page[i];
    return static_cast<uint16_t>(sum);
}

uint32_t FirmwareProgress(uint64_t sent, uint64_t size) {
    // 64-bit: sent * 10000 passes 2^32 for files above about 430 KB.
    if (size <= kSkippedBytes) return 0;
    return static_cast<uint32_t>(sent * 10000 / (size - kSkippedBytes));
}

uint64_t FirmwareUploadBytes(uint64_t size) {
    if (size <= kFirmwareProgramOffset) return 0;
    return kFirmwarePageSize + (size - kFirmwareProgramOffset) / kFirmwarePageSize * kFirmwarePageSize;
}

uint64_t FirmwareStrayBytes(uint64_t size) {
    if (size <= kFirmwareProgramOffset) return 0;
    return (size - kFirmwareProgramOffset) % kFirmwarePageSize;
}

CFirmwareFile::CFirmwareFile(const std::string& path) {
    const CReadFd fd(OpenForReading(path));
    uint64_t size = 0;
    // Only a regular file has a size that means something.
    if (fd.Get() < 0 || !IsRegularFile(fd.Get(), size) || size > kMaxBytes) return;
    // One byte more than the size: a file that grew after its size was taken shows as longer.
    std::string bytes(static_cast<size_t>(size) + 1, '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const long long n = ReadSome(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    // Shorter or longer than its size: the file changed while it was read.
    if (done != size) return;
    bytes.resize(done);
    m_sBytes = std::move(bytes);
    m_bRead = true;
}

size_t CFirmwareFile::GetPageCount() const {
    return static_cast<size_t>(FirmwareUploadBytes(GetSize()) / kFirmwarePageSize);
}

void CFirmwareFile::GetPage(size_t n, PagePacket& packet) const {
    const size_t offset = n == 0 ? 0 : static_cast<size_t>(kFirmwareProgramOffset) + (n - 1) * kFirmwarePageSize;
    std::memcpy(packet.bytes.data(), m_sBytes.data() + offset, kFirmwarePageSize);
    const uint16_t sum = PageSum(packet.bytes.data());
    packet.bytes[kFirmwarePageSize] = static_cast<uint8_t>(sum >> 8);
    packet.bytes[kFirmwarePageSize + 1] = static_cast<uint8_t>(sum & 0xFF);
}
