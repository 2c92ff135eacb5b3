// The firmware file as the upload sends it: progress arithmetic, the page packet's sum, and
// the pages taken from the file as it was read.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include "radio_link/FirmwareImage.h"
#include "tests/support/core/SimProcess.h"

namespace {

// Above about 430 KB, sent * 10000 no longer fits in 32 bits.
TEST(FirmwareProgressTest, IsExactForLargeFiles) {
    struct Case {
        uint64_t sent, size;
        uint32_t progress;
    };
    const Case cases[] = {
        {512, 4096 + 512, 6666},
        {768, 4096 + 512, 10000},
        {512, 4096 + 300, 9208},
        {256 + 256 * 2000, 4096 + 256 * 4000, 5001},
        {256 + 256 * 4000, 4096 + 256 * 4000, 10000},
        {256 + 256 * 65536, 4096 + 256 * 65536, 10000},
    };
    for (const Case& c : cases) EXPECT_EQ(FirmwareProgress(c.sent, c.size), c.progress) << c.sent << "/" << c.size;
}

// A page of 256 bytes of value 1 has the sum 256, sent high byte first; the largest sum
// still fits its 16 bits.
TEST(FirmwarePageSumTest, FitsSixteenBits) {
    uint8_t page[kFirmwarePageSize];
    for (uint8_t& b : page) b = 1;
    EXPECT_EQ(PageSum(page), 256);
    for (uint8_t& b : page) b = 0xFF;
    EXPECT_EQ(PageSum(page), 65280);
}

// The pages come from the bytes read when the file was opened: the header page, then each
// whole program page from offset 4096; a short last piece is not a page.
TEST(FirmwareFileTest, PagesAreTheBytesReadAtTheStart) {
    CTempDir dir;
    const std::string path = dir.Path() + "/image.dwn";
    std::string bytes(4096 + 512 + 44, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i / 256 + 1);
    std::ofstream(path, std::ios::binary) << bytes;
    const CFirmwareFile file(path);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(unlink(path.c_str()), 0);  // gone from disk: the pages are in memory
    EXPECT_EQ(file.GetSize(), bytes.size());
    ASSERT_EQ(file.GetPageCount(), 3u);
    const struct {
        size_t page;
        uint8_t value;  // every byte of the page
    } pages[] = {{0, 1}, {1, 17}, {2, 18}};
    for (const auto& p : pages) {
        PagePacket packet;
        file.GetPage(p.page, packet);
        EXPECT_EQ(packet.bytes[0], p.value) << p.page;
        EXPECT_EQ(packet.bytes[255], p.value) << p.page;
        EXPECT_EQ(packet.bytes[256] * 256 + packet.bytes[257], p.value * 256) << p.page;
    }
}

// Not open: what is not a regular file, what is larger than the cap, and what did not read
// as long as its size said (a file that changes while it is read; a /proc file has size 0
// and yet holds text).
TEST(FirmwareFileTest, OnlyAWholeReadCounts) {
    CTempDir dir;
    const std::string atCap = dir.Path() + "/cap.dwn", overCap = dir.Path() + "/over.dwn";
    // Sparse files: their size costs no disk.
    for (const auto& [path, size] : {std::pair{atCap, CFirmwareFile::kMaxBytes}, std::pair{overCap, CFirmwareFile::kMaxBytes + 1}}) {
        std::ofstream(path).close();
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
    }
    EXPECT_TRUE(CFirmwareFile(atCap).IsOpen());
    EXPECT_EQ(CFirmwareFile(atCap).GetPageCount(), 1 + (CFirmwareFile::kMaxBytes - 4096) / 256);
    const struct {
        std::string path;
        const char* what;
    } refused[] = {
        {overCap, "larger than the cap"},
        {"/proc/self/status", "read longer than its size"},
        {dir.Path(), "a folder"},
        {dir.Path() + "/none.dwn", "missing"},
    };
    for (const auto& r : refused) {
        const CFirmwareFile file(r.path);
        EXPECT_FALSE(file.IsOpen()) << r.what;
        EXPECT_EQ(file.GetPageCount(), 0u) << r.what;
    }
}

}  // namespace
