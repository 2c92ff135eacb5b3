#include "ui/CommandLine.h"

#include "radio_link/RadioTrace.h"

namespace {

// Where the settings live is each system's own; the display variables are the X11 and
// Wayland ones Qt reads.
#ifdef _WIN32
const char* const kSettingsEn = "Settings (port, rate, language): the registry, HKEY_CURRENT_USER\\Software\\RororuR.\n";
const char* const kSettingsZh = "设置（端口、波特率、语言）：注册表 HKEY_CURRENT_USER\\Software\\RororuR。\n";
const char* const kDisplayEn = "";
const char* const kDisplayZh = "";
#else
const char* const kSettingsEn =
    "Settings (port, rate, language): $XDG_CONFIG_HOME/RororuR/settings\n"
    "(~/.config/RororuR/settings when XDG_CONFIG_HOME is unset); COM port links in\n"
    "$XDG_CONFIG_HOME/RororuR/ports/.\n";
const char* const kSettingsZh =
    "设置（端口、波特率、语言）：$XDG_CONFIG_HOME/RororuR/settings\n"
    "（未设 XDG_CONFIG_HOME 时为 ~/.config/RororuR/settings）；COM 端口链接在\n"
    "$XDG_CONFIG_HOME/RororuR/ports/。\n";
const char* const kDisplayEn =
    "  DISPLAY, WAYLAND_DISPLAY  the graphical display the window opens on\n"
    "  QT_QPA_PLATFORM     Qt's window system plugin (xcb, wayland)\n";
const char* const kDisplayZh =
    "  DISPLAY、WAYLAND_DISPLAY  窗口所在的图形显示\n"
    "  QT_QPA_PLATFORM     Qt 的窗口系统插件（xcb、wayland）\n";
#endif

std::string Usage(Language language) {
    if (language == Language::Chinese) {
        return std::string(
                   "用法：quorin-config [--help | --version]\n"
                   "\n"
                   "Quorin 电台配置工具的窗口：用于外接 UHF 数传电台，进入和退出配置模式，读写\n"
                   "八个信道频率、当前信道、空中协议、端口和空中波特率、序列号与版本，保存和载入\n"
                   ".cfg 文件，升级固件。命令行工具 quorin-cli 做同样的事。\n"
                   "\n"
                   "环境变量：\n"
                   "  QUORIN_TRACE=文件   把与电台的每个字节记录到该文件（- 为标准错误），供技术支持\n") +
               kDisplayZh + "\n" + kSettingsZh;
    }
    return std::string(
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
               "                      standard error), for support\n") +
           kDisplayEn + "\n" + kSettingsEn;
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

CStartRequest ParseStartCommandLine(const std::vector<std::string>& args, Language language) {
    CStartRequest request;
    if (args.empty()) return request;
    const bool bKnown = IsHelp(args[0]) || args[0] == "--version";
    if (args.size() == 1 && bKnown) {
        request.nAction = CStartRequest::PrintText;
        request.sText = IsHelp(args[0]) ? Usage(language) : std::string("quorin-config ") + QUORIN_VERSION + "\n";
        return request;
    }
    // The first argument that is not one of them, escaped as the trace shows bytes, so that
    // an argument cannot drive the terminal.
    const std::string shown = CRadioTrace::Printable(args[bKnown ? 1 : 0]);
    request.nAction = CStartRequest::UsageError;
    request.nExitCode = 64;
    request.sText = language == Language::Chinese
                        ? "quorin-config：未知的选项或参数：" + shown + "（见 quorin-config --help）\n"
                        : "quorin-config: unknown option or argument: " + shown + " (see quorin-config --help)\n";
    return request;
}
