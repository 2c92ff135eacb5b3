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
// pages.
uint64_t FirmwareUploadBytes(uint64_t size);
// The bytes after the last whole program page: the loader takes whole pages only, so a file
// with any is refused.
uint64_t FirmwareStrayBytes(uint64_t size);

// A firmware file read whole into memory when it is opened, so that an upload sends exactly
// the bytes that were checked, whatever happens to the file while it runs (cut short,
// appended to, replaced).
class CFirmwareFile {
public:
    // The largest file taken: far more than a radio's loader holds, small enough to keep.
    static constexpr uint64_t kMaxBytes = 16 * 1024 * 1024;

    // Reads the file. It does not count as open when it is a folder, a pipe or a device, is
    // larger than kMaxBytes, cannot be read, or changed its length while it was read.
    explicit CFirmwareFile(const std::string& path);
    CFirmwareFile(const CFirmwareFile&) = delete;
    CFirmwareFile& operator=(const CFirmwareFile&) = delete;

    bool IsOpen() const { return m_bRead; }
    uint64_t GetSize() const { return m_sBytes.size(); }
    // More than the header's 4096 bytes: there is something to upload.
    bool IsLongEnough() const { return GetSize() > kFirmwareProgramOffset; }
    // Longer than the header and nothing after the last whole program page: the file can go
    // to the loader as it is, none of it left behind.
    bool HasWholePages() const { return IsLongEnough() && FirmwareStrayBytes(GetSize()) == 0; }
    // The pages an upload sends: the header page and every whole program page; 0 for a file
    // that is not long enough.
    size_t GetPageCount() const;
    // Page n with its sum, n below GetPageCount(): 0 is the header page, 1 the program page
    // at offset 4096, and so on.
    void GetPage(size_t n, PagePacket& packet) const;

private:
    bool m_bRead = false;
    std::string m_sBytes;
};
