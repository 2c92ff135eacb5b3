#include "parameters/CoreTexts.h"

namespace {

using Entry = TCatalogueEntry<CoreText>;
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
};
static_assert(InMessageOrder(kTexts));

}  // namespace

const TCatalogue<CoreText>& CatalogueOf(CoreText) {
    static constexpr TCatalogue<CoreText> kCatalogue(kTexts);
    return kCatalogue;
}
