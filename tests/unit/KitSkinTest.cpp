// The skin text, the kit's small parsers (image strings, inline markup, attribute lists) and
// the failure path of a window whose skin cannot be built.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kit/UIContainer.h"
#include "kit/UIAttributes.h"
#include "kit/UIControls.h"
#include "kit/UIManager.h"
#include "kit/UIResource.h"
#include "kit/UISkin.h"
#include "kit/WindowImplBase.h"

namespace {

// The skin nests three levels of quoting. C++ escapes the outer quotes, &quot; carries double
// quotes inside an XML attribute, and single quotes delimit the fields of an image string.
// Decoding the XML once therefore leaves a Default value that is itself a ready attribute list.
// Changing a number here means changing the matching expectation in the test below.
const char* const kMainSkin =
    "<Window size=\"588,489\" caption=\"0,0,0,36\" roundcorner=\"5,5\" sizebox=\"6,6,6,6\" "
    "defaultfontcolor=\"#FF386382\">"
    "<Font name=\"微软雅黑\" size=\"12\" default=\"true\"/>"
    "<Font name=\"微软雅黑\" size=\"13\" bold=\"true\"/>"
    "<Font name=\"微软雅黑\" size=\"11\"/>"
    "<Default name=\"VScrollBar\" value=\"button1normalimage=&quot;res='159' restype='png' "
    "source='0,90,16,106' mask='#FFFF00FF'&quot; thumbhotimage=&quot;res='159' restype='png' "
    "source='18,126,34,142' corner='2,2,2,2' mask='#FFFF00FF'&quot;\"/>"
    "<Default name=\"Button\" value=\"height=&quot;22&quot; normalimage=&quot;res='160' "
    "corner='2,2,2,2'&quot;\"/>"
    "<VerticalLayout name=\"main\" inset=\"2,2,2,2\" bkcolor=\"#FFD1E8F5\" bkcolor2=\"#FFC6E0F1\" "
    "bordersize=\"2\" bordercolor=\"#FF768D9B\">"
    "<HorizontalLayout height=\"33\" childpadding=\"4\">"
    "<Label name=\"title\" width=\"300\" textstyle=\"4\" font=\"1\" textcolor=\"#FF447AA1\" text=\"标题\"/>"
    "<Button name=\"close\" height=\"17\" tooltip=\"关闭\"/>"
    "<Unknown name=\"skipped\"/>"
    "</HorizontalLayout>"
    "<Edit name=\"edit\" maxchar=\"9\" enabled=\"false\"/>"
    "<Combo name=\"list\"><ListLabelElement text=\" 9600\"/><ListLabelElement text=\" 19200\"/></Combo>"
    "<Control name=\"drop\" float=\"true\" pos=\"94,63,184,85\" visible=\"false\"/>"
    "</VerticalLayout></Window>";

}  // namespace

// BuildUISkin has two outputs: the control tree comes back as the return value, while window
// settings, fonts and default lists are written into the manager passed in.
TEST(KitSkin, BuildsWindowSettingsFontsDefaultsAndTree) {
    CPaintManagerUI pm;
    std::unique_ptr<CControlUI> root = BuildUISkin(kMainSkin, pm);
    // An ASSERT rather than an EXPECT, because the code below dereferences the pointer; the later
    // null checks follow the same rule.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(pm.GetInitSize(), (CDuiSize{588, 489}));
    EXPECT_EQ(pm.GetCaptionRect(), (CDuiRect{0, 0, 0, 36}));
    EXPECT_EQ(pm.GetRoundCorner(), (CDuiSize{5, 5}));
    EXPECT_EQ(pm.GetSizeBox(), (CDuiRect{6, 6, 6, 6}));
    EXPECT_EQ(pm.GetDefaultFontColor(), 0xFF386382u);
    ASSERT_EQ(pm.GetFontCount(), 3);
    EXPECT_EQ(pm.GetFont(0).sName, "微软雅黑");
    EXPECT_EQ(pm.GetFont(0).nSize, 12);
    EXPECT_TRUE(pm.GetFont(1).bBold);
    EXPECT_EQ(pm.GetFont(2).nSize, 11);
    EXPECT_EQ(pm.GetFont(-1).nSize, 12);  // the default font for "no font"
    // Index 7 is past the three loaded fonts and, like -1, yields the size 12 font instead of
    // failing.
    EXPECT_EQ(pm.GetFont(7).nSize, 12);
    // The list is kept as text, with &quot; already decoded to plain double quotes and the single
    // quotes untouched.
    EXPECT_EQ(pm.GetDefaultAttributeList("VScrollBar"),
              "button1normalimage=\"res='159' restype='png' source='0,90,16,106' mask='#FFFF00FF'\" "
              "thumbhotimage=\"res='159' restype='png' source='18,126,34,142' corner='2,2,2,2' "
              "mask='#FFFF00FF'\"");

    // This pointer only observes the tree, which root still owns, so it is used before the
    // ownership is handed over.
    auto* main = dynamic_cast<CVerticalLayoutUI*>(root.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetName(), "main");
    EXPECT_EQ(main->GetInset(), (CDuiRect{2, 2, 2, 2}));
    EXPECT_EQ(main->GetBkColor(), 0xFFD1E8F5u);
    EXPECT_EQ(main->GetBkColor2(), 0xFFC6E0F1u);
    EXPECT_EQ(main->GetBorderSize(), 2);
    EXPECT_EQ(main->GetBorderColor(), 0xFF768D9Bu);

    // The lookups by name below go through the manager, so the tree has to be attached first. From
    // here on, controls are reached through pm and not through root.
    pm.AttachRoot(std::move(root));
    auto* title = dynamic_cast<CLabelUI*>(pm.FindControl("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetFixedWidth(), 300);
    EXPECT_EQ(title->GetTextStyle(), 4u);
    EXPECT_EQ(title->GetFont(), 1);
    EXPECT_EQ(title->GetTextColor(), 0xFF447AA1u);
    EXPECT_EQ(title->GetText(), "标题");
    auto* row = dynamic_cast<CHorizontalLayoutUI*>(title->GetParent());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetChildPadding(), 4);
    EXPECT_EQ(row->GetCount(), 2);  // the unknown element was skipped
    // The class's default list first, then the element's own attributes.
    auto* close = dynamic_cast<CButtonUI*>(pm.FindControl("close"));
    ASSERT_NE(close, nullptr);
    // The default list gives height 22 and the element gives 17. Applying the element last makes
    // 17 win, while normalimage, which the element does not mention, keeps its default.
    EXPECT_EQ(close->GetFixedHeight(), 17);
    EXPECT_EQ(close->GetNormalImage(), "res='160' corner='2,2,2,2'");
    EXPECT_EQ(close->GetToolTip(), "关闭");
    auto* edit = dynamic_cast<CEditUI*>(pm.FindControl("edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetMaxChar(), 9);
    EXPECT_FALSE(edit->IsEnabled());
    auto* list = dynamic_cast<CComboBoxUI*>(pm.FindControl("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    // The index counts from zero, so 1 picks the second entry. Its leading space is part of the
    // text and must survive both the XML parsing and the selection.
    EXPECT_TRUE(list->SelectItem(1));
    EXPECT_EQ(list->GetText(), " 19200");
    CControlUI* drop = pm.FindControl("drop");
    // visible="false" hides the control but leaves it in the tree, so the lookup by name still
    // finds it.
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->IsFloat());
    EXPECT_EQ(drop->GetFloatPos(), (CDuiRect{94, 63, 184, 85}));
    EXPECT_FALSE(drop->IsVisible());
}

// The texts stop at different stages: no XML, a window without children, a window holding only a
// font, an unknown control, a wrong outer element, and tags left open. In every case the caller
// sees the same null result.
TEST(KitSkin, TextsWithoutARootBuildNothing) {
    const char* const texts[] = {
        "",
        "not xml at all",
        "<Window size=\"10,10\"/>",
        "<Window><Font name=\"a\" size=\"12\"/></Window>",
        "<Window><NoSuchControl/></Window>",
        "<Skin><VerticalLayout/></Skin>",
        "<Window><VerticalLayout>",
    };
    for (const char* t : texts) {
        // A new manager for each text keeps settings or fonts read from one text out of the next.
        CPaintManagerUI pm;
        EXPECT_EQ(BuildUISkin(t, pm), nullptr) << t;
    }
    // Each name must survive a round trip: the object made for it reports the same class name, and
    // so does its clone.
    for (const char* cls : {"Control", "Label", "Button", "Edit", "Combo", "ListLabelElement", "Container",
                            "VerticalLayout", "HorizontalLayout"}) {
        auto c = CreateUIControl(cls);
        ASSERT_NE(c, nullptr) << cls;
        EXPECT_EQ(c->GetClass(), cls);
        EXPECT_EQ(c->Clone()->GetClass(), cls);
    }
    // The main skin uses this name in a Default element, so a default list can be stored for a
    // name that the factory does not create.
    EXPECT_EQ(CreateUIControl("VScrollBar"), nullptr);
}

TEST(KitSkin, AttributeListsAndValues) {
    CButtonUI b;
    // The list mixes double-quoted values containing single quotes, a single-quoted value, and a
    // double space between entries. The last value never closes, and the entries before it must
    // still take effect.
    b.ApplyAttributeList(
        "normalimage=\"res='160' restype='png' corner='2,2,2,2'\"  width=\"42\" padding=\"0,6,0,0\" "
        "bkcolor=\"#FF3333FF\" textpadding='12,2,0,0' align=\"right\" broken=\"unterminated");
    EXPECT_EQ(b.GetNormalImage(), "res='160' restype='png' corner='2,2,2,2'");
    EXPECT_EQ(b.GetFixedWidth(), 42);
    EXPECT_EQ(b.GetPadding(), (CDuiRect{0, 6, 0, 0}));
    EXPECT_EQ(b.GetBkColor(), 0xFF3333FFu);
    EXPECT_EQ(b.GetTextPadding(), (CDuiRect{12, 2, 0, 0}));
    // The list names only the right alignment, yet the expected style also holds the single-line
    // and vertical centring bits, so align must leave those in place.
    EXPECT_EQ(b.GetTextStyle(), unsigned(UIDT_SINGLELINE | UIDT_RIGHT | UIDT_VCENTER));
    EXPECT_EQ(ParseUIColor("#FF99FF99"), 0xFF99FF99u);
    EXPECT_EQ(ParseUIColor("#99FF99"), 0xFF99FF99u);  // six digits: opaque
    // The space after a comma is skipped, and the missing fourth number becomes 0.
    EXPECT_EQ(ParseUIRect("1, 2,3"), (CDuiRect{1, 2, 3, 0}));
}

TEST(KitSkin, ImageStrings) {
    TImageInfo full = TImageInfo::Parse(
        "res='159' restype='png' source='18,126,34,142' corner='2,2,2,2' mask='#FFFF00FF' dest='14,0,137,24'");
    EXPECT_TRUE(full.bValid);
    EXPECT_EQ(full.nResource, 159);
    EXPECT_EQ(full.sResType, "png");
    // The flag separates a source that was given from one left out, which an all-zero rectangle
    // alone could not do.
    EXPECT_TRUE(full.bSource);
    EXPECT_EQ(full.rcSource, (CDuiRect{18, 126, 34, 142}));
    EXPECT_EQ(full.rcCorner, (CDuiRect{2, 2, 2, 2}));
    EXPECT_EQ(full.dwMask, 0xFFFF00FFu);
    EXPECT_TRUE(full.bDest);
    EXPECT_EQ(full.rcDest, (CDuiRect{14, 0, 137, 24}));

    // A resource number is enough for a valid image; the optional fields then stay at false or
    // zero.
    TImageInfo plain = TImageInfo::Parse("res='174' restype='png'");
    EXPECT_TRUE(plain.bValid);
    EXPECT_FALSE(plain.bSource);
    EXPECT_FALSE(plain.bDest);
    EXPECT_EQ(plain.rcCorner, CDuiRect{});
    EXPECT_EQ(plain.dwMask, 0u);

    // The rejected strings are an empty one, one without res, one with an empty res, and one whose
    // number lacks the single quotes.
    for (const char* bad : {"", "restype='png'", "res='' restype='png'", "res=159"})
        EXPECT_FALSE(TImageInfo::Parse(bad).bValid) << bad;
}

TEST(KitSkin, InlineMarkup) {
    // Each expected run lists its text, then underline, then link. A new run starts where the
    // flags change, so "a{u}b{/u}c" gives three runs, while the nested {u}{a} pair gives one run
    // with both flags and no empty runs around it.
    struct {
        const char* sText;
        std::vector<TTextRun> runs;
    } cases[] = {
        {"plain", {{"plain", false, false}}},
        {"{u}{a}www.example.com{/a}{/u}", {{"www.example.com", true, true}}},
        {"{u}{a}email:{/a}{/u}", {{"email:", true, true}}},
        {"a{u}b{/u}c", {{"a", false, false}, {"b", true, false}, {"c", false, false}}},
        {"{a}x{/a}{u}y{/u}", {{"x", false, true}, {"y", true, false}}},
        {"{x}y{", {{"{x}y{", false, false}}},  // unknown tags stay text
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<TTextRun> got = ParseUIMarkup(c.sText);
        // Stopping on a size mismatch keeps the loop below from indexing past the end of the
        // expected runs.
        ASSERT_EQ(got.size(), c.runs.size()) << c.sText;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].sText, c.runs[i].sText) << c.sText;
            EXPECT_EQ(got[i].bUnderline, c.runs[i].bUnderline) << c.sText;
            EXPECT_EQ(got[i].bLink, c.runs[i].bLink) << c.sText;
        }
    }
}

namespace {

// Reports the message box on stderr, where the death test can see it.
class CStderrDesktop : public IDesktopServices {
public:
    // It returns at once, so the child process of the death test never waits for a user.
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        std::fprintf(stderr, "MessageBox[%s|%s|%u]\n", text.c_str(), caption.c_str(), flags);
        return UIID_OK;
    }
    bool ChooseFile(WindowImplBase*, bool, const std::string&, const TFileFilter&, const std::string&,
                    std::string&) override {
        return false;
    }
    bool OpenUrl(const std::string&) override { return false; }
    void SetDialogLanguage(const std::string&) override {}
};

// The skin is well-formed XML, but its only child is an unknown element, so no root results.
// InitWindow prints a line that would spoil the expected output if it ever ran.
class CBrokenSkinWindow : public WindowImplBase {
public:
    CBrokenSkinWindow() : WindowImplBase(100, 100) {}
    std::string GetSkinText() const override { return "<Window size=\"100,100\"><Nothing/></Window>"; }
    void InitWindow() override { std::fprintf(stderr, "InitWindow ran\n"); }
};

}  // namespace

TEST(KitSkinDeathTest, NoRootEndsTheProcessWithCode1AfterTheMessageBox) {
    // In this style the child process starts the test program afresh and runs only this test,
    // instead of continuing from a bare fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, and the override is set before Create because the box appears
    // during that call. The pattern is anchored at both ends, so the message box line must be the
    // whole of stderr: output from InitWindow or from after Create would fail the test, as would
    // any exit code but 1.
    EXPECT_EXIT(
        {
            CStderrDesktop desktop;
            SetDesktopServicesOverride(&desktop);
            CBrokenSkinWindow w;
            w.Create(nullptr, "broken");
            std::fprintf(stderr, "Create returned\n");
        },
        testing::ExitedWithCode(1),
        "^MessageBox\\[加载资源文件失败\\|Duilib\\|16\\]\n$");
}
