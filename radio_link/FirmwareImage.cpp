#include "FirmwareImage.h"

#include <cerrno>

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
// The C runtime of Windows: UTF-16 file names, binary mode, and no pread (one reader per file
// object, so a seek before each read does the same).
int OpenForReading(const std::string& path) {
    return _wopen(Utf8ToUtf16(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool IsRegularFile(int fd, uint64_t& size) {
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}
long long ReadAt(int fd, uint8_t* p, size_t count, uint64_t offset) {
    if (_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
    return _read(fd, p, static_cast<unsigned>(count));
}
#else
// O_NONBLOCK: a FIFO put in the file's place must not block the open.
int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }
bool IsRegularFile(int fd, uint64_t& size) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}
long long ReadAt(int fd, uint8_t* p, size_t count, uint64_t offset) {
    return pread(fd, p, count, static_cast<off_t>(offset));
}
#endif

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

CFirmwareFile::CFirmwareFile(const std::string& path) : m_h(OpenForReading(path)) {
    // Only a regular file has a size that means something.
    if (m_h >= 0 && IsRegularFile(m_h, m_nSize)) m_bRegular = true;
}

CFirmwareFile::~CFirmwareFile() {
    if (m_h >= 0) close(m_h);
}

bool CFirmwareFile::ReadPage(uint64_t offset, PagePacket& packet) const {
    if (!m_bRegular) return false;
    size_t done = 0;
    while (done < kFirmwarePageSize) {
        const long long n = ReadAt(m_h, packet.bytes.data() + done, kFirmwarePageSize - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    const uint16_t sum = PageSum(packet.bytes.data());
    packet.bytes[kFirmwarePageSize] = static_cast<uint8_t>(sum >> 8);
    packet.bytes[kFirmwarePageSize + 1] = static_cast<uint8_t>(sum & 0xFF);
    return true;
}
