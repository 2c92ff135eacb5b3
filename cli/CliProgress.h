// The upload's progress on the command line: a bar redrawn in place on a terminal, plain
// lines (one per whole percent) otherwise; Ctrl+C asks the upload to stop between pages.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "CliConsole.h"
#include "CliTexts.h"
#include "radio_link/RadioLink.h"

enum class ProgressStyle { None, Bar, Lines };

class CUpgradeProgress : public IUpgradeObserver {
public:
    // stop is set when the user pressed Ctrl+C; label names the port in plain lines.
    CUpgradeProgress(ProgressStyle style, std::string label, const std::atomic<bool>& stop, CConsole& console,
                     const CCliTexts& texts);

    void OnUpgradeProgress(uint32_t progress, uint64_t sent, uint64_t total) override;
    bool IsUpgradeStopRequested() override { return m_stop.load(); }
    // Ends the bar's line, so that what follows starts on a line of its own.
    void Finish();

    // "[#####-----]  42.3%  126976/307200 bytes  12.3 KiB/s  0:15 left" (the bar only in Bar).
    static std::string Describe(uint32_t progress, uint64_t sent, uint64_t total, double seconds, bool bar,
                                const CCliTexts& texts);

private:
    using Clock = std::chrono::steady_clock;
    const ProgressStyle m_style;
    const std::string m_sLabel;
    const std::atomic<bool>& m_stop;
    CConsole& m_console;
    const CCliTexts& m_texts;
    const Clock::time_point m_start = Clock::now();
    Clock::time_point m_lastDrawn{};
    int m_nLastPercent = -1;
    bool m_bDrawn = false;
};
