// The firmware upload: a .dwn file to the radio's loader, page by page, at 115200 baud.
#include <chrono>
#include <thread>

#include "FirmwareCheck.h"
#include "FirmwareImage.h"
#include "RadioLink.h"

namespace {

// The loader needs time to store a page, and to start the new firmware before the line goes.
constexpr auto kPagePause = std::chrono::milliseconds(50);
constexpr auto kFinishPause = std::chrono::milliseconds(100);

}  // namespace

CRadioResult CRadioLink::Upgrade(const CPortChoice& port, const std::string& path, IUpgradeObserver& observer) {
    CRadioResult result;
    result.port = port;
    result.port.nRate = kFirmwareRate;
    const CFirmwareFile file(path);
    bool stopped = false;
    // The observer may stop the upload only between pages: once "write page" is answered the
    // loader takes whatever comes next as page bytes, so a page asked for is always sent, and
    // the next upgrade finds the loader ready for its start.
    auto stopHere = [&] {
        if (observer.IsUpgradeStopRequested()) stopped = true;
        return stopped;
    };
    auto exchange = [&](const CRadioCommand& command, const void* bytes, size_t count, int page) {
        const bool ok = Step(result, command, bytes, count);
        if (!ok) result.nPage = page;
        return ok;
    };
    auto sendPage = [&](const PagePacket& packet, int page) {
        const CStopHold hold(*this);
        return exchange(PageCommand(page), packet.bytes.data(), packet.bytes.size(), page);
    };
    auto upload = [&] {
        // Before the port: a file refused sends nothing, not even "boot_start".
        if (!CheckFirmwareFile(file, result)) return false;
        const CPortChoice firmwarePort = result.port;
        if (stopHere()) return false;
        if (!OpenPort(firmwarePort, result)) return false;
        if (stopHere() || !exchange(LoaderStartCommand(), nullptr, 0, 0)) return false;
        if (stopHere() || !exchange(PageRequestCommand(), nullptr, 0, 0)) return false;
        PagePacket packet;
        file.GetPage(0, packet);
        if (!sendPage(packet, 0)) return false;

        // The file's bytes as they were read at the start: what happens to the file now does
        // not change what is sent.
        const uint64_t size = file.GetSize();
        const uint64_t total = FirmwareUploadBytes(size);
        uint64_t sent = kFirmwarePageSize;
        for (size_t n = 1; n < file.GetPageCount(); ++n) {
            const int page = static_cast<int>(n);
            file.GetPage(n, packet);
            if (stopHere() || !exchange(PageRequestCommand(), nullptr, 0, page)) return false;
            if (!sendPage(packet, page)) return false;
            sent += kFirmwarePageSize;
            observer.OnUpgradeProgress(FirmwareProgress(sent, size), sent, total);
            std::this_thread::sleep_for(kPagePause);
        }
        if (stopHere()) return false;
        const std::string& finish = FinishCommand().sText;
        if (!SendOnly(finish.data(), finish.size())) return false;
        std::this_thread::sleep_for(kFinishPause);
        return true;
    };
    const bool ok = upload();
    if (stopped) result.failure = RadioFailure::Stopped;
    Finish(result, ok, "upgrade");
    return result;
}
