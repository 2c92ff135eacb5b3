#include "CliPortReports.h"

CPortReports::CPortReports(CConsole& console, const CCliTexts& texts, std::vector<std::string> labels)
    : m_console(console), m_texts(texts), m_labels(std::move(labels)), m_reports(m_labels.size()), m_done(m_labels.size()) {}

void CPortReports::Finish(size_t index, CPortReport report) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_reports[index] = std::move(report);
    m_done[index] = true;
    for (; m_nPrinted < m_done.size() && m_done[m_nPrinted]; ++m_nPrinted) {
        const CPortReport& ready = m_reports[m_nPrinted];
        if (!ready.sOut.empty()) m_console.Write(ready.sOut);
        if (!ready.sErr.empty()) m_console.WriteError(ready.sErr);
    }
}

void CPortReports::Summarize(CliCommand command) const {
    if (m_reports.size() < 2) return;
    size_t ok = 0;
    std::string failures;
    for (size_t i = 0; i < m_reports.size(); ++i) {
        if (m_reports[i].sReason.empty()) {
            ++ok;
            continue;
        }
        failures += m_texts.Format(failures.empty() ? CliText::SummaryFirstFailure : CliText::SummaryNextFailure,
                                   m_labels[i].c_str(), m_reports[i].sReason.c_str());
    }
    m_console.Write(m_texts.SummaryLine(command, ok, m_reports.size()) + failures + "\n");
}
