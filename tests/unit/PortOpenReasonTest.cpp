// The command line's reason for a port that did not open, for each cause in both languages:
// each names its own cause with its own hint, and the hint to list the ports goes only with a
// port that is not there.
#include <gtest/gtest.h>

#include <string>

#include "radio_link/RadioFailureText.h"

namespace {

std::string Reason(const std::string& device, SerialOpenError error, Language language) {
    CRadioResult result;
    result.bOpenTried = true;
    result.port.nPort = 9;
    result.failure = RadioFailure::PortNotOpened;
    result.openError = error;
    result.sDevice = device;
    return RadioFailureText(result, language, FailureReader::CommandLine,
                            [](RadioField, int) { return std::string("value"); });
}

}  // namespace

TEST(PortOpenReason, EachCauseHasItsOwnTextAndHint) {
    const struct {
        const char* name;
        std::string device;
        SerialOpenError error;
        Language language;
        std::string text;  // the whole reason
    } cases[] = {
        {"not listed", "", SerialOpenError::None, Language::English, "COM9 is not in the port list (quorin-cli ports lists the ports)"},
        {"not listed", "", SerialOpenError::None, Language::Chinese, "COM9 不在串口列表中（quorin-cli ports 列出现有串口）"},
        {"missing", "/dev/ttyUSB0", SerialOpenError::Missing, Language::English,
         "cannot open /dev/ttyUSB0: the port does not exist: the device is missing or unplugged (quorin-cli ports lists the ports)"},
        {"missing", "/dev/ttyUSB0", SerialOpenError::Missing, Language::Chinese,
         "无法打开 /dev/ttyUSB0: 串口不存在：设备已拔出或未连接（quorin-cli ports 列出现有串口）"},
        {"busy", "/dev/ttyUSB0", SerialOpenError::Busy, Language::English,
         "cannot open /dev/ttyUSB0: the port is busy: another program holds it (for example ModemManager or brltty)"},
        {"busy", "/dev/ttyUSB0", SerialOpenError::Busy, Language::Chinese,
         "无法打开 /dev/ttyUSB0: 串口被占用：另一个程序正在使用它（例如 ModemManager 或 brltty）"},
        {"no permission", "/dev/ttyUSB0", SerialOpenError::Permission, Language::English,
         "cannot open /dev/ttyUSB0: no permission to open the port: join the dialout group and log in again"},
        {"no permission", "/dev/ttyUSB0", SerialOpenError::Permission, Language::Chinese,
         "无法打开 /dev/ttyUSB0: 没有打开串口的权限：请把用户加入 dialout 组后重新登录"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reason(c.device, c.error, c.language), c.text) << c.name << (c.language == Language::Chinese ? " (zh)" : " (en)");
    }
}
