// The main window's tree and layout through the kit's model, in both languages.
#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "kit/UIManager.h"
#include "kit/qt/QtRenderer.h"
#include "tests/support/app/MainWindowFixture.h"
#include "ui/controls/GroupBoxUI.h"
#include "ui/controls/LabelAndComboUI.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

class MainWindowLayout : public CMainWindowFixture {
protected:
    void Layout() {
        CPaintManagerUI& pm = Dlg().GetManager();
        pm.UpdateLayout();
    }
    CContainerUI* Root() { return dynamic_cast<CContainerUI*>(Dlg().GetManager().FindControl("main")); }
    CControlUI* Body() { return Root()->GetItemAt(2); }
};

// What changes with the language, in one row per language.
struct LanguageLayout {
    bool bChinese;
    int nChannelLabel;
    int nParameterLabel;
    int nSnLabel;
    int nPortLabel;
    int nLanguageHeader;
    int nUnlock;
    CDuiRect rcFile;
    CDuiRect rcLanguage;
    CDuiRect rcHelp;
    int nPortCaption;
    int nFrequencyCaption;
};

// The parameter labels are 90 and 112 wide (58 and 65 beside an Unlock button of 32 and 47),
// so that an Unlock button's text has its margins and "硬件版本:" or "Hardware:" stays whole.
const LanguageLayout kLayouts[] = {
    {true, 36, 90, 58, 42, 42, 32, {10, 63, 100, 228}, {52, 63, 142, 85}, {94, 63, 184, 85}, 55, 89},
    {false, 58, 112, 65, 32, 72, 47, {10, 63, 130, 228}, {52, 63, 172, 85}, {124, 63, 244, 85}, 122, 115},
};

}  // namespace

TEST_F(MainWindowLayout, SkinRootAndFixedRectangles) {
    DlgMain& dlg = CreateWindow();
    Layout();
    CPaintManagerUI& pm = dlg.GetManager();
    EXPECT_EQ(pm.GetClientSize(), (CDuiSize{588, 489}));
    EXPECT_EQ(pm.GetCaptionRect(), (CDuiRect{0, 0, 0, 36}));
    EXPECT_EQ(pm.GetRoundCorner(), (CDuiSize{5, 5}));
    EXPECT_EQ(pm.GetDefaultFontColor(), 0xFF386382u);
    ASSERT_EQ(pm.GetFontCount(), 3);
    EXPECT_EQ(pm.GetFont(0).nSize, 12);
    EXPECT_TRUE(pm.GetFont(1).bBold);
    EXPECT_EQ(pm.GetFont(1).nSize, 13);
    EXPECT_EQ(pm.GetFont(2).nSize, 11);
    const std::string scroll = pm.GetDefaultAttributeList("VScrollBar");
    EXPECT_NE(scroll.find("button1normalimage=\"res='159' restype='png' source='0,90,16,106' mask='#FFFF00FF'\""),
              std::string::npos);
    EXPECT_NE(scroll.find("thumbhotimage=\"res='159' restype='png' source='18,126,34,142' corner='2,2,2,2' "
                          "mask='#FFFF00FF'\""),
              std::string::npos);
    EXPECT_NE(scroll.find("bkdisabledimage=\"res='159' restype='png' source='54,162,70,178'"), std::string::npos);

    CContainerUI* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCount(), 6);
    EXPECT_EQ(root->GetBorderSize(), 2);
    EXPECT_EQ(root->GetBkColor(), 0xFFD1E8F5u);
    EXPECT_EQ(root->GetBkColor2(), 0xFFC6E0F1u);

    // Title bar buttons hang 4 pixels below the top; the close button ends 5 from the right.
    EXPECT_EQ(dlg.m_pCloseButton->GetPos(), (CDuiRect{538, 4, 583, 21}));
    EXPECT_EQ(dlg.m_pMinimizeButton->GetPos(), (CDuiRect{512, 4, 538, 21}));
    EXPECT_EQ(dlg.m_pTitleLabel->GetPos().GetWidth(), 300);

    // Body: 584 x 423, 548 x 388 inside; three columns of 151, 216, 150 with 15 between.
    EXPECT_EQ(Body()->GetPos(), (CDuiRect{2, 64, 586, 487}));
    EXPECT_EQ(dlg.m_pFrequencyGroup->GetPos(), (CDuiRect{20, 81, 171, 469}));
    CControlUI* column2 = dlg.m_pStatusLabel->GetParent()->GetParent();
    EXPECT_EQ(column2->GetPos(), (CDuiRect{186, 81, 402, 469}));
    CControlUI* column3 = dlg.m_pExportButton->GetParent();
    EXPECT_EQ(column3->GetPos(), (CDuiRect{417, 81, 567, 469}));

    // Export Config, the status box and the frequency frame end on the same line.
    const int bottom = 469;
    EXPECT_EQ(dlg.m_pExportButton->GetPos().bottom, bottom);
    EXPECT_EQ(dlg.m_pStatusLabel->GetParent()->GetPos().bottom, bottom);
    EXPECT_EQ(dlg.m_pFrequencyGroup->GetPos().bottom, bottom);
    EXPECT_EQ(dlg.m_pStatusLabel->GetPos(), (CDuiRect{187, 448, 401, 468}));
    for (CButtonUI* b : {dlg.m_pConnectButton, dlg.m_pReadButton, dlg.m_pWriteButton, dlg.m_pDisconnectButton,
                         dlg.m_pImportButton, dlg.m_pExportButton}) {
        EXPECT_EQ(b->GetPos().GetHeight(), 25);
        EXPECT_EQ(b->GetNormalImage(), "res='160' restype='png' corner='2,2,2,2'");
        EXPECT_EQ(b->GetDisabledImage(), "res='169' restype='png' corner='2,2,2,2'");
    }
    EXPECT_EQ(dlg.m_pConnectButton->GetPos().top, 81 + 24 + 28 + 90 + 16);
    EXPECT_EQ(dlg.m_pSnUnlockButton->GetFixedHeight(), 22);
    EXPECT_EQ(dlg.m_pDefaultButton->GetPos().GetHeight(), 22);

    // Channel rows: 125 wide inside the frame; rows 0 and 9 and the power rows are in no tree.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(dlg.m_pChannelRows[i]->IsReallyVisible()) << i;
        EXPECT_EQ(dlg.m_pChannelRows[i]->GetPos().GetWidth(), 125) << i;
        EXPECT_EQ(dlg.m_pChannelRows[i]->GetParent(), dlg.m_pFrequencyGroup->GetContentLayout());
        EXPECT_EQ(dlg.m_pChannelEdits[i]->GetMaxChar(), 9);
        EXPECT_EQ(dlg.m_pChannelEdits[i]->GetToolTip(), "410.00000MHZ～470.00000MHZ");
    }
    EXPECT_EQ(dlg.m_pChannelEdits[1]->GetPos().GetWidth(), 89);
    EXPECT_LT(dlg.m_pChannelRows[1]->GetPos().top, dlg.m_pChannelRows[8]->GetPos().top);
    for (CControlUI* hidden : {static_cast<CControlUI*>(dlg.m_pChannelRows[0]),
                               static_cast<CControlUI*>(dlg.m_pChannelRows[9]),
                               static_cast<CControlUI*>(dlg.m_pHighPowerList->GetParent()),
                               static_cast<CControlUI*>(dlg.m_pLowPowerList->GetParent())}) {
        EXPECT_EQ(hidden->GetParent(), nullptr);
        EXPECT_EQ(hidden->GetManager(), nullptr);
    }
    // The group's content: spacer, rows 1..8 and Default, each followed by a spacer.
    EXPECT_EQ(dlg.m_pFrequencyGroup->GetContentLayout()->GetCount(), 19);
    EXPECT_EQ(dlg.m_pPortGroup->GetContentLayout()->GetCount(), 5);

    // Drop-downs: hidden, floating, with their items.
    EXPECT_EQ(root->GetItemAt(3), dlg.m_pHelpDropDown);
    EXPECT_EQ(root->GetItemAt(4), dlg.m_pLanguageDropDown);
    EXPECT_EQ(root->GetItemAt(5), dlg.m_pFileDropDown);
    for (CVerticalLayoutUI* d : {dlg.m_pHelpDropDown, dlg.m_pLanguageDropDown, dlg.m_pFileDropDown}) {
        EXPECT_FALSE(d->IsVisible());
        EXPECT_TRUE(d->IsFloat());
        EXPECT_EQ(d->GetBkColor(), 0xEEEEEEEEu);
        EXPECT_EQ(d->GetBorderColor(), 0xFFFFC700u);
    }
    EXPECT_EQ(dlg.m_pFileDropDown->GetCount(), 11);
    EXPECT_EQ(dlg.m_pExitItem->GetFixedHeight(), 20);
    EXPECT_EQ(dlg.m_pExitItem->GetFont(), 2);
    EXPECT_EQ(dlg.m_pExitItem->GetTextPadding(), (CDuiRect{12, 2, 0, 0}));
}

TEST_F(MainWindowLayout, LanguageWidthsAndDropDownRectangles) {
    DlgMain& dlg = CreateWindow();
    for (const LanguageLayout& l : kLayouts) {
        if (dlg.m_bChinese != l.bChinese) dlg.SwitchLanguage();
        Layout();
        SCOPED_TRACE(l.bChinese ? "Chinese" : "English");
        for (CLabelUI* label : dlg.m_pChannelLabels) EXPECT_EQ(label->GetFixedWidth(), l.nChannelLabel);
        for (CLabelUI* label : {dlg.m_pProtocolLabel, dlg.m_pCurrentChannelLabel, dlg.m_pPortBaudLabel,
                                dlg.m_pLinkBaudLabel, dlg.m_pHighPowerLabel, dlg.m_pLowPowerLabel,
                                dlg.m_pFirmwareLabel, dlg.m_pSubFirmwareLabel}) {
            EXPECT_EQ(label->GetFixedWidth(), l.nParameterLabel);
        }
        EXPECT_EQ(dlg.m_pSnLabel->GetFixedWidth(), l.nSnLabel);
        EXPECT_EQ(dlg.m_pHardwareLabel->GetFixedWidth(), l.nSnLabel);
        EXPECT_EQ(dlg.m_pPortLabel->GetFixedWidth(), l.nPortLabel);
        EXPECT_EQ(dlg.m_pRateLabel->GetFixedWidth(), l.nPortLabel);
        EXPECT_EQ(dlg.m_pLanguageHeader->GetPos().GetWidth(), l.nLanguageHeader);
        EXPECT_EQ(dlg.m_pSnUnlockButton->GetPos().GetWidth(), l.nUnlock);
        EXPECT_EQ(dlg.m_pHardwareUnlockButton->GetPos().GetWidth(), l.nUnlock);
        // The SN line is as wide as a parameter label, Unlock button and label together.
        EXPECT_EQ(dlg.m_pSnEdit->GetPos().left, dlg.m_pFirmwareEdit->GetPos().left);

        // Shown, each drop-down lies at its rectangle in window coordinates.
        for (auto [dropDown, rc] : {std::pair{dlg.m_pFileDropDown, l.rcFile}, std::pair{dlg.m_pLanguageDropDown, l.rcLanguage},
                                    std::pair{dlg.m_pHelpDropDown, l.rcHelp}}) {
            EXPECT_EQ(dropDown->GetFloatPos(), rc);
            dropDown->SetVisible(true);
            Layout();
            EXPECT_EQ(dropDown->GetPos(), rc);
            dropDown->SetVisible(false);
        }
        EXPECT_EQ(dlg.m_pExitItem->GetParent(), dlg.m_pFileDropDown);
        // Each drop-down starts under its header button.
        EXPECT_EQ(dlg.m_pHelpHeader->GetPos().left, l.rcHelp.left);
        EXPECT_EQ(dlg.m_pLanguageHeader->GetPos().left, l.rcLanguage.left);
        EXPECT_EQ(dlg.m_pFileHeader->GetPos(), (CDuiRect{10, 45, 52, 64}));

        EXPECT_EQ(dlg.m_pPortGroup->GetCaptionLabel()->GetFixedWidth(), l.nPortCaption);
        EXPECT_EQ(dlg.m_pFrequencyGroup->GetCaptionLabel()->GetFixedWidth(), l.nFrequencyCaption);
    }
}

TEST_F(MainWindowLayout, TextsOfBothLanguages) {
    DlgMain& dlg = CreateWindow();
    ASSERT_EQ(dlg.m_textTable.size(), 43u);
    struct Probe {
        CControlUI* control;
        const char* chinese;
        const char* english;
    };
    const Probe probes[] = {
        {dlg.m_pConnectButton, "连接", "Connect"},
        {dlg.m_pExitItem, "退出", "Exit"},
        {dlg.m_pLanguageItem, "英语", "Chinese"},
        {dlg.m_pAboutItem, "关于...", "About..."},
        {dlg.m_pTitleLabel, "璞拓外置电台配置工具-V001.02.00", "Quorin Configuration Tool-V001.02.00"},
        {dlg.m_pSubFirmwareLabel, "子固件版本:", "Sub Firmware:"},
        {dlg.m_pChannelLabels[3], "频道3:", "Channel3:"},
        {dlg.m_pChannelLabels[9], "频道9:", "Channel9:"},
        {dlg.m_pSnUnlockButton, "解锁", "Unlock"},
        {dlg.m_pPortGroup->GetCaptionLabel(), "端口设置", "Communication Port"},
        {dlg.m_pFrequencyGroup->GetCaptionLabel(), "发射频率(MHZ)", "TX Frequency(MHZ)"},
    };
    for (int round = 0; round < 3; ++round) {
        const bool zh = dlg.m_bChinese;
        for (const Probe& p : probes) EXPECT_EQ(p.control->GetText(), zh ? p.chinese : p.english);
        EXPECT_EQ(dlg.m_pCloseButton->GetToolTip(), zh ? "关闭" : "Close");
        EXPECT_EQ(dlg.m_pHardwareEdit->GetToolTip(), zh ? "最长4个字符" : "Max Char:4");
        EXPECT_EQ(dlg.GetWindowText(), zh ? "璞拓外置电台配置工具-V001.02.00" : "Quorin Configuration Tool-V001.02.00");
        dlg.SwitchLanguage();
    }
}

namespace {

// Every label and button of the window shown, with text.
void CollectTexts(CControlUI* control, std::vector<CLabelUI*>& out) {
    // A combo's entries are drawn in its drop-down list, not in the window.
    if (!control || !control->IsVisible() || dynamic_cast<CComboBoxUI*>(control)) return;
    if (auto* label = dynamic_cast<CLabelUI*>(control);
        label && !dynamic_cast<CEditUI*>(control) && !label->GetText().empty())
        out.push_back(label);
    if (auto* container = dynamic_cast<CContainerUI*>(control))
        for (const auto& child : container->GetItems()) CollectTexts(child.get(), out);
}

}  // namespace

// Each caption and label shows its whole glyphs (descenders, tall brackets, the tops of
// Chinese characters) in both languages: the ink of its text drawn alone with room all round
// must all be on screen, that is, the window drawn without the text differs there.
TEST_F(MainWindowLayout, CaptionsAndLabelsShowTheirWholeGlyphs) {
    DlgMain& dlg = CreateWindow();
    for (int round = 0; round < 2; ++round) {
        Layout();
        std::vector<CLabelUI*> labels;
        CollectTexts(Dlg().GetManager().GetRoot(), labels);
        ASSERT_GT(labels.size(), 30u);
        const QImage with = Grab().convertToFormat(QImage::Format_ARGB32);
        for (CLabelUI* label : labels) {
            const std::string text = label->GetText();
            label->SetText("");
            const QImage without = Grab().convertToFormat(QImage::Format_ARGB32);
            label->SetText(text);

            const CDuiRect& pos = label->GetPos();
            const CDuiRect& pad = label->GetTextPadding();
            const unsigned style = label->GetTextStyle();
            CDuiRect room{pos.left + pad.left, pos.top + pad.top, pos.right - pad.right, pos.bottom - pad.bottom};
            // Grown away from the side the text is aligned to, so that it lies where it lies now.
            if (style & UIDT_CENTER) room.left -= 200, room.right += 200;
            else if (style & UIDT_RIGHT) room.left -= 400;
            else room.right += 400;
            if (style & UIDT_VCENTER) room.top -= 30, room.bottom += 30;
            else if (style & UIDT_BOTTOM) room.top -= 60;
            else room.bottom += 60;
            QImage alone(with.size(), QImage::Format_ARGB32);
            alone.fill(0);
            {
                QPainter painter(&alone);
                CQtRenderer renderer(painter);
                renderer.DrawText(room, text, 0xFF000000, dlg.GetManager().GetFont(label->GetFont()), style);
            }
            int hidden = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    if (qAlpha(alone.pixel(x, y)) >= 160 && with.pixel(x, y) == without.pixel(x, y)) ++hidden;
            EXPECT_EQ(hidden, 0) << "\"" << text << "\" at " << pos.left << "," << pos.top << " " << pos.GetWidth()
                                 << "x" << pos.GetHeight();
        }
        std::filesystem::create_directories("screenshots");
        SaveScreenshot(round == 0 ? "screenshots/glyphs_chinese.png" : "screenshots/glyphs_english.png");
        dlg.SwitchLanguage();
    }
}

namespace {

// Every button of the window shown, with text.
void CollectButtons(CControlUI* control, std::vector<CButtonUI*>& out) {
    if (!control || !control->IsVisible()) return;
    if (auto* button = dynamic_cast<CButtonUI*>(control); button && !button->GetText().empty()) out.push_back(button);
    if (auto* container = dynamic_cast<CContainerUI*>(control))
        for (const auto& child : container->GetItems()) CollectButtons(child.get(), out);
}

}  // namespace

// The text of each button keeps clear of the button's edges, and the Unlock buttons' of the
// labels beside them, in both languages, while the SN and hardware edits stay in line with the
// other edits and every parameter list still shows its longest entry whole.
TEST_F(MainWindowLayout, ButtonTextsKeepAMargin) {
    constexpr int kMinMargin = 4;  // each side, between the text and the button's edge
    constexpr int kMinGap = 4;     // between an Unlock button and its label's text (Qt's measure)
    DlgMain& dlg = CreateWindow();
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    CQtRenderer renderer(painter);
    CPaintManagerUI& pm = dlg.GetManager();
    auto width = [&](const CLabelUI* c, const std::string& text) { return renderer.MeasureText(text, pm.GetFont(c->GetFont())); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(dlg.m_bChinese ? "Chinese" : "English");
        Layout();
        std::vector<CButtonUI*> buttons;
        CollectButtons(pm.GetRoot(), buttons);
        ASSERT_GE(buttons.size(), 12u);
        for (CButtonUI* b : buttons) {
            const CDuiRect& pos = b->GetPos();
            const CDuiRect& pad = b->GetTextPadding();
            const int room = pos.GetWidth() - pad.left - pad.right - width(b, b->GetText());
            const int left = pad.left + ((b->GetTextStyle() & UIDT_CENTER) ? room / 2 : (b->GetTextStyle() & UIDT_RIGHT) ? room : 0);
            const int right = pad.left + pad.right + room - left;
            EXPECT_GE(std::min(left, right), kMinMargin) << "\"" << b->GetText() << "\" in " << pos.GetWidth() << " pixels";
        }
        for (auto [button, label, edit] : {std::tuple{dlg.m_pSnUnlockButton, dlg.m_pSnLabel, dlg.m_pSnEdit},
                                           std::tuple{dlg.m_pHardwareUnlockButton, dlg.m_pHardwareLabel, dlg.m_pHardwareEdit}}) {
            const int textLeft = label->GetPos().right - label->GetTextPadding().right - width(label, label->GetText());
            EXPECT_GE(textLeft - button->GetPos().right, kMinGap) << "\"" << label->GetText() << "\"";
            EXPECT_EQ(edit->GetPos().left, dlg.m_pFirmwareEdit->GetPos().left);
            EXPECT_EQ(edit->GetPos().right, dlg.m_pFirmwareEdit->GetPos().right);
        }
        for (CComboBoxUI* list : {dlg.m_pProtocolList, dlg.m_pCurrentChannelList, dlg.m_pPortBaudList, dlg.m_pLinkBaudList}) {
            const CDuiRect& pad = list->GetTextPadding();
            for (int i = 0; i < list->GetCount(); ++i) {
                const std::string text = list->GetItemAt(i)->GetText();
                EXPECT_LE(renderer.MeasureText(text, pm.GetFont(0)), list->GetPos().GetWidth() - pad.left - pad.right) << text;
            }
        }
        dlg.SwitchLanguage();
    }
}
