/*
 * Supplies the wording for the core's messages: a constant table pairs each message of the enum
 * with its Chinese and its English text, and CatalogueOf hands that table out as one catalogue.
 * The enum value is the key, so the table has to keep the enum's order, which is checked while
 * compiling. Many texts are patterns whose %s marks are filled in later with a port, command, page
 * or reply, or with another text from this same table. Nothing here changes at run time, so there
 * is no state to set up before a lookup.
 */
#include "parameters/CoreTexts.h"

namespace {

using Entry = TCatalogueEntry<CoreText>;
// Each entry is the message, then its Chinese text, then its English one. Both languages take
// their values in the same order and number, because a %s carries no name: if a translation
// swapped two of them, a command would appear where the port belongs. Some entries are fragments
// and carry their own joining space or punctuation: the English WindowMaybeNotInConfigMode ends in
// a space because WindowNoReply puts "Check the rate" straight after it, and LineListThePorts
// begins with one. With no such hint, the third %s of WindowNoReply is filled with nothing and the
// sentence still reads whole.
constexpr Entry kTexts[] = {
    {CoreText::PortMissing, {"串口不存在：设备已拔出或未连接", "the port does not exist: the device is missing or unplugged"}},
    {CoreText::PortBusy,
     {"串口被占用：另一个程序正在使用它（例如 ModemManager 或 brltty）",
      "the port is busy: another program holds it (for example ModemManager or brltty)"}},
    {CoreText::PortNoPermission,
     {"没有打开串口的权限：请把用户加入 dialout 组后重新登录",
      "no permission to open the port: join the dialout group and log in again"}},
    {CoreText::PortNotSerial, {"该设备不是串口", "the device is not a serial port"}},
    {CoreText::PortSessionTerminal,
     {"该设备是一个会话正在使用的终端（本程序的或别的），不是连接电台的串口",
      "the device is a terminal a session works in (this program's or another), not a serial line to a radio"}},
    {CoreText::PortNotOpened, {"无法打开串口", "the port could not be opened"}},

    {CoreText::WindowPortOnDevice, {"%s (%s): %s", "%s (%s): %s"}},
    {CoreText::WindowPortNotOpened, {"%s: %s", "%s: %s"}},
    {CoreText::WindowMaybeNotInConfigMode,
     {"电台可能不在配置模式，请先连接。", "The radio may not be in configuration mode: Connect first. "}},
    {CoreText::WindowNoReply,
     {"%s：命令%s没有应答。%s请检查波特率（当前%s）和连线，并确认电台已开机",
      "%s: no reply to %s. %sCheck the rate (%s now) and the cable, and that the radio is on"}},
    {CoreText::WindowLoaderNoReply,
     {"电台的引导程序没有应答（%s无应答）。请检查连线；升级使用115200波特率",
      "The radio's loader did not answer %s. Check the cable; the upgrade runs at 115200 baud"}},
    {CoreText::WindowPageLineLost,
     {"第%s页时线路中断：%s没有应答。请检查连线；电台停留在引导程序中",
      "The line was lost at page %s: no reply to %s. Check the cable; the radio stays in its loader"}},
    {CoreText::WindowUnexpectedReply,
     {"%s：命令%s的应答是%s。请检查波特率（当前%s）和连线", "%s: %s was answered with %s. Check the rate (%s now) and the cable"}},
    {CoreText::WindowPageRefused, {"第%s页被拒绝：引导程序的应答是%s", "Page %s was refused: the loader answered %s"}},
    {CoreText::WindowLoaderAnswered, {"引导程序对%s的应答是%s", "The loader answered %s with %s"}},
    {CoreText::WindowInvalidValue, {"%s无效（%s），未发送任何内容", "%s is not valid (%s); nothing was sent"}},
    {CoreText::WindowFileUnreadable, {"无法读取固件文件", "The firmware file cannot be read"}},
    {CoreText::WindowFileTooShort,
     {"固件文件太短：不超过4096字节，没有程序内容", "The firmware file is too short: 4096 bytes or less hold no program"}},
    {CoreText::WindowFileNotWholePages,
     {"固件文件的程序部分不是整数个256字节页（文件共%s字节，多出%s字节），未发送任何内容",
      "The firmware file's program part is not a whole number of 256-byte pages (%s bytes in the file, %s left over): "
      "nothing was sent"}},
    {CoreText::WindowStopped, {"升级已停止；电台停留在引导程序中", "The upgrade was stopped; the radio stays in its loader"}},

    {CoreText::ValueNotRead, {"%s未读取：%s", "%s was not read: %s"}},
    {CoreText::ReplyRefusedByRule, {"%s 的应答是 %s：%s", "%s was answered %s: %s"}},

    {CoreText::LineCheckRate, {"请检查波特率（%s，--baud）和电缆", "check the rate (%s, --baud) and the cable"}},
    {CoreText::LinePortNotListed,
     {"%s 不在串口列表中（quorin-cli ports 列出现有串口）", "%s is not in the port list (quorin-cli ports lists the ports)"}},
    {CoreText::LineListThePorts, {"（quorin-cli ports 列出现有串口）", " (quorin-cli ports lists the ports)"}},
    {CoreText::LineCannotOpen, {"无法打开 %s: %s", "cannot open %s: %s"}},
    {CoreText::LineNoReplyToPage, {"第 %s 页没有应答", "no reply to page %s"}},
    {CoreText::LineNoReplyTo, {"%s 没有应答", "no reply to %s"}},
    {CoreText::LineNoReplyStep, {"%s（第 %s 步）；%s，并确认电台已上电", "%s (step %s); %s, and that the radio is on"}},
    {CoreText::LineMaybeNotInConfigMode,
     {"；电台可能不在配置模式（先运行 connect）", "; or the radio is not in configuration mode (connect first)"}},
    {CoreText::LinePageRefused, {"第 %s 页被拒绝：电台应答 %s", "page %s was refused: the loader answered %s"}},
    {CoreText::LineUnexpectedReply, {"%s 的应答是 %s，应为 %s；%s", "%s was answered %s instead of %s; %s"}},
    {CoreText::LineInvalidValue, {"%s 无效：%s", "%s is not valid: %s"}},
    {CoreText::LineFileUnreadable, {"无法读取固件文件", "the firmware file cannot be read"}},
    {CoreText::LineFileTooShort,
     {"固件文件不超过 4096 字节，没有可升级的内容", "the firmware file is 4096 bytes or less: nothing to upload"}},
    {CoreText::LineFileNotWholePages,
     {"固件文件共 %s 字节：程序部分（4096 字节之后）不是整数个 256 字节页，多出 %s 字节；未发送任何内容",
      "the firmware file is %s bytes: its program part (after the first 4096) is not a whole number of 256-byte "
      "pages, %s left over; nothing was sent"}},
    {CoreText::LineStopped,
     {"已按 Ctrl+C 停止。警告：电台停留在引导程序中，请重新升级以完成",
      "stopped by Ctrl+C. Warning: the radio is left in its loader; run the upgrade again to finish it"}},

    // The command line has said these in English in both languages.
    {CoreText::ExpectCurrentChannel, {"current channel 1 to 8", "current channel 1 to 8"}},
    {CoreText::ExpectProtocol, {"a protocol name", "a protocol name"}},
    {CoreText::ExpectPortRate, {"a port rate", "a port rate"}},
    {CoreText::ExpectLinkRate, {"a link rate", "a link rate"}},

    {CoreText::RuleEmpty, {"没有值", "it has no value"}},
    {CoreText::RuleNotFrequency, {"应为 410.00000–470.00000，例如 450.12500", "410.00000–470.00000, such as 450.12500"}},
    {CoreText::RuleNotSendable,
     {"含有控制字符或电台无法保存的字符", "it holds control characters or characters the radio cannot keep"}},
    {CoreText::RuleTooLong, {"最多 %s 个字节（一个汉字占 2 个）", "at most %s bytes (a Chinese character takes 2)"}},
    {CoreText::RuleHoldsAck,
     {"不能含有 \"ACK\"：电台的应答在此结束，无法完整读回",
      "it may not hold \"ACK\": the radio's reply ends there, so it could not be read back whole"}},
    {CoreText::RuleNotNumber, {"应为整数", "a whole number is needed"}},
    {CoreText::RuleNotOffered, {"不是可选的值", "it is not one of the values offered"}},
    {CoreText::RuleNotInReply, {"应答中没有有效的值", "the reply names no valid value"}},
    {CoreText::ConfigProblem, {"第 %s 行：%s \"%s\"：%s", "line %s: %s \"%s\": %s"}},

    {CoreText::FileUnsafeLink, {"该名称是别的用户在共享文件夹中放置的链接", "the name is a link another user put in a shared folder"}},
    {CoreText::FileNotWritable, {"没有写入权限", "no permission to write it"}},
    {CoreText::FileNotAFile, {"不是普通文件", "it is not a plain file"}},
    {CoreText::FileFailed, {"文件夹不存在、磁盘已满或只读", "no such folder, no room, or a read-only disk"}},
    {CoreText::TraceOpenFailed, {"无法打开跟踪文件 %s: %s", "cannot open the trace file %s: %s"}},
};
// Stops the build when the table and the enum disagree on order, for example if PortBusy were
// listed before PortMissing. A new message therefore goes to the same place in both lists. The
// check can run at compile time only because kTexts is constexpr. It compares keys, not wording,
// so the number and order of the %s marks still have to be compared by eye.
static_assert(InMessageOrder(kTexts));

}  // namespace

// The parameter has no name because only its type matters: it picks this overload for CoreText,
// and any value of the enum gives the same catalogue.
const TCatalogue<CoreText>& CatalogueOf(CoreText) {
    // Built at compile time and kept for the whole run, so the reference returned stays valid and
    // can be used even while other static objects are being constructed.
    static constexpr TCatalogue<CoreText> kCatalogue(kTexts);
    return kCatalogue;
}
