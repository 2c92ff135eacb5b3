// The firmware file (.dwn) as the upload sends it: a header page at offset 0, program pages
// of 256 bytes from offset 4096, each sent as a packet with its 16-bit sum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kFirmwarePageSize = 256;
// The program pages start here; what lies between the header page and them is the loader's
// own area and never goes to the radio.
constexpr uint64_t kFirmwareProgramOffset = 4096;

// One page and its sum, high byte first: sent as one write.
struct PagePacket {
    std::array<uint8_t, kFirmwarePageSize + 2> bytes{};
};

// The sum of the page's bytes, at most 65280.
uint16_t PageSum(const uint8_t* page);
// Progress of an upload in ten-thousandths: sent * 10000 / (size - 3840), in 64 bits; 0 for
// a file too short to upload.
uint32_t FirmwareProgress(uint64_t sent, uint64_t size);
// The bytes an upload of a file of this size sends: the header page and the whole program
// pages (a short last piece is left out).
uint64_t FirmwareUploadBytes(uint64_t size);

class CFirmwareFile {
public:
    // Opens the file for reading; a folder, a pipe or a device does not count as open.
    explicit CFirmwareFile(const std::string& path);
    ~CFirmwareFile();
    CFirmwareFile(const CFirmwareFile&) = delete;
    CFirmwareFile& operator=(const CFirmwareFile&) = delete;

    bool IsOpen() const { return m_bRegular; }
    uint64_t GetSize() const { return m_nSize; }
    // More than the header's 4096 bytes: there is something to upload.
    bool IsLongEnough() const { return m_nSize > kFirmwareProgramOffset; }
    // The page at offset with its sum; false when fewer than 256 bytes are there.
    bool ReadPage(uint64_t offset, PagePacket& packet) const;

private:
    int m_h = -1;
    bool m_bRegular = false;
    uint64_t m_nSize = 0;
};
