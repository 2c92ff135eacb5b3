// The firmware upload: a .dwn file to the radio's loader, page by page, at 115200 baud.
#include <chrono>
#include <thread>

#include "FirmwareImage.h"
#include "RadioLink.h"

namespace {

// The loader needs time to store a page, and to start the new firmware before the line goes.
constexpr auto kPagePause = std::chrono::milliseconds(50);
constexpr auto kFinishPause = std::chrono::milliseconds(100);

}  // namespace

bool IUpgradeObserver::OpenUpgradePort(CRadioLink& link, const CPortChoice& port, CRadioResult& result) {
    return link.OpenPort(port, result);
}

CRadioResult CRadioLink::Upgrade(const CPortChoice& port, const std::string& path, IUpgradeObserver& observer) {
    CRadioResult result;
    result.port = port;
    result.port.nRate = kFirmwareRate;
    const CFirmwareFile file(path);
    bool stopped = false;
    // An exchange that the observer may stop before it starts and after it ends.
    auto exchange = [&](const CRadioCommand& command, const void* bytes, size_t count, int page) {
        if (observer.IsUpgradeStopRequested()) {
            stopped = true;
            return false;
        }
        const bool ok = Step(result, command, bytes, count);
        if (!ok) result.nPage = page;
        if (observer.IsUpgradeStopRequested()) {
            stopped = true;
            return false;
        }
        return ok;
    };
    auto upload = [&] {
        if (!file.IsOpen()) {
            result.failure = RadioFailure::FileUnreadable;
            return false;
        }
        if (!file.IsLongEnough()) {
            result.failure = RadioFailure::FileTooShort;
            return false;
        }
        const CPortChoice firmwarePort = result.port;
        if (observer.IsUpgradeStopRequested()) {
            stopped = true;
            return false;
        }
        if (!observer.OpenUpgradePort(*this, firmwarePort, result)) return false;
        if (!exchange(LoaderStartCommand(), nullptr, 0, 0)) return false;
        if (!exchange(PageRequestCommand(), nullptr, 0, 0)) return false;
        PagePacket packet;
        file.GetPage(0, packet);
        if (!exchange(PageCommand(0), packet.bytes.data(), packet.bytes.size(), 0)) return false;

        // The file's bytes as they were read at the start: what happens to the file now does
        // not change what is sent.
        const uint64_t size = file.GetSize();
        const uint64_t total = FirmwareUploadBytes(size);
        uint64_t sent = kFirmwarePageSize;
        // A short last piece is left out: the loader takes whole pages only.
        for (size_t n = 1; n < file.GetPageCount(); ++n) {
            const int page = static_cast<int>(n);
            file.GetPage(n, packet);
            if (!exchange(PageRequestCommand(), nullptr, 0, page)) return false;
            if (!exchange(PageCommand(page), packet.bytes.data(), packet.bytes.size(), page)) {
                return false;
            }
            sent += kFirmwarePageSize;
            observer.OnUpgradeProgress(FirmwareProgress(sent, size), sent, total);
            std::this_thread::sleep_for(kPagePause);
        }
        if (observer.IsUpgradeStopRequested()) {
            stopped = true;
            return false;
        }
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
