#include "CliTexts.h"

#include <csignal>
#include <cstdio>

#include "radio_link/RadioTrace.h"
#include "radio_link/SerialOpenErrorText.h"

namespace {

// The length of the UTF-8 sequence that starts at text[i]; 0 when the bytes there are none.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned int code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    const unsigned int least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
}

}  // namespace

std::string ShownText(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const size_t length = Utf8SequenceLength(value, i);
        // U+0080 to U+009F are C2 80 to C2 9F: the C1 controls, CSI (U+009B) among them.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(value[i + 1]) <= 0x9F;
        if (length == 0 || c1 || c < 0x20 || c == 0x7F) {
            for (size_t k = 0; k < (c1 ? 2u : 1u); ++k) AppendHex(out, static_cast<unsigned char>(value[i + k]));
            i += c1 ? 2 : 1;
        } else {
            out.append(value, i, length);
            i += length;
        }
    }
    return out;
}

std::string CCliTexts::CommandName(CliCommand command) const {
    switch (command) {
    case CliCommand::Ports: return Tr("串口列表", "ports");
    case CliCommand::Connect: return Tr("连接", "connect");
    case CliCommand::Disconnect: return Tr("断开", "disconnect");
    case CliCommand::Read: return Tr("读取", "read");
    case CliCommand::Write: return Tr("写入", "write");
    case CliCommand::Upgrade: return Tr("升级程序", "upgrade");
    case CliCommand::None: break;
    }
    return {};
}

std::string CCliTexts::OpenError(SerialOpenError error) const {
    std::string text = SerialOpenErrorText(error, m_bChinese);
    if (error == SerialOpenError::Missing) text += Tr("（quorin-cli ports 列出现有串口）", " (quorin-cli ports lists the ports)");
    return text;
}

std::string CCliTexts::WriteFailure(EFileWriteFailure why) const {
    switch (why) {
    case EFileWriteFailure::UnsafeLink:
        return Tr("该名称是别的用户在共享文件夹中放置的链接", "the name is a link another user put in a shared folder");
    case EFileWriteFailure::NotWritable: return Tr("没有写入权限", "no permission to write it");
    case EFileWriteFailure::NotAFile: return Tr("不是普通文件", "it is not a plain file");
    case EFileWriteFailure::None:
    case EFileWriteFailure::Failed: break;
    }
    return Tr("文件夹不存在、磁盘已满或只读", "no such folder, no room, or a read-only disk");
}

std::string CCliTexts::FieldKey(RadioField field, int channel) {
    switch (field) {
    case RadioField::Channel: return "channel" + std::to_string(channel);
    case RadioField::ProtocolType: return "protocol";
    case RadioField::CurrentChannel: return "current-channel";
    case RadioField::PortBaudRate: return "port-rate";
    case RadioField::LinkBaudRate: return "link-rate";
    case RadioField::SerialNumber: return "sn";
    case RadioField::HardwareVersion: return "hardware";
    case RadioField::None: break;
    }
    return {};
}

std::string CCliTexts::Failure(const CRadioResult& r, const CPortChoice& port) const {
    const std::string command = CRadioTrace::Printable(r.sCommand);
    // Appended rather than prefixed: GCC 12 at -O3 warns wrongly of a literal before a string.
    std::string reply = "\"";
    reply += CRadioTrace::Printable(r.sReply);
    reply += "\"";
    const std::string check = Tr("请检查波特率（" + std::to_string(port.nRate) + "，--baud）和电缆",
                                 "check the rate (" + std::to_string(port.nRate) + ", --baud) and the cable");
    const bool page = r.sCommand.rfind("<page", 0) == 0;
    switch (r.failure) {
    case RadioFailure::PortNotOpened:
        if (r.sDevice.empty()) return ShownText(port.Name()) + Tr(" 不在串口列表中（quorin-cli ports 列出现有串口）",
                                                       " is not in the port list (quorin-cli ports lists the ports)");
        return Tr("无法打开 ", "cannot open ") + ShownText(r.sDevice) + ": " + OpenError(r.openError);
    case RadioFailure::NoReply: {
        std::string text = page ? Tr("第 " + std::to_string(r.nPage) + " 页没有应答", "no reply to page " + std::to_string(r.nPage))
                                : Tr(command + " 没有应答", "no reply to " + command);
        text += Tr("（第 " + std::to_string(r.steps.size()) + " 步）；", " (step " + std::to_string(r.steps.size()) + "); ") +
                check + Tr("，并确认电台已上电", ", and that the radio is on");
        // The radio answers settings only in its configuration mode.
        if (r.sCommand.rfind("cfg_", 0) == 0 && r.steps.size() == 1) {
            text += Tr("；电台可能不在配置模式（先运行 connect）", "; or the radio is not in configuration mode (connect first)");
        }
        return text;
    }
    case RadioFailure::UnexpectedReply:
        if (page) {
            return Tr("第 " + std::to_string(r.nPage) + " 页被拒绝：电台应答 " + reply,
                      "page " + std::to_string(r.nPage) + " was refused: the loader answered " + reply);
        }
        return Tr(command + " 的应答是 " + reply + "，应为 " + r.sExpected + "；" + check,
                  command + " was answered " + reply + " instead of " + r.sExpected + "; " + check);
    case RadioFailure::InvalidValue: return FieldKey(r.field, r.nChannel) + Tr(" 无效", " is not valid");
    case RadioFailure::CommandTooLong:
        return FieldKey(r.field, r.nChannel) + Tr(" 太长，无法作为一条命令发送", " is too long to send as one command");
    case RadioFailure::FileUnreadable: return Tr("无法读取固件文件", "the firmware file cannot be read");
    case RadioFailure::FileTooShort:
        return Tr("固件文件不超过 4096 字节，没有可升级的内容", "the firmware file is 4096 bytes or less: nothing to upload");
    case RadioFailure::Stopped:
        return Tr("已按 Ctrl+C 停止。警告：电台停留在引导程序中，请重新升级以完成",
                  "stopped by Ctrl+C. Warning: the radio is left in its loader; run the upgrade again to finish it");
    case RadioFailure::None: break;
    }
    return {};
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
    const std::string by = Tr("已被 " + SignalName(signal) + " 停止", "stopped by " + SignalName(signal));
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
    return line + Tr("失败：", " failed: ") + Failure(result, port);
}

std::string CCliTexts::Help() const {
    if (m_bChinese) {
        return R"(用法: quorin-cli ports [--json]
      quorin-cli --port P [--port P ...] [--baud R] 命令 [选项]

命令:
  ports              列出串口: COM 编号、设备路径，USB 适配器还有厂商、产品和序列号
  connect            让电台进入配置模式
  disconnect         让电台退出配置模式
  read               读取并显示全部参数
  write [FILE.cfg]   写入 FILE.cfg 的参数（与窗口中“导入配置”后“写入”相同），可用 --set 修改；
                     没有文件时在电台现有参数上修改（先读取）
  upgrade FILE.dwn   以 115200 波特率向电台的引导程序上传固件；Ctrl+C 在两页之间停止
Ctrl+C、SIGTERM 或 SIGHUP 让当前的一问一答结束后停止，并说明哪项操作未完成。

选项:
  -p, --port P       COM 编号（7、COM7）或设备路径（/dev/ttyUSB0）；多个 --port 并行执行
  -b, --baud R       9600、19200、38400（默认）、57600 或 115200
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
  0    成功
  1    电台故障: 没有应答、应答不符、--verify 发现不同、或操作被 Ctrl+C、SIGTERM、SIGHUP 停止
  2    无法打开串口
  3    文件或值无效（未发送任何内容），或无法写入 --cfg 文件、跟踪或输出
  64   用法错误
多个串口时取其中最大的退出码。
)";
    }
    return R"(Usage: quorin-cli ports [--json]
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
Ctrl+C, SIGTERM or SIGHUP end the exchange under way, then the program, saying what was
left unfinished.

Options:
  -p, --port P       a COM number (7, COM7) or a device path (/dev/ttyUSB0); several
                     --port options run the command on every port in parallel
  -b, --baud R       9600, 19200, 38400 (default), 57600 or 115200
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
  0    success
  1    radio failure: no reply, an unexpected reply, a difference found by --verify,
       or an operation stopped by Ctrl+C, SIGTERM or SIGHUP
  2    the port could not be opened
  3    bad file or value (nothing was sent), or the --cfg file, the trace or
       the output could not be written
  64   wrong usage
With several ports, the highest code of them all.
)";
}
