// The text table and the application of a language: texts, tooltips, captions, widths,
// drop-down rectangles and the window title.
#include <cstdio>

#include "ui/MainTexts.h"

#include "kit/UIPlatform.h"
#include "kit/WindowImplBase.h"
#include "parameters/RadioParameters.h"
#include "ui/ListEntries.h"
#include "ui/MainView.h"
#include "ui/controls/GroupBoxUI.h"

const char* const CMainTexts::kTitleChinese = "璞拓外置电台配置工具-V001.02.00";
const char* const CMainTexts::kTitleEnglish = "Quorin Configuration Tool-V001.02.00";

namespace {

struct CDropDownRects {
    CDuiRect rcFile;
    CDuiRect rcLanguage;
    CDuiRect rcHelp;
};
// In English the drop-downs are 30 pixels wider, and Help moves right with its header.
constexpr CDropDownRects kChineseRects{{10, 63, 100, 228}, {52, 63, 142, 85}, {94, 63, 184, 85}};
constexpr CDropDownRects kEnglishRects{{10, 63, 130, 228}, {52, 63, 172, 85}, {124, 63, 244, 85}};

}  // namespace

void CMainTexts::BuildTable(const CMainControls& ui, const CMainView& view) {
    auto add = [this](CControlUI* control, const std::string& chinese, const std::string& english) {
        m_table.push_back({control, chinese, english});
    };
    add(ui.pConnectButton, "连接", "Connect");
    add(ui.pDisconnectButton, "断开", "Disconnect");
    add(ui.pReadButton, "读取", "Read");
    add(ui.pWriteButton, "写入", "Write");
    add(ui.pImportButton, "导入配置", "Import Config");
    add(ui.pExportButton, "导出配置", "Export Config");
    add(ui.pFileHeader, "文件", "File");
    add(ui.pLanguageHeader, "语言", "Language");
    add(ui.pHelpHeader, "帮助", "Help");
    add(ui.pDefaultButton, "默认值", "Default");
    add(ui.pConnectItem, "连接", "Connect");
    add(ui.pDisconnectItem, "断开", "Disconnect");
    add(ui.pReadItem, "读取", "Read");
    add(ui.pWriteItem, "写入", "Write");
    add(ui.pUpgradeItem, "升级程序", "Upgrade Firmware");
    add(ui.pImportItem, "导入配置", "Import Config");
    add(ui.pExportItem, "导出配置", "Export Config");
    add(ui.pExitItem, "退出", "Exit");
    add(ui.pLanguageItem, "英语", "Chinese");
    add(ui.pAboutItem, "关于...", "About...");
    add(ui.pTitleLabel, kTitleChinese, kTitleEnglish);
    // The values' labels, by the value they name; from the protocol's to the sub-firmware's
    // they take one width.
    static const struct {
        RadioField field;
        const char* pszChinese;
        const char* pszEnglish;
    } kValueLabels[] = {
        {RadioField::ProtocolType, "协议类型:", "Protocol Type:"},
        {RadioField::CurrentChannel, "当前频道:", "Current Channel:"},
        {RadioField::PortBaudRate, "串口波特率:", "Port BaudRate:"},
        {RadioField::LinkBaudRate, "空中波特率:", "Link BaudRate:"},
        {RadioField::HighPower, "高功率:", "High Power:"},
        {RadioField::LowPower, "低功率:", "Low Power:"},
        {RadioField::SerialNumber, "序列号:", "SN:"},
        {RadioField::HardwareVersion, "硬件版本:", "Hardware:"},
        {RadioField::FirmwareVersion, "固件版本:", "Firmware:"},
        {RadioField::SubFirmwareVersion, "子固件版本:", "Sub Firmware:"},
    };
    for (const auto& label : kValueLabels) add(view.FieldLabel(label.field, 0), label.pszChinese, label.pszEnglish);
    add(ui.pPortLabel, "串口号:", "Port:");
    add(ui.pRateLabel, "波特率:", "Rate:");
    for (int i = 0; i < kChannelSlots; ++i) {
        char chinese[32];
        char english[32];
        std::snprintf(chinese, sizeof chinese, "频道%d:", i);
        std::snprintf(english, sizeof english, "Channel%d:", i);
        add(ui.pChannelLabels[static_cast<size_t>(i)], chinese, english);
    }
}

void CMainTexts::SetWidthRun(CControlUI* first, CControlUI* last, int width) const {
    auto it = m_table.begin();
    while (it != m_table.end() && it->pControl != first) ++it;
    for (; it != m_table.end(); ++it) {
        it->pControl->SetFixedWidth(width);
        if (it->pControl == last) break;
    }
}

void CMainTexts::Apply(const CMainControls& ui, WindowImplBase& window) const {
    const bool zh = m_bChinese;
    const std::string unlock = zh ? "解锁" : "Unlock";
    ui.pSnUnlockButton->SetText(unlock);
    ui.pHardwareUnlockButton->SetText(unlock);

    ui.pMinimizeButton->SetToolTip(zh ? "最小化" : "Minimize");
    ui.pCloseButton->SetToolTip(zh ? "关闭" : "Close");
    ui.pHardwareEdit->SetToolTip(zh ? "最长4个字符" : "Max Char:4");

    ui.pPortGroup->SetCaption(zh ? "端口设置" : "Communication Port");
    ui.pFrequencyGroup->SetCaption(zh ? "发射频率(MHZ)" : "TX Frequency(MHZ)");

    SetWidthRun(ui.pChannelLabels[0], ui.pChannelLabels[kChannelSlots - 1], zh ? 36 : 58);
    // Room for an Unlock button with its text's margins, and beside it "硬件版本:" or
    // "Hardware:" whole and clear of the button.
    SetWidthRun(ui.pProtocolLabel, ui.pSubFirmwareLabel, zh ? 90 : 112);
    SetWidthRun(ui.pPortLabel, ui.pRateLabel, zh ? 42 : 32);
    ui.pLanguageHeader->SetFixedWidth(zh ? 42 : 72);

    const CDropDownRects& rects = zh ? kChineseRects : kEnglishRects;
    ui.pFileDropDown->SetFloatPos(rects.rcFile);
    ui.pLanguageDropDown->SetFloatPos(rects.rcLanguage);
    ui.pHelpDropDown->SetFloatPos(rects.rcHelp);

    for (const CEntry& entry : m_table) entry.pControl->SetText(zh ? entry.sChinese : entry.sEnglish);

    // Of the lists only the current channel's entries have a language: they are renamed in
    // place, so that every list keeps its entries and its selection (values just read from a
    // radio, the connection rate that is saved at the end).
    const std::vector<std::string> channels = CurrentChannelEntries(GetLanguage());
    for (int i = 0; i < ui.pCurrentChannelList->GetCount() && i < static_cast<int>(channels.size()); ++i) {
        ui.pCurrentChannelList->GetItemAt(i)->SetText(channels[static_cast<size_t>(i)]);
    }
    ui.pCurrentChannelList->Invalidate();

    // The SN and hardware labels give up the width of the Unlock button beside them; the
    // button keeps 4 pixels between its text and each edge, as the other buttons do at least.
    ui.pSnUnlockButton->SetFixedWidth(zh ? 32 : 47);
    ui.pHardwareUnlockButton->SetFixedWidth(zh ? 32 : 47);
    ui.pSnLabel->SetFixedWidth(zh ? 58 : 65);
    ui.pHardwareLabel->SetFixedWidth(zh ? 58 : 65);

    window.SetWindowText(zh ? kTitleChinese : kTitleEnglish);
    // The file dialogs and message boxes speak the window's language too.
    GetDesktopServices().SetDialogLanguage(zh ? "zh_CN" : "en");
}
