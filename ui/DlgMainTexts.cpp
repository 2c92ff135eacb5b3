// The text table and the application of a language: texts, tooltips, captions, widths,
// drop-down rectangles and the window title.
#include <cstdio>

#include "ui/DlgMain.h"
#include "ui/controls/GroupBoxUI.h"

const char* const DlgMain::kTitleChinese = "璞拓外置电台配置工具-V001.02.00";
const char* const DlgMain::kTitleEnglish = "Quorin Configuration Tool-V001.02.00";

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

void DlgMain::BuildTextTable() {
    auto add = [this](CControlUI* control, const std::string& chinese, const std::string& english) {
        m_textTable.push_back({control, chinese, english});
    };
    add(m_pConnectButton, "连接", "Connect");
    add(m_pDisconnectButton, "断开", "Disconnect");
    add(m_pReadButton, "读取", "Read");
    add(m_pWriteButton, "写入", "Write");
    add(m_pImportButton, "导入配置", "Import Config");
    add(m_pExportButton, "导出配置", "Export Config");
    add(m_pFileHeader, "文件", "File");
    add(m_pLanguageHeader, "语言", "Language");
    add(m_pHelpHeader, "帮助", "Help");
    add(m_pDefaultButton, "默认值", "Default");
    add(m_pConnectItem, "连接", "Connect");
    add(m_pDisconnectItem, "断开", "Disconnect");
    add(m_pReadItem, "读取", "Read");
    add(m_pWriteItem, "写入", "Write");
    add(m_pUpgradeItem, "升级程序", "Upgrade Firmware");
    add(m_pImportItem, "导入配置", "Import Config");
    add(m_pExportItem, "导出配置", "Export Config");
    add(m_pExitItem, "退出", "Exit");
    add(m_pLanguageItem, "英语", "Chinese");
    add(m_pAboutItem, "关于...", "About...");
    add(m_pTitleLabel, kTitleChinese, kTitleEnglish);
    add(m_pProtocolLabel, "协议类型:", "Protocol Type:");
    add(m_pCurrentChannelLabel, "当前频道:", "Current Channel:");
    add(m_pPortBaudLabel, "串口波特率:", "Port BaudRate:");
    add(m_pLinkBaudLabel, "空中波特率:", "Link BaudRate:");
    add(m_pHighPowerLabel, "高功率:", "High Power:");
    add(m_pLowPowerLabel, "低功率:", "Low Power:");
    add(m_pSnLabel, "序列号:", "SN:");
    add(m_pHardwareLabel, "硬件版本:", "Hardware:");
    add(m_pFirmwareLabel, "固件版本:", "Firmware:");
    add(m_pSubFirmwareLabel, "子固件版本:", "Sub Firmware:");
    add(m_pPortLabel, "串口号:", "Port:");
    add(m_pRateLabel, "波特率:", "Rate:");
    for (int i = 0; i < kChannelSlots; ++i) {
        char chinese[32];
        char english[32];
        std::snprintf(chinese, sizeof chinese, "频道%d:", i);
        std::snprintf(english, sizeof english, "Channel%d:", i);
        add(m_pChannelLabels[i], chinese, english);
    }
}

void DlgMain::SetWidthRun(CControlUI* first, CControlUI* last, int width) {
    auto it = m_textTable.begin();
    while (it != m_textTable.end() && it->pControl != first) ++it;
    for (; it != m_textTable.end(); ++it) {
        it->pControl->SetFixedWidth(width);
        if (it->pControl == last) break;
    }
}

void DlgMain::ApplyLanguage() {
    const bool zh = m_bChinese;
    const std::string unlock = zh ? "解锁" : "Unlock";
    m_pSnUnlockButton->SetText(unlock);
    m_pHardwareUnlockButton->SetText(unlock);

    m_pMinimizeButton->SetToolTip(zh ? "最小化" : "Minimize");
    m_pCloseButton->SetToolTip(zh ? "关闭" : "Close");
    m_pHardwareEdit->SetToolTip(zh ? "最长4个字符" : "Max Char:4");

    m_pPortGroup->SetCaption(zh ? "端口设置" : "Communication Port");
    m_pFrequencyGroup->SetCaption(zh ? "发射频率(MHZ)" : "TX Frequency(MHZ)");

    SetWidthRun(m_pChannelLabels[0], m_pChannelLabels[kChannelSlots - 1], zh ? 36 : 58);
    // Room for an Unlock button with its text's margins, and beside it "硬件版本:" or
    // "Hardware:" whole and clear of the button.
    SetWidthRun(m_pProtocolLabel, m_pSubFirmwareLabel, zh ? 90 : 112);
    SetWidthRun(m_pPortLabel, m_pRateLabel, zh ? 42 : 32);
    m_pLanguageHeader->SetFixedWidth(zh ? 42 : 72);

    const CDropDownRects& rects = zh ? kChineseRects : kEnglishRects;
    m_pFileDropDown->SetFloatPos(rects.rcFile);
    m_pLanguageDropDown->SetFloatPos(rects.rcLanguage);
    m_pHelpDropDown->SetFloatPos(rects.rcHelp);

    for (const CControlUIEx& entry : m_textTable) entry.pControl->SetText(zh ? entry.sChinese : entry.sEnglish);

    // Of the lists only the current channel's entries have a language: they are renamed in
    // place, so that every list keeps its entries and its selection (values just read from a
    // radio, the connection rate that is saved at the end).
    const std::vector<std::string> channels = CurrentChannelEntries(zh);
    for (int i = 0; i < m_pCurrentChannelList->GetCount() && i < static_cast<int>(channels.size()); ++i) {
        m_pCurrentChannelList->GetItemAt(i)->SetText(channels[static_cast<size_t>(i)]);
    }
    m_pCurrentChannelList->Invalidate();

    // The SN and hardware labels give up the width of the Unlock button beside them; the
    // button keeps 4 pixels between its text and each edge, as the other buttons do at least.
    m_pSnUnlockButton->SetFixedWidth(zh ? 32 : 47);
    m_pHardwareUnlockButton->SetFixedWidth(zh ? 32 : 47);
    m_pSnLabel->SetFixedWidth(zh ? 58 : 65);
    m_pHardwareLabel->SetFixedWidth(zh ? 58 : 65);

    SetWindowText(zh ? kTitleChinese : kTitleEnglish);
    // The file dialogs and message boxes speak the window's language too.
    GetDesktopServices().SetDialogLanguage(zh ? "zh_CN" : "en");
}

void DlgMain::SwitchLanguage() {
    m_bChinese = !m_bChinese;
    ApplyLanguage();
}
