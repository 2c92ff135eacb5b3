// What each port's run prints, in the order of the --port options: a port's output is held
// until every port before it has printed (a port still running holds back only the later
// ones), and with more than one port one line of text sums the run up.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliTexts.h"

// One port's output: its results, its failure and warnings, and for the sum-up line the short
// reason of its failure (empty on success).
struct CPortReport {
    std::string sOut;
    std::string sErr;
    std::string sReason;
};

class CPortReports {
public:
    CPortReports(CConsole& console, const CCliTexts& texts, std::vector<std::string> labels);

    // Called by the port's own thread when its run ends.
    void Finish(size_t index, CPortReport report);
    // After every port finished: "3 of 4 radios written; COM9: no reply", on standard output,
    // when there is more than one port.
    void Summarize(CliCommand command) const;

private:
    CConsole& m_console;
    const CCliTexts& m_texts;
    const std::vector<std::string> m_labels;
    std::mutex m_lock;
    std::vector<CPortReport> m_reports;
    std::vector<bool> m_done;
    size_t m_nPrinted = 0;  // ports before this one have printed
};
