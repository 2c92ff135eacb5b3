#include "RadioFailureText.h"

#include "FirmwareImage.h"
#include "RadioTrace.h"
#include "SerialOpenErrorText.h"
#include "parameters/TextCodec.h"
#include "parameters/ValueRuleText.h"

namespace {

// The longest part of a reply that the window's tooltip quotes, in bytes.
constexpr size_t kMaxQuoted = 48;

// A command or reply as the window quotes it: the radio's code page as UTF-8, line ends and
// other control bytes as blanks, without the CR that ends a command, cut at a character.
std::string Quoted(const std::string& bytes) {
    std::string text = GbkToUtf8(bytes);
    while (!text.empty() && text.back() == '\r') text.pop_back();
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    if (text.size() > kMaxQuoted) {
        size_t cut = kMaxQuoted;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return "\"" + text + "\"";
}

// A settings command that got no reply while none of the operation's commands was answered:
// the radio may be outside its configuration mode, where it answers no setting.
bool MayBeOutsideConfigMode(const CRadioResult& r) {
    if (r.failure != RadioFailure::NoReply) return false;
    if (r.kind != RadioStepKind::ReadValue && r.kind != RadioStepKind::WriteValue) return false;
    for (const CRadioStep& step : r.steps) {
        if (step.bComplete) return false;
    }
    return true;
}

bool IsUpload(RadioStepKind kind) {
    return kind == RadioStepKind::LoaderStart || kind == RadioStepKind::PageRequest || kind == RadioStepKind::Page ||
           kind == RadioStepKind::Finish;
}

class CReason {
public:
    CReason(const CRadioResult& result, Language language, const FieldNamer& fieldName)
        : r(result), m_language(language), m_fieldName(fieldName) {}

    std::string Tr(const std::string& zh, const std::string& en) const { return m_language == Language::Chinese ? zh : en; }

    // What a rule asks of the value named.
    std::string Rule() const { return ValueFaultText(r.valueFault, r.field, m_language); }

    // A Read names the first value it did not read: the screen shows it from before. A reply
    // the radio gave but the value's rule refused is quoted with the rule.
    std::string WithValueNotRead(const std::string& reason, bool window) const {
        if (r.kind != RadioStepKind::ReadValue || r.field == RadioField::None) return reason;
        if (r.failure != RadioFailure::NoReply && r.failure != RadioFailure::UnexpectedReply) return reason;
        // A radio that answered nothing is not read at all; the reason says what to check.
        if (MayBeOutsideConfigMode(r)) return reason;
        const std::string name = m_fieldName(r.field, r.nChannel) + Tr("未读取：", " was not read: ");
        if (r.valueFault == ValueFault::None || r.valueFault == ValueFault::NotInReply) return name + reason;
        const std::string command = window ? Quoted(r.sCommand) : CRadioTrace::Printable(r.sCommand);
        // Appended rather than prefixed: GCC 12 at -O3 warns wrongly of a literal before a string.
        std::string reply = "\"";
        reply += CRadioTrace::Printable(r.sReply);
        reply += "\"";
        if (window) reply = Quoted(r.sReply);
        return name + Tr(command + " 的应答是 " + reply + "：" + Rule(), command + " was answered " + reply + ": " + Rule());
    }

    std::string ForWindow() const { return WithValueNotRead(WindowReason(), true); }
    std::string ForCommandLine() const { return WithValueNotRead(CommandLineReason(), false); }

private:
    // The window's tooltip: a sentence that says what to check in the window.
    std::string WindowReason() const {
        const CPortChoice& port = r.port;
        const std::string rate = std::to_string(port.nRate);
        const std::string command = Quoted(r.sCommand);
        const std::string reply = Quoted(r.sReply);
        const std::string page = std::to_string(r.nPage);
        const std::string onPort = port.Name() + Tr("：", ": ");
        const bool upload = IsUpload(r.kind);
        switch (r.failure) {
        case RadioFailure::None: break;
        case RadioFailure::PortNotOpened: {
            std::string reason = SerialOpenErrorText(r.openError, m_language);
            if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
            // Without a port number or a rate nothing was opened, and there is no device to name.
            if (port.nPort == 0 || port.nRate == 0) return reason;
            return port.Name() + (r.sDevice.empty() ? "" : " (" + r.sDevice + ")") + ": " + reason;
        }
        case RadioFailure::NoReply:
            if (!upload) {
                const std::string mode = MayBeOutsideConfigMode(r)
                                             ? Tr("电台可能不在配置模式，请先连接。", "The radio may not be in configuration mode: Connect first. ")
                                             : std::string();
                return onPort + Tr("命令" + command + "没有应答。" + mode + "请检查波特率（当前" + rate + "）和连线，并确认电台已开机",
                                   "no reply to " + command + ". " + mode + "Check the rate (" + rate +
                                       " now) and the cable, and that the radio is on");
            }
            if (r.kind == RadioStepKind::LoaderStart) {
                return Tr("电台的引导程序没有应答（" + command + "无应答）。请检查连线；升级使用115200波特率",
                          "The radio's loader did not answer " + command +
                              ". Check the cable; the upgrade runs at 115200 baud");
            }
            return Tr("第" + page + "页时线路中断：" + command + "没有应答。请检查连线；电台停留在引导程序中",
                      "The line was lost at page " + page + ": no reply to " + command +
                          ". Check the cable; the radio stays in its loader");
        case RadioFailure::UnexpectedReply:
            if (!upload) {
                return onPort + Tr("命令" + command + "的应答是" + reply + "。请检查波特率（当前" + rate + "）和连线",
                                   command + " was answered with " + reply + ". Check the rate (" + rate +
                                       " now) and the cable");
            }
            if (r.kind == RadioStepKind::Page) {
                return Tr("第" + page + "页被拒绝：引导程序的应答是" + reply,
                          "Page " + page + " was refused: the loader answered " + reply);
            }
            return Tr("引导程序对" + command + "的应答是" + reply, "The loader answered " + command + " with " + reply);
        case RadioFailure::InvalidValue:
            return m_fieldName(r.field, r.nChannel) + Tr("无效（" + Rule() + "），未发送任何内容",
                                                         " is not valid (" + Rule() + "); nothing was sent");
        case RadioFailure::FileUnreadable: return Tr("无法读取固件文件", "The firmware file cannot be read");
        case RadioFailure::FileTooShort:
            return Tr("固件文件太短：不超过4096字节，没有程序内容", "The firmware file is too short: 4096 bytes or less hold no program");
        case RadioFailure::FileNotWholePages: {
            const std::string size = std::to_string(r.nFileSize), stray = std::to_string(FirmwareStrayBytes(r.nFileSize));
            return Tr("固件文件的程序部分不是整数个256字节页（文件共" + size + "字节，多出" + stray + "字节），未发送任何内容",
                      "The firmware file's program part is not a whole number of 256-byte pages (" + size +
                          " bytes in the file, " + stray + " left over): nothing was sent");
        }
        case RadioFailure::Stopped:
            return Tr("升级已停止；电台停留在引导程序中", "The upgrade was stopped; the radio stays in its loader");
        }
        return {};
    }

    // The command line's result line: the step by its number, the options to check.
    std::string CommandLineReason() const {
        const CPortChoice& port = r.port;
        const std::string command = CRadioTrace::Printable(r.sCommand);
        // Appended rather than prefixed: GCC 12 at -O3 warns wrongly of a literal before a string.
        std::string reply = "\"";
        reply += CRadioTrace::Printable(r.sReply);
        reply += "\"";
        const std::string check = Tr("请检查波特率（" + std::to_string(port.nRate) + "，--baud）和电缆",
                                     "check the rate (" + std::to_string(port.nRate) + ", --baud) and the cable");
        const bool page = r.kind == RadioStepKind::Page;
        switch (r.failure) {
        case RadioFailure::PortNotOpened: {
            if (r.sDevice.empty()) {
                return port.Name() + Tr(" 不在串口列表中（quorin-cli ports 列出现有串口）",
                                        " is not in the port list (quorin-cli ports lists the ports)");
            }
            std::string why = SerialOpenErrorText(r.openError, m_language);
            if (r.openError == SerialOpenError::Missing) {
                why += Tr("（quorin-cli ports 列出现有串口）", " (quorin-cli ports lists the ports)");
            }
            return Tr("无法打开 ", "cannot open ") + r.sDevice + ": " + why;
        }
        case RadioFailure::NoReply: {
            const std::string step = std::to_string(r.nStep);
            std::string text = page ? Tr("第 " + std::to_string(r.nPage) + " 页没有应答", "no reply to page " + std::to_string(r.nPage))
                                    : Tr(command + " 没有应答", "no reply to " + command);
            text += Tr("（第 " + step + " 步）；", " (step " + step + "); ") + check + Tr("，并确认电台已上电", ", and that the radio is on");
            // The radio answers settings only in its configuration mode.
            if (MayBeOutsideConfigMode(r)) {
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
        case RadioFailure::InvalidValue: return m_fieldName(r.field, r.nChannel) + Tr(" 无效：", " is not valid: ") + Rule();
        case RadioFailure::FileUnreadable: return Tr("无法读取固件文件", "the firmware file cannot be read");
        case RadioFailure::FileTooShort:
            return Tr("固件文件不超过 4096 字节，没有可升级的内容", "the firmware file is 4096 bytes or less: nothing to upload");
        case RadioFailure::FileNotWholePages: {
            const std::string size = std::to_string(r.nFileSize), stray = std::to_string(FirmwareStrayBytes(r.nFileSize));
            return Tr("固件文件共 " + size + " 字节：程序部分（4096 字节之后）不是整数个 256 字节页，多出 " + stray + " 字节；未发送任何内容",
                      "the firmware file is " + size + " bytes: its program part (after the first 4096) is not a whole number of "
                      "256-byte pages, " + stray + " left over; nothing was sent");
        }
        case RadioFailure::Stopped:
            return Tr("已按 Ctrl+C 停止。警告：电台停留在引导程序中，请重新升级以完成",
                      "stopped by Ctrl+C. Warning: the radio is left in its loader; run the upgrade again to finish it");
        case RadioFailure::None: break;
        }
        return {};
    }

    const CRadioResult& r;
    Language m_language;
    const FieldNamer& m_fieldName;
};

}  // namespace

std::string RadioFailureText(const CRadioResult& result, Language language, FailureReader reader, const FieldNamer& fieldName) {
    if (result.bOk) return {};
    const CReason reason(result, language, fieldName);
    return reader == FailureReader::Window ? reason.ForWindow() : reason.ForCommandLine();
}
