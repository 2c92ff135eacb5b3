// The settings reader on arbitrary file content, and the writer on what it read. The files
// live in a private folder on tmpfs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "parameters/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

constexpr size_t kMaxText = 255;
constexpr size_t kMaxFile = 64 * 1024;

fs::path g_dir;

void RemoveDir() {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
}

void CheckValues(const Values& values) {
    for (const auto& [name, value] : values) {
        FUZZ_CHECK(name.size() <= kMaxText && value.size() <= kMaxText, "names and values fit 255 bytes");
        FUZZ_CHECK(name.find('=') == std::string::npos, "a name holds no '='");
        for (const std::string* s : {&name, &value}) {
            FUZZ_CHECK(s->find('\n') == std::string::npos, "no line feed in a name or value");
            FUZZ_CHECK(s->find('\0') == std::string::npos, "no NUL in a name or value");
            FUZZ_CHECK(s->empty() || s->back() != '\r', "no line end left on a name or value");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("quorin-fuzz-settings-" + std::to_string(getpid()));
    fs::create_directories(g_dir);
    std::atexit(RemoveDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = (g_dir / "settings").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }

    Values values;
    const bool bRead = ReadSettingsFile(path, values);
    FUZZ_CHECK(bRead, "an existing readable file reads");
    CheckValues(values);
    if (input.find('\0') != std::string::npos || input.size() > kMaxFile)
        FUZZ_CHECK(values.empty(), "a file that is not text gives nothing");

    // Every value read comes from a line of the file that names it.
    for (const auto& [name, value] : values)
        FUZZ_CHECK(input.find(name) != std::string::npos && input.find(value) != std::string::npos,
                   "a value comes from the file");

    // What was read writes back and reads again unchanged, in the same order.
    const std::string copy = (g_dir / "copy" / "settings").string();
    FUZZ_CHECK(WriteSettingsFile(copy, values), "values read are values that can be written");
    Values again;
    FUZZ_CHECK(ReadSettingsFile(copy, again), "a written file reads");
    FUZZ_CHECK(again == values, "write then read gives the same values");

    // A file that is gone counts as absent.
    std::error_code ec;
    fs::remove(copy, ec);
    Values none;
    FUZZ_CHECK(!ReadSettingsFile(copy, none), "no file, no settings");
    FUZZ_CHECK(none.empty(), "no file, no values");
    return 0;
}
