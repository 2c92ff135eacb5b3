// The firmware upgrade: the worker thread, and the upload of a .dwn file to the radio's
// loader page by page at 115200 baud.
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/ChooseFile.h"
#include "ui/DlgMain.h"

namespace {

constexpr size_t kPageSize = 256;
// The header page sits at offset 0; the program pages start here. What lies between is the
// loader's own area and never goes to the radio.
constexpr off_t kProgramOffset = 4096;
constexpr uint64_t kSkippedBytes = 4096 - kPageSize;

// One page and its 16-bit sum, high byte first: sent as one write.
struct PagePacket {
    std::array<uint8_t, kPageSize + 2> bytes{};
};

class CFirmwareFile {
public:
    explicit CFirmwareFile(const std::string& path)
        : m_h(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~CFirmwareFile() {
        if (m_h >= 0) close(m_h);
    }
    CFirmwareFile(const CFirmwareFile&) = delete;
    CFirmwareFile& operator=(const CFirmwareFile&) = delete;

    // Only a regular file has a size that means something.
    bool IsOpen(uint64_t& size) const {
        struct stat st {};
        if (m_h < 0 || fstat(m_h, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        size = static_cast<uint64_t>(st.st_size);
        return true;
    }

    // The page at offset with its sum; false when fewer than 256 bytes are there.
    bool ReadPage(off_t offset, PagePacket& packet) const {
        size_t done = 0;
        while (done < kPageSize) {
            const ssize_t n = pread(m_h, packet.bytes.data() + done, kPageSize - done,
                                    offset + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        unsigned sum = 0;
        for (size_t i = 0; i < kPageSize; ++i) sum += packet.bytes[i];
        packet.bytes[kPageSize] = static_cast<uint8_t>(sum >> 8);
        packet.bytes[kPageSize + 1] = static_cast<uint8_t>(sum & 0xFF);
        return true;
    }

private:
    int m_h;
};

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr auto kPagePause = std::chrono::milliseconds(50);
constexpr auto kFinishPause = std::chrono::milliseconds(100);

}  // namespace

uint32_t DlgMain::FirmwareProgress(uint64_t sent, uint64_t size) {
    // 64-bit: sent * 10000 passes 2^32 for files above about 430 KB.
    if (size <= kSkippedBytes) return 0;
    return static_cast<uint32_t>(sent * 10000 / (size - kSkippedBytes));
}

void DlgMain::UpgradeFirmware() {
    // Work that touches controls or opens windows runs on the UI thread while this thread
    // waits; once the program is ending it is skipped, so no dialog appears during shutdown.
    auto runOnUi = [this](const std::function<void()>& fn) {
        if (m_bStopWorker) return false;
        bool ran = false;
        auto guarded = [&] {
            if (m_bStopWorker) return;
            fn();
            ran = true;
        };
        IPlatform* platform = GetUIPlatform();
        if (platform) {
            platform->RunOnUiThread(guarded, true);
        } else {
            guarded();
        }
        return ran;
    };
    auto sendOperation = [this](UIWPARAM value, UILPARAM kind) {
        if (!m_bStopWorker) SendMessage(WM_OPERATION, value, kind);
    };

    std::string path;
    bool chosen = false;
    runOnUi([&] {
        const std::string title = Tr("选择文件", "Select File");
        const TFileFilter filter{Tr("程序文件(*.dwn)", "Firmware File(*.dwn)"), "*.dwn"};
        chosen = ChooseFile(path, filter, title, false, this);
    });
    if (!chosen || m_bStopWorker) return;

    sendOperation(1, OPERATION_LOCK);
    const CFirmwareFile file(path);

    auto exchange = [this](const void* bytes, size_t count, const char* expected) {
        return !m_bStopWorker && SendCommand(bytes, count) && !m_bStopWorker &&
               ReplyContains(expected);
    };
    auto upload = [&] {
        uint64_t size = 0;
        if (!file.IsOpen(size) || size <= static_cast<uint64_t>(kProgramOffset)) return false;
        bool opened = false;
        runOnUi([&] { opened = OpenRadioPort(true); });
        if (!opened) return false;
        if (!exchange("boot_start", 10, "boot start")) return false;
        if (!exchange("write page", 10, "get page")) return false;
        PagePacket packet;
        if (!file.ReadPage(0, packet)) return false;
        if (!exchange(packet.bytes.data(), packet.bytes.size(), "write OK")) return false;

        uint64_t sent = kPageSize;
        for (off_t offset = kProgramOffset; file.ReadPage(offset, packet);
             offset += static_cast<off_t>(kPageSize)) {
            if (!exchange("write page", 10, "get page")) return false;
            if (!exchange(packet.bytes.data(), packet.bytes.size(), "write OK")) return false;
            sent += kPageSize;
            sendOperation(FirmwareProgress(sent, size), OPERATION_PROGRESS);
            std::this_thread::sleep_for(kPagePause);
        }
        // A short last piece is left out: the loader takes whole pages only.
        if (m_bStopWorker) return false;
        m_serialPort.Write("ISP finish", 10);
        std::this_thread::sleep_for(kFinishPause);
        return true;
    };
    const bool ok = upload();

    sendOperation(reinterpret_cast<UIWPARAM>(m_pUpgradeItem), ok ? OPERATION_SUCCESS : OPERATION_FAILURE);
    sendOperation(0, OPERATION_LOCK);
}

void DlgMain::UpgradeWorker(DlgMain* dlg) {
    while (!dlg->m_bStopWorker) {
        if (dlg->m_bUpgradeRequested) {
            dlg->UpgradeFirmware();
            // A request made while the upgrade ran is absorbed by it.
            dlg->m_bUpgradeRequested = false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    dlg->m_bWorkerEnded = true;
}

void DlgMain::StartWorker() {
    if (m_worker.joinable()) return;
    m_bStopWorker = false;
    m_bWorkerEnded = false;
    m_worker = std::thread(&DlgMain::UpgradeWorker, this);
}

void DlgMain::StopWorker() {
    m_bStopWorker = true;
    if (!m_worker.joinable()) return;
    // The worker may be waiting for the UI thread (a sent message, the file dialog, the port
    // open): keep serving those calls until it has left its loop, then join.
    IPlatform* platform = GetUIPlatform();
    const bool bUiThread = platform && platform->IsUiThread();
    while (!m_bWorkerEnded) {
        if (bUiThread) platform->ProcessPendingCalls();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_worker.join();
}
