// The firmware file as the upload sends it: progress arithmetic and the page packet's sum.
#include <gtest/gtest.h>

#include <cstdint>

#include "radio_link/FirmwareImage.h"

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

}  // namespace
