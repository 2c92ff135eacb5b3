#include "FirmwareImage.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// O_NONBLOCK: a FIFO put in the file's place must not block the open.
CFirmwareFile::CFirmwareFile(const std::string& path) : m_h(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat st {};
    // Only a regular file has a size that means something.
    if (m_h >= 0 && fstat(m_h, &st) == 0 && S_ISREG(st.st_mode)) {
        m_bRegular = true;
        m_nSize = static_cast<uint64_t>(st.st_size);
    }
}

CFirmwareFile::~CFirmwareFile() {
    if (m_h >= 0) close(m_h);
}

bool CFirmwareFile::ReadPage(uint64_t offset, PagePacket& packet) const {
    if (!m_bRegular) return false;
    size_t done = 0;
    while (done < kFirmwarePageSize) {
        const ssize_t n = pread(m_h, packet.bytes.data() + done, kFirmwarePageSize - done,
                                static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    const uint16_t sum = PageSum(packet.bytes.data());
    packet.bytes[kFirmwarePageSize] = static_cast<uint8_t>(sum >> 8);
    packet.bytes[kFirmwarePageSize + 1] = static_cast<uint8_t>(sum & 0xFF);
    return true;
}
