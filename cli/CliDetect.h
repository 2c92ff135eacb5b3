// detect: which port, which rate. Each port is tried at each rate in turn until a radio
// answers; the ports run in parallel, one thread and one link each (CliRun).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliExit.h"
#include "CliTexts.h"
#include "radio_link/RadioLink.h"

// On a terminal, one line redrawn in place with what every port is at ("COM5 19200  COM6
// found"); each port's result goes above it as the port ends. Elsewhere only the results.
class CDetectProgress {
public:
    CDetectProgress(bool terminal, std::vector<std::string> labels, CConsole& console, const CCliTexts& texts);

    // Port index is trying rate.
    void Trying(size_t index, unsigned int rate);
    // Port index ended: its state ("found", "none") and the lines of its result.
    void Ended(size_t index, bool found, const std::string& result);
    // Ends the terminal's line, so that what follows starts on a line of its own.
    void Finish();

private:
    // Under m_lock: the line of every port's state.
    std::string Line() const;

    const bool m_bTerminal;
    CConsole& m_console;
    const CCliTexts& m_texts;
    std::mutex m_lock;
    std::vector<std::string> m_labels;
    std::vector<std::string> m_states;
    size_t m_nDrawn = 0;  // the width of the line on the terminal
};

// What one port's search came to.
enum class DetectOutcome {
    Found,        // a radio answered and was left as it was found
    NoRadio,      // nothing answered, or the search was stopped
    MaybeConfig,  // a radio answered Connect but did not confirm leaving configuration mode
    NotOpened,    // the port did not open
};

// One port's search, its result printed through progress. Its exit code (JSON "exit") is 0
// when a radio answered, 1 when none did or one may be left in its configuration mode, and 2
// when the port did not open.
DetectOutcome DetectOnPort(CRadioLink& link, const CPortChoice& port, const std::vector<unsigned int>& rates, bool json,
                           const CCliTexts& t, CDetectProgress& progress, size_t index);

// The exit code of the whole search: 1 when a port may have left a radio in configuration
// mode (whatever the others found: the run did not leave every radio as it found it), else 0
// when any port found a radio, 2 when no port could be opened, 1 otherwise.
CliExit DetectExit(const std::vector<DetectOutcome>& outcomes);
