/*
 * Searches serial ports for a radio and shows how the search goes. DetectOnPort probes one port
 * rate by rate, announces each try through CDetectProgress::Trying and hands its finished text to
 * Ended once; DetectExit turns the outcomes of the ports into one exit code. The progress object
 * is shared by the ports' threads: its m_lock guards the states and the drawn width, and stays
 * held while the console takes its own lock, so the two are locked in that order.
 */
#include "CliDetect.h"

#include <algorithm>

#include "CliOutput.h"

CDetectProgress::CDetectProgress(bool terminal, std::vector<std::string> labels, CConsole& console,
                                 const CCliTexts& texts)
    : m_bTerminal(terminal), m_console(console), m_texts(texts), m_labels(std::move(labels)),
      m_states(m_labels.size(), "-") {}

namespace {

// The columns a UTF-8 text takes on a terminal: a CJK character two, any other one.
size_t Columns(const std::string& text) {
    size_t columns = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the character has. A stray continuation byte (0x80 to
        // 0xBF) counts as a character of its own, so the loop always moves on.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The mask leaves the lead byte's share of the code: 0x0F for three bytes. E4 B8 AD gives
        // 4, then 0x138, then 0x4E2D, which is past 0x2E80 and so takes two columns.
        unsigned long code = length == 1 ? c : c & (0xFFu >> (length + 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        columns += code >= 0x2E80 ? 2 : 1;
        i += length;
    }
    return columns;
}

}  // namespace

std::string CDetectProgress::Line() const {
    // A line as wide as the terminal wraps, and each redraw would leave the old copy above:
    // the ports that fit, and how many more there are.
    const size_t width = m_console.OutputColumns();
    std::string line;
    for (size_t i = 0; i < m_labels.size(); ++i) {
        const std::string entry = (i ? "  " : "") + m_labels[i] + " " + m_states[i];
        const size_t rest = m_labels.size() - i - 1;
        const std::string more = rest ? "  +" + std::to_string(rest) : "";
        // Counting the "+N" here keeps room for it if the next port does not fit. With "COM5
        // 19200", "COM6 -" and "COM7 -" at width 20, the first needs 10 + 4 columns and stays; the
        // second would need 10 + 8 + 4 = 22, so the line becomes "COM5 19200  +2". Reaching the
        // width exactly is already too much, as the last column stays free.
        if (width != 0 && Columns(line + entry + more) >= width) {
            return line + (i ? "  +" : "+") + std::to_string(rest + 1);
        }
        line += entry;
    }
    return line;
}

void CDetectProgress::Trying(size_t index, unsigned int rate) {
    if (!m_bTerminal) return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_states[index] = std::to_string(rate);
    const std::string line = Line();
    // Blanks wipe what a longer line before left there.
    const size_t columns = Columns(line);
    // After a line of 14 columns, one of 10 gets four blanks.
    m_console.Write("\r" + line + std::string(m_nDrawn > columns ? m_nDrawn - columns : 0, ' '));
    m_nDrawn = std::max(m_nDrawn, columns);
}

// On a terminal the last character of result is dropped as its line break and written again after
// the padding, so result must end in "\n".
void CDetectProgress::Ended(size_t index, bool found, const std::string& result) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_states[index] = m_texts.Text(found ? CliText::DetectFound : CliText::DetectNone);
    if (!m_bTerminal) {
        m_console.Write(result);
        return;
    }
    // The result (one line) goes where the line was, and the line below it.
    const std::string body = result.substr(0, result.size() - 1);
    const std::string line = Line();
    const size_t columns = Columns(body);
    m_console.Write("\r" + body + std::string(m_nDrawn > columns ? m_nDrawn - columns : 0, ' ') + "\n" + line);
    // Set, not raised to a maximum as in Trying: the line now stands on a fresh row, where nothing
    // older needs wiping.
    m_nDrawn = Columns(line);
}

// Reads m_nDrawn without m_lock, so it is to be called once the ports' threads have made their
// last call.
void CDetectProgress::Finish() {
    if (m_bTerminal && m_nDrawn > 0) m_console.Write("\n");
}

DetectOutcome DetectOnPort(CRadioLink& link, const CPortChoice& port, const std::vector<unsigned int>& rates, bool json,
                           const CCliTexts& t, CDetectProgress& progress, size_t index) {
    CRadioResult result;
    CRadioProbe probe;
    CPortChoice at = port;
    std::vector<unsigned int> tried;
    for (unsigned int rate : rates) {
        // at keeps the rate of the last try after the loop, so the results below name the rate
        // that answered: with 9600, 19200 and 115200 and a radio at 19200, at.nRate ends as 19200
        // and 115200 is not tried.
        at.nRate = rate;
        progress.Trying(index, rate);
        // Noted before the probe, so a rate whose probe was stopped is in the list as well.
        tried.push_back(rate);
        result = link.Probe(at, probe);
        // A port that does not open at one rate opens at none; a radio that may be in its
        // configuration mode is not sent more at other rates.
        if (result.bOk || probe.mode == RadioMode::LeftInConfig || result.failure == RadioFailure::PortNotOpened ||
            result.failure == RadioFailure::Stopped) {
            break;
        }
    }
    const bool opened = result.failure != RadioFailure::PortNotOpened;
    const bool leftInConfig = probe.mode == RadioMode::LeftInConfig;
    // LeftInConfig is asked first, because it must reach DetectExit whatever the result says. A
    // stopped search counts as NoRadio, since its port is not known to have failed to open.
    const DetectOutcome outcome = leftInConfig   ? DetectOutcome::MaybeConfig
                                  : result.bOk   ? DetectOutcome::Found
                                  : opened       ? DetectOutcome::NoRadio
                                                 : DetectOutcome::NotOpened;
    const CliExit code = result.bOk ? kExitOk : opened ? kExitRadio : kExitPort;
    const std::string name = ShownText(port.Name());
    const std::string leftText = t.Format(CliText::DetectLeftInConfig, at.nRate, name.c_str(), at.nRate);
    std::string rateList;
    for (unsigned int rate : tried) rateList += (rateList.empty() ? "" : ", ") + std::to_string(rate);

    std::string text;
    if (json) {
        CJson out = ResultJson(at, CliCommand::Detect, result, t);
        out["exit"] = static_cast<int>(code);
        // A radio that may be left in its configuration mode did answer, so it counts as found
        // here and in the call of Ended, although its exit code can be that of a failure.
        out["found"] = result.bOk || leftInConfig;
        if (leftInConfig) {
            out["rate"] = at.nRate;
            out["mode"] = "maybe-config";
            out["error"]["message"] = leftText;
        } else if (result.bOk) {
            out["rate"] = at.nRate;
            out["mode"] = probe.mode == RadioMode::Config ? "config" : "normal";
            if (!probe.sFirmware.empty()) out["firmware"] = probe.sFirmware;
            if (!probe.sSerialNumber.empty()) out["sn"] = probe.sSerialNumber;
        } else if (opened && result.failure != RadioFailure::Stopped) {
            out.erase("error");  // a port where nothing answers is what a search finds, no fault
        }
        out["tried"] = tried;
        text = JsonLine(out);
    } else if (result.bOk && probe.mode == RadioMode::Config) {
        // What the radio told of itself, the parts it did not tell left out.
        const std::string firmware = ShownText(probe.sFirmware), serial = ShownText(probe.sSerialNumber);
        if (firmware.empty() && serial.empty()) {
            text = t.Format(CliText::DetectConfig, name.c_str(), at.nRate);
        } else if (serial.empty()) {
            text = t.Format(CliText::DetectConfigFirmware, name.c_str(), at.nRate, firmware.c_str());
        } else if (firmware.empty()) {
            text = t.Format(CliText::DetectConfigSerial, name.c_str(), at.nRate, serial.c_str());
        } else {
            text = t.Format(CliText::DetectConfigFirmwareSerial, name.c_str(), at.nRate, firmware.c_str(), serial.c_str());
        }
        text += "\n";
    } else if (result.bOk) {
        text = t.Format(CliText::DetectNormal, name.c_str(), at.nRate) + "\n";
    } else if (leftInConfig) {
        text = t.Format(CliText::NamedText, name.c_str(), leftText.c_str()) + "\n";
    } else if (result.failure == RadioFailure::Stopped) {
        text = t.Format(CliText::DetectStopped, name.c_str(), rateList.c_str()) + "\n";
    } else if (opened) {
        text = t.Format(CliText::DetectNoRadio, name.c_str(), rateList.c_str()) + "\n";
    } else {
        text = t.Format(CliText::NamedText, name.c_str(), t.Failure(result).c_str()) + "\n";
    }
    progress.Ended(index, result.bOk || leftInConfig, text);
    return outcome;
}

// The order of the tests decides, not the highest code: Found beside NotOpened gives 0, NoRadio
// beside NotOpened gives 1, and MaybeConfig beats them all. An empty list falls through to
// kExitPort.
CliExit DetectExit(const std::vector<DetectOutcome>& outcomes) {
    const auto any = [&outcomes](DetectOutcome o) { return std::find(outcomes.begin(), outcomes.end(), o) != outcomes.end(); };
    if (any(DetectOutcome::MaybeConfig)) return kExitRadio;
    if (any(DetectOutcome::Found)) return kExitOk;
    if (any(DetectOutcome::NoRadio)) return kExitRadio;
    return kExitPort;
}
