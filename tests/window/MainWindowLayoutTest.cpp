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

// The tests build the main window, run the kit's layout and compare control rectangles, attributes
// and texts with fixed pixel values, then switch the language on the same window and compare
// again. Positions come from the last layout pass, so each test that reads them calls Layout()
// after creating the window or switching. Two tests go beyond the model: one compares screenshots
// with and without a label's text to find clipped glyphs, the other measures text with the
// renderer to check margins. The two collector functions walk the visible control tree and supply
// the labels and buttons for those tests.
class MainWindowLayout : public CMainWindowFixture {
protected:
    // Needs CreateWindow() first, because it works on the current dialog's manager. GetPos() keeps
    // the old rectangle until this has run, so it is called again after a language switch or a
    // change of visibility.
    void Layout() {
        CPaintManagerUI& pm = Dlg().GetManager();
        pm.UpdateLayout();
    }
    CContainerUI* Root() { return dynamic_cast<CContainerUI*>(Dlg().GetManager().FindControl("main")); }
    // The body is the root's third child, so inserting anything before it in the skin breaks this
    // index. Root() is dereferenced unchecked: test it for null before calling this.
    CControlUI* Body() { return Root()->GetItemAt(2); }
};

// What changes with the language, in one row per language.
struct LanguageLayout {
    Language language;
    int nChannelLabel;
    int nParameterLabel;
    int nSnLabel;
    int nPortLabel;
    int nLanguageHeader;
    int nUnlock;
    // Rectangles are left, top, right, bottom with right and bottom exclusive: {10, 63, 100, 228}
    // is 90 wide and 165 high.
    CDuiRect rcFile;
    CDuiRect rcLanguage;
    CDuiRect rcHelp;
    int nPortCaption;
    int nFrequencyCaption;
};

// The parameter labels are 90 and 112 wide (58 and 65 beside an Unlock button of 32 and 47),
// so that an Unlock button's text has its margins and "硬件版本:" or "Hardware:" stays whole.
const LanguageLayout kLayouts[] = {
    {Language::Chinese, 36, 90, 58, 42, 42, 32, {10, 63, 100, 228}, {52, 63, 142, 85}, {94, 63, 184, 85}, 55, 89},
    {Language::English, 58, 112, 65, 32, 72, 47, {10, 63, 130, 228}, {52, 63, 172, 85}, {124, 63, 244, 85}, 122, 115},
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
    EXPECT_EQ(Ui(dlg).Button("CloseButton")->GetPos(), (CDuiRect{538, 4, 583, 21}));
    EXPECT_EQ(Ui(dlg).Button("MinimizeButton")->GetPos(), (CDuiRect{512, 4, 538, 21}));
    EXPECT_EQ(Ui(dlg).Label("TitleLabel")->GetPos().GetWidth(), 300);

    // Body: 584 x 423, 548 x 388 inside; three columns of 151, 216, 150 with 15 between.
    EXPECT_EQ(Body()->GetPos(), (CDuiRect{2, 64, 586, 487}));
    EXPECT_EQ(Ui(dlg).Get<CGroupBoxUI>("FrequencyGroup")->GetPos(), (CDuiRect{20, 81, 171, 469}));
    CControlUI* column2 = Ui(dlg).Label("StatusLabel")->GetParent()->GetParent();
    EXPECT_EQ(column2->GetPos(), (CDuiRect{186, 81, 402, 469}));
    CControlUI* column3 = Ui(dlg).Button("ExportButton")->GetParent();
    EXPECT_EQ(column3->GetPos(), (CDuiRect{417, 81, 567, 469}));

    // Export Config, the status box and the frequency frame end on the same line.
    const int bottom = 469;
    EXPECT_EQ(Ui(dlg).Button("ExportButton")->GetPos().bottom, bottom);
    EXPECT_EQ(Ui(dlg).Label("StatusLabel")->GetParent()->GetPos().bottom, bottom);
    EXPECT_EQ(Ui(dlg).Get<CGroupBoxUI>("FrequencyGroup")->GetPos().bottom, bottom);
    EXPECT_EQ(Ui(dlg).Label("StatusLabel")->GetPos(), (CDuiRect{187, 448, 401, 468}));
    for (CButtonUI* b : {Ui(dlg).Button("ConnectButton"), Ui(dlg).Button("ReadButton"), Ui(dlg).Button("WriteButton"), Ui(dlg).Button("DisconnectButton"),
                         Ui(dlg).Button("ImportButton"), Ui(dlg).Button("ExportButton")}) {
        EXPECT_EQ(b->GetPos().GetHeight(), 25);
        EXPECT_EQ(b->GetNormalImage(), "res='160' restype='png' corner='2,2,2,2'");
        EXPECT_EQ(b->GetDisabledImage(), "res='169' restype='png' corner='2,2,2,2'");
    }
    EXPECT_EQ(Ui(dlg).Button("ConnectButton")->GetPos().top, 81 + 24 + 28 + 90 + 16);
    EXPECT_EQ(Ui(dlg).Button("SnUnlockButton")->GetFixedHeight(), 22);
    EXPECT_EQ(Ui(dlg).Button("DefaultButton")->GetPos().GetHeight(), 22);

    // Channel rows: 125 wide inside the frame; rows 0 and 9 and the power rows are in no tree.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(Ui(dlg).ChannelRow(i)->IsReallyVisible()) << i;
        EXPECT_EQ(Ui(dlg).ChannelRow(i)->GetPos().GetWidth(), 125) << i;
        EXPECT_EQ(Ui(dlg).ChannelRow(i)->GetParent(), Ui(dlg).Get<CGroupBoxUI>("FrequencyGroup")->GetContentLayout());
        // Not limited: a sixth decimal typed is refused whole, never cut off.
        EXPECT_EQ(Ui(dlg).Channel(i)->GetMaxChar(), 0);
        EXPECT_EQ(Ui(dlg).Channel(i)->GetToolTip(), "410.00000MHZ～470.00000MHZ");
    }
    EXPECT_EQ(Ui(dlg).Channel(1)->GetPos().GetWidth(), 89);
    EXPECT_LT(Ui(dlg).ChannelRow(1)->GetPos().top, Ui(dlg).ChannelRow(8)->GetPos().top);
    for (CControlUI* hidden : {static_cast<CControlUI*>(Ui(dlg).ChannelRow(0)),
                               static_cast<CControlUI*>(Ui(dlg).ChannelRow(9)),
                               static_cast<CControlUI*>(Ui(dlg).List("HighPowerList")->GetParent()),
                               static_cast<CControlUI*>(Ui(dlg).List("LowPowerList")->GetParent())}) {
        EXPECT_EQ(hidden->GetParent(), nullptr);
        EXPECT_EQ(hidden->GetManager(), nullptr);
    }
    // The group's content: spacer, rows 1..8 and Default, each followed by a spacer.
    EXPECT_EQ(Ui(dlg).Get<CGroupBoxUI>("FrequencyGroup")->GetContentLayout()->GetCount(), 19);
    EXPECT_EQ(Ui(dlg).Get<CGroupBoxUI>("PortGroup")->GetContentLayout()->GetCount(), 5);

    // Drop-downs: hidden, floating, with their items.
    EXPECT_EQ(root->GetItemAt(3), Ui(dlg).Get<CVerticalLayoutUI>("HelpDropDown"));
    EXPECT_EQ(root->GetItemAt(4), Ui(dlg).Get<CVerticalLayoutUI>("LanguageDropDown"));
    EXPECT_EQ(root->GetItemAt(5), Ui(dlg).Get<CVerticalLayoutUI>("FileDropDown"));
    for (CVerticalLayoutUI* d : {Ui(dlg).Get<CVerticalLayoutUI>("HelpDropDown"), Ui(dlg).Get<CVerticalLayoutUI>("LanguageDropDown"), Ui(dlg).Get<CVerticalLayoutUI>("FileDropDown")}) {
        EXPECT_FALSE(d->IsVisible());
        EXPECT_TRUE(d->IsFloat());
        EXPECT_EQ(d->GetBkColor(), 0xEEEEEEEEu);
        EXPECT_EQ(d->GetBorderColor(), 0xFFFFC700u);
    }
    EXPECT_EQ(Ui(dlg).Get<CVerticalLayoutUI>("FileDropDown")->GetCount(), 11);
    EXPECT_EQ(Ui(dlg).Button("ExitItem")->GetFixedHeight(), 20);
    EXPECT_EQ(Ui(dlg).Button("ExitItem")->GetFont(), 2);
    EXPECT_EQ(Ui(dlg).Button("ExitItem")->GetTextPadding(), (CDuiRect{12, 2, 0, 0}));
}

TEST_F(MainWindowLayout, LanguageWidthsAndDropDownRectangles) {
    DlgMain& dlg = CreateWindow();
    for (const LanguageLayout& l : kLayouts) {
        if (Ui(dlg).LanguageShown() != l.language) Ui(dlg).SwitchLanguage();
        Layout();
        SCOPED_TRACE(l.language == Language::Chinese ? "Chinese" : "English");
        for (size_t i = 0; i < kChannelSlots; ++i) EXPECT_EQ(Ui(dlg).ChannelLabel(i)->GetFixedWidth(), l.nChannelLabel);
        for (CLabelUI* label : {Ui(dlg).Label("ProtocolLabel"), Ui(dlg).Label("CurrentChannelLabel"), Ui(dlg).Label("PortBaudLabel"),
                                Ui(dlg).Label("LinkBaudLabel"), Ui(dlg).Label("HighPowerLabel"), Ui(dlg).Label("LowPowerLabel"),
                                Ui(dlg).Label("FirmwareLabel"), Ui(dlg).Label("SubFirmwareLabel")}) {
            EXPECT_EQ(label->GetFixedWidth(), l.nParameterLabel);
        }
        EXPECT_EQ(Ui(dlg).Label("SnLabel")->GetFixedWidth(), l.nSnLabel);
        EXPECT_EQ(Ui(dlg).Label("HardwareLabel")->GetFixedWidth(), l.nSnLabel);
        EXPECT_EQ(Ui(dlg).Label("PortLabel")->GetFixedWidth(), l.nPortLabel);
        EXPECT_EQ(Ui(dlg).Label("RateLabel")->GetFixedWidth(), l.nPortLabel);
        EXPECT_EQ(Ui(dlg).Button("LanguageHeader")->GetPos().GetWidth(), l.nLanguageHeader);
        EXPECT_EQ(Ui(dlg).Button("SnUnlockButton")->GetPos().GetWidth(), l.nUnlock);
        EXPECT_EQ(Ui(dlg).Button("HardwareUnlockButton")->GetPos().GetWidth(), l.nUnlock);
        // The SN line is as wide as a parameter label, Unlock button and label together.
        EXPECT_EQ(Ui(dlg).Edit("SnEdit")->GetPos().left, Ui(dlg).Edit("FirmwareEdit")->GetPos().left);

        // Shown, each drop-down lies at its rectangle in window coordinates.
        for (auto [dropDown, rc] : {std::pair{Ui(dlg).Get<CVerticalLayoutUI>("FileDropDown"), l.rcFile}, std::pair{Ui(dlg).Get<CVerticalLayoutUI>("LanguageDropDown"), l.rcLanguage},
                                    std::pair{Ui(dlg).Get<CVerticalLayoutUI>("HelpDropDown"), l.rcHelp}}) {
            EXPECT_EQ(dropDown->GetFloatPos(), rc);
            dropDown->SetVisible(true);
            Layout();
            EXPECT_EQ(dropDown->GetPos(), rc);
            dropDown->SetVisible(false);
        }
        EXPECT_EQ(Ui(dlg).Button("ExitItem")->GetParent(), Ui(dlg).Get<CVerticalLayoutUI>("FileDropDown"));
        // Each drop-down starts under its header button.
        EXPECT_EQ(Ui(dlg).Button("HelpHeader")->GetPos().left, l.rcHelp.left);
        EXPECT_EQ(Ui(dlg).Button("LanguageHeader")->GetPos().left, l.rcLanguage.left);
        EXPECT_EQ(Ui(dlg).Button("FileHeader")->GetPos(), (CDuiRect{10, 45, 52, 64}));

        EXPECT_EQ(Ui(dlg).Get<CGroupBoxUI>("PortGroup")->GetCaptionLabel()->GetFixedWidth(), l.nPortCaption);
        EXPECT_EQ(Ui(dlg).Get<CGroupBoxUI>("FrequencyGroup")->GetCaptionLabel()->GetFixedWidth(), l.nFrequencyCaption);
    }
}

TEST_F(MainWindowLayout, TextsOfBothLanguages) {
    DlgMain& dlg = CreateWindow();
    struct Probe {
        CControlUI* control;
        const char* chinese;
        const char* english;
    };
    const Probe probes[] = {
        {Ui(dlg).Button("ConnectButton"), "连接", "Connect"},
        {Ui(dlg).Button("ExitItem"), "退出", "Exit"},
        {Ui(dlg).Button("LanguageItem"), "英语", "Chinese"},
        {Ui(dlg).Button("AboutItem"), "关于...", "About..."},
        {Ui(dlg).Label("TitleLabel"), "璞拓外置电台配置工具-V001.02.00", "Quorin Configuration Tool-V001.02.00"},
        {Ui(dlg).Label("SubFirmwareLabel"), "子固件版本:", "Sub Firmware:"},
        {Ui(dlg).ChannelLabel(3), "频道3:", "Channel3:"},
        {Ui(dlg).ChannelLabel(9), "频道9:", "Channel9:"},
        {Ui(dlg).Button("SnUnlockButton"), "解锁", "Unlock"},
        {Ui(dlg).Get<CGroupBoxUI>("PortGroup")->GetCaptionLabel(), "端口设置", "Communication Port"},
        {Ui(dlg).Get<CGroupBoxUI>("FrequencyGroup")->GetCaptionLabel(), "发射频率(MHZ)", "TX Frequency(MHZ)"},
    };
    for (int round = 0; round < 3; ++round) {
        const bool zh = Ui(dlg).LanguageShown() == Language::Chinese;
        for (const Probe& p : probes) EXPECT_EQ(p.control->GetText(), zh ? p.chinese : p.english);
        EXPECT_EQ(Ui(dlg).Button("CloseButton")->GetToolTip(), zh ? "关闭" : "Close");
        EXPECT_EQ(Ui(dlg).Edit("HardwareEdit")->GetToolTip(), zh ? "最长4个字符" : "Max Char:4");
        EXPECT_EQ(dlg.GetWindowText(), zh ? "璞拓外置电台配置工具-V001.02.00" : "Quorin Configuration Tool-V001.02.00");
        Ui(dlg).SwitchLanguage();
    }
}

namespace {

// Every label and button of the window shown, with text.
void CollectTexts(CControlUI* control, std::vector<CLabelUI*>& out) {
    // A combo's entries are drawn in its drop-down list, not in the window.
    if (!control || !control->IsVisible() || dynamic_cast<CComboBoxUI*>(control)) return;
    // Buttons are labels in the kit's class tree, so this cast takes both. Edits are labels too
    // and have to be excluded by name.
    if (auto* label = dynamic_cast<CLabelUI*>(control);
        label && !dynamic_cast<CEditUI*>(control) && !label->GetText().empty())
        out.push_back(label);
    // A separate test, not an else, so a control that is both label and container is still
    // descended into. A hidden control returned earlier, which leaves out its whole subtree, such
    // as the items of a closed drop-down. The collected pointers do not own their controls.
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
        // Guards against an empty pass: with no labels collected, the loop below would check
        // nothing and succeed.
        ASSERT_GT(labels.size(), 30u);
        const QImage with = Grab().convertToFormat(QImage::Format_ARGB32);
        for (CLabelUI* label : labels) {
            // The text is copied before it is blanked, then put back right after the second grab.
            // The two images thus differ by this one label, and the next label is compared against
            // a complete window again.
            const std::string text = label->GetText();
            label->SetText("");
            const QImage without = Grab().convertToFormat(QImage::Format_ARGB32);
            label->SetText(text);

            const CDuiRect& pos = label->GetPos();
            const CDuiRect& pad = label->GetTextPadding();
            const unsigned style = label->GetTextStyle();
            // The area left for the text inside the label's padding, in window coordinates, which
            // are also the coordinates of the screenshots.
            CDuiRect room{pos.left + pad.left, pos.top + pad.top, pos.right - pad.right, pos.bottom - pad.bottom};
            // Grown away from the side the text is aligned to, so that it lies where it lies now.
            if (style & UIDT_CENTER) room.left -= 200, room.right += 200;
            else if (style & UIDT_RIGHT) room.left -= 400;
            else room.right += 400;
            // The same vertically, with 60 pixels added in every case.
            if (style & UIDT_VCENTER) room.top -= 30, room.bottom += 30;
            else if (style & UIDT_BOTTOM) room.top -= 60;
            else room.bottom += 60;
            // Same size as the screenshot, so that a pixel here and there has the same
            // coordinates, and fully transparent, so that any alpha found later is ink.
            QImage alone(with.size(), QImage::Format_ARGB32);
            alone.fill(0);
            {
                // The inner block ends the painter before the image is read. The text is drawn in
                // opaque black, so a pixel's alpha is the glyph's coverage there.
                QPainter painter(&alone);
                CQtRenderer renderer(painter);
                renderer.DrawText(room, text, 0xFF000000, dlg.GetManager().GetFont(label->GetFont()), style);
            }
            // Counts ink that blanking the label did not change on screen, which means it was
            // clipped or covered. The threshold of 160 out of 255 skips faint antialiased edges: a
            // pixel of alpha 100 is ignored, one of 200 counts.
            int hidden = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    if (qAlpha(alone.pixel(x, y)) >= 160 && with.pixel(x, y) == without.pixel(x, y)) ++hidden;
            EXPECT_EQ(hidden, 0) << "\"" << text << "\" at " << pos.left << "," << pos.top << " " << pos.GetWidth()
                                 << "x" << pos.GetHeight();
        }
        std::filesystem::create_directories("screenshots");
        // The file names rely on the first round being Chinese. All texts have been restored by
        // now, so the picture shows the complete window.
        SaveScreenshot(round == 0 ? "screenshots/glyphs_chinese.png" : "screenshots/glyphs_english.png");
        Ui(dlg).SwitchLanguage();
    }
}

namespace {

// Every button of the window shown, with text.
void CollectButtons(CControlUI* control, std::vector<CButtonUI*>& out) {
    // Hidden controls are left out with everything below them, so the items of closed drop-downs
    // are not measured.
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
        SCOPED_TRACE(Ui(dlg).LanguageShown() == Language::Chinese ? "Chinese" : "English");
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
        for (auto [button, label, edit] : {std::tuple{Ui(dlg).Button("SnUnlockButton"), Ui(dlg).Label("SnLabel"), Ui(dlg).Edit("SnEdit")},
                                           std::tuple{Ui(dlg).Button("HardwareUnlockButton"), Ui(dlg).Label("HardwareLabel"), Ui(dlg).Edit("HardwareEdit")}}) {
            const int textLeft = label->GetPos().right - label->GetTextPadding().right - width(label, label->GetText());
            EXPECT_GE(textLeft - button->GetPos().right, kMinGap) << "\"" << label->GetText() << "\"";
            EXPECT_EQ(edit->GetPos().left, Ui(dlg).Edit("FirmwareEdit")->GetPos().left);
            EXPECT_EQ(edit->GetPos().right, Ui(dlg).Edit("FirmwareEdit")->GetPos().right);
        }
        for (CComboBoxUI* list : {Ui(dlg).List("ProtocolList"), Ui(dlg).List("CurrentChannelList"), Ui(dlg).List("PortBaudList"), Ui(dlg).List("LinkBaudList")}) {
            const CDuiRect& pad = list->GetTextPadding();
            for (int i = 0; i < list->GetCount(); ++i) {
                const std::string text = list->GetItemAt(i)->GetText();
                EXPECT_LE(renderer.MeasureText(text, pm.GetFont(0)), list->GetPos().GetWidth() - pad.left - pad.right) << text;
            }
        }
        Ui(dlg).SwitchLanguage();
    }
}
