/*
 * Pairs each WindowText message with its Chinese and English text and, where the two languages
 * need different room, with a width or a drop-down rectangle for each. The table is a compile-time
 * constant: it is checked during the build, wrapped in one TCatalogue and handed out by reference,
 * so nothing in it is loaded or changed while the program runs. A new message needs an enumerator
 * and an entry at the same place in both lists. Where a text has %s or %d, both languages carry
 * the same placeholder, and a translation must keep it: "%s Success" with the caption "Read"
 * becomes "Read Success".
 */
#include "ui/WindowTexts.h"

namespace {

using Entry = TCatalogueEntry<WindowText, CWindowTextLayout>;
using W = WindowText;

// The inner braces are positional: Chinese comes first and English second, in the texts and in the
// layouts alike. A layout is a width, then a rectangle of left, top, right and bottom; a width of
// 0 leaves the control its own. In {72, {52, 63, 172, 85}} the English Language header is 72 wide
// and its drop-down 172 - 52 = 120 wide and 85 - 63 = 22 high, against 142 - 52 = 90 wide in
// Chinese. Adjacent literals without a comma join into one text, so a stray comma inside a long
// text would end it early.
constexpr Entry kTexts[] = {
    {W::Title, {"璞拓外置电台配置工具-V001.02.00", "Quorin Configuration Tool-V001.02.00"}},
    // In English the drop-downs are 30 pixels wider, and Help moves right with its header.
    {W::FileMenu, {"文件", "File"}, {{{0, {10, 63, 100, 228}}, {0, {10, 63, 130, 228}}}}},
    {W::LanguageMenu, {"语言", "Language"}, {{{42, {52, 63, 142, 85}}, {72, {52, 63, 172, 85}}}}},
    {W::HelpMenu, {"帮助", "Help"}, {{{0, {94, 63, 184, 85}}, {0, {124, 63, 244, 85}}}}},
    {W::Connect, {"连接", "Connect"}},
    {W::Disconnect, {"断开", "Disconnect"}},
    {W::Read, {"读取", "Read"}},
    {W::Write, {"写入", "Write"}},
    {W::ImportConfig, {"导入配置", "Import Config"}},
    {W::ExportConfig, {"导出配置", "Export Config"}},
    {W::UpgradeFirmware, {"升级程序", "Upgrade Firmware"}},
    {W::Exit, {"退出", "Exit"}},
    {W::OtherLanguage, {"英语", "Chinese"}},
    {W::About, {"关于...", "About..."}},
    {W::Default, {"默认值", "Default"}},
    // The button keeps 4 pixels between its text and each edge, as the other buttons do at least.
    {W::Unlock, {"解锁", "Unlock"}, {{{32}, {47}}}},
    // Room for an Unlock button with its text's margins, and beside it "Hardware:" whole and
    // clear of the button; the SN and hardware labels give up the button's width.
    {W::ProtocolLabel, {"协议类型:", "Protocol Type:"}, {{{90}, {112}}}},
    {W::CurrentChannelLabel, {"当前频道:", "Current Channel:"}, {{{90}, {112}}}},
    {W::PortBaudLabel, {"串口波特率:", "Port BaudRate:"}, {{{90}, {112}}}},
    {W::LinkBaudLabel, {"空中波特率:", "Link BaudRate:"}, {{{90}, {112}}}},
    {W::HighPowerLabel, {"高功率:", "High Power:"}, {{{90}, {112}}}},
    {W::LowPowerLabel, {"低功率:", "Low Power:"}, {{{90}, {112}}}},
    {W::SnLabel, {"序列号:", "SN:"}, {{{58}, {65}}}},
    {W::HardwareLabel, {"硬件版本:", "Hardware:"}, {{{58}, {65}}}},
    {W::FirmwareLabel, {"固件版本:", "Firmware:"}, {{{90}, {112}}}},
    {W::SubFirmwareLabel, {"子固件版本:", "Sub Firmware:"}, {{{90}, {112}}}},
    {W::ChannelLabel, {"频道%d:", "Channel%d:"}, {{{36}, {58}}}},
    {W::PortLabel, {"串口号:", "Port:"}, {{{42}, {32}}}},
    {W::RateLabel, {"波特率:", "Rate:"}, {{{42}, {32}}}},
    {W::FrequencyGroup, {"发射频率(MHZ)", "TX Frequency(MHZ)"}},
    {W::PortGroup, {"端口设置", "Communication Port"}},
    {W::Minimize, {"最小化", "Minimize"}},
    {W::Close, {"关闭", "Close"}},
    {W::HardwareLimit, {"最长4个字符", "Max Char:4"}},
    {W::ChannelRange, {"410.00000MHZ～470.00000MHZ", "410.00000MHZ～470.00000MHZ"}},
    {W::CurrentChannelEntry, {" 频道%d", " Channel%d"}},
    {W::StatusSuccess, {"%s成功", "%s Success"}},
    {W::StatusFailure, {"%s失败", "%s Failure"}},
    {W::Connecting, {"连接中…", "Connecting…"}},
    {W::Disconnecting, {"断开中…", "Disconnecting…"}},
    {W::Reading, {"读取中…", "Reading…"}},
    {W::Writing, {"写入中…", "Writing…"}},
    {W::SuccessWord, {"成功", "success"}},
    {W::FailureWord, {"失败", "failure"}},
    {W::ProgressWord, {"进行中", "in progress"}},
    {W::UpgradeCloseQuestion,
     {"程序升级仍在进行，现在关闭会使电台停留在引导程序中。\n确定要关闭吗？",
      "The firmware upgrade is still running. Closing now leaves the radio in its loader.\nClose anyway?"}},
    {W::WriteCloseQuestion,
     {"写入仍在进行，现在关闭会使电台只写入了一部分参数。\n确定要关闭吗？",
      "The write is still running. Closing now leaves the radio half-written.\nClose anyway?"}},
    {W::Error, {"错误", "Error"}},
    {W::ChannelInvalid, {"频道%d: 无效！", "Channel%d: Invalid!"}},
    {W::ValueInvalid, {"%s无效！", "%sInvalid!"}},
    {W::ExportUnsafeLink,
     {"该文件名是其他用户放在共享文件夹中的链接，为安全起见不予写入",
      "The name is a link that another user put in a shared folder: not followed, for safety"}},
    {W::ExportNotWritable, {"没有写入该文件的权限", "No permission to write this file"}},
    {W::ExportNotAFile, {"该名称不是普通文件（文件夹或设备）", "The name is not a plain file (a folder or a device)"}},
    {W::ExportFailed,
     {"无法写入文件：文件夹不存在、磁盘已满或为只读", "The file could not be written: no such folder, or the disk is full or read-only"}},
    {W::ImportTooLarge,
     {"文件大于 1 MiB，不是配置文件；未导入任何内容",
      "The file is larger than 1 MiB, so it is not a configuration file: nothing was imported"}},
    {W::ImportUnreadable, {"无法读取文件", "The file cannot be read"}},
    {W::ImportInvalidValues,
     {"文件中有无效的值，未导入任何内容：", "The file holds values that are not valid, so nothing was imported:"}},
    {W::ImportNoKeys, {"文件中没有任何配置项", "The file holds none of the configuration's keys"}},
    {W::RadioProtocol, {"电台协议: %s", "Radio protocol: %s"}},
    {W::RadioCurrentChannel, {"电台当前频道: %s", "Radio's current channel: %s"}},
    {W::PortGone, {"设备已不存在（已拔出）：%s", "The device is gone (unplugged): %s"}},
    {W::ConfigFilter, {"配置文件(*.cfg)", "Config File(*.cfg)"}},
    {W::SelectFile, {"选择文件", "Select File"}},
    {W::FirmwareFilter, {"程序文件(*.dwn)", "Firmware File(*.dwn)"}},
    {W::Ok, {"确定", "OK"}},
    {W::ProductLine, {"VT_ZOV(V001.02.00)", "VT_ZOV(V001.02.00)"}},
    {W::CopyrightLine, {"Copyright (C) 2026 Quorin", "Copyright (C) 2026 Quorin"}},
    {W::MailLink, {"email:%s", "email:%s"}},
    {W::SettingsUnsafe,
     {"设置所在的文件夹不安全或没有主文件夹%s：使用默认设置，不保存设置",
      "no folder of your own for the settings%s: another user may change it, or there is no home folder; running "
      "with the defaults, nothing is saved"}},
    {W::Usage,
     {"用法：quorin-config [--help | --version]\n"
      "\n"
      "Quorin 电台配置工具的窗口：用于外接 UHF 数传电台，进入和退出配置模式，读写\n"
      "八个信道频率、当前信道、空中协议、端口和空中波特率、序列号与版本，保存和载入\n"
      ".cfg 文件，升级固件。命令行工具 quorin-cli 做同样的事。\n"
      "\n"
      "环境变量：\n"
      "  QUORIN_TRACE=文件   把与电台的每个字节记录到该文件（- 为标准错误），供技术支持\n",
      "Usage: quorin-config [--help | --version]\n"
      "\n"
      "The window of the Quorin configuration tool for external UHF data-link radios: put\n"
      "the radio into configuration mode and out again, read and write its eight channel\n"
      "frequencies, current channel, air protocol, port and air rates, serial number and\n"
      "versions, save and load them as .cfg files, and upgrade its firmware. quorin-cli\n"
      "does the same from the command line.\n"
      "\n"
      "Environment:\n"
      "  QUORIN_TRACE=FILE   every byte to and from the radio is traced there (- for\n"
      "                      standard error), for support\n"}},
// The display variables are the X11 and Wayland ones Qt reads; the settings' place is each
// system's own.
#ifdef _WIN32
    {W::UsageDisplay, {"", ""}},
    {W::UsageSettings,
     {"设置（端口、波特率、语言）：注册表 HKEY_CURRENT_USER\\Software\\RororuR。\n",
      "Settings (port, rate, language): the registry, HKEY_CURRENT_USER\\Software\\RororuR.\n"}},
#else
    {W::UsageDisplay,
     {"  DISPLAY、WAYLAND_DISPLAY  窗口所在的图形显示\n"
      "  QT_QPA_PLATFORM     Qt 的窗口系统插件（xcb、wayland）\n",
      "  DISPLAY, WAYLAND_DISPLAY  the graphical display the window opens on\n"
      "  QT_QPA_PLATFORM     Qt's window system plugin (xcb, wayland)\n"}},
    {W::UsageSettings,
     {"设置（端口、波特率、语言）：$XDG_CONFIG_HOME/RororuR/settings\n"
      "（未设 XDG_CONFIG_HOME 时为 ~/.config/RororuR/settings）；COM 端口链接在\n"
      "$XDG_CONFIG_HOME/RororuR/ports/。\n",
      "Settings (port, rate, language): $XDG_CONFIG_HOME/RororuR/settings\n"
      "(~/.config/RororuR/settings when XDG_CONFIG_HOME is unset); COM port links in\n"
      "$XDG_CONFIG_HOME/RororuR/ports/.\n"}},
#endif
    {W::UnknownArgument,
     {"quorin-config：未知的选项或参数：%s（见 quorin-config --help）\n",
      "quorin-config: unknown option or argument: %s (see quorin-config --help)\n"}},
};
// The build stops here unless InMessageOrder holds for the table, so a broken order cannot reach a
// running program. The entries stand in the order of the WindowText enumerators, from Title to
// UnknownArgument. Both branches of the platform condition supply UsageDisplay and then
// UsageSettings, which keeps the sequence the same on Windows and elsewhere; another entry that
// depends on the platform needs a counterpart in the other branch for the same reason.
static_assert(InMessageOrder(kTexts));

}  // namespace

// The parameter has no name because its value is not used: its type alone selects this function.
// CatalogueOf(WindowText::Title) and CatalogueOf(WindowText::Exit) therefore give the same
// catalogue. The reference stays valid until the program ends and is const, so callers neither
// free nor change what it names.
const TCatalogue<WindowText, CWindowTextLayout>& CatalogueOf(WindowText) {
    // Being constexpr, the object is complete at compile time: no first call has to construct it,
    // and a static initialiser that asks early finds it ready. In return, whatever goes into the
    // table must stay a constant expression, so a text made at run time cannot be an entry.
    static constexpr TCatalogue<WindowText, CWindowTextLayout> kCatalogue(kTexts);
    return kCatalogue;
}
