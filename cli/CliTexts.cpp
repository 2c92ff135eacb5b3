#include "CliTexts.h"

#include "radio_link/RadioFailureText.h"
#include <csignal>

#include "radio_link/FileFailureText.h"
#include "radio_link/RadioTrace.h"
#include "radio_link/SerialOpenErrorText.h"

std::string CCliTexts::CommandName(CliCommand command) const {
    switch (command) {
    case CliCommand::Ports: return Tr("串口列表", "ports");
    case CliCommand::Connect: return Tr("连接", "connect");
    case CliCommand::Disconnect: return Tr("断开", "disconnect");
    case CliCommand::Read: return Tr("读取", "read");
    case CliCommand::Write: return Tr("写入", "write");
    case CliCommand::Upgrade: return Tr("升级程序", "upgrade");
    case CliCommand::Detect: return Tr("查找电台", "detect");
    case CliCommand::None: break;
    }
    return {};
}

std::string CCliTexts::WriteFailure(EFileWriteFailure why) const { return FileWriteFailureReason(why, m_language); }

const std::vector<CCliTexts::CValueWords>& CCliTexts::ValueWords() {
    // In the order read and printed; a channel's label takes its slot and a colon.
    static const std::vector<CValueWords> words = {
        {RadioField::Channel, "频道", "Channel", JsonForm::Decimal},
        {RadioField::ProtocolType, "协议类型:", "Protocol Type:", JsonForm::Text},
        {RadioField::CurrentChannel, "当前频道:", "Current Channel:", JsonForm::Integer},
        {RadioField::PortBaudRate, "串口波特率:", "Port BaudRate:", JsonForm::Integer},
        {RadioField::LinkBaudRate, "空中波特率:", "Link BaudRate:", JsonForm::Integer},
        {RadioField::SerialNumber, "序列号:", "SN:", JsonForm::Text},
        {RadioField::HardwareVersion, "硬件版本:", "Hardware:", JsonForm::Text},
        {RadioField::FirmwareVersion, "固件版本:", "Firmware:", JsonForm::Text},
        {RadioField::SubFirmwareVersion, "子固件版本:", "Sub Firmware:", JsonForm::Text},
    };
    return words;
}

std::string CCliTexts::Failure(const CRadioResult& result) const {
    // A port or device name as given may hold bytes a terminal would obey.
    return ShownText(RadioFailureText(result, m_language, FailureReader::CommandLine, &CliKeyOf));
}

std::string CCliTexts::SignalName(int signal) {
    switch (signal) {
    case SIGINT: return "Ctrl+C";
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP: return "SIGHUP";
#endif
    default: break;
    }
    return "signal " + std::to_string(signal);
}

std::string CCliTexts::Stopped(CliCommand command, int signal, const CRadioResult& r, bool reading, size_t sent,
                               size_t total) const {
    const std::string by = signal == 0 ? Tr("因标准输出无法写入而停止", "stopped as standard output could not be written")
                                       : Tr("已被 " + SignalName(signal) + " 停止", "stopped by " + SignalName(signal));
    const std::string name = CommandName(command);
    if (command == CliCommand::Upgrade) {
        return Tr(by + "。警告：电台停留在引导程序中，请重新升级以完成",
                  by + ". Warning: the radio is left in its loader; run the upgrade again to finish it");
    }
    if (command == CliCommand::Write && reading) {
        return Tr(by + "（正在读取电台现有参数，尚未写入任何内容）：写入未完成，电台未改变",
                  by + " while reading what the radio holds, before anything was written: the write was left "
                       "unfinished; the radio is unchanged");
    }
    if (command == CliCommand::Write && sent > 0) {
        const std::string count = std::to_string(sent) + Tr(" / ", " of ") + std::to_string(total);
        return Tr(by + "（已发送 " + count + " 条命令）：写入未完成。警告：电台只写入了一部分，请重新写入以完成",
                  by + " after " + count + " commands: the write was left unfinished. Warning: the radio is "
                       "half-written; write again to finish it");
    }
    const std::string before = CRadioTrace::Printable(r.sCommand);
    std::string text = Tr(by + "（" + before + " 之前）：" + name + "未完成", by + " before " + before + ": the " + name +
                                                                              " was left unfinished");
    if (command == CliCommand::Write) text += Tr("；电台未改变", "; the radio is unchanged");
    return text;
}

std::string CCliTexts::ResultLine(const CPortChoice& port, CliCommand command, const CRadioResult& result) const {
    std::string line = ShownText(port.Name()) + ": " + CommandName(command);
    if (result.bOk) return line + Tr("成功", " succeeded");
    return line + Tr("失败：", " failed: ") + Failure(result);
}

std::string CCliTexts::ReasonWords(const std::string& reason) const {
    static const struct {
        const char* pszReason;
        const char* pszChinese;
        const char* pszEnglish;
    } words[] = {
        {"port-not-opened", "串口未打开", "the port did not open"},
        {"no-reply", "没有应答", "no reply"},
        {"unexpected-reply", "应答不符", "unexpected reply"},
        {"invalid-value", "值无效", "invalid value"},
        {"file-unreadable", "文件无法读取", "file unreadable"},
        {"file-too-short", "文件太短", "file too short"},
        {"file-not-whole-pages", "文件不是整页", "file not whole pages"},
        {"stopped", "已停止", "stopped"},
        {"file-not-written", "文件未写入", "file not written"},
        {"read-back-failed", "读回失败", "read-back failed"},
        {"verify-differs", "读回不同", "read-back differs"},
    };
    for (const auto& w : words) {
        if (reason == w.pszReason) return Tr(w.pszChinese, w.pszEnglish);
    }
    return reason;
}

std::string CCliTexts::SummaryLine(CliCommand command, size_t succeeded, size_t ports) const {
    std::string done;
    switch (command) {
    case CliCommand::Connect: done = Tr("已连接", "connected"); break;
    case CliCommand::Disconnect: done = Tr("已断开", "disconnected"); break;
    case CliCommand::Read: done = Tr("已读取", "read"); break;
    case CliCommand::Write: done = Tr("已写入", "written"); break;
    case CliCommand::Upgrade: done = Tr("已升级", "upgraded"); break;
    case CliCommand::Ports:
    case CliCommand::Detect:
    case CliCommand::None: break;
    }
    const std::string of = std::to_string(succeeded), all = std::to_string(ports);
    return Tr(all + " 台电台中 " + of + " 台" + done, of + " of " + all + " radios " + done);
}

std::string CCliTexts::Help() const {
    if (m_language == Language::Chinese) {
        return R"(用法: quorin-cli ports [--json]
      quorin-cli detect [--port P ...] [--baud R ...] [--json]
      quorin-cli --port P [--port P ...] [--baud R] 命令 [选项]

命令:
  ports              列出串口: COM 编号、设备路径，USB 适配器还有厂商、产品和序列号
  connect            让电台进入配置模式
  disconnect         让电台退出配置模式
  read               读取并显示全部参数
  write [FILE.cfg]   写入 FILE.cfg 的参数（与窗口中“导入配置”后“写入”相同），可用 --set 修改；
                     没有文件时在电台现有参数上修改（先读取）
  upgrade FILE.dwn   以 115200 波特率向电台的引导程序上传固件；Ctrl+C 在两页之间停止
  detect             查找电台：在每个串口（未给 --port 时为全部串口）上依次试各波特率（38400、
                     115200、57600、19200、9600，或 --baud 给出的），各串口并行，直到电台应答；
                     报告波特率和模式（配置模式时还有固件和序列号）；正常模式的电台会被恢复到
                     正常模式。它向所试的每个串口以多种速率发送字节，接有其他串口设备时请用 --port。
                     未确认退出配置模式的电台会报告出来（退出码 1）。
                     每个无应答的速率最多约 1.8 秒，五种速率约 9 秒

Ctrl+C、SIGTERM 或 SIGHUP 让当前的一问一答结束后停止，并说明哪项操作未完成。

选项:
  -p, --port P       COM 编号（7、COM7）或设备路径（/dev/ttyUSB0）；多个 --port 并行执行
  -b, --baud R       9600、19200、38400（默认）、57600 或 115200；detect 可重复
  --json             输出 JSON（每个串口一个对象，一行一个）
  --cfg FILE         read: 同时按“导出配置”的格式保存为 .cfg 文件（仅一个串口）
  --set KEY=VALUE    write: 修改一个值（可重复）。KEY: channel1..channel8（MHz，410-470）、
                     current-channel（1-8）、protocol（TRIMTALK TRANSMDS HUACE TRIMMK3 SOUTH
                     HI-TARGET BURN-IN TRANSEOT SATEL）、port-rate（9600..115200）、
                     link-rate（协议提供的空中速率）、sn（需 --unlock-sn，最多 9 个字符，汉字算 2
                     个）、hardware（需 --unlock-hw，最多 4 个字符）；protocol 最先生效
  --unlock-sn        write: 同时写入序列号
  --unlock-hw        write: 同时写入硬件版本
  --verify           write: 写入后读回，报告每个不同之处
  --trace FILE       记录收发的每个字节（带时间、文本和十六进制）及每步结果；"-" 为标准错误
  --lang zh|en       消息语言（默认由 LC_ALL、LC_MESSAGES、LANG 决定）
  -h, --help         显示本帮助
  --version          显示版本

退出码:
  0    成功（detect: 找到了电台）
  1    电台故障: 没有应答、应答不符、--verify 发现不同、或操作被 Ctrl+C、SIGTERM、SIGHUP 停止
  2    无法打开串口（detect: 一个串口也打不开）
  3    文件或值无效（未发送任何内容），或无法写入 --cfg 文件、跟踪或输出
  64   用法错误
多个串口时取其中最大的退出码。
)";
    }
    return R"(Usage: quorin-cli ports [--json]
       quorin-cli detect [--port P ...] [--baud R ...] [--json]
       quorin-cli --port P [--port P ...] [--baud R] COMMAND [options]

Commands:
  ports              list the serial ports: COM number, device path and, for USB
                     adapters, maker, product and serial number
  connect            put the radio into its configuration mode
  disconnect         take the radio out of its configuration mode
  read               read and print every parameter
  write [FILE.cfg]   write the parameters of FILE.cfg (as Import Config then Write in the
                     window), changed by --set; without a file, change what the radio
                     holds (read first)
  upgrade FILE.dwn   upload firmware to the radio's loader at 115200 baud; Ctrl+C stops
                     it between pages
  detect             find radios: try each port (every listed port without --port) at
                     each rate in turn (38400, 115200, 57600, 19200, 9600, or the --baud
                     rates given), the ports in parallel, until a radio answers; report
                     the rate and the mode (with firmware and serial number in
                     configuration mode); a radio in normal mode is left in it. It sends
                     bytes at several speeds to every port it tries: use --port when
                     other serial devices are attached. A radio that did not confirm
                     leaving configuration mode is reported so (exit 1). At most about
                     1.8 s per rate on a silent port, about 9 s for the five rates

Ctrl+C, SIGTERM or SIGHUP end the exchange under way, then the program, saying what was
left unfinished.

Options:
  -p, --port P       a COM number (7, COM7) or a device path (/dev/ttyUSB0); several
                     --port options run the command on every port in parallel
  -b, --baud R       9600, 19200, 38400 (default), 57600 or 115200; repeatable for detect
  --json             print JSON (one object per port, one per line)
  --cfg FILE         read: also save the parameters as a .cfg file, as Export Config
                     does (one port only)
  --set KEY=VALUE    write: change one value (repeatable). KEY: channel1..channel8 (MHz,
                     410-470), current-channel (1-8), protocol (TRIMTALK TRANSMDS HUACE
                     TRIMMK3 SOUTH HI-TARGET BURN-IN TRANSEOT SATEL), port-rate
                     (9600..115200), link-rate (a rate the protocol offers), sn (with
                     --unlock-sn, at most 9 characters, a Chinese one counting 2),
                     hardware (with --unlock-hw, at most 4); protocol applies first
  --unlock-sn        write: send the serial number too
  --unlock-hw        write: send the hardware version too
  --verify           write: read back afterwards and report every difference
  --trace FILE       log every byte sent and received (time, text, hex) and each step's
                     outcome; "-" is standard error
  --lang zh|en       language of the messages (default: from LC_ALL, LC_MESSAGES, LANG)
  -h, --help         this text
  --version          the version

Exit codes:
  0    success (detect: a radio was found)
  1    radio failure: no reply, an unexpected reply, a difference found by --verify,
       or an operation stopped by Ctrl+C, SIGTERM or SIGHUP
  2    the port could not be opened (detect: no port could be opened)
  3    bad file or value (nothing was sent), or the --cfg file, the trace or
       the output could not be written
  64   wrong usage
With several ports, the highest code of them all.
)";
}
