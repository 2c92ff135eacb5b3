// Why a radio operation failed, in the language in force, for the status label's tooltip:
// the port that did not open, the command that got no reply or what the radio answered
// instead, the value a Write refused, the step where an upgrade stopped.
#include <string>

#include "parameters/TextCodec.h"
#include "radio_link/SerialOpenErrorText.h"
#include "ui/DlgMain.h"

namespace {

// The longest part of a reply that the tooltip quotes, in bytes.
constexpr size_t kMaxQuoted = 48;

// Why a port could not be opened, as a sentence of its own.
std::string OpenErrorText(SerialOpenError error, bool chinese) {
    std::string text = SerialOpenErrorText(error, chinese);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// A command or reply as the tooltip quotes it: the radio's code page as UTF-8, line ends and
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

}  // namespace

CLabelUI* DlgMain::FieldLabel(RadioField field, int channel) const {
    switch (field) {
        case RadioField::Channel:
            return channel >= 0 && channel < kChannelSlots ? m_pChannelLabels[static_cast<size_t>(channel)] : nullptr;
        case RadioField::ProtocolType: return m_pProtocolLabel;
        case RadioField::CurrentChannel: return m_pCurrentChannelLabel;
        case RadioField::PortBaudRate: return m_pPortBaudLabel;
        case RadioField::LinkBaudRate: return m_pLinkBaudLabel;
        case RadioField::SerialNumber: return m_pSnLabel;
        case RadioField::HardwareVersion: return m_pHardwareLabel;
        case RadioField::None: break;
    }
    return nullptr;
}

std::string DlgMain::FailureReason(const CRadioResult& result) const {
    if (result.bOk) return {};
    const CPortChoice port = ChosenPort(false);
    const std::string rate = std::to_string(port.nRate);
    // Only an upgrade names a page.
    const bool upgrade = result.nPage >= 0 || result.failure == RadioFailure::FileTooShort ||
                         result.failure == RadioFailure::FileUnreadable || result.failure == RadioFailure::Stopped;
    const std::string command = Quoted(result.sCommand);
    const std::string reply = Quoted(result.sReply);
    const std::string page = std::to_string(result.nPage);
    const std::string onPort = port.Name() + Tr("：", ": ");

    switch (result.failure) {
        case RadioFailure::None:
            break;
        case RadioFailure::PortNotOpened: {
            const std::string reason = OpenErrorText(result.openError, m_bChinese);
            // Without a port number or a rate nothing was opened, and there is no device to name.
            if (port.nPort == 0 || port.nRate == 0) return reason;
            return port.Name() + (result.sDevice.empty() ? "" : " (" + result.sDevice + ")") + ": " + reason;
        }
        case RadioFailure::NoReply:
            if (!upgrade) {
                return onPort + Tr("命令" + command + "没有应答。请检查波特率（当前" + rate + "）和连线，并确认电台已开机",
                                   "no reply to " + command + ". Check the rate (" + rate +
                                       " now) and the cable, and that the radio is on");
            }
            if (result.sCommand == "boot_start") {
                return Tr("电台的引导程序没有应答（" + command + "无应答）。请检查连线；升级使用115200波特率",
                          "The radio's loader did not answer " + command +
                              ". Check the cable; the upgrade runs at 115200 baud");
            }
            return Tr("第" + page + "页时线路中断：" + command + "没有应答。请检查连线；电台停留在引导程序中",
                      "The line was lost at page " + page + ": no reply to " + command +
                          ". Check the cable; the radio stays in its loader");
        case RadioFailure::UnexpectedReply:
            if (!upgrade) {
                return onPort + Tr("命令" + command + "的应答是" + reply + "。请检查波特率（当前" + rate + "）和连线",
                                   command + " was answered with " + reply + ". Check the rate (" + rate +
                                       " now) and the cable");
            }
            if (result.sCommand.rfind("<page", 0) == 0) {
                return Tr("第" + page + "页被拒绝：引导程序的应答是" + reply,
                          "Page " + page + " was refused: the loader answered " + reply);
            }
            return Tr("引导程序对" + command + "的应答是" + reply, "The loader answered " + command + " with " + reply);
        case RadioFailure::InvalidValue:
        case RadioFailure::CommandTooLong: {
            const CLabelUI* label = FieldLabel(result.field, result.nChannel);
            std::string caption = label ? label->GetText() : std::string();
            if (!caption.empty() && caption.back() == ':') caption.pop_back();
            if (result.failure == RadioFailure::InvalidValue) {
                return caption + Tr("无效，未发送任何内容", " is not valid; nothing was sent");
            }
            return caption + Tr("太长，无法作为一条命令发送，未发送任何内容",
                                " is too long to send as one command; nothing was sent");
        }
        case RadioFailure::FileUnreadable:
            return Tr("无法读取固件文件", "The firmware file cannot be read");
        case RadioFailure::FileTooShort:
            return Tr("固件文件太短：不超过4096字节，没有程序内容", "The firmware file is too short: 4096 bytes or less hold no program");
        case RadioFailure::Stopped:
            return Tr("升级已停止；电台停留在引导程序中", "The upgrade was stopped; the radio stays in its loader");
    }
    return {};
}
