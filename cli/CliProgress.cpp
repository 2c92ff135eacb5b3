#include "CliProgress.h"

namespace {

// A terminal redrawn for every page would spend more time drawing than the line sends.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

}  // namespace

CUpgradeProgress::CUpgradeProgress(ProgressStyle style, std::string label, const std::atomic<bool>& stop,
                                   CConsole& console, const CCliTexts& texts)
    : m_style(style), m_sLabel(std::move(label)), m_stop(stop), m_console(console), m_texts(texts) {}

std::string CUpgradeProgress::Describe(uint32_t progress, uint64_t sent, uint64_t total, double seconds, bool bar,
                                       const CCliTexts& t) {
    const uint32_t shown = progress > 10000 ? 10000 : progress;
    std::string text;
    if (bar) {
        const int filled = static_cast<int>(shown * kBarWidth / 10000);
        text.reserve(kBarWidth + 3);
        text += '[';
        text.append(static_cast<size_t>(filled), '#');
        text.append(static_cast<size_t>(kBarWidth - filled), '-');
        text += "] ";
    }
    const double rate = seconds > 0 ? static_cast<double>(sent) / seconds : 0;
    text += t.Format(CliText::ProgressSent, shown / 100.0, static_cast<unsigned long long>(sent),
                     static_cast<unsigned long long>(total), rate / 1024);
    if (rate > 0 && total >= sent) {
        const long long left = static_cast<long long>(static_cast<double>(total - sent) / rate + 0.5);
        text += t.Format(CliText::ProgressLeft, left / 60, left % 60);
    }
    return text;
}

void CUpgradeProgress::OnUpgradeProgress(uint32_t progress, uint64_t sent, uint64_t total) {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    if (m_style == ProgressStyle::Bar) {
        if (sent < total && m_bDrawn && now - m_lastDrawn < kRedrawInterval) return;
        m_lastDrawn = now;
        m_bDrawn = true;
        // Blanks at the end wipe what a longer line before left there.
        std::string line = "\r";
        line += Describe(progress, sent, total, seconds, true, m_texts);
        line += "   ";
        m_console.Write(line);
    } else if (m_style == ProgressStyle::Lines) {
        const int percent = static_cast<int>(progress / 100);
        if (percent == m_nLastPercent) return;
        m_nLastPercent = percent;
        m_console.Write(m_texts.Format(CliText::NamedText, m_sLabel.c_str(), Describe(progress, sent, total, seconds, false, m_texts).c_str()) +
                        "\n");
    }
}

void CUpgradeProgress::Finish() { m_console.EndLine(); }
