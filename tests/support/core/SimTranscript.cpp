// The simulator's transcript as the tests read it, on every system.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/core/SimProcess.h"

// Reads the whole file again on each call, so the result is a snapshot of what the simulator has
// written so far. A file that does not exist yet gives an empty list.
std::vector<CSimProcess::CTimedLine> CSimProcess::TimedTranscript() const {
    std::vector<CTimedLine> lines;
    std::ifstream in(TranscriptFile());
    std::string line;
    while (std::getline(in, line)) {
        // "<microseconds>\t<line>"; a line still being written may lack its tab.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // The conversion stops at the tab: "1500\tX" gives 1500 microseconds and the line "X".
        const std::chrono::microseconds us(std::strtoll(line.c_str(), nullptr, 10));
        lines.push_back({std::chrono::steady_clock::time_point(us), line.substr(tab + 1)});
    }
    return lines;
}

std::vector<std::string> CSimProcess::Transcript() const {
    std::vector<std::string> lines;
    for (CTimedLine& line : TimedTranscript()) lines.push_back(std::move(line.sLine));
    return lines;
}

bool CSimProcess::WaitForTranscript(size_t n, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The count includes "@rate" lines, since Transcript keeps them. It is tested before the
        // deadline, so a transcript that is already long enough succeeds even with a timeout of 0.
        if (Transcript().size() >= n) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<std::string> CSimProcess::Commands() const {
    std::vector<std::string> lines;
    for (std::string& line : Transcript()) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind("@rate ", 0) != 0) lines.push_back(std::move(line));
    }
    return lines;
}
