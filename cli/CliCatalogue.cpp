/*
 * Holds the wording of the command-line program in Chinese and English and hands it out as one
 * catalogue. Each entry ties a CliText value to a pair of texts, Chinese first, and can add a
 * layout for each language where word order changes the arguments. The table is built and checked
 * at compile time, then wrapped in a single constant object that callers reach by reference
 * through CatalogueOf. Most texts are printf-style formats, so an entry is also a contract with
 * the code that fills it in: the number, types and order of the conversions matter as much as the
 * words.
 */
#include "cli/CliCatalogue.h"

namespace {

using Entry = TCatalogueEntry<CliText, CCliLayout>;
// Chinese names how many ports there were first: "4 台电台中 3 台已读取".
constexpr CCliLayout kTotalFirst{true};

// Both texts of an entry must take the same arguments in the same order, as StoppedWriteHalf does
// with %s, %zu, %zu. Summary is the exception: for 3 radios done out of 4 English needs 3 then 4,
// Chinese 4 then 3. Both numbers are %zu, so a swap would print wrong counts without a compiler
// complaint; the kTotalFirst layout marks the Chinese order, and the empty braces leave English at
// the default. Leading spaces and separators, as in SummaryNextFailure or ProgressLeft, belong to
// texts that continue a line. The five baud rates stand in both Help and BaudValues and must
// change together.
constexpr Entry kTexts[] = {
    {CliText::Help,
     {R"(用法: quorin-cli ports [--json]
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
)",
      R"(Usage: quorin-cli ports [--json]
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
)"}},
    {CliText::SeeHelp, {"用法见 quorin-cli --help", "see quorin-cli --help"}},
    {CliText::ArgumentNotText, {"参数中有不是文本的内容（不成对的 UTF-16 代理项）",
                                "an argument is not text (an unpaired UTF-16 surrogate)"}},
    {CliText::CommandPorts, {"串口列表", "ports"}},
    {CliText::CommandConnect, {"连接", "connect"}},
    {CliText::CommandDisconnect, {"断开", "disconnect"}},
    {CliText::CommandRead, {"读取", "read"}},
    {CliText::CommandWrite, {"写入", "write"}},
    {CliText::CommandUpgrade, {"升级程序", "upgrade"}},
    {CliText::CommandDetect, {"查找电台", "detect"}},
    {CliText::OptionNeedsValue, {"%s 缺少参数值", "%s needs a value"}},
    {CliText::OptionNeedsFileName, {"%s 需要文件名", "%s needs a file name"}},
    {CliText::LangValues, {"--lang 只能是 zh 或 en", "--lang takes zh or en"}},
    {CliText::UnknownOption, {"未知选项 %s", "unknown option %s"}},
    {CliText::NoCommand, {"缺少命令", "no command given"}},
    {CliText::UnknownCommand, {"未知命令 %s", "unknown command %s"}},
    {CliText::UnexpectedArgument, {"多余的参数 %s", "unexpected argument %s"}},
    {CliText::UpgradeNeedsFile, {"upgrade 需要固件文件 (.dwn)", "upgrade needs a firmware file (.dwn)"}},
    {CliText::WriteNeedsInput, {"write 需要配置文件 (.cfg) 或 --set", "write needs a .cfg file or --set"}},
    {CliText::BaudValues,
     {"--baud 只能是 9600、19200、38400、57600 或 115200",
      "--baud takes 9600, 19200, 38400, 57600 or 115200"}},
    {CliText::PortsTakesNoPort, {"ports 不接受 --port 或 --baud", "ports takes no --port or --baud"}},
    {CliText::PortMissingOption, {"缺少 --port", "--port is missing"}},
    {CliText::NotAPort,
     {"无效的串口 %s（应为 COM 编号，如 7 或 COM7，或设备路径，如 /dev/ttyUSB0）",
      "not a port: %s (a COM number such as 7 or COM7, or a device path such as /dev/ttyUSB0)"}},
    {CliText::PortTwice, {"串口重复: %s", "port given twice: %s"}},
    {CliText::OptionOnlyWith, {"%s 只能用于 %s", "%s goes with %s only"}},
    {CliText::CfgOnePortOnly, {"--cfg 只能用于一个串口", "--cfg takes one port only"}},
    {CliText::PortsTakesNoTrace, {"ports 不接受 --trace", "ports takes no --trace"}},
    {CliText::SetNeedsKeyValue, {"--set 需要 KEY=VALUE: %s", "--set takes KEY=VALUE: %s"}},
    {CliText::SetUnknownKey, {"--set 的未知项: %s (%s)", "--set: unknown key %s (%s)"}},
    {CliText::ValueNotValid, {"%s \"%s\" 无效：%s", "%s \"%s\" is not valid: %s"}},
    {CliText::OneOf, {"可选: %s", "one of %s"}},
    {CliText::SetSnNeedsUnlock, {"--set sn 需要 --unlock-sn", "--set sn needs --unlock-sn"}},
    {CliText::SetHardwareNeedsUnlock, {"--set hardware 需要 --unlock-hw", "--set hardware needs --unlock-hw"}},
    {CliText::RateNotOfProtocol, {"%s %s 不是协议 %s 提供的速率（可选: %s)", "%s %s is not a rate that protocol %s offers (%s)"}},
    {CliText::ListValueMissing, {"%s 没有值（未选择任何项）", "%s has no value (nothing of its list is chosen)"}},
    {CliText::ValueMissing, {"%s 没有值", "%s has no value"}},
    {CliText::ConfigTooLarge, {"%s 大于 1 MiB，不是配置文件", "%s is larger than 1 MiB: not a configuration file"}},
    {CliText::ConfigUnreadable, {"无法读取配置文件 %s", "cannot read the configuration file %s"}},
    {CliText::ConfigNoKnownKey, {"%s 不是配置文件：没有任何已知的项", "%s is not a configuration file: it names no known key"}},
    {CliText::CfgNotWritten, {"无法写入 %s: %s", "cannot write %s: %s"}},
    {CliText::NamedText, {"%s: %s", "%s: %s"}},
    {CliText::PortWithDevice, {"%s (%s)", "%s (%s)"}},
    {CliText::ResultSucceeded, {"%s: %s成功", "%s: %s succeeded"}},
    {CliText::ResultVerified, {"%s: %s成功，已校验", "%s: %s succeeded; verified"}},
    {CliText::ResultSucceededBut, {"%s: %s成功，但%s", "%s: %s succeeded, but %s"}},
    {CliText::ResultFailed, {"%s: %s失败：%s", "%s: %s failed: %s"}},
    {CliText::ReasonPortNotOpened, {"串口未打开", "the port did not open"}},
    {CliText::ReasonNoReply, {"没有应答", "no reply"}},
    {CliText::ReasonUnexpectedReply, {"应答不符", "unexpected reply"}},
    {CliText::ReasonInvalidValue, {"值无效", "invalid value"}},
    {CliText::ReasonFileUnreadable, {"文件无法读取", "file unreadable"}},
    {CliText::ReasonFileTooShort, {"文件太短", "file too short"}},
    {CliText::ReasonFileNotWholePages, {"文件不是整页", "file not whole pages"}},
    {CliText::ReasonStopped, {"已停止", "stopped"}},
    {CliText::ReasonFileNotWritten, {"文件未写入", "file not written"}},
    {CliText::ReasonReadBackFailed, {"读回失败", "read-back failed"}},
    {CliText::ReasonVerifyDiffers, {"读回不同", "read-back differs"}},
    {CliText::Summary, {"%zu 台电台中 %zu 台%s", "%zu of %zu radios %s"}, {{kTotalFirst, {}}}},
    {CliText::SummaryConnected, {"已连接", "connected"}},
    {CliText::SummaryDisconnected, {"已断开", "disconnected"}},
    {CliText::SummaryRead, {"已读取", "read"}},
    {CliText::SummaryWritten, {"已写入", "written"}},
    {CliText::SummaryUpgraded, {"已升级", "upgraded"}},
    {CliText::SummaryFirstFailure, {"；%s: %s", "; %s: %s"}},
    {CliText::SummaryNextFailure, {"，%s: %s", ", %s: %s"}},
    {CliText::VerifyDifference, {"  %s: 写入 %s，读回 %s", "  %s: written %s, read back %s"}},
    {CliText::VerifyDiffers, {"读回有 %zu 处不同", "the read-back differs in %zu value(s)"}},
    {CliText::VerifyStopped, {"读回（--verify）已被 %s 停止", "the read-back (--verify) was stopped by %s"}},
    {CliText::VerifyFailed, {"读回失败：%s", "the read-back failed: %s"}},
    {CliText::SignalNumber, {"signal %d", "signal %d"}},
    {CliText::StoppedOutputLost, {"因标准输出无法写入而停止", "stopped as standard output could not be written"}},
    {CliText::StoppedBySignal, {"已被 %s 停止", "stopped by %s"}},
    {CliText::StoppedUpgrade,
     {"%s。警告：电台停留在引导程序中，请重新升级以完成",
      "%s. Warning: the radio is left in its loader; run the upgrade again to finish it"}},
    {CliText::StoppedWriteReading,
     {"%s（正在读取电台现有参数，尚未写入任何内容）：写入未完成，电台未改变",
      "%s while reading what the radio holds, before anything was written: the write was left unfinished; the radio is unchanged"}},
    {CliText::StoppedWriteHalf,
     {"%s（已发送 %zu / %zu 条命令）：写入未完成。警告：电台只写入了一部分，请重新写入以完成",
      "%s after %zu of %zu commands: the write was left unfinished. Warning: the radio is half-written; write again to finish it"}},
    {CliText::StoppedBefore, {"%s（%s 之前）：%s未完成", "%s before %s: the %s was left unfinished"}},
    {CliText::StoppedBeforeWrite,
     {"%s（%s 之前）：%s未完成；电台未改变",
      "%s before %s: the %s was left unfinished; the radio is unchanged"}},
    {CliText::Stopping, {"正在停止：当前页结束后停止升级", "stopping: the upgrade ends after the current page"}},
    {CliText::ProgressSent, {"%5.1f%%  %llu/%llu 字节  %.1f KiB/s", "%5.1f%%  %llu/%llu bytes  %.1f KiB/s"}},
    {CliText::ProgressLeft, {"  剩余 %lld:%02lld", "  %lld:%02lld left"}},
    {CliText::DetectFound, {"找到", "found"}},
    {CliText::DetectNone, {"无", "none"}},
    {CliText::DetectConfig, {"%s: 电台在 %u 波特率，处于配置模式", "%s: radio at %u baud, in configuration mode"}},
    {CliText::DetectConfigFirmware,
     {"%s: 电台在 %u 波特率，处于配置模式，固件 %s",
      "%s: radio at %u baud, in configuration mode, firmware %s"}},
    {CliText::DetectConfigSerial,
     {"%s: 电台在 %u 波特率，处于配置模式，序列号 %s",
      "%s: radio at %u baud, in configuration mode, serial number %s"}},
    {CliText::DetectConfigFirmwareSerial,
     {"%s: 电台在 %u 波特率，处于配置模式，固件 %s，序列号 %s",
      "%s: radio at %u baud, in configuration mode, firmware %s, serial number %s"}},
    {CliText::DetectNormal,
     {"%s: 电台在 %u 波特率，处于正常模式（只应答进入配置模式的命令）；已让它回到正常模式",
      "%s: radio at %u baud, in normal mode (it answered only the request for configuration mode); left in normal mode"}},
    {CliText::DetectLeftInConfig,
     {"在 %u 波特率有电台应答了进入配置模式的命令，但没有确认退出：它可能仍处于配置模式；用 quorin-cli --port %s --baud %u disconnect 让它回到正常模式",
      "a radio at %u baud answered the request for configuration mode but did not confirm leaving it: it may be left in configuration mode; quorin-cli --port %s --baud %u disconnect takes it out"}},
    {CliText::DetectStopped, {"%s: 查找已停止（已试 %s）", "%s: detect stopped (tried %s)"}},
    {CliText::DetectNoRadio, {"%s: 在 %s 波特率下都没有电台应答", "%s: no radio answered at %s baud"}},
    {CliText::NoSerialPorts, {"没有串口", "no serial ports"}},
    {CliText::PortSerialNumber, {"  序列号 %s", "  serial %s"}},
    {CliText::CaptionChannel, {"频道%d:", "Channel%d:"}},
    {CliText::CaptionProtocolType, {"协议类型:", "Protocol Type:"}},
    {CliText::CaptionCurrentChannel, {"当前频道:", "Current Channel:"}},
    {CliText::CaptionPortBaudRate, {"串口波特率:", "Port BaudRate:"}},
    {CliText::CaptionLinkBaudRate, {"空中波特率:", "Link BaudRate:"}},
    {CliText::CaptionSerialNumber, {"序列号:", "SN:"}},
    {CliText::CaptionHardware, {"硬件版本:", "Hardware:"}},
    {CliText::CaptionFirmware, {"固件版本:", "Firmware:"}},
    {CliText::CaptionSubFirmware, {"子固件版本:", "Sub Firmware:"}},
    {CliText::CannotWrite, {"无法写入%s: %s", "cannot write %s: %s"}},
    {CliText::StandardOutput, {"标准输出", "standard output"}},
    {CliText::TraceStandardError, {"跟踪（标准错误）", "the trace (standard error)"}},
    {CliText::TraceFile, {"跟踪文件 %s", "the trace file %s"}},
};
// Runs while compiling, over the whole table, so an arrangement that InMessageOrder rejects stops
// the build instead of showing a user the wrong message. It looks at the entries' arrangement and
// cannot tell whether the two languages of an entry agree in their conversions; that has to be
// compared by eye whenever a text changes. Put a new entry at the place its CliText value calls
// for, not simply at the end of the table.
static_assert(InMessageOrder(kTexts));

}  // namespace

// The parameter has no name because its value is never looked at: CliText::Help and
// CliText::Summary both give the same catalogue. Only its type counts, which lets overload
// resolution pick this catalogue from a message's enum type alone, so generic code can pass
// whichever message it has at hand. The function sits outside the unnamed namespace, since it is
// the way in from other source files, while the table, its entry alias and the layout constant
// stay private to this one.
const TCatalogue<CliText, CCliLayout>& CatalogueOf(CliText) {
    // Being constexpr, the catalogue is built by the compiler from kTexts: no work is left for the
    // first call, no lock is needed when several threads call at once, and it can be used even
    // while other static objects are still being set up. This also means every entry must remain a
    // constant expression; a text put together at run time would not compile here. kTexts has
    // static storage too, so it lives as long as the catalogue made from it.
    static constexpr TCatalogue<CliText, CCliLayout> kCatalogue(kTexts);
    // The reference stays valid after the return because the object is static, not on the stack;
    // without that keyword callers would be left with a dangling reference. Each call returns the
    // same object, which is const, so callers can keep the reference, share it between threads and
    // must not delete it.
    return kCatalogue;
}
