#include "CliRun.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "CliConsole.h"
#include "CliDetect.h"
#include "CliInterrupt.h"
#include "CliOutput.h"
#include "CliPortReports.h"
#include "CliProgress.h"
#include "CliSettings.h"
#include "parameters/AtomicFile.h"
#include "parameters/ConfigFile.h"
#include "parameters/ValueRuleText.h"
#include "radio_link/FileFailureText.h"
#include "radio_link/FirmwareCheck.h"
#include "radio_link/FirmwareImage.h"
#include "radio_link/RadioTrace.h"

namespace {

// What every port's run shares: checked once before any port is opened.
struct CRunShared {
    const CCliOptions& o;
    const CCliTexts& t;
    CConsole& console;
    CTraceSink sink;
    bool bHaveFile = false;
    RadioParameters fileRecord;  // write FILE.cfg: the file applied to a fresh record, with --set
    std::vector<CCliSetting> settings;
    ProgressStyle progress = ProgressStyle::None;
    std::vector<CPortChoice> ports;  // the options' ports; detect without any: every listed port
    std::unique_ptr<CDetectProgress> detect;
    std::vector<DetectOutcome> detected;  // detect: each port's outcome, by index
    // Set by the first SIGINT, SIGTERM or SIGHUP (signal says which, stored first): every
    // link then ends after the exchange under way.
    std::atomic<int> signal{0};
    std::atomic<bool> stop{false};
};

// A value written and what the read-back shows instead.
struct CDifference {
    std::string sKey;
    CRadioLink::CValueSlot slot;
};

// The values a Write sent that the radio does not hold afterwards, by the keys of --set:
// compared in the form the radio was sent (a channel typed 450.1 is 450.10000 on the radio).
std::vector<CDifference> CompareWritten(const RadioParameters& written, const RadioParameters& read,
                                        const CWriteOptions& options) {
    std::vector<CDifference> differences;
    for (const CRadioLink::CValueSlot& slot : CRadioLink::WrittenValues(options)) {
        const CRadioArgument sent = RadioArgumentOf(written, slot.field, slot.nChannel);
        // A value left as the radio had it ("UNKNOW", a protocol the tool does not know) was not written.
        if (!sent.bSend || RadioArgumentOf(read, slot.field, slot.nChannel).sText == sent.sText) continue;
        differences.push_back({CliKeyOf(slot.field, slot.nChannel), slot});
    }
    return differences;
}

// One port's run; its output goes into report, printed whole when it ends.
CliExit RunPort(CRunShared& s, size_t index, CPortReport& report) {
    const CPortChoice& port = s.ports[index];
    const CCliOptions& o = s.o;
    const CCliTexts& t = s.t;
    // The trace outlives the link, whose monitor thread writes to it until the port closes.
    std::unique_ptr<CRadioTrace> trace;
    if (s.sink.IsOpen()) trace = std::make_unique<CRadioTrace>(s.sink, port.Name());
    CRadioLink link;
    link.SetTrace(trace.get());
    link.SetStopRequest(&s.stop);

    if (s.o.command == CliCommand::Detect) {
        const std::vector<unsigned int>& rates = s.o.rates.empty() ? CRadioLink::ProbeRates() : s.o.rates;
        s.detected[index] = DetectOnPort(link, port, rates, s.o.bJson, s.t, *s.detect, index);
        return kExitOk;  // the whole search's code comes from every port's outcome (DetectExit)
    }

    CRadioResult result;
    RadioParameters p;  // as a freshly started window holds it
    CliExit code = kExitOk;
    std::string text;   // what goes before the result line: the differences a --verify found
    std::string extra;  // what follows the operation's outcome in the result line
    bool verified = false;  // write --verify: the read-back shows every value written
    CJson json;         // --json: what the port's object holds besides the result
    // A failure the operation's result does not show: a value refused before the write
    // (before), or what went wrong after the operation succeeded.
    bool refused = false;
    bool preRead = false;  // write: the read of what the radio holds failed
    const CWriteOptions writeOptions{o.bUnlockSn, o.bUnlockHardware};
    auto fail = [&](CliExit failCode, const char* reason, const std::string& message, bool before) {
        code = failCode;
        report.sReason = t.ReasonWords(reason);
        refused = before;
        extra = message;
        json["error"] = {{"reason", reason}, {"message", message}};
    };

    switch (o.command) {
    case CliCommand::Connect: result = link.Connect(port); break;
    case CliCommand::Disconnect: result = link.Disconnect(port); break;
    case CliCommand::Read:
        result = link.Read(port, p);
        if (result.bOk && !o.sCfgOut.empty()) {
            EFileWriteFailure why = EFileWriteFailure::None;
            if (!WriteFileAtomically(o.sCfgOut, FormatConfigFile(p), &why)) {
                fail(kExitBadInput, "file-not-written",
                     t.Format(CliText::CfgNotWritten, ShownText(o.sCfgOut).c_str(), t.WriteFailure(why).c_str()), false);
            }
        }
        break;
    case CliCommand::Write: {
        const CWriteOptions& options = writeOptions;
        if (s.bHaveFile) {
            p = s.fileRecord;
        } else {
            // The settings go on top of what the radio holds.
            result = link.Read(port, p);
            preRead = !result.bOk;
            if (!result.bOk) break;
            std::string error;
            CRadioResult check;
            if (!ApplySettings(s.settings, p, t, error)) {
                fail(kExitBadInput, "invalid-value", error, true);
                break;
            }
            if (!CRadioLink::CheckWriteValues(p, options, check)) {
                fail(kExitBadInput, "invalid-value", DescribeRefusal(check, p, t), true);
                break;
            }
        }
        result = link.Write(port, p, options);
        if (!result.bOk || !o.bVerify) break;
        RadioParameters readBack;
        const CRadioResult verify = link.Read(port, readBack);
        if (verify.failure == RadioFailure::Stopped) {
            fail(kExitRadio, "stopped", t.Format(CliText::VerifyStopped, t.SignalName(s.signal.load()).c_str()), false);
            break;
        }
        if (!verify.bOk) {
            fail(ExitOf(verify), "read-back-failed", t.Format(CliText::VerifyFailed, t.Failure(verify).c_str()), false);
            break;
        }
        const std::vector<CDifference> differences = CompareWritten(p, readBack, options);
        CJson list = CJson::array();
        for (const CDifference& d : differences) {
            const auto shown = [&d](const RadioParameters& values) {
                const std::string value = ShownValueText(values, d.slot.field, d.slot.nChannel);
                return value.empty() ? std::string("-") : ShownText(value);
            };
            text += t.Format(CliText::VerifyDifference, d.sKey.c_str(), shown(p).c_str(), shown(readBack).c_str()) + "\n";
            list.push_back({{"key", d.sKey},
                            {"written", ValueJson(p, d.slot.field, d.slot.nChannel)},
                            {"read", ValueJson(readBack, d.slot.field, d.slot.nChannel)}});
        }
        json["differences"] = std::move(list);
        if (differences.empty()) {
            verified = true;
        } else {
            fail(kExitRadio, "verify-differs", t.Format(CliText::VerifyDiffers, differences.size()), false);
        }
        break;
    }
    case CliCommand::Upgrade: {
        CUpgradeProgress progress(s.progress, ShownText(port.Name()), s.stop, s.console, t);
        result = link.Upgrade(port, o.sFile, progress);
        progress.Finish();
        break;
    }
    case CliCommand::Ports:
    case CliCommand::Detect:
    case CliCommand::None: break;
    }
    if (result.failure == RadioFailure::Stopped) {
        const size_t sent = static_cast<size_t>(
            std::count_if(result.steps.begin(), result.steps.end(), [](const CRadioStep& step) { return step.bOk; }));
        const size_t total = o.command == CliCommand::Write ? CRadioLink::WriteCommands(p, writeOptions).size() : 0;
        fail(kExitRadio, "stopped", t.Stopped(o.command, s.signal.load(), result, preRead, sent, total), true);
    }

    std::string line;
    const std::string name = ShownText(port.Name());
    if (refused) {
        line = t.Format(CliText::ResultFailed, name.c_str(), t.CommandName(o.command), extra.c_str());
    } else {
        if (!result.bOk) {
            code = ExitOf(result);
            report.sReason = t.ReasonWords(FailureReason(result.failure));
        }
        if (result.bOk && verified) {
            line = t.Format(CliText::ResultVerified, name.c_str(), t.CommandName(o.command));
        } else if (result.bOk && !extra.empty()) {
            line = t.Format(CliText::ResultSucceededBut, name.c_str(), t.CommandName(o.command), extra.c_str());
        } else {
            line = t.ResultLine(port, o.command, result);
        }
    }
    // Results on standard output, a failure on standard error: a script that keeps the output
    // in a file still shows the user what went wrong.
    std::string& outcome = code == kExitOk ? report.sOut : report.sErr;
    if (o.bJson) {
        CJson out = ResultJson(port, o.command, result, t);
        out["ok"] = code == kExitOk;
        out["exit"] = static_cast<int>(code);
        if (o.command == CliCommand::Read && result.bOk) out["parameters"] = ParametersJson(p);
        for (auto& [key, value] : json.items()) out[key] = value;
        report.sOut = JsonLine(out);
        if (code != kExitOk) report.sErr = text + line + "\n";
    } else {
        if (o.command == CliCommand::Read && result.bOk) {
            const bool sameName = result.sDevice.empty() || result.sDevice == port.Name();
            report.sOut = (sameName ? name : t.Format(CliText::PortWithDevice, name.c_str(), ShownText(result.sDevice).c_str())) +
                          "\n" + FormatParametersText(p, t);
        }
        outcome += text + line + "\n";
    }
    return code;
}

// The ports as the output names them.
std::vector<std::string> PortLabels(const std::vector<CPortChoice>& ports) {
    std::vector<std::string> labels;
    for (const CPortChoice& port : ports) labels.push_back(ShownText(port.Name()));
    return labels;
}

// The checks that need no port: the files and the values, so that a bad one stops the run
// before anything is sent.
bool Prepare(CRunShared& s, CliExit& code) {
    const CCliOptions& o = s.o;
    const CCliTexts& t = s.t;
    EFileWriteFailure traceWhy = EFileWriteFailure::None;
    if (!o.sTrace.empty() && !s.sink.Open(o.sTrace, &traceWhy)) {
        s.console.Complain(TraceOpenFailureText(ShownText(o.sTrace), traceWhy, t.GetLanguage()));
        code = kExitBadInput;
        return false;
    }
    std::string error;
    if (o.command == CliCommand::Write) {
        if (!ParseSettings(o.settings, o.bUnlockSn, o.bUnlockHardware, t, s.settings, error, code)) {
            s.console.Complain(error);
            return false;
        }
        if (!o.sFile.empty()) {
            std::string bytes;
            code = kExitBadInput;
            EConfigReadFailure why = EConfigReadFailure::None;
            if (!ReadConfigFile(o.sFile, bytes, &why)) {
                s.console.Complain(t.Format(why == EConfigReadFailure::TooLarge ? CliText::ConfigTooLarge : CliText::ConfigUnreadable,
                                            ShownText(o.sFile).c_str()));
                return false;
            }
            // An import into a window just started: its values on the window's first state;
            // a file with a value its rule refuses is not taken, and every such line is named.
            const CConfigImport import = ImportConfigFile(bytes, s.fileRecord);
            if (!import.problems.empty()) {
                for (const CConfigProblem& problem : import.problems) {
                    s.console.Complain(
                        t.Format(CliText::NamedText, ShownText(o.sFile).c_str(), ConfigProblemText(problem, t.GetLanguage()).c_str()));
                }
                return false;
            }
            if (import.nKeys == 0) {
                s.console.Complain(t.Format(CliText::ConfigNoKnownKey, ShownText(o.sFile).c_str()));
                return false;
            }
            if (!ApplySettings(s.settings, s.fileRecord, t, error)) {
                s.console.Complain(error);
                return false;
            }
            CRadioResult check;
            if (!CRadioLink::CheckWriteValues(s.fileRecord, {o.bUnlockSn, o.bUnlockHardware}, check)) {
                s.console.Complain(
                    t.Format(CliText::NamedText, ShownText(o.sFile).c_str(), DescribeRefusal(check, s.fileRecord, t).c_str()));
                return false;
            }
            s.bHaveFile = true;
            code = kExitOk;
        }
    }
    if (o.command == CliCommand::Upgrade) {
        // Once for every port, in the words the upgrade's own refusal has.
        const CFirmwareFile file(o.sFile);
        CRadioResult refusal;
        if (!CheckFirmwareFile(file, refusal)) {
            s.console.Complain(t.Format(CliText::NamedText, ShownText(o.sFile).c_str(), t.Failure(refusal).c_str()));
            code = kExitBadInput;
            return false;
        }
        // One bar fits one line: several ports, and output that is not a terminal, get lines.
        if (!o.bJson) s.progress = o.ports.size() == 1 && isatty(STDOUT_FILENO) ? ProgressStyle::Bar : ProgressStyle::Lines;
    }
    s.ports = o.ports;
    if (o.command == CliCommand::Detect) {
        if (s.ports.empty()) {
            for (unsigned int number : ListSerialPorts()) s.ports.push_back({number, "", 0});
        }
        if (s.ports.empty()) {
            s.console.Complain(t.Text(CliText::NoSerialPorts));
            code = kExitPort;
            return false;
        }
        s.detect = std::make_unique<CDetectProgress>(!o.bJson && isatty(STDOUT_FILENO), PortLabels(s.ports), s.console, t);
        s.detected.assign(s.ports.size(), DetectOutcome::NoRadio);
    }
    return true;
}

}  // namespace

// Finding no ports is still a success here, while detect without any port ends with kExitPort.
CliExit RunPortsCommand(const CCliOptions& o, const CCliTexts& t, CConsole& console) {
    const std::vector<CSerialPortInfo> ports = ListSerialPortInfo();
    console.Write(o.bJson ? JsonLine(PortsJson(ports)) : FormatPortsText(ports, t));
    return kExitOk;
}

CliExit RunRadioCommand(const CCliOptions& o, const CCliTexts& t, CConsole& console) {
    CRunShared s{o, t, console};
    CliExit code = kExitOk;
    if (!Prepare(s, code)) return code;

    // Before the threads start, so that they inherit the blocked signals.
    CInterruptWatch interrupt;

    CPortReports reports(console, t, PortLabels(s.ports));
    std::vector<CliExit> codes(s.ports.size(), kExitOk);
    std::atomic<size_t> running{s.ports.size()};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < s.ports.size(); ++i) {
        threads.emplace_back([&s, &codes, &running, &reports, i] {
            CPortReport report;
            codes[i] = RunPort(s, i, report);
            reports.Finish(i, std::move(report));
            --running;
        });
    }
    while (running.load() > 0) {
        const int signal = interrupt.Wait(50);
        if (s.stop.load()) continue;
        // A lost standard output ends the operations as a signal does (signal 0 says why).
        if (signal == 0 && !console.OutputLost()) continue;
        s.signal = signal;
        s.stop = true;
        if (o.command == CliCommand::Upgrade) {
            s.console.Complain(t.Text(CliText::Stopping));
        }
    }
    for (std::thread& thread : threads) thread.join();
    if (s.detect) {
        s.detect->Finish();
        code = DetectExit(s.detected);
    } else {
        for (CliExit c : codes) code = std::max(code, c);
        if (!o.bJson) reports.Summarize(o.command);
    }
    if (const int err = s.sink.WriteError()) {
        console.ReportFailure(o.sTrace == "-" ? std::string(t.Text(CliText::TraceStandardError))
                                              : t.Format(CliText::TraceFile, ShownText(o.sTrace).c_str()),
                              err);
    }
    return code;
}
