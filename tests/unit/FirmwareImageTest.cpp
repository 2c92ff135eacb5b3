// The firmware file as the upload sends it: progress arithmetic, the page packet's sum, the
// sizes an upload takes, and the pages taken from the file as it was read.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include "radio_link/FirmwareCheck.h"
#include "radio_link/FirmwareImage.h"
#include "radio_link/RadioFailureText.h"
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
// program page from offset 4096.
TEST(FirmwareFileTest, PagesAreTheBytesReadAtTheStart) {
    CTempDir dir;
    const std::string path = dir.Path() + "/image.dwn";
    std::string bytes(4096 + 512, '\0');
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

// Which sizes an upload takes: more than the header's 4096 bytes, and program pages that are
// all whole, since a remainder would never reach the radio. The refusal names the size and
// the bytes left over in both voices and both languages.
TEST(FirmwareFileTest, UploadTakesWholeProgramPagesOnly) {
    const struct {
        uint64_t size;
        RadioFailure failure;  // None: taken
        size_t pages;          // sent, the header page included
        const char* window;    // in the window's English reason
        const char* line;      // in the command line's
    } cases[] = {
        {100, RadioFailure::FileTooShort, 0, "too short", "4096 bytes or less"},
        {4096, RadioFailure::FileTooShort, 0, "too short", "4096 bytes or less"},
        {4097, RadioFailure::FileNotWholePages, 1, "(4097 bytes in the file, 1 left over)", "is 4097 bytes: its program part"},
        {4096 + 256, RadioFailure::None, 2, "", ""},
        {4096 + 300, RadioFailure::FileNotWholePages, 2, "(4396 bytes in the file, 44 left over)", "256-byte pages, 44 left over"},
        {4096 + 512, RadioFailure::None, 3, "", ""},
        {4096 + 512 + 255, RadioFailure::FileNotWholePages, 3, "255 left over", "255 left over; nothing was sent"},
    };
    CTempDir dir;
    const std::string path = dir.Path() + "/image.dwn";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(c.size, '\x5A');
        const CFirmwareFile file(path);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.HasWholePages(), c.failure == RadioFailure::None);
        EXPECT_EQ(file.GetPageCount(), c.pages);
        CRadioResult result;
        EXPECT_EQ(CheckFirmwareFile(file, result), c.failure == RadioFailure::None);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.nFileSize, c.size);
        if (c.failure == RadioFailure::None) continue;
        const auto text = [&](Language language, FailureReader reader) {
            return RadioFailureText(result, language, reader, [](RadioField, int) { return std::string(); });
        };
        EXPECT_NE(text(Language::English, FailureReader::Window).find(c.window), std::string::npos) << text(Language::English, FailureReader::Window);
        EXPECT_NE(text(Language::English, FailureReader::CommandLine).find(c.line), std::string::npos) << text(Language::English, FailureReader::CommandLine);
        if (c.failure != RadioFailure::FileNotWholePages) continue;
        const std::string stray = std::to_string(FirmwareStrayBytes(c.size)), size = std::to_string(c.size);
        EXPECT_NE(text(Language::Chinese, FailureReader::Window).find("共" + size + "字节，多出" + stray + "字节"), std::string::npos)
            << text(Language::Chinese, FailureReader::Window);
        EXPECT_NE(text(Language::Chinese, FailureReader::CommandLine).find("多出 " + stray + " 字节"), std::string::npos)
            << text(Language::Chinese, FailureReader::CommandLine);
        EXPECT_NE(text(Language::Chinese, FailureReader::CommandLine).find("共 " + size + " 字节"), std::string::npos)
            << text(Language::Chinese, FailureReader::CommandLine);
    }
    CRadioResult unreadable;
    EXPECT_FALSE(CheckFirmwareFile(CFirmwareFile(dir.Path() + "/none.dwn"), unreadable));
    EXPECT_EQ(unreadable.failure, RadioFailure::FileUnreadable);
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
