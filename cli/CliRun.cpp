#include "CliRun.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "CliConsole.h"
#include "CliInterrupt.h"
#include "CliOutput.h"
#include "CliProgress.h"
#include "CliSettings.h"
#include "parameters/AtomicFile.h"
#include "parameters/ConfigFile.h"
#include "radio_link/FirmwareImage.h"
#include "radio_link/RadioTrace.h"

namespace {

void Complain(const std::string& message) { std::fprintf(stderr, "quorin-cli: %s\n", message.c_str()); }

// What every port's run shares: checked once before any port is opened.
struct CRunShared {
    const CCliOptions& o;
    const CCliTexts& t;
    CConsole console;
    CTraceSink sink;
    bool bHaveFile = false;
    RadioParameters fileRecord;  // write FILE.cfg: the file applied to a fresh record, with --set
    std::vector<CCliSetting> settings;
    ProgressStyle progress = ProgressStyle::None;
    std::atomic<bool> stop{false};
};

// A value written and what the read-back shows instead.
struct CDifference {
    std::string sKey, sWritten, sRead;
};

std::string ValueText(const CJson& value) {
    if (value.is_null()) return "-";
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The values a Write sent that the radio does not hold afterwards, by the keys of --set.
std::vector<CDifference> CompareWritten(const RadioParameters& written, const RadioParameters& read,
                                        const CWriteOptions& options) {
    std::vector<std::string> keys;
    for (int i = 1; i <= kRadioChannels; ++i) keys.push_back("channel" + std::to_string(i));
    for (const char* key : {"protocol", "current-channel", "port-rate", "link-rate"}) keys.emplace_back(key);
    if (options.bSendSerialNumber) keys.emplace_back("sn");
    if (options.bSendHardwareVersion) keys.emplace_back("hardware");
    const CJson a = ParametersJson(written), b = ParametersJson(read);
    std::vector<CDifference> differences;
    for (const std::string& key : keys) {
        if (a[key] != b[key]) differences.push_back({key, ValueText(a[key]), ValueText(b[key])});
    }
    return differences;
}

// One port's run; its output is printed whole when it ends.
CliExit RunPort(CRunShared& s, const CPortChoice& port) {
    const CCliOptions& o = s.o;
    const CCliTexts& t = s.t;
    // The trace outlives the link, whose monitor thread writes to it until the port closes.
    std::unique_ptr<CRadioTrace> trace;
    if (s.sink.IsOpen()) trace = std::make_unique<CRadioTrace>(s.sink, port.Name());
    CRadioLink link;
    link.SetTrace(trace.get());

    CRadioResult result;
    RadioParameters p;  // as a freshly started window holds it
    CliExit code = kExitOk;
    std::string text;   // what goes before the result line
    std::string extra;  // what follows the operation's outcome in the result line
    CJson json;         // --json: what the port's object holds besides the result
    // A failure the operation's result does not show: a value refused before the write
    // (before), or what went wrong after the operation succeeded.
    bool refused = false;
    auto fail = [&](CliExit failCode, const char* reason, const std::string& message, bool before) {
        code = failCode;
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
                fail(kExitBadInput, "file-not-written", t.Tr("无法写入 ", "cannot write ") + o.sCfgOut + ": " + t.WriteFailure(why),
                     false);
            }
        }
        break;
    case CliCommand::Write: {
        const CWriteOptions options{o.bUnlockSn, o.bUnlockHardware};
        if (s.bHaveFile) {
            p = s.fileRecord;
        } else {
            // The settings go on top of what the radio holds.
            result = link.Read(port, p);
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
        if (!verify.bOk) {
            fail(ExitOf(verify), "read-back-failed", t.Tr("读回失败：", "the read-back failed: ") + t.Failure(verify, port),
                 false);
            break;
        }
        const std::vector<CDifference> differences = CompareWritten(p, readBack, options);
        CJson list = CJson::array();
        for (const CDifference& d : differences) {
            text += "  " + d.sKey + t.Tr(": 写入 ", ": written ") + d.sWritten + t.Tr("，读回 ", ", read back ") + d.sRead + "\n";
            list.push_back({{"key", d.sKey}, {"written", d.sWritten}, {"read", d.sRead}});
        }
        json["differences"] = std::move(list);
        if (differences.empty()) {
            extra = t.Tr("，已校验", "; verified");
        } else {
            fail(kExitRadio, "verify-differs",
                 t.Tr("读回有 " + std::to_string(differences.size()) + " 处不同",
                      "the read-back differs in " + std::to_string(differences.size()) + " value(s)"),
                 false);
        }
        break;
    }
    case CliCommand::Upgrade: {
        CUpgradeProgress progress(s.progress, port.Name(), s.stop, s.console, t);
        result = link.Upgrade(port, o.sFile, progress);
        progress.Finish();
        break;
    }
    case CliCommand::Ports:
    case CliCommand::None: break;
    }

    std::string line;
    if (refused) {
        line = port.Name() + ": " + t.CommandName(o.command) + t.Tr("失败：", " failed: ") + extra;
    } else {
        if (!result.bOk) code = ExitOf(result);
        line = t.ResultLine(port, o.command, result);
        if (result.bOk && !extra.empty()) line += (code == kExitOk ? "" : t.Tr("，但", ", but ")) + extra;
    }
    if (o.bJson) {
        CJson out = ResultJson(port, o.command, result, t);
        out["ok"] = code == kExitOk;
        out["exit"] = static_cast<int>(code);
        if (o.command == CliCommand::Read && result.bOk) out["parameters"] = ParametersJson(p);
        for (auto& [key, value] : json.items()) out[key] = value;
        s.console.Write(JsonLine(out));
    } else {
        if (o.command == CliCommand::Read && result.bOk) {
            text = port.Name() + (result.sDevice.empty() || result.sDevice == port.Name() ? "" : " (" + result.sDevice + ")") +
                   "\n" + FormatParametersText(p, t);
        }
        s.console.Write(text + line + "\n");
    }
    return code;
}

// The checks that need no port: the files and the values, so that a bad one stops the run
// before anything is sent.
bool Prepare(CRunShared& s, CliExit& code) {
    const CCliOptions& o = s.o;
    const CCliTexts& t = s.t;
    if (!o.sTrace.empty() && !s.sink.Open(o.sTrace)) {
        Complain(t.Tr("无法打开跟踪文件 ", "cannot open the trace file ") + o.sTrace);
        code = kExitBadInput;
        return false;
    }
    std::string error;
    if (o.command == CliCommand::Write) {
        if (!ParseSettings(o.settings, o.bUnlockSn, o.bUnlockHardware, t, s.settings, error, code)) {
            Complain(error);
            return false;
        }
        if (!o.sFile.empty()) {
            std::string bytes;
            code = kExitBadInput;
            EConfigReadFailure why = EConfigReadFailure::None;
            if (!ReadConfigFile(o.sFile, bytes, &why)) {
                Complain(why == EConfigReadFailure::TooLarge
                             ? o.sFile + t.Tr(" 大于 1 MiB，不是配置文件", " is larger than 1 MiB: not a configuration file")
                             : t.Tr("无法读取配置文件 ", "cannot read the configuration file ") + o.sFile);
                return false;
            }
            // An import into a window just started: its values on the window's first state.
            if (ApplyConfigFile(bytes, s.fileRecord) == 0) {
                Complain(o.sFile + t.Tr(" 不是配置文件：没有任何已知的项", " is not a configuration file: it names no known key"));
                return false;
            }
            if (!ApplySettings(s.settings, s.fileRecord, t, error)) {
                Complain(error);
                return false;
            }
            CRadioResult check;
            if (!CRadioLink::CheckWriteValues(s.fileRecord, {o.bUnlockSn, o.bUnlockHardware}, check)) {
                Complain(o.sFile + ": " + DescribeRefusal(check, s.fileRecord, t));
                return false;
            }
            s.bHaveFile = true;
            code = kExitOk;
        }
    }
    if (o.command == CliCommand::Upgrade) {
        const CFirmwareFile file(o.sFile);
        if (!file.IsOpen() || !file.IsLongEnough()) {
            Complain(o.sFile + ": " +
                     (file.IsOpen() ? t.Tr("固件文件不超过 4096 字节，没有可升级的内容", "the firmware file is 4096 bytes or less: nothing to upload")
                                    : t.Tr("无法读取固件文件", "the firmware file cannot be read")));
            code = kExitBadInput;
            return false;
        }
        // One bar fits one line: several ports, and output that is not a terminal, get lines.
        if (!o.bJson) s.progress = o.ports.size() == 1 && isatty(STDOUT_FILENO) ? ProgressStyle::Bar : ProgressStyle::Lines;
    }
    return true;
}

}  // namespace

CliExit RunPortsCommand(const CCliOptions& o, const CCliTexts& t) {
    const std::vector<CSerialPortInfo> ports = ListSerialPortInfo();
    std::string out = o.bJson ? JsonLine(PortsJson(ports)) : FormatPortsText(ports, t);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOk;
}

CliExit RunRadioCommand(const CCliOptions& o, const CCliTexts& t) {
    CRunShared s{o, t};
    CliExit code = kExitOk;
    if (!Prepare(s, code)) return code;

    // Before the threads start, so that they inherit the blocked signal.
    std::unique_ptr<CInterruptWatch> interrupt;
    if (o.command == CliCommand::Upgrade) interrupt = std::make_unique<CInterruptWatch>();

    std::vector<CliExit> codes(o.ports.size(), kExitOk);
    std::atomic<size_t> running{o.ports.size()};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < o.ports.size(); ++i) {
        threads.emplace_back([&s, &codes, &running, &o, i] {
            codes[i] = RunPort(s, o.ports[i]);
            --running;
        });
    }
    while (interrupt && running.load() > 0) {
        if (interrupt->Wait(50) && !s.stop.exchange(true)) {
            Complain(t.Tr("正在停止：当前页结束后停止升级", "stopping: the upgrade ends after the current page"));
        }
    }
    for (std::thread& thread : threads) thread.join();
    for (CliExit c : codes) code = std::max(code, c);
    return code;
}
